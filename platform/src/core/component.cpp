#include "vcl/component.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "vcl/exceptions.h"
#include "vcl/message.h"
#include "vcl/sysutils.h"
#include "vcl/typinfo.h"

namespace vcl {

namespace {

// A hash of a component name that ignores case as SameText does (ASCII
// letters only): FNV-1a over the lower-case bytes, then mixed so that the
// low bits, which pick the slot, depend on every byte.
std::size_t NameHash(std::string_view name) {
  std::uint64_t h = 14695981039346656037ULL;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    h = (h ^ byte) * 1099511628211ULL;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return static_cast<std::size_t>(h);
}

}  // namespace

TDestroySubscription::TDestroySubscription(std::weak_ptr<detail::LifeCell> cell, std::uint64_t id)
    : cell_(std::move(cell)), id_(id) {}

TDestroySubscription::~TDestroySubscription() { Cancel(); }

TDestroySubscription::TDestroySubscription(TDestroySubscription&& other) noexcept
    : cell_(std::move(other.cell_)), id_(other.id_) {
  other.cell_.reset();
}

TDestroySubscription& TDestroySubscription::operator=(TDestroySubscription&& other) noexcept {
  if (this != &other) {
    Cancel();
    cell_ = std::move(other.cell_);
    id_ = other.id_;
    other.cell_.reset();
  }
  return *this;
}

void TDestroySubscription::Cancel() {
  if (auto cell = cell_.lock()) {
    auto& handlers = cell->handlers;
    handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                  [this](const auto& h) { return h.first == id_; }),
                   handlers.end());
  }
  cell_.reset();
}

const TClassInfo& TComponent::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TComponent>("TComponent", &TPersistent::StaticClass())
          .String("Name", &TComponent::GetName, &TComponent::SetName)
          .NotStored()
          .Build();
  return info;
}

TComponent::TComponent(TComponent* owner) : life_(std::make_shared<detail::LifeCell>()) {
  life_->self = this;
  if (owner != nullptr) {
    if (owner->state_.Contains(csDesigning)) state_.Include(csDesigning);
    owner->InsertComponent(this);
  }
}

TComponent::~TComponent() {
  Destroying();
  DestroyComponents();
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

void TComponent::Destroying() {
  if (state_.Contains(csDestroying)) return;
  state_.Include(csDestroying);
  life_->self = nullptr;
  // Handlers may cancel other subscriptions while they run, so take them one
  // at a time from the live list.
  auto& handlers = life_->handlers;
  while (!handlers.empty()) {
    auto fn = std::move(handlers.front().second);
    handlers.erase(handlers.begin());
    fn(this);
  }
}

namespace {

// Deleting a large form is bound by the latency of memory rather than by
// work: the components lie apart in memory, and both passes below go from
// one to the next through a pointer. Asking for those a few steps ahead
// keeps several reads under way at once (a hint only; it changes nothing).
constexpr std::size_t kPrefetchAhead = 8;

void Prefetch(const void* address) { __builtin_prefetch(address); }

}  // namespace

void TComponent::DestroyComponents() {
  // Tell every owned component first, so that none of them reaches a sibling
  // that is half destroyed; then delete them. Both last created first, so
  // that whoever watches the components hears of them in the order they go.
  // Handlers may take components out of the list meanwhile: go by index.
  for (std::size_t i = components_.size(); i-- > 0;) {
    if (i >= 2 * kPrefetchAhead) Prefetch(&components_[i - 2 * kPrefetchAhead]->state_);
    if (i >= kPrefetchAhead) Prefetch(components_[i - kPrefetchAhead]->life_.get());
    if (i < components_.size()) components_[i]->Destroying();
  }
  while (!components_.empty()) {
    TComponent* last = components_.back();
    if (components_.size() > kPrefetchAhead) {
      // The first lines of the object, which its destructors go through.
      const auto* ahead =
          reinterpret_cast<const char*>(components_[components_.size() - 1 - kPrefetchAhead]);
      for (std::size_t line = 0; line < 4; ++line) Prefetch(ahead + 64 * line);
    }
    components_.pop_back();
    Unindex(last);
    RemoveListener(last);
    last->owner_ = nullptr;
    delete last;
  }
}

TComponent* TComponent::GetComponent(int index) const {
  if (index < 0 || index >= GetComponentCount())
    throw EComponentError("Cannot get component " + std::to_string(index) + " of " +
                          ComponentForMessage(*this) + ": it owns " +
                          std::to_string(components_.size()) + " components");
  return components_[static_cast<std::size_t>(index)];
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty() || named_ == 0) return nullptr;
  return name_slots_[FindSlot(name, NameHash(name))].component;
}

namespace {

// Where `component` is in `list`, looked for from the end: an owner deletes
// its components last created first, and so finds each at once.
template <class T>
auto FindFromBack(std::vector<T*>& list, const T* component) {
  auto it = std::find(list.rbegin(), list.rend(), component);
  return it == list.rend() ? list.end() : std::next(it).base();
}

}  // namespace

int TComponent::IndexOfComponent(const TComponent* component) const {
  auto it = std::find(components_.begin(), components_.end(), component);
  return it == components_.end() ? -1 : static_cast<int>(it - components_.begin());
}

// The slot that holds the component named `name` (any case), or the free
// slot where probing for it stopped. The table is never full, so a probe
// always ends.
std::size_t TComponent::FindSlot(std::string_view name, std::size_t hash) const {
  const std::size_t mask = name_slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const NameSlot& slot = name_slots_[i];
    if (slot.component == nullptr ||
        (slot.hash == hash && SameText(slot.component->name_, name)))
      return i;
  }
}

