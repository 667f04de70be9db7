/*
 * Describes the file dialog components to the property system, so that their settings can be read
 * and written by name. Each class builds its table once, on the first StaticClass call, and links
 * it to that of its base, so the open dialog's properties build on those common to dialogs, and
 * the save dialog inherits both sets.
 */
#include "vcl/dialogs.h"

#include "vcl/typinfo.h"

namespace vcl {

namespace {
// A name's position stands for its option, so the order must match the enumeration. Unlike the
// tables inside the functions, this one is initialised with the program's static objects, so
// TOpenDialog::StaticClass must not be called before that has happened.
const TEnumInfo kOpenOption{
    "TOpenOption",
    {"ofReadOnly",         "ofOverwritePrompt",    "ofHideReadOnly",        "ofNoChangeDir",
     "ofShowHelp",         "ofNoValidate",         "ofAllowMultiSelect",    "ofExtensionDifferent",
     "ofPathMustExist",    "ofFileMustExist",      "ofCreatePrompt",        "ofShareAware",
     "ofNoReadOnlyReturn", "ofNoTestFileCreate",   "ofNoNetworkButton",     "ofNoLongNames",
     "ofOldStyleDialog",   "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing",
     "ofDontAddToRecent",  "ofForceShowHidden"}};
}  // namespace

const TClassInfo& TCommonDialog::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TCommonDialog>("TCommonDialog", &TComponent::StaticClass())
          .Integer("HelpContext", &TCommonDialog::GetHelpContext, &TCommonDialog::SetHelpContext)
          .Default(0)
          .Integer("Tag", &TCommonDialog::GetTag, &TCommonDialog::SetTag)
          .Default(0)
          .Event("OnClose")
          .Event("OnShow")
          .Build();
  return info;
}

TCommonDialog::TCommonDialog(TComponent* owner) : TComponent(owner) {}

const TClassInfo& TOpenDialog::StaticClass() {
  // The default of Options is passed as the set's bit mask in an integer, and comes from
  // kDefaultOptions, so the table cannot drift from that constant.
  static const TClassInfo info =
      TClassBuilder<TOpenDialog>("TOpenDialog", &TCommonDialog::StaticClass())
          .String("DefaultExt", &TOpenDialog::GetDefaultExt, &TOpenDialog::SetDefaultExt)
          .Default("")
          .String("FileName", &TOpenDialog::GetFileName, &TOpenDialog::SetFileName)
          .Default("")
          .String("Filter", &TOpenDialog::GetFilter, &TOpenDialog::SetFilter)
          .Default("")
          .Integer("FilterIndex", &TOpenDialog::GetFilterIndex, &TOpenDialog::SetFilterIndex)
          .Default(1)
          .String("InitialDir", &TOpenDialog::GetInitialDir, &TOpenDialog::SetInitialDir)
          .Default("")
          .SetOf("Options", kOpenOption, &TOpenDialog::GetOptions, &TOpenDialog::SetOptions)
          .Default(static_cast<std::int32_t>(kDefaultOptions.Bits()))
          .String("Title", &TOpenDialog::GetTitle, &TOpenDialog::SetTitle)
          .Default("")
          .Event("OnCanClose")
          .Event("OnFolderChange")
          .Event("OnSelectionChange")
          .Event("OnTypeChange")
          .Event("OnIncludeItem")
          .Build();
  return info;
}

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner) {}

const TClassInfo& TSaveDialog::StaticClass() {
  // Adds no properties; the separate table gives the class its own name.
  static const TClassInfo info =
      TClassBuilder<TSaveDialog>("TSaveDialog", &TOpenDialog::StaticClass()).Build();
  return info;
}

TSaveDialog::TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}

}  // namespace vcl
