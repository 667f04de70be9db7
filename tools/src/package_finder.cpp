#include "package_finder.h"

#include <vcl/message.h>
#include <vcl/module.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tool_error.h"
#include "whole_file.h"

namespace inicontrols {

namespace {

constexpr const char* kPackageFile = "zanReg.so";

// The path made absolute: the loader must not search the library path for
// a bare file name, and the tool later finds the loaded package by it.
std::string Existing(const std::string& path, const std::string& origin) {
  RequireRegularFile(path, "package");
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    throw ToolError("Cannot load the package " + vcl::QuoteForMessage(path) + " (" + origin +
                    "): there is no such file");
  return std::filesystem::absolute(path).lexically_normal().string();
}

}  // namespace

std::vector<std::string> PackageCandidates() {
  // The executable's own file, not argv[0]: the tool may be run through
  // PATH or a symbolic link.
  std::filesystem::path bin = std::filesystem::path(vcl::GetModuleFileName(nullptr)).parent_path();
  std::filesystem::path prefix = bin.parent_path();
  std::vector<std::string> candidates = {
      (prefix / "package" / kPackageFile).string(),
      (prefix / "lib" / kPackageFile).string(),
  };
  if (std::string arch = INICONTROLS_MULTIARCH; !arch.empty())
    candidates.push_back((prefix / "lib" / arch / kPackageFile).string());
  // The library folder this build installs to, when it is none of those
  // (e.g. lib64).
  std::string libdir = (prefix / INICONTROLS_INSTALL_LIBDIR / kPackageFile).string();
  if (std::find(candidates.begin(), candidates.end(), libdir) == candidates.end())
    candidates.push_back(libdir);
  return candidates;
}

std::string FindPackage(const std::string& explicit_path) {
  if (!explicit_path.empty()) {
    return Existing(explicit_path, "given by --package");
  }
  if (const char* env = std::getenv("INICONTROLS_PACKAGE"); env != nullptr && *env != '\0') {
    return Existing(env, "named by $INICONTROLS_PACKAGE");
  }
  std::vector<std::string> candidates = PackageCandidates();
  std::string looked;
  for (const std::string& candidate : candidates) {
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    looked += (looked.empty() ? "" : ", ") + vcl::QuoteForMessage(candidate);
  }
  throw ToolError("Cannot find the package \"zanReg.so\": looked at " + looked +
                  "; name it with --package or $INICONTROLS_PACKAGE");
}

}  // namespace inicontrols
