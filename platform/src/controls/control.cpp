/*
 * Implements what controls have in common: the published property table, bounds, placement in a
 * parent, inherited look and change notices. Setters typically compare first, store a differing
 * value and then report it through Changed, while seldom used properties live in a ControlExtras
 * allocated on first need. Colour, font, Ctl3D and ShowHint travel down the tree: a setter offers
 * the new value to each child, whose TakeParent method accepts it while the matching parent flag
 * is on and offers it further. SetParent checks for cycles, leaves the old parent, joins the new
 * one and then adopts its look. Subscriptions hang on a shared hub that the destructor detaches
 * before the control leaves its parent.
 */
#include "controls/change_hub.h"
#include "controls/control_extras.h"
#include "controls/control_names.h"
#include "controls/published.h"
#include "vcl/controls.h"
#include "vcl/exceptions.h"
#include "vcl/typinfo.h"

namespace vcl {

// The table is built on the first call and shared afterwards, so StaticClass can use it whatever
// the order in which static objects are initialised.
const TIntConstants& CursorConstants() {
  static const TIntConstants constants{
      "TCursor",
      {{"crDefault", crDefault},     {"crNone", crNone},           {"crArrow", crArrow},
       {"crCross", crCross},         {"crIBeam", crIBeam},         {"crSizeNESW", crSizeNESW},
       {"crSizeNS", crSizeNS},       {"crSizeNWSE", crSizeNWSE},   {"crSizeWE", crSizeWE},
       {"crUpArrow", crUpArrow},     {"crHourGlass", crHourGlass}, {"crDrag", crDrag},
       {"crNoDrop", crNoDrop},       {"crHSplit", crHSplit},       {"crVSplit", crVSplit},
       {"crMultiDrag", crMultiDrag}, {"crSQLWait", crSQLWait},     {"crNo", crNo},
       {"crAppStart", crAppStart},   {"crHelp", crHelp},           {"crHandPoint", crHandPoint},
       {"crSizeAll", crSizeAll}}};
  return constants;
}

const TIntConstants& ModalResultConstants() {
  static const TIntConstants constants{"TModalResult",
                                       {{"mrNone", mrNone},
                                        {"mrOk", mrOk},
                                        {"mrCancel", mrCancel},
                                        {"mrAbort", mrAbort},
                                        {"mrRetry", mrRetry},
                                        {"mrIgnore", mrIgnore},
                                        {"mrYes", mrYes},
                                        {"mrNo", mrNo},
                                        {"mrAll", mrAll},
                                        {"mrNoToAll", mrNoToAll},
                                        {"mrYesToAll", mrYesToAll}}};
  return constants;
}

namespace detail {

// Here and in the tables below the names carry no ordinals, so a name's position must match its
// enumerator: alNone first, alCustom last. Inserting or reordering a name shifts those after it.
const TEnumInfo& AlignInfo() {
  static const TEnumInfo info{
      "TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"}};
  return info;
}
const TEnumInfo& AnchorKindInfo() {
  static const TEnumInfo info{"TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"}};
  return info;
}
const TEnumInfo& BiDiModeInfo() {
  static const TEnumInfo info{
      "TBiDiMode",
      {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"}};
  return info;
}
const TEnumInfo& DragKindInfo() {
  static const TEnumInfo info{"TDragKind", {"dkDrag", "dkDock"}};
  return info;
}
const TEnumInfo& DragModeInfo() {
  static const TEnumInfo info{"TDragMode", {"dmManual", "dmAutomatic"}};
  return info;
}
const TEnumInfo& HelpTypeInfo() {
  static const TEnumInfo info{"THelpType", {"htKeyword", "htContext"}};
  return info;
}
const TEnumInfo& ImeModeInfo() {
  static const TEnumInfo info{
      "TImeMode",
      {"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira", "imSKata",
       "imKata", "imChinese", "imSHanguel", "imHanguel"}};
  return info;
}
const TEnumInfo& FontPitchInfo() {
  static const TEnumInfo info{"TFontPitch", {"fpDefault", "fpVariable", "fpFixed"}};
  return info;
}
const TEnumInfo& FontStyleInfo() {
  static const TEnumInfo info{"TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
  return info;
}
const TEnumInfo& StyleElementInfo() {
  static const TEnumInfo info{"TStyleElement", {"seFont", "seClient", "seBorder"}};
  return info;
}
const TEnumInfo& BorderStyleInfo() {
  static const TEnumInfo info{"TBorderStyle", {"bsNone", "bsSingle"}};
  return info;
}
const TEnumInfo& BevelCutInfo() {
  static const TEnumInfo info{"TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}};
  return info;
}
const TEnumInfo& BevelKindInfo() {
  static const TEnumInfo info{"TBevelKind", {"bkNone", "bkTile", "bkSoft", "bkFlat"}};
  return info;
}
const TEnumInfo& AlignmentInfo() {
  static const TEnumInfo info{"TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"}};
  return info;
}

// Does not return. The name is turned into a std::string first because a string_view cannot be
// joined to a literal with +.
void RaiseUnknownCommon(std::string_view name) {
  throw EComponentError("Cannot publish the control property " + std::string(name) +
                        ": controls share no property of that name (an internal fault)");
}

}  // namespace detail

// What every control publishes first, in the component framework's order.
// Left, Top, Width and Height declare no default, so a form always writes
// them (a form that keeps its client size writes that instead of Width and
// Height). The rest each class lists itself (controls/published.h).
const TClassInfo& TControl::StaticClass() {
  // Default, Constants and StoredIf qualify the property declared just before them, so a new
  // property must not be put between one and its qualifiers. Properties kept in ControlExtras are
  // stored on the condition HasExtras, since a control without extras reads the shared defaults
  // for all of them.
  static const TClassInfo info =
      TClassBuilder<TControl>("TControl", &TComponent::StaticClass())
          .Integer("Tag", &TControl::GetTag, &TControl::SetTag)
          .Default(0)
          .StoredIf(&TControl::HasExtras)
          .Boolean("AlignWithMargins", &TControl::GetAlignWithMargins,
                   &TControl::SetAlignWithMargins)
          .Default(false)
          .StoredIf(&TControl::HasExtras)
          .Integer("Left", &TControl::GetLeft, &TControl::SetLeft)
          .StoredIf(&TControl::IsLeftStored)
          .Integer("Top", &TControl::GetTop, &TControl::SetTop)
          .StoredIf(&TControl::IsTopStored)
          .Integer("Width", &TControl::GetWidth, &TControl::SetWidth)
          .StoredIf(&TControl::IsWidthStored)
          .Integer("Height", &TControl::GetHeight, &TControl::SetHeight)
          .StoredIf(&TControl::IsHeightStored)
          .Integer("Cursor", &TControl::GetCursor, &TControl::SetCursor)
          .Default(crDefault)
          .Constants(CursorConstants())
          .StoredIf(&TControl::HasExtras)
          .String("Hint", &TControl::GetHint, &TControl::SetHint)
          .Default("")
          .StoredIf(&TControl::HasExtras)
          .Enum("HelpType", detail::HelpTypeInfo(), &TControl::GetHelpType, &TControl::SetHelpType)
          .Default(htContext)
          .StoredIf(&TControl::HasExtras)
          .String("HelpKeyword", &TControl::GetHelpKeyword, &TControl::SetHelpKeyword)
          .Default("")
          .StoredIf(&TControl::HasExtras)
          .Integer("HelpContext", &TControl::GetHelpContext, &TControl::SetHelpContext)
          .Default(0)
          .StoredIf(&TControl::HasExtras)
          .Integer(
              "Margins.Left", [](const TControl& c) { return c.GetMargins().Left; },
              [](TControl& c, std::int32_t v) {
                // SetMargins takes all four sides at once, so each side's setter copies the
                // current margins and replaces one. Writing 8 to Margins.Left of a control with 3
                // on every side gives 8, 3, 3, 3, and SetMargins does the comparing and reporting.
                TMargins m = c.GetMargins();
                m.Left = v;
                c.SetMargins(m);
              })
          .Default(3)
          .StoredIf(&TControl::HasExtras)
          .Integer(
              "Margins.Top", [](const TControl& c) { return c.GetMargins().Top; },
              [](TControl& c, std::int32_t v) {
                TMargins m = c.GetMargins();
                m.Top = v;
                c.SetMargins(m);
              })
          .Default(3)
          .StoredIf(&TControl::HasExtras)
          .Integer(
              "Margins.Right", [](const TControl& c) { return c.GetMargins().Right; },
              [](TControl& c, std::int32_t v) {
                TMargins m = c.GetMargins();
                m.Right = v;
                c.SetMargins(m);
              })
          .Default(3)
          .StoredIf(&TControl::HasExtras)
          .Integer(
              "Margins.Bottom", [](const TControl& c) { return c.GetMargins().Bottom; },
              [](TControl& c, std::int32_t v) {
                TMargins m = c.GetMargins();
                m.Bottom = v;
                c.SetMargins(m);
              })
          .Default(3)
          .StoredIf(&TControl::HasExtras)
          .Build();
  return info;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  // Set before anything else, so that Notify stays silent and SubscribeChanged hands out empty
  // subscriptions while the rest is torn down.
  going_ = true;
  // Subscriptions are given the shared hub and it may outlive the control, so its pointer back
  // must not dangle.
  if (hub_) hub_->self = nullptr;
  // The parent lists its children by plain pointer and must be told to drop this one before it is
  // gone.
  LeaveParent();
}

// Allocates, so the setters call it after finding that the value really differs; writing a default
// to a control without extras then costs no memory. The explicit bounds setters are the exception
// and allocate at once.
detail::ControlExtras& TControl::Extras() {
  if (!extras_) extras_ = std::make_unique<detail::ControlExtras>();
  return *extras_;
}

namespace detail {
// One constant instance serves every control without extras. The member initialisers of
// ControlExtras are therefore the values such controls report, and they have to agree with the
// defaults declared in StaticClass.
const ControlExtras& NoExtras() {
  static const ControlExtras none;
  return none;
}
}  // namespace detail

namespace {

// The reading side of Extras: it falls back to the shared defaults instead of allocating, which
// lets const getters use it.
const detail::ControlExtras& Read(const std::unique_ptr<detail::ControlExtras>& extras) {
  return extras ? *extras : detail::NoExtras();
}

// Raises EPropertyError unless `value` is one of the `count` values of an
// enumeration named in `what`.
void CheckOrdinal(const TControl& control, const char* property, int value, int count,
                  const char* what) {
  // Callers pass the last enumerator plus one as `count`. With a count of 2, the values 0 and 1
  // pass, while 2 and -1 raise. The check comes before the setters narrow the value to a byte,
  // where an out of range value could wrap into a valid one.
  if (value >= 0 && value < count) return;
  throw EPropertyError("Cannot set " + std::string(property) + " of " +
                       detail::ClassAndName(control) + " to " + std::to_string(value) + ": " +
                       what);
}

}  // namespace

// The four edge setters go through SetBounds with the other three values unchanged, so
// constraints, the comparison and the notice are handled in one place.
void TControl::SetLeft(std::int32_t value) { SetBounds(value, top_, width_, height_); }
void TControl::SetTop(std::int32_t value) { SetBounds(left_, value, width_, height_); }
void TControl::SetWidth(std::int32_t value) { SetBounds(left_, top_, value, height_); }
void TControl::SetHeight(std::int32_t value) { SetBounds(left_, top_, width_, value); }

void TControl::Constrain(std::int32_t& width, std::int32_t& height) const {
  // Reads extras_ without a test, so it may be called only when extras exist; SetBounds checks
  // that.
  const TSizeConstraints& c = extras_->constraints;
  // A limit of 0 means none. The minimum is applied after the maximum and so wins when they
  // conflict: with MaxWidth 100 and MinWidth 150, a width of 120 becomes 100 and then 150.
  if (c.MaxWidth > 0 && width > c.MaxWidth) width = c.MaxWidth;
  if (c.MinWidth > 0 && width < c.MinWidth) width = c.MinWidth;
  if (c.MaxHeight > 0 && height > c.MaxHeight) height = c.MaxHeight;
  if (c.MinHeight > 0 && height < c.MinHeight) height = c.MinHeight;
}

void TControl::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                         std::int32_t height) {
  // Clamping comes before the comparison, so a request that is cut back to the present size counts
  // as no change. At width 100 with MaxWidth 100, SetWidth(200) ends here without a notice.
  if (extras_) Constrain(width, height);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  // Reported once, after all four fields are in place, so a subscriber does not see a half moved
  // control.
  Changed(TControlChange::Bounds);
}

void TControl::SetEnabled(bool value) { ChangeField(enabled_, value, TControlChange::Enabled); }

void TControl::SetVisible(bool value) { ChangeField(visible_, value, TControlChange::Visible); }

void TControl::SetAlign(TAlign value) {
  CheckOrdinal(*this, "Align", value, alCustom + 1,
               "an alignment is alNone, alTop, alBottom, alLeft, alRight, alClient or alCustom");
  if (value == align_) return;
  align_ = static_cast<std::uint8_t>(value);
  Changed(TControlChange::Align);
}

void TControl::SetAnchors(TAnchors value) {
  // There are four anchor kinds, so the low four bits are kept and any others are dropped before
  // comparing: 0x13 is taken as 0x03.
  const std::uint32_t bits = value.Bits() & 0x0FU;
  if (bits == anchors_) return;
  anchors_ = static_cast<std::uint8_t>(bits);
  // Anchors have no notice of their own and share the one for alignment.
  Changed(TControlChange::Align);
}

void TControl::SetAutoSize(bool value) { ChangeField(auto_size_, value, TControlChange::Look); }

void TControl::SetColor(TColor value) {
  // Setting the colour the control already shows returns before parent_color_ is cleared, so a
  // control that follows its parent goes on following it.
  if (value == color_) return;
  parent_color_ = false;
  color_ = value;
  Changed(TControlChange::Color);
  // Every child is offered the colour, and TakeParentColor decides whether it is taken.
  if (TWinControl* window = AsWindow())
    for (TControl* child : window->children_) child->TakeParentColor(value);
}

void TControl::SetParentColor(bool value) {
  if (value == parent_color_) return;
  parent_color_ = value;
  // Turning the flag on fetches the parent's colour at once. Turning it off, or having no parent,
  // leaves the present colour as it is.
  if (value && parent_ != nullptr) TakeParentColor(parent_->color_);
}

void TControl::TakeParentColor(TColor color) {
  // This test also ends the recursion. A panel with its own colour does not pass the form's colour
  // on, so a label inside that panel keeps following the panel.
  if (!parent_color_ || color == color_) return;
  color_ = color;
  Changed(TControlChange::Color);
  if (TWinControl* window = AsWindow())
    for (TControl* child : window->children_) child->TakeParentColor(color);
}

// The cast is unchecked, so is_window_ may be true only for objects that really are a TWinControl.
// Controls that cannot have children yield null, and the loops that pass values down skip them.
TWinControl* TControl::AsWindow() { return is_window_ ? static_cast<TWinControl*>(this) : nullptr; }

// Reading through a const control gives the shared default font while the control has none of its
// own, and allocates nothing.
const TFont& TControl::GetFont() const { return font_ ? *font_ : DefaultFont(); }

// The caller may edit the font it gets, so it must be the control's own. Overload resolution picks
// this version for any non-const control, even when the call just reads, and the font is then
// created.
TFont& TControl::GetFont() { return OwnFont(); }

TFont& TControl::OwnFont() {
  if (!font_) {
    font_ = std::make_unique<TFont>();
    // Edits made directly on the font object come back to the control through this callback.
    // Capturing `this` is sound because the control owns the font through font_.
    font_->SetOnChange([this] { FontChanged(); });
  }
  return *font_;
}

void TControl::FontChanged() {
  // Tells an edit of the control's font from one taken over from the parent: an edit ends the
  // following, an inherited change keeps it.
  if (!taking_font_) parent_font_ = false;
  Changed(TControlChange::Font);
  // font_ is set here, because the notice comes from that very font.
  if (TWinControl* window = AsWindow())
    for (TControl* child : window->children_) child->TakeParentFont(*font_);
}

void TControl::SetParentFont(bool value) {
  if (value == parent_font_) return;
  parent_font_ = value;
  if (value && parent_ != nullptr) TakeParentFont(parent_->GetFont());
}

void TControl::TakeParentFont(const TFont& font) {
  if (!parent_font_) {
    // The control's own font keeps its attributes, but it is measured at
    // the parent's pixels per inch like the rest of the form.
    if (font.GetPixelsPerInch() != GetFont().GetPixelsPerInch()) {
      taking_font_ = true;
      OwnFont().SetPixelsPerInch(font.GetPixelsPerInch());
      taking_font_ = false;
    }
    return;
  }
  // With no font of its own and the shared default on offer, the control has nothing to copy.
  if (!font_ && &font == &DefaultFont()) return;
  // Pixels per inch are compared as well as the fonts themselves, so a change of scale alone is
  // still taken over.
  if (font == GetFont() && font.GetPixelsPerInch() == GetFont().GetPixelsPerInch()) return;
  // Without the flag, FontChanged would take the assignment for a direct edit and clear
  // parent_font_, and the control would stop following its parent after the first inherited
  // change.
  taking_font_ = true;
  OwnFont().Assign(font);  // notifies and passes it on through FontChanged
  taking_font_ = false;
}

// Follows the same pattern as SetColor: a differing value ends the following, is stored and
// reported, and is then offered to the children.
void TControl::SetCtl3D(bool value) {
  if (value == ctl3d_) return;
  parent_ctl3d_ = false;
  ctl3d_ = value;
  Changed(TControlChange::Look);
  if (TWinControl* window = AsWindow())
    for (TControl* child : window->children_) child->TakeParentCtl3D(value);
}

void TControl::SetParentCtl3D(bool value) {
  if (value == parent_ctl3d_) return;
  parent_ctl3d_ = value;
  if (value && parent_ != nullptr) TakeParentCtl3D(parent_->ctl3d_);
}

void TControl::TakeParentCtl3D(bool value) {
  if (!parent_ctl3d_ || value == ctl3d_) return;
  ctl3d_ = value;
  Changed(TControlChange::Look);
  if (TWinControl* window = AsWindow())
    for (TControl* child : window->children_) child->TakeParentCtl3D(value);
}

void TControl::SetShowHint(bool value) {
  if (value == show_hint_) return;
  parent_show_hint_ = false;
  // Stored and passed down without a Changed call, so subscribers are not told about hints being
  // switched on or off.
  show_hint_ = value;
  if (TWinControl* window = AsWindow())
    for (TControl* child : window->children_) child->TakeParentShowHint(value);
}

void TControl::SetParentShowHint(bool value) {
  if (value == parent_show_hint_) return;
  parent_show_hint_ = value;
  if (value && parent_ != nullptr) TakeParentShowHint(parent_->show_hint_);
}

void TControl::TakeParentShowHint(bool value) {
  if (!parent_show_hint_ || value == show_hint_) return;
  show_hint_ = value;
  if (TWinControl* window = AsWindow())
    for (TControl* child : window->children_) child->TakeParentShowHint(value);
}

// Needs parent_ to be set already; SetParent calls it after joining.
void TControl::AdoptParent() {
  if (parent_color_) TakeParentColor(parent_->color_);
  // The font is offered even when parent_font_ is off, because TakeParentFont then still matches
  // the pixels per inch. When neither side has a font of its own, both read the shared default and
  // there is nothing to do.
  if (parent_->font_ || font_) TakeParentFont(parent_->GetFont());
  if (parent_ctl3d_) TakeParentCtl3D(parent_->ctl3d_);
  if (parent_show_hint_) TakeParentShowHint(parent_->show_hint_);
}

std::string TControl::GetHint() const { return Read(extras_).hint; }

void TControl::SetHint(const std::string& value) {
  // Compared through the getter, so setting an empty hint on a control without extras allocates
  // nothing. The cursor, drag, help and tag setters below work the same way and, like this one,
  // send no notice.
  if (value == GetHint()) return;
  Extras().hint = value;
}

TCursor TControl::GetCursor() const { return Read(extras_).cursor; }
void TControl::SetCursor(TCursor value) {
  if (value != GetCursor()) Extras().cursor = value;
}
TCursor TControl::GetDragCursor() const { return Read(extras_).drag_cursor; }
void TControl::SetDragCursor(TCursor value) {
  if (value != GetDragCursor()) Extras().drag_cursor = value;
}
TDragKind TControl::GetDragKind() const { return static_cast<TDragKind>(Read(extras_).drag_kind); }
void TControl::SetDragKind(TDragKind value) {
  CheckOrdinal(*this, "DragKind", value, dkDock + 1, "a drag kind is dkDrag or dkDock");
  if (value != GetDragKind()) Extras().drag_kind = static_cast<std::uint8_t>(value);
}
TDragMode TControl::GetDragMode() const { return static_cast<TDragMode>(Read(extras_).drag_mode); }
void TControl::SetDragMode(TDragMode value) {
  CheckOrdinal(*this, "DragMode", value, dmAutomatic + 1, "a drag mode is dmManual or dmAutomatic");
  if (value != GetDragMode()) Extras().drag_mode = static_cast<std::uint8_t>(value);
}
std::int32_t TControl::GetHelpContext() const { return Read(extras_).help_context; }
void TControl::SetHelpContext(std::int32_t value) {
  if (value != GetHelpContext()) Extras().help_context = value;
}
std::string TControl::GetHelpKeyword() const { return Read(extras_).help_keyword; }
void TControl::SetHelpKeyword(const std::string& value) {
  if (value != GetHelpKeyword()) Extras().help_keyword = value;
}
THelpType TControl::GetHelpType() const { return static_cast<THelpType>(Read(extras_).help_type); }
void TControl::SetHelpType(THelpType value) {
  CheckOrdinal(*this, "HelpType", value, htContext + 1, "a help type is htKeyword or htContext");
  if (value != GetHelpType()) Extras().help_type = static_cast<std::uint8_t>(value);
}
std::int32_t TControl::GetTag() const { return Read(extras_).tag; }
void TControl::SetTag(std::int32_t value) {
  if (value != GetTag()) Extras().tag = value;
}

TSizeConstraints TControl::GetConstraints() const { return Read(extras_).constraints; }

void TControl::SetConstraints(const TSizeConstraints& value) {
  // Checked before anything is stored, so a refused value leaves the old limits in force.
  if (value.MinWidth < 0 || value.MinHeight < 0 || value.MaxWidth < 0 || value.MaxHeight < 0)
    throw EPropertyError("Cannot set Constraints of " + detail::ClassAndName(*this) +
                         ": a limit is 0 (none) or a positive size");
  if (value == GetConstraints()) return;
  Extras().constraints = value;
  // Applies the new limits to the present size at once. A control 300 wide given MaxWidth 200
  // shrinks to 200 and reports Bounds; one 150 wide stays as it is and reports nothing.
  SetBounds(left_, top_, width_, height_);
}

TMargins TControl::GetMargins() const { return Read(extras_).margins; }
void TControl::SetMargins(const TMargins& value) {
  if (value == GetMargins()) return;
  Extras().margins = value;
  Changed(TControlChange::Align);
}
bool TControl::GetAlignWithMargins() const { return Read(extras_).align_with_margins; }
void TControl::SetAlignWithMargins(bool value) {
  if (value == GetAlignWithMargins()) return;
  Extras().align_with_margins = value;
  Changed(TControlChange::Align);
}
TStyleElements TControl::GetStyleElements() const { return Read(extras_).style_elements; }
void TControl::SetStyleElements(TStyleElements value) {
  // Three style elements exist, so the low three bits count. Masking before the comparison keeps
  // stray bits from looking like a change: 0x0F becomes 0x07.
  value = TStyleElements::FromBits(value.Bits() & 0x07U);
  if (value != GetStyleElements()) Extras().style_elements = value;
}
bool TControl::GetDoubleBuffered() const { return Read(extras_).double_buffered; }
void TControl::SetDoubleBuffered(bool value) {
  if (value != GetDoubleBuffered()) Extras().double_buffered = value;
}
bool TControl::GetParentDoubleBuffered() const { return Read(extras_).parent_double_buffered; }
void TControl::SetParentDoubleBuffered(bool value) {
  if (value != GetParentDoubleBuffered()) Extras().parent_double_buffered = value;
}

std::int32_t TControl::GetExplicitLeft() const { return Read(extras_).explicit_left; }
std::int32_t TControl::GetExplicitTop() const { return Read(extras_).explicit_top; }
std::int32_t TControl::GetExplicitWidth() const { return Read(extras_).explicit_width; }
std::int32_t TControl::GetExplicitHeight() const { return Read(extras_).explicit_height; }
void TControl::SetExplicitLeft(std::int32_t value) {
  // Extras() has to run first, because the next line uses extras_ directly. The separate flag
  // tells an explicit 0 from a value that was not set, and for that reason the setter does not
  // skip values equal to the default.
  Extras().explicit_left = value;
  extras_->has_explicit_left = true;
}
void TControl::SetExplicitTop(std::int32_t value) {
  Extras().explicit_top = value;
  extras_->has_explicit_top = true;
}
void TControl::SetExplicitWidth(std::int32_t value) {
  Extras().explicit_width = value;
  extras_->has_explicit_width = true;
}
void TControl::SetExplicitHeight(std::int32_t value) {
  Extras().explicit_height = value;
  extras_->has_explicit_height = true;
}
bool TControl::HasExplicitLeft() const { return Read(extras_).has_explicit_left; }
bool TControl::HasExplicitTop() const { return Read(extras_).has_explicit_top; }
bool TControl::HasExplicitWidth() const { return Read(extras_).has_explicit_width; }
bool TControl::HasExplicitHeight() const { return Read(extras_).has_explicit_height; }

void TControl::SetCaption(const std::string& value) {
  ChangeField(caption_, value, TControlChange::Caption);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  // Walks from the new parent up to the root; meeting this control on the way would close a cycle.
  // If A holds B, placing A in B visits B and then A, and raises. The check precedes LeaveParent,
  // so a refused move leaves the tree as it was.
  for (const TControl* p = parent; p != nullptr; p = p->parent_)
    if (p == this)
      throw EComponentError(
          "Cannot place " + detail::ClassAndName(*this) + " in " + detail::ClassAndName(*parent) +
          ": " +
          (parent == this ? "a control cannot be its own parent" : "that control lies inside it"));
  LeaveParent();
  parent_ = parent;
  if (parent_ != nullptr) {
    // The control joins the child list before it adopts the look, so the notices for inherited
    // colour or font go out while it is already in its new place.
    parent_->AddChild(this);
    AdoptParent();
  }
  // Comes last, and is also sent when the control was merely taken out and parent_ is null.
  Changed(TControlChange::Parent);
}

void TControl::LeaveParent() {
  if (parent_ == nullptr) return;
  TWinControl* old = parent_;
  // Cleared before RemoveChild, so that a call back into this method finds no parent and returns.
  // No notice is sent here: SetParent sends its own, and the destructor wants none.
  parent_ = nullptr;
  old->RemoveChild(this);
}

TComponent* TControl::GetParentComponent() const { return parent_; }

void TControl::SetParentComponent(TComponent* parent) {
  // Null takes the control out of its parent; any other component must be a TWinControl, which the
  // cast below checks at run time.
  if (parent == nullptr) {
    SetParent(nullptr);
    return;
  }
  auto* window = dynamic_cast<TWinControl*>(parent);
  if (window == nullptr)
    throw EComponentError("Cannot place " + detail::ClassAndName(*this) + " in " +
                          detail::ClassAndName(*parent) + ": " + parent->ClassName() +
                          " is not a window control (place it in a form, a panel or a group box)");
  SetParent(window);
}

TChangeSubscription TControl::SubscribeChanged(TControlChangeHandler handler) {
  // A control under destruction, or an empty handler, yields an empty subscription rather than an
  // error.
  if (going_ || !handler) return {};
  // The hub is created for the first subscriber, so a control nobody watches carries just a null
  // pointer.
  if (!hub_) {
    hub_ = std::make_shared<detail::ChangeHub>();
    hub_->self = this;
  }
  std::uint64_t id = hub_->Add(std::move(handler));
  return TChangeSubscription(hub_, id);
}

void TControl::Notify(TControlChange change) {
  // The two tests cover different stages: the component state marks a destruction under way, and
  // going_ holds from the start of this class's destructor.
  if (going_ || GetComponentState().Contains(csDestroying)) return;
  // hub_ may still be null here, when nobody has subscribed.
  detail::ChangeHub::Notify(hub_, change);
}

void TControl::FireEvent(const TNotifyEvent& handler) {
  // Handlers stay quiet while a form is loading, so filling in properties does not look like user
  // action. The control passes itself as the sender.
  if (handler && !IsLoading()) handler(this);
}

}  // namespace vcl
