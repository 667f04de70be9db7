// "Did you mean": the nearest of the names that exist, for a name that does
// not, as git suggests a command.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace inicontrols {

// "; did you mean "run"?" naming the candidate nearest to `word` (edit
// distance, ignoring ASCII case), when it is near enough to be a slip: at
// most a third of the word's length, and at least 1. Empty otherwise.
std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates);

// The candidate that DidYouMean names, or nothing.
std::optional<std::string> Nearest(std::string_view word,
                                   const std::vector<std::string>& candidates);

// The names of every component class that can be found now: the
// framework's and those in the class tables of the loaded modules.
std::vector<std::string> KnownClassNames();

}  // namespace inicontrols
