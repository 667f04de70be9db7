#include "live_sources.h"

#include <QMetaObject>

#include <vcl/hive.h>
#include <vcl/message.h>
#include <vcl/typinfo.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

#include "bound_controls.h"
#include "source_methods.h"

namespace inicontrols {

namespace {

// Hands the control what a read gives it, through the property a read sets.
void ApplyRead(const BoundKinds& kinds, vcl::TComponent& control, const std::string& read) {
  if (const BoundKinds::Kind* kind = kinds.Of(control))
    vcl::SetPropValue(control, kind->value_property, ValueOfRead(*kind, read));
}

}  // namespace

LiveSources::LiveSources(std::vector<vcl::TComponent*> sources, BoundKinds kinds, Inspect inspect,
                         ErrorHandler on_error)
    : sources_(std::move(sources)),
      kinds_(std::move(kinds)),
      inspect_(std::move(inspect)),
      on_error_(std::move(on_error)),
      receiver_(std::make_unique<QObject>()) {
  // What the store holds before following starts: a change made after this
  // look and before the read shows in the read, one made after following
  // started is seen by the watcher.
  for (vcl::TComponent* source : sources_)
    for (const Regctrls::TValueReport& r : inspect_(*source)) {
      known_[r.control].read = r.read_value;
      if (std::find(keys_.begin(), keys_.end(), r.store_key) == keys_.end())
        keys_.push_back(r.store_key);
    }
  for (const std::string& key : keys_) Follow(key);
  for (vcl::TComponent* source : sources_) SourceMethods::ReadValues(*source);
  for (auto& [control, known] : known_) known.shown = kinds_.ViewOf(*control).stored;
}

LiveSources::~LiveSources() { Stop(); }

void LiveSources::Stop() {
  for (const auto& watcher : watchers_) watcher->Stop();
}

std::vector<std::string> LiveSources::Keys() const { return keys_; }

void LiveSources::Follow(const std::string& key) {
  try {
    // The watcher watches the hive's folder, which only the first write
    // makes; it is made here as that write would make it, owner only.
    const std::string file = vcl::HiveFileName();
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::exists(folder, error)) {
      if (!std::filesystem::create_directories(folder, error) && error) {
        Report("Cannot follow the store " + vcl::QuoteForMessage(key) + ": the hive's folder " +
               vcl::QuoteForMessage(folder.string()) + " cannot be created (" + error.message() +
               "); values changed elsewhere show "
               "only when the form is opened again");
        return;
      }
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    }
    watchers_.push_back(std::make_unique<vcl::THiveWatcher>(
        file, key, [this](const std::vector<vcl::THiveChange>&) { Changed(); },
        [this](const std::string& message) {
          QMetaObject::invokeMethod(
              receiver_.get(), [this, message] { Report(message); }, Qt::QueuedConnection);
        }));
  } catch (const std::exception& error) {
    Report(error.what());
  }
}

void LiveSources::Changed() {
  // Changes that come while a Sync is queued are seen by that Sync: it
  // inspects the store as it is when it runs.
  if (queued_.exchange(true)) return;
  QMetaObject::invokeMethod(
      receiver_.get(),
      [this] {
        queued_ = false;
        Sync();
      },
      Qt::QueuedConnection);
}

void LiveSources::Sync() {
  std::vector<Regctrls::TValueReport> reports;
  for (vcl::TComponent* source : sources_) {
    try {
      for (Regctrls::TValueReport& r : inspect_(*source)) reports.push_back(std::move(r));
    } catch (const std::exception& error) {
      Report(error.what());
    }
  }
  // Who was edited is settled before anything changes: setting one radio
  // button clears the others of its parent, which is the model's doing and
  // no edit of the person's.
  std::unordered_map<const vcl::TComponent*, bool> edited;
  for (const Regctrls::TValueReport& r : reports) {
    auto known = known_.find(r.control);
    edited[r.control] =
        known != known_.end() && kinds_.ViewOf(*r.control).stored != known->second.shown;
  }
  for (const Regctrls::TValueReport& r : reports) {
    Known& known = known_[r.control];  // a control linked since: new here
    if (known.read == r.read_value) continue;
    known.read = r.read_value;
    if (edited[r.control]) continue;  // the person's value stays, to be written on close
    try {
      ApplyRead(kinds_, *r.control, r.read_value);
    } catch (const std::exception& error) {
      Report("Cannot show the new value of " + vcl::ComponentForMessage(*r.control) + ": " +
             error.what());
    }
  }
  std::unordered_map<const vcl::TComponent*, Known> now;
  for (const Regctrls::TValueReport& r : reports) {
    Known known = known_[r.control];
    if (!edited[r.control]) known.shown = kinds_.ViewOf(*r.control).stored;
    now[r.control] = std::move(known);
  }
  known_ = std::move(now);  // controls that are no longer linked are forgotten
}

void LiveSources::Report(const std::string& message) const {
  if (on_error_) on_error_(message);
}

}  // namespace inicontrols
