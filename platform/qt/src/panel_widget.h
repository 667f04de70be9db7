// PanelWidget: a raised frame that shows a caption in its middle, under any
// child widgets.
#pragma once

#include <QFrame>
#include <QString>

namespace vcl::qt {

class PanelWidget : public QFrame {
 public:
  explicit PanelWidget(QWidget* parent);

  void SetCaption(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
};

}  // namespace vcl::qt
