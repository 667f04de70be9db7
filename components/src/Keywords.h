// The keywords that two-state controls keep in the store.
#pragma once

namespace Regctrls::keywords {

inline constexpr const char* kTrue = "True";
inline constexpr const char* kFalse = "False";
inline constexpr const char* kDown = "Down";
inline constexpr const char* kUp = "Up";

}  // namespace Regctrls::keywords
