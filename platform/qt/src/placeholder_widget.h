// PlaceholderWidget: how a stand-in for a class this program does not have
// looks: a frame that names the class and shows the caption the form gave
// it, so that a dialog's buttons of unknown classes are still there and
// their places can be seen.
#pragma once

#include <QString>
#include <QWidget>

namespace vcl::qt {

class PlaceholderWidget : public QWidget {
 public:
  explicit PlaceholderWidget(QWidget* parent);

  // The class name, drawn in the top left corner, and the caption (may be
  // empty), drawn in the middle.
  void SetText(const QString& class_name, const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString class_name_;
  QString caption_;
};

}  // namespace vcl::qt