void TComponent::Index(TComponent* component) {
  if (component->name_.empty()) return;
  if (2 * (named_ + 1) > name_slots_.size()) {
    // Twice the size, each entry placed again by the hash it keeps.
    std::vector<NameSlot> old = std::exchange(
        name_slots_, std::vector<NameSlot>(std::max<std::size_t>(8, 2 * name_slots_.size())));
    const std::size_t mask = name_slots_.size() - 1;
    for (const NameSlot& slot : old) {
      if (slot.component == nullptr) continue;
      std::size_t i = slot.hash & mask;
      while (name_slots_[i].component != nullptr) i = (i + 1) & mask;
      name_slots_[i] = slot;
    }
  }
  const std::size_t hash = NameHash(component->name_);
  NameSlot& slot = name_slots_[FindSlot(component->name_, hash)];
  if (slot.component == nullptr) ++named_;
  slot = {hash, component};
}

void TComponent::Unindex(TComponent* component) {
  if (component->name_.empty() || named_ == 0) return;
  std::size_t hole = FindSlot(component->name_, NameHash(component->name_));
  if (name_slots_[hole].component != component) return;
  name_slots_[hole] = {};
  --named_;
  // Linear probing without tombstones: move back each later entry of the
  // run that the hole would cut off from its home slot.
  const std::size_t mask = name_slots_.size() - 1;
  for (std::size_t i = (hole + 1) & mask; name_slots_[i].component != nullptr;
       i = (i + 1) & mask) {
    const std::size_t home = name_slots_[i].hash & mask;
    // The entry stays when its home lies cyclically in (hole, i].
    const bool stays = hole < i ? (hole < home && home <= i) : (hole < home || home <= i);
    if (stays) continue;
    name_slots_[hole] = name_slots_[i];
    name_slots_[i] = {};
    hole = i;
  }
}

void TComponent::ValidateRename(const std::string& name) const {
  if (!name.empty() && !IsValidIdent(name))
    throw EComponentError("Cannot name " + ComponentForMessage(*this) + " " +
                          QuoteForMessage(name) + ": a name begins with a letter or underscore " +
                          "and holds only letters, digits and underscores");
  if (owner_ != nullptr && !name.empty()) {
    TComponent* other = owner_->FindComponent(name);
    if (other != nullptr && other != this)
      throw EComponentError("Cannot name " + ComponentForMessage(*this) + " " +
                            QuoteForMessage(name) + ": " + ComponentForMessage(*owner_) +
                            " already owns " + ComponentForMessage(*other));
  }
}

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  ValidateRename(name);
  if (owner_ != nullptr) owner_->Unindex(this);
  name_ = name;
  if (owner_ != nullptr) owner_->Index(this);
}

void TComponent::InsertComponent(TComponent* component) {
  if (component == nullptr || component->owner_ == this) return;
  if (!component->name_.empty() && FindComponent(component->name_) != nullptr)
    throw EComponentError("Cannot insert " + ComponentForMessage(*component) + " into " +
                          ComponentForMessage(*this) + ": it already owns " +
                          ComponentForMessage(*FindComponent(component->name_)));
  if (component->owner_ != nullptr) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
  Index(component);
  if (component->HearsNotices()) AddListener(component);
  NotifyAll(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  auto it = FindFromBack(components_, component);
  if (it == components_.end()) return;
  components_.erase(it);
  Unindex(component);
  RemoveListener(component);
  component->owner_ = nullptr;
  NotifyAll(component, opRemove);
}

void TComponent::NotifyAll(TComponent* component, TOperation operation) {
  if (state_.Contains(csDestroying)) return;
  Notification(component, operation);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  // A listener may insert or remove components while it is told: go by
  // index over the list as it is now.
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    TComponent* c = listeners_[i];
    if (c != component) c->Notification(component, operation);
  }
}

void TComponent::RequestNotifications() {
  if (wants_notices_) return;
  bool relayed = HearsNotices();
  wants_notices_ = true;
  if (!relayed && owner_ != nullptr) owner_->AddListener(this);
}

void TComponent::AddListener(TComponent* component) {
  if (std::find(listeners_.begin(), listeners_.end(), component) != listeners_.end()) return;
  bool relayed = HearsNotices();
  // Kept in creation order. The usual one is the component created last
  // (asking from its constructor), which goes at the end at once.
  if (!components_.empty() && components_.back() == component) {
    listeners_.push_back(component);
  } else {
    int index = IndexOfComponent(component);
    auto before = std::find_if(listeners_.begin(), listeners_.end(),
                               [&](TComponent* c) { return IndexOfComponent(c) > index; });
    listeners_.insert(before, component);
  }
  // This component now passes notices on, so its owner must tell it.
  if (!relayed && owner_ != nullptr) owner_->AddListener(this);
}

void TComponent::RemoveListener(TComponent* component) {
  auto it = FindFromBack(listeners_, component);
  if (it == listeners_.end()) return;
  listeners_.erase(it);
  if (!HearsNotices() && owner_ != nullptr) owner_->RemoveListener(this);
}

void TComponent::SetDesigning(bool designing) {
  if (designing)
    state_.Include(csDesigning);
  else
    state_.Exclude(csDesigning);
  for (TComponent* c : components_) c->SetDesigning(designing);
}

TDestroySubscription TComponent::SubscribeDestroyed(std::function<void(TComponent*)> fn) {
  if (state_.Contains(csDestroying)) return {};
  std::uint64_t id = life_->next_id++;
  life_->handlers.emplace_back(id, std::move(fn));
  return TDestroySubscription(life_, id);
}

void TComponent::SetDesignPosition(std::int32_t left, std::int32_t top) {
  design_left_ = left;
  design_top_ = top;
}

void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::SetParentComponent(TComponent*) {}


}  // namespace vcl
