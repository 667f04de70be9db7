// The properties that the standard controls publish in common, for the
// class metadata of each: a class lists them by name, in its own order,
// among the properties of its own.
//
//   TClassBuilder<TButton> b("TButton", &TButtonControl::StaticClass());
//   detail::Publish(b, {"Align", "Anchors", "BiDiMode"});
//   b.Boolean("Cancel", &TButton::GetCancel, &TButton::SetCancel).Default(false);
//   ...
//
// Every name carries the component framework's default and stored test;
// Default() right after a Publish changes the default of the last
// property it added (TEdit's TabStop). TControl itself publishes Tag,
// AlignWithMargins, the bounds, Cursor, Hint, the help properties and
// Margins, which every control has first; the rest (Enabled and Visible
// included) each class lists, then its events, then the properties a
// newer designer writes last: "Explicit" (ExplicitLeft ... ExplicitHeight)
// and, for window controls, "DesignSize".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "vcl/controls.h"
#include "vcl/exceptions.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/typinfo.h"

namespace vcl::detail {

// Descriptions of enumerated types for Enum and SetOf. Some are used by PublishOne below, others,
// such as AlignmentInfo and BevelCutInfo, by a class that publishes a property of its own, as
// TPanel does.
const TEnumInfo& AlignInfo();
const TEnumInfo& AnchorKindInfo();
const TEnumInfo& BiDiModeInfo();
const TEnumInfo& DragKindInfo();
const TEnumInfo& DragModeInfo();
const TEnumInfo& HelpTypeInfo();
const TEnumInfo& ImeModeInfo();
const TEnumInfo& FontPitchInfo();
const TEnumInfo& FontStyleInfo();
const TEnumInfo& StyleElementInfo();
const TEnumInfo& BorderStyleInfo();  // a control's: bsNone, bsSingle
const TEnumInfo& BevelCutInfo();
const TEnumInfo& BevelKindInfo();
const TEnumInfo& AlignmentInfo();

// Marked noreturn because PublishOne has no property to add once a name has matched nothing.
[[noreturn]] void RaiseUnknownCommon(std::string_view name);

// Adds the property, or group of properties, that goes by `name`. Names are compared at run time,
// so the branches are compiled for each C, and C needs the accessors even of properties it does
// not list; only the window control part is left out for other classes. A misspelt name therefore
// compiles, and shows up only when the class metadata is first built.
template <class C>
void PublishOne(TClassBuilder<C>& b, std::string_view name) {
  if (name == "Align") {
    b.Enum("Align", AlignInfo(), &C::GetAlign, &C::SetAlign).Default(alNone);
  } else if (name == "Anchors") {
    // A set's default is handed over as its bits in one integer, as for StyleElements below.
    b.SetOf("Anchors", AnchorKindInfo(), &C::GetAnchors, &C::SetAnchors)
        .Default(static_cast<std::int32_t>(TAnchors{akLeft, akTop}.Bits()));
  } else if (name == "AutoSize") {
    b.Boolean("AutoSize", &C::GetAutoSize, &C::SetAutoSize).Default(false);
  } else if (name == "Color") {
    // clWindow is the common default only; TPanel puts clBtnFace in its place with a Default call
    // after Publish. Constants supplies the colour names that go with the numbers.
    b.Integer("Color", &C::GetColor, &C::SetColor)
        .Default(clWindow)
        .Constants(ColorConstants())
        .StoredIf(&C::IsColorStored);
  } else if (name == "Constraints") {
    // As the framework's size constraints publish them.
    b.Integer(
         "Constraints.MaxHeight", [](const C& c) { return c.GetConstraints().MaxHeight; },
         [](C& c, std::int32_t v) {
           // The constraints are read and set as a whole, so the setter copies them, changes one
           // field and writes all four back. With MinWidth at 50, setting MaxHeight to 200 leaves
           // MinWidth at 50; starting from an empty TSizeConstraints would lose it.
           TSizeConstraints k = c.GetConstraints();
           k.MaxHeight = v;
           c.SetConstraints(k);
         })
        .Default(0)
        .StoredIf(&C::HasExtras);
    // Each of the four is a property of its own with a dotted name, so one can differ from its
    // default of 0 while the others do not.
    b.Integer(
         "Constraints.MaxWidth", [](const C& c) { return c.GetConstraints().MaxWidth; },
         [](C& c, std::int32_t v) {
           TSizeConstraints k = c.GetConstraints();
           k.MaxWidth = v;
           c.SetConstraints(k);
         })
        .Default(0)
        .StoredIf(&C::HasExtras);
    b.Integer(
         "Constraints.MinHeight", [](const C& c) { return c.GetConstraints().MinHeight; },
         [](C& c, std::int32_t v) {
           TSizeConstraints k = c.GetConstraints();
           k.MinHeight = v;
           c.SetConstraints(k);
         })
        .Default(0)
        .StoredIf(&C::HasExtras);
    b.Integer(
         "Constraints.MinWidth", [](const C& c) { return c.GetConstraints().MinWidth; },
         [](C& c, std::int32_t v) {
           TSizeConstraints k = c.GetConstraints();
           k.MinWidth = v;
           c.SetConstraints(k);
         })
        .Default(0)
        .StoredIf(&C::HasExtras);
  } else if (name == "Ctl3D") {
    // There is no constant default here, unlike for ParentCtl3D: the value can follow the parent,
    // so the control itself is asked whether it is to be stored. ShowHint works the same way.
    b.Boolean("Ctl3D", &C::GetCtl3D, &C::SetCtl3D).StoredIf(&C::IsCtl3DStored);
  } else if (name == "DoubleBuffered") {
    // HasExtras asks whether the control has its extras, which TControl creates only when
    // something needs them, as SetPopupMenu does. The other properties with this test follow the
    // same rule.
    b.Boolean("DoubleBuffered", &C::GetDoubleBuffered, &C::SetDoubleBuffered)
        .Default(false)
        .StoredIf(&C::HasExtras);
  } else if (name == "DragCursor") {
    // The cursor is published as an integer, with the cursor constants supplying names for the
    // values.
    b.Integer("DragCursor", &C::GetDragCursor, &C::SetDragCursor)
        .Default(crDrag)
        .Constants(CursorConstants())
        .StoredIf(&C::HasExtras);
  } else if (name == "DragKind") {
    b.Enum("DragKind", DragKindInfo(), &C::GetDragKind, &C::SetDragKind)
        .Default(dkDrag)
        .StoredIf(&C::HasExtras);
  } else if (name == "DragMode") {
    b.Enum("DragMode", DragModeInfo(), &C::GetDragMode, &C::SetDragMode)
        .Default(dmManual)
        .StoredIf(&C::HasExtras);
  } else if (name == "Enabled") {
    b.Boolean("Enabled", &C::GetEnabled, &C::SetEnabled).Default(true);
  } else if (name == "Font") {
    // Written whole while the font is the control's own, as the framework
    // writes a font: every attribute but a default Pitch (and Size, which
    // Height says).
    b.Integer(
         "Font.Charset", [](const C& c) { return c.GetFont().GetCharset(); },
         [](C& c, std::int32_t v) { c.GetFont().SetCharset(v); })
        .Constants(CharsetConstants())
        .StoredIf(&C::IsFontStored);
    // Unlike the constraints, the font is changed in place and not written back. The setters
    // therefore depend on the non-const GetFont giving access to the control's own font; with a
    // copy the assignment would be lost.
    b.Integer(
         "Font.Color", [](const C& c) { return c.GetFont().GetColor(); },
         [](C& c, std::int32_t v) { c.GetFont().SetColor(v); })
        .Constants(ColorConstants())
        .StoredIf(&C::IsFontStored);
    b.Integer(
         "Font.Height", [](const C& c) { return c.GetFont().GetHeight(); },
         [](C& c, std::int32_t v) { c.GetFont().SetHeight(v); })
        .StoredIf(&C::IsFontStored);
    b.String(
         "Font.Name", [](const C& c) { return c.GetFont().GetName(); },
         [](C& c, const std::string& v) { c.GetFont().SetName(v); })
        .StoredIf(&C::IsFontStored);
    b.Enum(
         "Font.Pitch", FontPitchInfo(), [](const C& c) { return c.GetFont().GetPitch(); },
         [](C& c, TFontPitch v) { c.GetFont().SetPitch(v); })
        .Default(fpDefault)
        .StoredIf(&C::IsFontStored);
    // Size has a setter and can be assigned through the metadata, but is left out when properties
    // are stored, since it and Height describe the same measure.
    b.Integer(
         "Font.Size", [](const C& c) { return c.GetFont().GetSize(); },
         [](C& c, std::int32_t v) { c.GetFont().SetSize(v); })
        .NotStored();
    // The last property of the group, so a Default call right after publishing "Font" would fall
    // on Font.Style and on none of the others.
    b.SetOf(
         "Font.Style", FontStyleInfo(), [](const C& c) { return c.GetFont().GetStyle(); },
         [](C& c, TFontStyles v) { c.GetFont().SetStyle(v); })
        .StoredIf(&C::IsFontStored);
  } else if (name == "ParentColor") {
    b.Boolean("ParentColor", &C::GetParentColor, &C::SetParentColor).Default(true);
  } else if (name == "ParentCtl3D") {
    b.Boolean("ParentCtl3D", &C::GetParentCtl3D, &C::SetParentCtl3D).Default(true);
  } else if (name == "ParentDoubleBuffered") {
    b.Boolean("ParentDoubleBuffered", &C::GetParentDoubleBuffered, &C::SetParentDoubleBuffered)
        .Default(true)
        .StoredIf(&C::HasExtras);
  } else if (name == "ParentFont") {
    b.Boolean("ParentFont", &C::GetParentFont, &C::SetParentFont).Default(true);
  } else if (name == "ParentShowHint") {
    b.Boolean("ParentShowHint", &C::GetParentShowHint, &C::SetParentShowHint).Default(true);
  } else if (name == "PopupMenu") {
    // The word `template` is required because b depends on C; without it the compiler would read
    // the < after Reference as a comparison.
    b.template Reference<TPopupMenu>("PopupMenu", &C::GetPopupMenu, &C::SetPopupMenu);
  } else if (name == "ShowHint") {
    b.Boolean("ShowHint", &C::GetShowHint, &C::SetShowHint).StoredIf(&C::IsShowHintStored);
  } else if (name == "StyleElements") {
    b.SetOf("StyleElements", StyleElementInfo(), &C::GetStyleElements, &C::SetStyleElements)
        .Default(static_cast<std::int32_t>(TStyleElements{seFont, seClient, seBorder}.Bits()))
        .StoredIf(&C::HasExtras);
  } else if (name == "Visible") {
    b.Boolean("Visible", &C::GetVisible, &C::SetVisible).Default(true);
  } else if (name == "Explicit") {
    // One name adds four properties, each with its own stored test. They have no default, since 0
    // is a valid position and cannot stand for "not set"; the control is asked instead whether it
    // has the value.
    b.Integer("ExplicitLeft", &C::GetExplicitLeft, &C::SetExplicitLeft)
        .StoredIf(&C::HasExplicitLeft);
    b.Integer("ExplicitTop", &C::GetExplicitTop, &C::SetExplicitTop).StoredIf(&C::HasExplicitTop);
    b.Integer("ExplicitWidth", &C::GetExplicitWidth, &C::SetExplicitWidth)
        .StoredIf(&C::HasExplicitWidth);
    b.Integer("ExplicitHeight", &C::GetExplicitHeight, &C::SetExplicitHeight)
        .StoredIf(&C::HasExplicitHeight);
  } else if constexpr (std::is_base_of_v<TWinControl, C>) {
    // For a class not derived from TWinControl this block is discarded at compile time, so it need
    // not have these accessors. Asking for "TabStop" on such a class then ends in the outer
    // RaiseUnknownCommon.
    if (name == "BiDiMode") {
      b.Enum("BiDiMode", BiDiModeInfo(), &C::GetBiDiMode, &C::SetBiDiMode)
          .Default(bdLeftToRight)
          .StoredIf(&C::IsBiDiModeStored);
    } else if (name == "BevelKind") {
      b.Enum("BevelKind", BevelKindInfo(), &C::GetBevelKind, &C::SetBevelKind).Default(bkNone);
    } else if (name == "ImeMode") {
      b.Enum("ImeMode", ImeModeInfo(), &C::GetImeMode, &C::SetImeMode).Default(imDontCare);
    } else if (name == "ImeName") {
      b.String("ImeName", &C::GetImeName, &C::SetImeName).Default("").StoredIf(&C::HasExtras);
    } else if (name == "ParentBackground") {
      b.Boolean("ParentBackground", &C::GetParentBackground, &C::SetParentBackground).Default(true);
    } else if (name == "ParentBiDiMode") {
      b.Boolean("ParentBiDiMode", &C::GetParentBiDiMode, &C::SetParentBiDiMode).Default(true);
    } else if (name == "TabOrder") {
      // -1 stands outside the real positions, which begin at 0, so a control that is first in the
      // order still differs from the default.
      b.Integer("TabOrder", &C::GetTabOrder, &C::SetTabOrder).Default(-1);
    } else if (name == "TabStop") {
      // Off in common; a class whose controls take the focus by tabbing follows with
      // Default(true), as TRadioButton does, and has to list TabStop last in that Publish.
      b.Boolean("TabStop", &C::GetTabStop, &C::SetTabStop).Default(false);
    } else if (name == "DesignSize") {
      b.IntegerList(
           "DesignSize",
           [](const C& c) {
             // The order is width, then height, and a reader of the list depends on it. The setter
             // passes the list on as it came, without looking at its length.
             return std::vector<std::int32_t>{c.GetDesignWidth(), c.GetDesignHeight()};
           },
           [](C& c, const std::vector<std::int32_t>& v) { c.SetDesignSize(v); })
          .StoredIf(&C::HasDesignSize);
    } else {
      // This one serves window controls and the one below other classes, as only one of the two
      // chains is compiled to its end for a given C.
      RaiseUnknownCommon(name);
    }
  } else {
    RaiseUnknownCommon(name);
  }
}

// Adds the common properties `names`, in that order.
template <class C>
void Publish(TClassBuilder<C>& b, std::initializer_list<std::string_view> names) {
  // The order counts twice: it is the order in which the properties join the class, and it decides
  // which of them a following Default changes. An empty list adds nothing.
  for (std::string_view name : names) PublishOne(b, name);
}

}  // namespace vcl::detail
