// Where the tool finds the package zanReg.
#pragma once

#include <string>
#include <vector>

namespace inicontrols {

// The package to load, as an absolute path: `explicit_path` when not empty
// (from --package), else $INICONTROLS_PACKAGE when set and not empty, else
// the first existing one of PackageCandidates(). Raises ToolError when the chosen file does not
// exist, naming it, or when no candidate exists, naming every place looked at.
std::string FindPackage(const std::string& explicit_path);

// The places beside the tool's own executable, in the order they are tried:
// ../package/zanReg.so (the build tree), ../lib/zanReg.so and
// ../lib/<multiarch>/zanReg.so (an install prefix), then the install's own
// library folder below the prefix when it differs from those.
std::vector<std::string> PackageCandidates();

}  // namespace inicontrols
