/*
 * Picks the candidate closest to a mistyped word and phrases it as a hint for the end of an error
 * message. Nearest scores each candidate with Distance, and DidYouMean wraps its result.
 * KnownClassNames gathers class names that can serve as candidates.
 */
#include "suggest.h"

#include <vcl/ascii.h>
#include <vcl/classes.h>
#include <vcl/message.h>
#include <vcl/module.h>

#include <algorithm>

namespace inicontrols {

namespace {

// Edit distance with transpositions (optimal string alignment): "TFrom" is
// one slip from "TForm".
std::size_t Distance(std::string_view a, std::string_view b) {
  const auto same = [](char x, char y) { return vcl::AsciiLower(x) == vcl::AsciiLower(y); };
  // d[i][j] is the distance between the first i characters of a and the first j of b, so the last
  // cell is the answer.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = same(a[i - 1], b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // For "TFrom" and "TForm" at i = j = 4 the swapped pair costs d[2][2] + 1 = 1, where two
      // substitutions would cost 2.
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// The framework's own classes, which no module's table lists.
constexpr const char* kFrameworkClasses[] = {
    "TForm",       "TLabel",    "TEdit",  "TMaskEdit", "TCheckBox",    "TRadioButton",
    "TRadioGroup", "TGroupBox", "TPanel", "TButton",   "TSpeedButton",
};

}  // namespace

std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates) {
  const std::optional<std::string> best = Nearest(word, candidates);
  return best ? "; did you mean " + vcl::QuoteForMessage(*best) + "?" : std::string();
}

std::optional<std::string> Nearest(std::string_view word,
                                   const std::vector<std::string>& candidates) {
  // A third of the word's length, but at least one slip: 5 letters allow 1, 9 allow 3.
  const std::size_t allowed = std::max<std::size_t>(1, word.size() / 3);
  const std::string* best = nullptr;
  std::size_t best_distance = allowed + 1;
  for (const std::string& candidate : candidates) {
    const std::size_t d = Distance(word, candidate);
    // Strictly less, so the earlier candidate wins a tie and one beyond the allowance is never
    // taken.
    if (d < best_distance) {
      best = &candidate;
      best_distance = d;
    }
  }
  // Distance 0 means the word already matches a candidate apart from case, so there is nothing to
  // suggest.
  if (best == nullptr || best_distance == 0) return std::nullopt;
  return *best;
}

std::vector<std::string> KnownClassNames() {
  std::vector<std::string> names;
  for (const char* name : kFrameworkClasses)
    if (vcl::GetClass(name) != nullptr) names.emplace_back(name);
  for (const vcl::TLibModule* module : vcl::LoadedModules())
    if (module->Classes != nullptr)
      for (const vcl::TClassInfo* cls : module->Classes()) names.push_back(cls->Name());
  return names;
}

}  // namespace inicontrols
