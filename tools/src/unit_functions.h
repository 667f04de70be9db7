// The component unit's operations that are no methods: its bound control
// kinds (Regctrls/package_interface.h), where bound controls' values come
// from, resetting them (Regctrls/inspect.h) and lint (Regctrls/lint.h),
// through their C-linkage entry points, looked up in the loaded package as
// SourceMethods looks up the source's methods: the tool links vcl40 only.
// The package's interface version is checked before any of them is used.
#pragma once

#include <Regctrls/inspect.h>
#include <Regctrls/lint.h>
#include <Regctrls/package_interface.h>
#include <vcl/component.h>

#include "bound_controls.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace inicontrols {

class UnitFunctions {
 public:
  // Looks the functions up in the loaded package file `package_path`, once
  // its Regctrls_InterfaceVersion has answered the version this tool was
  // built with, and reads its control kinds. Raises ToolError naming the
  // package and why: no version function, another version (both numbers
  // named), a missing function.
  explicit UnitFunctions(const std::string& package_path);
  ~UnitFunctions();
  UnitFunctions(const UnitFunctions&) = delete;
  UnitFunctions& operator=(const UnitFunctions&) = delete;

  // The package's bound control kinds.
  const BoundKinds& Kinds() const { return kinds_; }

  // `source` must be a TIniSource (see SourceMethods::IsSource).
  std::vector<Regctrls::TValueReport> Inspect(vcl::TComponent& source) const;
  // All the source's controls when `controls` is nullptr.
  std::vector<Regctrls::TValueReport> Reset(vcl::TComponent& source,
                                            const std::vector<vcl::TComponent*>* controls,
                                            bool dry_run) const;
  std::vector<Regctrls::TLintFinding> Lint(const std::vector<Regctrls::TLintForm>& forms,
                                           const Regctrls::TLintOptions& options) const;

 private:
  using InspectFn = void (*)(vcl::TComponent*, std::vector<Regctrls::TValueReport>*);
  using ResetFn = void (*)(vcl::TComponent*, const std::vector<vcl::TComponent*>*, bool,
                           std::vector<Regctrls::TValueReport>*);
  void* library_ = nullptr;  // a reference on the loaded package, from dlopen
  InspectFn inspect_ = nullptr;
  ResetFn reset_ = nullptr;
  using LintFn = void (*)(const std::vector<Regctrls::TLintForm>*, const Regctrls::TLintOptions*,
                          std::vector<Regctrls::TLintFinding>*);
  LintFn lint_ = nullptr;
  BoundKinds kinds_;
};

// Where the value of each control of some reports came from: "store",
// "default" or "unreadable", or "" for a control that none reports. Found
// through a table made once, where a scan of the reports for each control
// took N^2 steps for a form of N controls.
class ValueOrigins {
 public:
  explicit ValueOrigins(const std::vector<Regctrls::TValueReport>& reports);
  std::string Of(const vcl::TComponent& control) const;

 private:
  std::unordered_map<const vcl::TComponent*, Regctrls::TValueOrigin> origins_;
};

// "string", "integer", "binary" and so on: the type of a stored value.
const char* TypeName(vcl::TRegDataType type);

}  // namespace inicontrols
