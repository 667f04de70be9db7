/*
 * Publishes the properties and events of a form and holds the setters that guard its look.
 * StaticClass ties each published name to a getter and setter, so a value set by name takes the
 * same path as one set in code. Most setters here check the range, store the value and report a
 * Look change when Store returns true. Client sizes are passed on to the control's width and
 * height, and the pixels per inch to the form's font.
 */
#include "controls/look.h"
#include "controls/published.h"
#include "vcl/forms.h"
#include "vcl/typinfo.h"

namespace vcl {

namespace {
// Each of these tables is a local static, built on the first call and shared by reference
// afterwards.
const TEnumInfo& BorderIconInfo() {
  static const TEnumInfo info{"TBorderIcon",
                              {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}};
  return info;
}
const TEnumInfo& FormBorderStyleInfo() {
  static const TEnumInfo info{
      "TFormBorderStyle",
      {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};
  return info;
}
const TEnumInfo& FormStyleInfo() {
  static const TEnumInfo info{"TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}};
  return info;
}
const TEnumInfo& PositionInfo() {
  static const TEnumInfo info{
      "TPosition",
      {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
       "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"}};
  return info;
}
const TEnumInfo& WindowStateInfo() {
  static const TEnumInfo info{"TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"}};
  return info;
}
}  // namespace

// The class info is built once, by a lambda run on the first call. The order of the calls below is
// the order in which the properties are added, which is why inherited names are published in short
// runs between the form's own.
const TClassInfo& TForm::StaticClass() {
  static const TClassInfo info = [] {
    TClassBuilder<TForm> b("TForm", &TWinControl::StaticClass());
    detail::Publish(b, {"Align", "Anchors", "AutoSize", "BiDiMode"});
    // The default is given as the bits of the set: all the icons in the table but biHelp.
    b.SetOf("BorderIcons", BorderIconInfo(), &TForm::GetBorderIcons, &TForm::SetBorderIcons)
        .Default(
            static_cast<std::int32_t>(TBorderIcons{biSystemMenu, biMinimize, biMaximize}.Bits()));
    b.Enum("BorderStyle", FormBorderStyleInfo(), &TForm::GetBorderStyle, &TForm::SetBorderStyle)
        .Default(bsSizeable);
    b.String("Caption", &TForm::GetCaption, &TForm::SetCaption).Default("");
    b.Integer("ClientHeight", &TForm::GetClientHeight, &TForm::SetClientHeight)
        .StoredIf(&TForm::IsClientSizeStored);
    b.Integer("ClientWidth", &TForm::GetClientWidth, &TForm::SetClientWidth)
        .StoredIf(&TForm::IsClientSizeStored);
    // A form writes its colour whatever it is, as the framework does.
    b.Integer("Color", &TForm::GetColor, &TForm::SetColor)
        .Constants(ColorConstants())
        .StoredIf(&TForm::IsColorStored);
    detail::Publish(b, {"Constraints", "Ctl3D", "DoubleBuffered", "DragKind", "DragMode", "Enabled",
                        "ParentFont"});
    // Default acts on the property added last, here ParentFont. It must follow that Publish call
    // directly, so Font is published in a call of its own.
    b.Default(false);
    detail::Publish(b, {"Font"});
    b.Enum("FormStyle", FormStyleInfo(), &TForm::GetFormStyle, &TForm::SetFormStyle)
        .Default(fsNormal);
    b.Boolean("KeyPreview", &TForm::GetKeyPreview, &TForm::SetKeyPreview).Default(false);
    b.Reference<TMainMenu>("Menu", &TForm::GetMenu, &TForm::SetMenu);
    b.Boolean("OldCreateOrder", &TForm::GetOldCreateOrder, &TForm::SetOldCreateOrder)
        .StoredIf(&TForm::IsOldCreateOrderStored);
    detail::Publish(b, {"ParentBiDiMode", "PopupMenu"});
    b.Enum("Position", PositionInfo(), &TForm::GetPosition, &TForm::SetPosition)
        .Default(poDesigned);
    b.Boolean("Scaled", &TForm::GetScaled, &TForm::SetScaled).Default(true);
    detail::Publish(b, {"ShowHint", "StyleElements", "Visible"});
    b.Enum("WindowState", WindowStateInfo(), &TForm::GetWindowState, &TForm::SetWindowState)
        .Default(wsNormal);
    b.Events({"OnActivate",  "OnClick",      "OnClose",    "OnCloseQuery", "OnCreate",
              "OnDblClick",  "OnDeactivate", "OnDestroy",  "OnDragDrop",   "OnDragOver",
              "OnHide",      "OnKeyDown",    "OnKeyPress", "OnKeyUp",      "OnMouseDown",
              "OnMouseMove", "OnMouseUp",    "OnPaint",    "OnResize",     "OnShow"});
    // What the framework's designer writes after the rest.
    b.Integer("PixelsPerInch", &TForm::GetPixelsPerInch, &TForm::SetPixelsPerInch);
    b.Integer("TextHeight", &TForm::GetTextHeight, &TForm::SetTextHeight);
    return b.Build();
  }();
  return info;
}

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  InitSize(320, 240);
  InitColor(clBtnFace, false);
  // Agrees with the default of false that StaticClass gives ParentFont; change the two together.
  InitParentFont(false);
}

// The value becomes the control's width as it is, with nothing added for a border. One flag serves
// both dimensions, so setting either the client width or the client height raises it for the pair.
void TForm::SetClientWidth(std::int32_t value) {
  keeps_client_size_ = true;
  SetWidth(value);
}

void TForm::SetClientHeight(std::int32_t value) {
  keeps_client_size_ = true;
  SetHeight(value);
}

void TForm::SetPixelsPerInch(std::int32_t value) {
  detail::CheckRange(*this, "PixelsPerInch", value, 1, 0x7FFFFFFF,
                     "use a positive number of pixels");
  // The form keeps no number of its own here: the new value goes to the font, and an equal one
  // leaves the font untouched.
  if (value == GetPixelsPerInch()) return;
  // The form's own font: its attributes stay, so ParentFont stays false.
  GetFont().SetPixelsPerInch(value);
}

void TForm::SetPosition(TPosition value) {
  detail::CheckRange(*this, "Position", value, poDesigned, poOwnerFormCenter,
                     "a position is one of poDesigned to poOwnerFormCenter");
  if (detail::Store(position_, value)) Changed(TControlChange::Look);
}

// The check runs from the first enumerator to the last. A style added after bsSizeToolWin needs
// this bound, the message and the name table changed together.
void TForm::SetBorderStyle(TFormBorderStyle value) {
  detail::CheckRange(*this, "BorderStyle", value, bsNone, bsSizeToolWin,
                     "a form's border is bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow "
                     "or bsSizeToolWin");
  if (detail::Store(border_style_, value)) Changed(TControlChange::Look);
}

// Bits outside the four icons are dropped without an error, unlike the range checks of the other
// setters: 0x1F is stored as 0x0F. The mask comes before Store, so a difference in the dropped
// bits alone does not count as a change.
void TForm::SetBorderIcons(TBorderIcons value) {
  if (detail::Store(border_icons_, value.Bits() & 0x0FU)) Changed(TControlChange::Look);
}

void TForm::SetFormStyle(TFormStyle value) {
  detail::CheckRange(*this, "FormStyle", value, fsNormal, fsStayOnTop,
                     "a form style is fsNormal, fsMDIChild, fsMDIForm or fsStayOnTop");
  if (detail::Store(form_style_, value)) Changed(TControlChange::Look);
}

// This stores the state and reports a Look change; the method itself does not touch the form's
// size or position.
void TForm::SetWindowState(TWindowState value) {
  detail::CheckRange(*this, "WindowState", value, wsNormal, wsMaximized,
                     "a window state is wsNormal, wsMinimized or wsMaximized");
  if (detail::Store(window_state_, value)) Changed(TControlChange::Look);
}

}  // namespace vcl
