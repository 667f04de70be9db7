// TQtForm: a form's controls shown as Qt 6 widgets, in a window of their own.
//
// The controls stay the one source of truth. Every change of a control's
// state, by code or by a rule of the model, shows in its widget at once (the
// binding subscribes to each control's change notices); every user edit in
// a widget is handed to the control's own setter or Click(), and the widget
// then shows what the control made of it. No value lives only in a widget.
//
// Which widget a control gets (the first class that fits, so a masked edit
// is no plain edit and a radio group no plain group box):
//   the root          a top-level window, the root's client size; a TForm's
//                     caption is the window title
//   TMaskEdit, TEdit  QLineEdit (a masked edit shows EditText and takes
//                     typing position by position)
//   TCheckBox         QCheckBox, tristate when AllowGrayed or grayed
//   TRadioButton      QRadioButton (exclusion comes from the model)
//   TRadioGroup       QGroupBox, one QRadioButton per item in Columns
//   TGroupBox         QGroupBox
//   TPanel            a widget that draws the panel's bevels, border,
//                     colour and caption
//   TSpeedButton      QToolButton, checkable when in a group
//   TButton           QPushButton
//   TLabel            QLabel
//   TPlaceholder      a frame that names the class the stand-in keeps
//   any other         a plain QWidget (child controls still show)
// Every widget mirrors Enabled and Visible, and shows the control's font
// (its Height at the form's PixelsPerInch), colours and look. It sits where
// the parent's layout puts it: at the control's Left, Top, Width and Height
// inside its parent's widget, unless Align or Anchors place it elsewhere
// (see docs/qt.md); the model's bounds are not changed by that. Every place
// and size handed to Qt lies within 32,767.
//
// The tree follows the model: a control given a parent inside the form gets
// a widget, one that leaves the form or is destroyed loses it. The binding
// may be destroyed before or after the form's components.
//
// A window remembers where it was only when the program asks for it
// (RememberGeometry): its place and size are then kept in the hive, under a
// store key the program names, in the section
// ".inicontrols\windows\<form name>" ("(unnamed)" for a form without a
// name) as the integer items Left, Top, Width and Height. Sections whose
// name starts with ".inicontrols" belong to the tool and this backend; a
// form's own controls keep out of them.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "vcl/controls.h"
#include "vcl/exceptions.h"
#include "vcl/qtexport.h"

class QImage;
class QRect;
class QWidget;

namespace vcl {

namespace qt {
class FormBinding;
class GeometryKeeper;
}  // namespace qt

// What the Qt backend could not do: there is no QApplication, or a
// screenshot could not be written.
class VCLQT_API EQtError : public Exception {
 public:
  using Exception::Exception;
  ~EQtError() override;
};

// Owns the widgets of one form; see the file comment.
class VCLQT_API TQtForm {
 public:
  // Receives what a control raised while a user's edit was handed to it
  // (an OnChange handler that failed, say). The edit is over; the widget
  // shows the control's state.
  using TErrorHandler = std::function<void(const std::exception& error)>;

  // Builds the window for `form` and a widget for every control inside it,
  // and shows their state; the window stays hidden until Show(). Raises
  // EQtError when no QApplication exists yet.
  explicit TQtForm(TWinControl& form);
  // The same widgets inside `container` instead of a window of their own,
  // as a designer shows the form it edits: the form's widget is a child of
  // `container` at (0, 0) with the form's size, the form's Left and Top do
  // not move it, nothing of the container's moves or closes reaches the
  // form, and controls whose Visible is false show too. The container must
  // outlive this object.
  TQtForm(TWinControl& form, QWidget& container);
  // Drops every subscription, then deletes every widget. The form is left
  // as it is.
  ~TQtForm();
  TQtForm(const TQtForm&) = delete;
  TQtForm& operator=(const TQtForm&) = delete;

  // The top-level window, owned by this object; nullptr once the form is
  // destroyed.
  QWidget* Window() const;
  // The widget that shows `control`, owned by this object; nullptr when the
  // control is not (or no longer) inside the form.
  QWidget* WidgetOf(const TControl& control) const;
  // Where `control` is shown, in the coordinates of the form's widget: its
  // place after Align and Anchors, within kMaxCoordinate (a designer draws
  // its selection there). An empty rectangle when it has no widget.
  QRect PlaceOf(const TControl& control) const;

  // The bound of every place and size the backend hands Qt: 32,767, the
  // largest place an X11 window can have. Larger ones are cut to it.
  static constexpr int kMaxCoordinate = 32767;

  // Makes the form visible (its Visible turns true) and shows the window.
  // Closing the window by the user sets the form's Visible to false.
  void Show();

  // A screenshot is refused before anything is rendered when it would be
  // larger than this on a side, or have more pixels than this in all
  // (8,192 x 8,192, 256 MiB as 32-bit pixels): a form that large would take
  // gigabytes and many seconds to draw.
  static constexpr int kMaxScreenshotSide = 16384;
  static constexpr long long kMaxScreenshotPixels = 8192LL * 8192;

  // The window as it looks now, rendered off screen when it is not shown,
  // at the form's size. Raises EQtError once the form is gone, and when the
  // window is larger than the bounds above.
  QImage Grab() const;
  // Writes Grab() to `path` as a PNG file. Raises EQtError naming the path
  // and Qt's reason when the file cannot be written.
  void SaveScreenshot(const std::string& path) const;

  // Replaces the handler of errors raised during user edits; the default
  // one prints them as Qt warnings. An empty handler drops them.
  void SetOnError(TErrorHandler handler);

  // Keeps the window's place and size in the hive HiveFileName() names, below
  // the key `store_key` (see the file comment). Now, when a place and size
  // are kept there, the form takes them (its SetBounds), moved and cut down
  // to lie on the available area of one of the screens there are now: the
  // one the kept place overlaps most, or the primary screen. From then on
  // every close of the window writes them, in one transaction; what that
  // write raises goes to the error handler. Raises ERegistryException when
  // the hive cannot be read, EQtError for a window inside a container or a
  // form that is gone. Calling it again moves the keeping to the new key.
  void RememberGeometry(const std::string& store_key);
  // The section RememberGeometry uses for `form`.
  static std::string GeometrySection(const TWinControl& form);

 private:
  std::unique_ptr<qt::FormBinding> binding_;
  std::unique_ptr<qt::GeometryKeeper> geometry_;  // goes first: it watches the window
};

}  // namespace vcl
