/*
 * Lets other code learn when a TObject is destroyed, and gives TObject and TPersistent their class
 * metadata. WatchDestroyed makes the shared life record on first use and returns a handle that
 * holds it only weakly, so a handle may outlive its object. The destructor runs the callbacks
 * still registered, oldest first. Cancelling, overwriting or destroying a handle removes its
 * callback.
 */
#include "vcl/object.h"

#include "vcl/exceptions.h"
#include "vcl/typinfo.h"

namespace vcl {

TObjectWatch::TObjectWatch(std::weak_ptr<detail::ObjectLife> life, std::uint64_t id)
    : life_(std::move(life)), id_(id) {}

TObjectWatch::~TObjectWatch() { Cancel(); }

TObjectWatch::TObjectWatch(TObjectWatch&& other) noexcept
    : life_(std::move(other.life_)), id_(other.id_) {
  other.life_.reset();
}

TObjectWatch& TObjectWatch::operator=(TObjectWatch&& other) noexcept {
  if (this != &other) {
    Cancel();
    life_ = std::move(other.life_);
    id_ = other.id_;
    other.life_.reset();
  }
  return *this;
}

void TObjectWatch::Cancel() {
  // The lock fails once the object is gone or the handle is empty, so cancelling twice does
  // nothing.
  if (auto life = life_.lock())
    std::erase_if(life->watchers, [this](const auto& watcher) { return watcher.first == id_; });
  life_.reset();
}

TObject::~TObject() {
  if (!life_) return;
  // A callback may cancel other watches while it runs, so take them one at
  // a time from the live list.
  auto& watchers = life_->watchers;
  while (!watchers.empty()) {
    // Derived destructors have finished by now, so a callback must not use the object as its
    // derived type.
    auto fn = std::move(watchers.front().second);
    watchers.erase(watchers.begin());
    fn();
  }
}

// The caller must keep the returned handle: discarding it cancels the watch at once.
TObjectWatch TObject::WatchDestroyed(std::function<void()> fn) const {
  if (!life_) life_ = std::make_shared<detail::ObjectLife>();
  const std::uint64_t id = life_->next_id++;
  life_->watchers.emplace_back(id, std::move(fn));
  return TObjectWatch(life_, id);
}

const TClassInfo& TObject::StaticClass() {
  static const TClassInfo info = TClassBuilder<TObject>("TObject", nullptr).Build();
  return info;
}
const TClassInfo& TObject::ClassType() const { return StaticClass(); }

std::string TObject::ClassName() const { return ClassType().Name(); }

bool TObject::InheritsFrom(const TClassInfo& cls) const { return ClassType().InheritsFrom(cls); }

const TClassInfo& TPersistent::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TPersistent>("TPersistent", &TObject::StaticClass()).Build();
  return info;
}
const TClassInfo& TPersistent::ClassType() const { return StaticClass(); }

void TPersistent::Assign(const TPersistent& source) {
  throw Exception("Cannot assign a " + source.ClassName() + " to a " + ClassName());
}

}  // namespace vcl
