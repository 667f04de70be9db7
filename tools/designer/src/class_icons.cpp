/*
 * Turns a class, or one component, into a small square picture painted with QPainter. A class is
 * matched by ancestry to one of a fixed set of pictures, and that picture is then painted on a
 * fresh transparent pixmap. Both public overloads end in the same painter; for placeholder data
 * the class match is skipped and the class name the form gives supplies the initials. Nothing is
 * kept between calls, so a caller that shows an icon often paints it anew each time.
 */
#include "class_icons.h"

#include <QPainter>
#include <QPainterPath>

#include <vcl/buttons.h>
#include <vcl/controls.h>
#include <vcl/extctrls.h>
#include <vcl/mask.h>
#include <vcl/placeholder.h>
#include <vcl/stdctrls.h>

namespace inicontrols::designer {

namespace {

enum class Picture {
  Label,
  Edit,
  MaskEdit,
  CheckBox,
  RadioButton,
  RadioGroup,
  GroupBox,
  Panel,
  Button,
  SpeedButton,
  Source,   // a component that is no control: a store of values
  Control,  // any other control
  Initials,
};

// Walks the table from the top and returns the picture of the first row that `cls` inherits from.
// A row placed below one of its own ancestors would never be reached, so a new control class goes
// above the TControl row.
Picture PictureOf(const vcl::TClassInfo& cls) {
  struct Kind {
    const vcl::TClassInfo& cls;
    Picture picture;
  };
  // Derived classes first: the first that fits gives the picture.
  const Kind kinds[] = {
      {vcl::TPlaceholder::StaticClass(), Picture::Initials},
      {vcl::TMaskEdit::StaticClass(), Picture::MaskEdit},
      {vcl::TEdit::StaticClass(), Picture::Edit},
      {vcl::TRadioGroup::StaticClass(), Picture::RadioGroup},
      {vcl::TGroupBox::StaticClass(), Picture::GroupBox},
      {vcl::TPanel::StaticClass(), Picture::Panel},
      {vcl::TCheckBox::StaticClass(), Picture::CheckBox},
      {vcl::TRadioButton::StaticClass(), Picture::RadioButton},
      {vcl::TSpeedButton::StaticClass(), Picture::SpeedButton},
      {vcl::TButton::StaticClass(), Picture::Button},
      {vcl::TLabel::StaticClass(), Picture::Label},
      {vcl::TControl::StaticClass(), Picture::Control},
  };
  for (const Kind& k : kinds)
    if (cls.InheritsFrom(k.cls)) return k.picture;
  return Picture::Source;
}

// The class's initials without the leading T: "IniSource" gives "IS".
QString Initials(const std::string& class_name) {
  QString name = QString::fromStdString(class_name);
  // The T goes only when a capital follows it: "TIniEdit" becomes "IniEdit", while "Table" keeps
  // its T.
  if (name.size() > 1 && name[0] == 'T' && name[1].isUpper()) name.remove(0, 1);
  QString initials;
  // Takes the first three capitals at most, so "IniRadioGroup" gives "IRG" and a fourth capital is
  // ignored.
  for (QChar c : name)
    if (c.isUpper() && initials.size() < 3) initials += c;
  // A name without capitals gives its first two characters, "gauge" giving "ga"; an empty name
  // gives empty text.
  return initials.isEmpty() ? name.left(2) : initials;
}

// The switch paints one picture in units of a 24 by 24 grid. `class_name` matters only to the
// pictures that show initials.
QPixmap Draw(Picture picture, const std::string& class_name, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // At size 48 the factor is 2, so pen widths and the font grow with the shapes. Coordinates
  // ending in .5 centre a pen of width 1 on a pixel at size 24: an edge at 1.5 covers 1 to 2.
  p.scale(size / 24.0, size / 24.0);  // drawn on 24 by 24
  const QColor ink(40, 40, 40), face(255, 255, 255), blue(60, 110, 190), frame(110, 110, 110);
  QFont font = p.font();
  font.setPixelSize(9);
  font.setBold(true);
  p.setFont(font);
  // Leaves its pen and brush set on the painter, so a case that writes text afterwards sets the
  // ink pen first.
  auto box = [&](QRectF r, QColor fill) {
    p.setPen(QPen(frame, 1));
    p.setBrush(fill);
    p.drawRect(r);
  };
  switch (picture) {
    case Picture::Label:
      p.setPen(ink);
      font.setPixelSize(16);
      p.setFont(font);
      p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, "A");
      break;
    case Picture::Edit:
    case Picture::MaskEdit:
      box(QRectF(1.5, 6.5, 21, 11), face);
      p.setPen(ink);
      p.drawText(QRectF(3, 6, 18, 12), Qt::AlignLeft | Qt::AlignVCenter,
                 picture == Picture::Edit ? "ab" : "##");
      p.drawLine(QPointF(17.5, 8.5), QPointF(17.5, 15.5));
      break;
    case Picture::CheckBox:
      box(QRectF(4.5, 4.5, 15, 15), face);
      p.setPen(QPen(blue, 2.5));
      p.drawPolyline(QPolygonF({QPointF(7.5, 12), QPointF(11, 16), QPointF(17, 8)}));
      break;
    case Picture::RadioButton:
      p.setPen(QPen(frame, 1));
      p.setBrush(face);
      p.drawEllipse(QRectF(4.5, 4.5, 15, 15));
      p.setPen(Qt::NoPen);
      p.setBrush(blue);
      p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
      break;
    case Picture::RadioGroup:
    case Picture::GroupBox:
      p.setPen(QPen(frame, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(1.5, 5.5, 21, 17));
      p.setPen(Qt::NoPen);
      p.setBrush(blue);
      // Painted after the frame, so that the block from 3 to 8 covers part of the frame's top edge
      // at 5.5, as a caption does.
      p.drawRect(QRectF(4, 3, 9, 5));
      if (picture == Picture::RadioGroup)
        for (double y : {10.5, 16.5}) {
          p.setBrush(face);
          p.setPen(QPen(frame, 1));
          // Each circle is 4 high and starts 2 above `y`, which centres it on the line beside it:
          // for 10.5 it spans 8.5 to 12.5.
          p.drawEllipse(QRectF(5, y - 2, 4, 4));
          p.drawLine(QPointF(11, y), QPointF(19, y));
        }
      break;
    case Picture::Panel:
      box(QRectF(1.5, 4.5, 21, 15), QColor(225, 225, 225));
      p.setPen(QPen(face, 1));
      p.drawLine(QPointF(2.5, 5.5), QPointF(21.5, 5.5));
      p.drawLine(QPointF(2.5, 5.5), QPointF(2.5, 18.5));
      break;
    case Picture::Button:
    case Picture::SpeedButton: {
      const QRectF r =
          picture == Picture::Button ? QRectF(1.5, 6.5, 21, 11) : QRectF(5.5, 5.5, 13, 13);
      p.setPen(QPen(frame, 1));
      p.setBrush(QColor(230, 230, 230));
      p.drawRoundedRect(r, 2, 2);
      p.setPen(ink);
      p.drawText(r, Qt::AlignCenter, picture == Picture::Button ? "OK" : "");
      if (picture == Picture::SpeedButton) {
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawPolygon(QPolygonF({QPointF(10, 9), QPointF(15, 12), QPointF(10, 15)}));
      }
      break;
    }
    case Picture::Source: {
      // A store of values: a cylinder.
      p.setPen(QPen(blue.darker(130), 1));
      p.setBrush(blue);
      QPainterPath body;
      // The order of painting makes the cylinder: the body from 6 to 19, the bottom ellipse over
      // its lower edge, and last the lighter lid over its upper edge.
      body.addRect(QRectF(5, 6, 14, 13));
      p.drawPath(body);
      p.drawEllipse(QRectF(5, 16, 14, 5));
      p.setBrush(blue.lighter(140));
      p.drawEllipse(QRectF(5, 3.5, 14, 5));
      break;
    }
    case Picture::Control:
    case Picture::Initials:
      box(QRectF(1.5, 3.5, 21, 17), picture == Picture::Control ? face : QColor(235, 235, 235));
      p.setPen(ink);
      p.drawText(QRectF(1, 3, 22, 18), Qt::AlignCenter, Initials(class_name));
      break;
  }
  return pixmap;
}

}  // namespace

QPixmap ClassIcon(const vcl::TClassInfo& cls, int size) {
  return Draw(PictureOf(cls), cls.Name(), size);
}

QPixmap ClassIcon(const vcl::TComponent& component, int size) {
  if (dynamic_cast<const vcl::TPlaceholderData*>(&component) != nullptr)
    return Draw(Picture::Initials, ShownClassName(component), size);
  // ClassType() gives a class record, so this calls the other overload and not itself.
  return ClassIcon(component.ClassType(), size);
}

std::string ShownClassName(const vcl::TComponent& component) {
  if (const auto* stand_in = dynamic_cast<const vcl::TPlaceholderData*>(&component))
    return stand_in->FormClassName();
  return component.ClassName();
}

}  // namespace inicontrols::designer
