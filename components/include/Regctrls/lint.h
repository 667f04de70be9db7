// Lint of settings forms: the mistakes in a form file that lose settings
// quietly, found in the form's text without creating a component.
//
// Components are recognised by their class names as written (TIniSource and
// the six bound control classes); a class of another package is passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Regctrls/export.h"

namespace Regctrls {

enum class TLintKind {
  SharedItem,    // two bound controls on one store, section and item
  NoSource,      // a bound control without IniSource
  EmptyItem,     // a bound control whose Item is empty
  EmptyIniFile,  // a TIniSource whose INIFile is empty or not given
  BadDefault,    // a Default the control cannot show
  SplitRadios,   // radio buttons of one parent on different sources or sections
};

// "shared-item", "no-source", "empty-item", "empty-inifile", "bad-default",
// "split-radios". Inline, for programs that only load the package.
inline const char* LintKindName(TLintKind kind) {
  switch (kind) {
    case TLintKind::SharedItem:
      return "shared-item";
    case TLintKind::NoSource:
      return "no-source";
    case TLintKind::EmptyItem:
      return "empty-item";
    case TLintKind::EmptyIniFile:
      return "empty-inifile";
    case TLintKind::BadDefault:
      return "bad-default";
    case TLintKind::SplitRadios:
      break;
  }
  return "split-radios";
}

struct TLintFinding {
  std::string file;  // the form file's name, as given
  int line = 0;      // of the component's `object` keyword, from 1
  int column = 0;    // in bytes from the start of the line, from 1
  TLintKind kind = TLintKind::SharedItem;
  std::string component;  // "TIniEdit Name", "TIniEdit (unnamed)"
  std::string reason;     // one line, no full stop
};

struct TLintForm {
  std::string file;  // for the findings and messages
  std::string text;
};

struct TLintOptions {
  // Names of bound controls (compared without regard to ASCII case) that
  // share their item with another control on purpose: no SharedItem
  // finding is made for a pair of which one is named here.
  std::vector<std::string> shared;
};

// The findings of the forms, form by form in file order; two controls
// sharing an item are found across the forms too (by store key, section and
// item, without regard to ASCII case). Raises vcl::EReadError, naming the
// file, line and column, for a form that does not parse.
ZANREG_API std::vector<TLintFinding> LintForms(const std::vector<TLintForm>& forms,
                                               const TLintOptions& options = {});

}  // namespace Regctrls

// The same for programs that load the package at run time (C linkage).
extern "C" ZANREG_API void Regctrls_LintForms(const std::vector<Regctrls::TLintForm>* forms,
                                              const Regctrls::TLintOptions* options,
                                              std::vector<Regctrls::TLintFinding>* out);
