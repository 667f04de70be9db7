/*
 * Keeps a control's change handlers by id and runs them on each notice. A TChangeSubscription
 * holds the hub weakly together with its id, and removes its handler when it is cancelled,
 * assigned over or destroyed.
 */
#include "controls/change_hub.h"

#include <algorithm>

namespace vcl {

namespace detail {

std::uint64_t ChangeHub::Add(TControlChangeHandler handler) {
  // Ids only count up, so a late Remove does not hit a newer handler.
  std::uint64_t id = next_id++;
  handlers.emplace_back(id, std::make_shared<TControlChangeHandler>(std::move(handler)));
  return id;
}

void ChangeHub::Remove(std::uint64_t id) {
  handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                [id](const auto& h) { return h.first == id; }),
                 handlers.end());
}

bool ChangeHub::Has(std::uint64_t id) const {
  return std::any_of(handlers.begin(), handlers.end(),
                     [id](const auto& h) { return h.first == id; });
}

void ChangeHub::Notify(const std::shared_ptr<ChangeHub>& hub, TControlChange change) {
  // Handlers may subscribe, cancel or delete the control while they run:
  // walk a copy, and keep the hub alive through the walk.
  std::shared_ptr<ChangeHub> keep = hub;
  // With handlers 1, 2 and 3, if 1 removes 3 and adds 4, then 2 still runs, 3 is skipped and 4
  // waits for the next notice.
  auto snapshot = keep->handlers;
  for (const auto& [id, handler] : snapshot) {
    if (keep->self == nullptr) return;
    if (!keep->Has(id)) continue;
    (*handler)(*keep->self, change);
  }
}

}  // namespace detail

TChangeSubscription::TChangeSubscription(std::weak_ptr<detail::ChangeHub> hub, std::uint64_t id)
    : hub_(std::move(hub)), id_(id) {}

TChangeSubscription::~TChangeSubscription() { Cancel(); }

TChangeSubscription::TChangeSubscription(TChangeSubscription&& other) noexcept
    : hub_(std::move(other.hub_)), id_(other.id_) {
  // The source's destructor calls Cancel too and must not remove the handler that now belongs
  // here.
  other.hub_.reset();
}

TChangeSubscription& TChangeSubscription::operator=(TChangeSubscription&& other) noexcept {
  if (this != &other) {
    Cancel();
    hub_ = std::move(other.hub_);
    id_ = other.id_;
    other.hub_.reset();
  }
  return *this;
}

void TChangeSubscription::Cancel() {
  // A hub that is gone took its handlers along; a second Cancel finds hub_ empty and does nothing.
  if (auto hub = hub_.lock()) hub->Remove(id_);
  hub_.reset();
}

}  // namespace vcl
