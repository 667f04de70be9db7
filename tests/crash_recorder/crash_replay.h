// Builds, from a write-and-sync record (sync_recorder.cpp), the files that a
// crash of the system at each sync of the recorded program could leave, in
// the strict model: a file keeps only what was written before its last sync,
// and a folder only the names it had at its last sync (a file made or
// renamed, a name removed, counts once its folder is synced).
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace crash_recorder {

// The files below a folder, before the recorded program ran: all of it
// durable.
struct Tree {
  // Relative path -> contents; folders have no entry of their own but the
  // ones named in `folders`.
  std::map<std::string, std::string> files;
  std::vector<std::string> folders;
};
Tree TakeTree(const std::filesystem::path& root);

class Replay {
 public:
  // Reads the record `trace` of a program run on the files below `root`,
  // which held `before` when it started. Raises std::runtime_error for a
  // record that cannot be read.
  Replay(const std::filesystem::path& trace, const std::filesystem::path& root, Tree before);

  // The number of syncs; crash point k (0 <= k <= Syncs()) is the moment
  // just after the k-th sync (0: before any), Syncs() also stands for the
  // end of the program (when nothing more was synced after the last).
  std::size_t Syncs() const { return syncs_.size(); }

  // Writes below `into` the files a crash at point k leaves, and returns
  // what the program had printed on standard output until then.
  std::string Crash(std::size_t k, const std::filesystem::path& into) const;

 private:
  struct Event {
    int kind;
    int fd;
    long long number;
    std::string bytes;
  };
  std::string root_;
  Tree before_;
  std::vector<Event> events_;
  std::vector<std::size_t> syncs_;  // the index of each sync event
};

}  // namespace crash_recorder
