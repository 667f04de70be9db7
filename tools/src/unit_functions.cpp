/*
 * Reaches a loaded package's C entry points through dlsym and wraps them in methods that return
 * vectors. Construction takes a reference on the package, checks its interface version, then reads
 * the control kinds and resolves the function pointers, so a constructed UnitFunctions has every
 * pointer set. Its destructor gives the reference back. Reports from Inspect or Reset can be
 * handed to ValueOrigins, which indexes them by control address.
 */
#include "unit_functions.h"

#include <dlfcn.h>

#include <cstdint>

#include <vcl/message.h>
#include "tool_error.h"

namespace inicontrols {

namespace {

std::string CannotUse(const std::string& package_path) {
  return "Cannot use the package " + vcl::QuoteForMessage(package_path) + ": ";
}

constexpr const char kRebuild[] = "; use a package built with this version of the tool";

template <class Fn>
Fn Lookup(void* library, const char* symbol, const std::string& package_path) {
  // Drops any earlier error text; the lookup itself is judged by the null address alone.
  dlerror();
  void* address = dlsym(library, symbol);
  if (address == nullptr)
    throw ToolError(CannotUse(package_path) + "it does not export " + symbol + kRebuild);
  return reinterpret_cast<Fn>(address);
}

// The entry points pass C++ objects whose layout both sides must share, so
// a package of another interface version is refused before any is called.
void CheckVersion(void* library, const std::string& package_path) {
  dlerror();
  void* address = dlsym(library, "Regctrls_InterfaceVersion");
  if (address == nullptr)
    throw ToolError(CannotUse(package_path) +
                    "it does not say which version of the component unit's interface it has "
                    "(it exports no Regctrls_InterfaceVersion), and this tool needs version " +
                    std::to_string(Regctrls::kInterfaceVersion) + kRebuild);
  using VersionFn = std::int32_t (*)();
  // Needs only a plain integer return, so it can be called before the two sides are known to agree
  // on any class layout.
  const std::int32_t version = reinterpret_cast<VersionFn>(address)();
  if (version != Regctrls::kInterfaceVersion)
    throw ToolError(CannotUse(package_path) + "its component unit's interface is version " +
                    std::to_string(version) + ", and this tool needs version " +
                    std::to_string(Regctrls::kInterfaceVersion) + kRebuild);
}

BoundKinds ReadKinds(void* library, const std::string& package_path) {
  using KindsFn = const Regctrls::TControlKindInfo* (*)(std::size_t*);
  const auto describe = Lookup<KindsFn>(library, "Regctrls_ControlKinds", package_path);
  std::size_t count = 0;
  // The package returns the first element and writes the number of elements through the pointer;
  // together they bound the span.
  const Regctrls::TControlKindInfo* kinds = describe(&count);
  return BoundKinds(std::span(kinds, count));
}

}  // namespace

UnitFunctions::UnitFunctions(const std::string& package_path) {
  // RTLD_NOLOAD: only a new reference on the package already loaded.
  library_ = dlopen(package_path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (library_ == nullptr) {
    // dlerror may have no text when the package is simply not loaded, and a null pointer must not
    // be added to the string.
    const char* why = dlerror();
    throw ToolError("Cannot reach the loaded package " + vcl::QuoteForMessage(package_path) + ": " +
                    (why != nullptr ? why : "it is not loaded"));
  }
  // The destructor does not run for an object whose constructor throws, so a failed check or
  // lookup must release the reference here.
  try {
    CheckVersion(library_, package_path);
    kinds_ = ReadKinds(library_, package_path);
    inspect_ = Lookup<InspectFn>(library_, "Regctrls_InspectValues", package_path);
    reset_ = Lookup<ResetFn>(library_, "Regctrls_ResetValues", package_path);
    lint_ = Lookup<LintFn>(library_, "Regctrls_LintForms", package_path);
  } catch (...) {
    dlclose(library_);
    throw;
  }
}

UnitFunctions::~UnitFunctions() {
  if (library_ != nullptr) dlclose(library_);
}

std::vector<Regctrls::TValueReport> UnitFunctions::Inspect(vcl::TComponent& source) const {
  std::vector<Regctrls::TValueReport> reports;
  // The package fills a vector that this side owns, which works only because both share its
  // layout.
  inspect_(&source, &reports);
  return reports;
}

std::vector<Regctrls::TValueReport> UnitFunctions::Reset(
    vcl::TComponent& source, const std::vector<vcl::TComponent*>* controls, bool dry_run) const {
  std::vector<Regctrls::TValueReport> reports;
  // A null `controls` is passed on as it is and means all controls, unlike a pointer to an empty
  // list.
  reset_(&source, controls, dry_run, &reports);
  return reports;
}

std::vector<Regctrls::TLintFinding> UnitFunctions::Lint(
    const std::vector<Regctrls::TLintForm>& forms, const Regctrls::TLintOptions& options) const {
  std::vector<Regctrls::TLintFinding> findings;
  lint_(&forms, &options, &findings);
  return findings;
}

ValueOrigins::ValueOrigins(const std::vector<Regctrls::TValueReport>& reports) {
  // Room for one entry per report, the most there can be. emplace leaves an existing key alone: of
  // two reports on one control, "store" then "default", "store" stays.
  origins_.reserve(reports.size());
  // The first report of a control counts, as a scan would find it.
  for (const Regctrls::TValueReport& r : reports) origins_.emplace(r.control, r.origin);
}

std::string ValueOrigins::Of(const vcl::TComponent& control) const {
  // Controls are matched by address, so only the very object that was reported is found.
  const auto found = origins_.find(&control);
  return found == origins_.end() ? std::string() : Regctrls::ValueOriginName(found->second);
}

const char* TypeName(vcl::TRegDataType type) {
  switch (type) {
    case vcl::rdString:
      return "string";
    case vcl::rdInteger:
      return "integer";
    case vcl::rdExpandString:
      return "expandable string";
    case vcl::rdMultiString:
      return "multi-string";
    case vcl::rdInt64:
      return "64-bit integer";
    case vcl::rdBinary:
      return "binary";
    // Shares the final return with values outside the enumeration; without a default label,
    // compilers can warn of an enumerator not handled here.
    case vcl::rdUnknown:
      break;
  }
  return "unknown";
}

}  // namespace inicontrols
