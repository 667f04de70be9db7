// The values the peer benchmarks keep, the same for every peer: value i
// lives in item I<i> of section S<i / 100> (bench/support/linked_form.h),
// and in round r holds the text, number or boolean that the form's control
// i holds in that round, as that control's class keeps it.
#pragma once

#include <string>
#include <vector>

#include "support/linked_form.h"

namespace peer_bench {

using bench_support::Classes;

struct PeerValue {
  enum Kind { kText, kNumber, kBoolean } kind = kText;
  std::string text;
  int number = 0;
  bool boolean = false;
};

inline PeerValue ValueOf(int i, int round, Classes classes) {
  if (classes == Classes::EditsOnly) return {PeerValue::kText, bench_support::Text(i, round)};
  const std::string text = bench_support::StoredValue(i, round);
  switch (i % 6) {
    case 0:
    case 1:
      return {PeerValue::kText, text};
    case 4:
      return {PeerValue::kNumber, {}, std::stoi(text)};
    default:
      return {PeerValue::kBoolean, {}, 0, text == "True" || text == "Down"};
  }
}

// N values with their sections and items, and their values in two rounds
// (round r holds those of r % 2).
struct PeerData {
  PeerData(int count, Classes classes) {
    for (int i = 0; i < count; ++i) {
      sections.push_back(bench_support::Section(i));
      items.push_back(bench_support::Item(i));
      for (int r = 0; r < 2; ++r) values[r].push_back(ValueOf(i, r, classes));
    }
  }
  std::size_t Count() const { return items.size(); }
  std::vector<std::string> sections;
  std::vector<std::string> items;
  std::vector<PeerValue> values[2];
};

}  // namespace peer_bench
