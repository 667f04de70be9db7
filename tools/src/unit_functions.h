// The component unit's operations that are no methods: where bound
// controls' values come from, resetting them (Regctrls/Inspect.h) and lint
// (Regctrls/Lint.h), through their C-linkage entry points, looked up in the
// loaded package as SourceMethods looks up the source's methods: the tool
// links vcl40 only.
#pragma once

#include <Regctrls/Inspect.h>
#include <Regctrls/Lint.h>
#include <vcl/component.h>

#include <string>
#include <vector>

namespace inicontrols {

class UnitFunctions {
 public:
  // Looks the functions up in the loaded package file `package_path`. Raises
  // ToolError naming the package and the missing symbol.
  explicit UnitFunctions(const std::string& package_path);
  ~UnitFunctions();
  UnitFunctions(const UnitFunctions&) = delete;
  UnitFunctions& operator=(const UnitFunctions&) = delete;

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
};

// "store", "default" or "unreadable" for each control of `reports`.
std::string OriginOf(const std::vector<Regctrls::TValueReport>& reports,
                     const vcl::TComponent& control);

// "string", "integer", "binary" and so on: the type of a stored value.
const char* TypeName(vcl::TRegDataType type);

}  // namespace inicontrols
