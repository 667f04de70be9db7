// Keeping a shown form's bound controls current while other processes
// change the store.
//
// `show` reads every source once, as a program does, and then follows each
// source's store key with a vcl::THiveWatcher. The watcher calls back on
// its own thread; the call is handed to the Qt event loop, where the
// controls live, and there every source is inspected anew (InspectValues:
// the store read by the transfer's own rules, no control touched). A
// control whose stored value changed takes what a read now gives it, unless
// the person changed the control since it was last read: then the person's
// value is kept, and WriteValues stores it when the window closes.
//
// "Changed since it was read" is judged by value: a control counts as edited
// while it shows something other than what it showed after its last read
// (a person who types a value and then types the old one back has not
// changed it).
#pragma once

#include <QObject>

#include <Regctrls/inspect.h>
#include <vcl/component.h>
#include <vcl/hivewatch.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bound_controls.h"

namespace inicontrols {

class LiveSources {
 public:
  // The reports of a source's bound controls (Regctrls::InspectValues, or
  // the package's entry point for it).
  using Inspect = std::function<std::vector<Regctrls::TValueReport>(vcl::TComponent& source)>;
  // Told what went wrong, one message: a control that refused a new value,
  // a store that could not be followed. Following goes on where it can.
  using ErrorHandler = std::function<void(const std::string& message)>;

  // Reads every source (ReadValues, in the order given) and from then on
  // follows the store key of each source that has bound controls, in the
  // hive file vcl::HiveFileName() names. A change made between the start of
  // following and the read is not lost. What ReadValues raises reaches the
  // caller; a store that cannot be followed (its folder is missing, say) is
  // told to `on_error`, and its controls stay as read. Needs a
  // QCoreApplication: the changes are applied by its event loop.
  // `kinds` are those of the package whose classes the controls are of.
  LiveSources(std::vector<vcl::TComponent*> sources, BoundKinds kinds, Inspect inspect,
              ErrorHandler on_error);
  // Stops following.
  ~LiveSources();
  LiveSources(const LiveSources&) = delete;
  LiveSources& operator=(const LiveSources&) = delete;

  // Ends following: when it returns, no control changes any more.
  // Idempotent.
  void Stop();

  // The store keys followed, one each, in the order of their sources.
  std::vector<std::string> Keys() const;

 private:
  // What is known of one bound control since its last read.
  struct Known {
    std::string read;   // what the store gave it (TValueReport::readValue)
    std::string shown;  // what it showed afterwards (its stored form)
  };

  void Follow(const std::string& key);
  // Called on a watcher's thread: asks the event loop for one Sync().
  void Changed();
  // On the event loop: applies what changed in the store.
  void Sync();
  void Report(const std::string& message) const;

  std::vector<vcl::TComponent*> sources_;
  BoundKinds kinds_;
  Inspect inspect_;
  ErrorHandler on_error_;
  std::unordered_map<const vcl::TComponent*, Known> known_;
  std::vector<std::string> keys_;
  // Receives the queued calls; goes after the watchers, so that no call is
  // queued for it once it is gone (Qt drops the ones still queued).
  std::unique_ptr<QObject> receiver_;
  std::vector<std::unique_ptr<vcl::THiveWatcher>> watchers_;
  std::atomic<bool> queued_{false};
};

}  // namespace inicontrols
