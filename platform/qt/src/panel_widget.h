// PanelWidget: a panel as the component framework draws one: an outer
// bevel, a border of the panel's colour, an inner bevel, the colour, and
// the caption, all inside an optional sunken edge; child widgets lie above.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace vcl::qt {

class PanelWidget : public QWidget {
 public:
  enum class Bevel { None, Lowered, Raised, Space };

  // What a panel looks like. The default is a panel made in code: a raised
  // outer bevel of one pixel, nothing else, the caption in the middle.
  struct Look {
    Bevel outer = Bevel::Raised;
    Bevel inner = Bevel::None;
    int bevel_width = 1;
    int border_width = 0;
    bool single_border = false;  // BorderStyle bsSingle: a sunken edge outside the client area
    Qt::Alignment alignment = Qt::AlignCenter;
    QColor color = QColor(240, 240, 240);
    QColor highlight = Qt::white;           // the lit side of a bevel
    QColor shadow = QColor(160, 160, 160);  // its shaded side
    QColor dark_shadow = QColor(105, 105, 105);
    QColor light = QColor(227, 227, 227);

    friend bool operator==(const Look&, const Look&) = default;
  };

  // The sunken edge of a single border, outside the client area.
  static constexpr int kSingleBorder = 2;

  explicit PanelWidget(QWidget* parent);

  void SetCaption(const QString& caption);
  void SetLook(const Look& look);
  const Look& GetLook() const { return look_; }

  // The width of what the bevels and the border take from each side of the
  // client area: aligned children share what is inside.
  int Insets() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  Look look_;
};

}  // namespace vcl::qt
