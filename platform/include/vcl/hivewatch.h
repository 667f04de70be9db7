// THiveWatcher: being told of changes to a key of the hive, whichever
// process made them.
//
// A watcher keeps a copy of the key's values (and those of every key below
// it) and compares it with the hive after each change of the hive's files
// (inotify on the folder of the file the name leads to, where SQLite writes
// the log, and on the folder of the name itself, where a symbolic link to
// the hive may be replaced). It follows the file at the name: a hive
// replaced (a backup renamed over it), deleted or made anew is reported as
// the changes between what the old file and the new one hold. A commit becomes visible to readers
// only after its log is synced, which gives no notice of its own, so for 5 s after the last notice
// the watcher also asks the hive's data version (a read of shared memory, not of the disk) at
// pauses growing from 5 to 40 ms and compares again when it moved: a committed change is reported
// however long its sync took, and nothing is read while the hive does not change. Nothing runs when
// nobody watches.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/export.h"
#include "vcl/hive.h"

namespace vcl {

// One value that changed: where it is and what it holds now.
struct THiveChange {
  std::string key;                 // the watched key, as given to the watcher
  std::string section;             // the key path below it, "" for the key itself
  std::string item;                // the value's name, "" for the unnamed value
  std::optional<TRegValue> value;  // nothing when the value was deleted
};

class VCL_API THiveWatcher {
 public:
  // Called on the watcher's own thread with the changes found at one look,
  // ordered by key and name. It must not destroy or stop its watcher.
  using ChangeHandler = std::function<void(const std::vector<THiveChange>&)>;
  // Called on the watcher's thread when reading the hive fails; watching
  // ends then.
  using ErrorHandler = std::function<void(const std::string& message)>;

  // Watches `key_path` (and everything below it) in the hive file
  // `file_name`. The key need not exist yet, nor the file; the file's folder
  // must. Raises ERegistryException for a file that is not a hive, a bad
  // key path, or a folder that cannot be watched.
  THiveWatcher(const std::string& file_name, const std::string& key_path, ChangeHandler on_change,
               ErrorHandler on_error = {});
  // Stops.
  ~THiveWatcher();
  THiveWatcher(const THiveWatcher&) = delete;
  THiveWatcher& operator=(const THiveWatcher&) = delete;

  // Ends watching: when it returns, no handler runs any more. Idempotent.
  void Stop();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vcl
