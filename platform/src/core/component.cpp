#include "vcl/component.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/name_index.h"

#include "vcl/exceptions.h"
#include "vcl/message.h"
#include "vcl/prefetch.h"
#include "vcl/sysutils.h"
#include "vcl/typinfo.h"

namespace vcl {

namespace detail {

// What an owner keeps of its components.
struct OwnedComponents {
  static std::string_view NameOf(const TComponent& component) { return component.GetName(); }

  // One owned component and its life cell, which deleting them all goes
  // through first (see DestroyComponents).
  struct Entry {
    TComponent* component;
    LifeCell* cell;
  };

  std::vector<Entry> components;  // in creation order
  // The named ones among them, so that finding one (and keeping names
  // unique) does not walk every component.
  NameIndex<TComponent, &NameOf> names;
  // The owned components that hear notices (see HearsNotices), in creation
  // order: usually none or few, so a notice costs nothing per component.
  std::vector<TComponent*> listeners;
};

}  // namespace detail

TDestroySubscription::TDestroySubscription(std::weak_ptr<detail::LifeCell> cell, std::uint64_t id)
    : cell_(std::move(cell)), id_(id) {}

// The first handler is in the cell; the others are searched from the latest,
// which holders tend to cancel first. Ids are unique, so one erase will do.
void detail::LifeCell::Remove(std::uint64_t id) {
  if (first_id == id) {
    first_id = 0;
    first = nullptr;
    return;
  }
  for (auto it = later.end(); it != later.begin();) {
    if ((--it)->first == id) {
      later.erase(it);
      return;
    }
  }
}

detail::FormRecordBase::~FormRecordBase() = default;

void TDestroySubscription::Cancel() {
  if (auto cell = cell_.lock()) cell->Remove(id_);
  cell_.reset();
  id_ = 0;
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

namespace {

// Tells `component` that it goes: its weak references turn null (and it
// counts as csDestroying), then its destruction callbacks run, oldest
// first. Handlers may cancel other subscriptions while they run, so each is
// taken from the live cell in turn. Reads and writes the cell only.
void Tell(TComponent* component, detail::LifeCell& cell) {
  cell.self = nullptr;
  for (;;) {
    detail::LifeCell::Handler fn;
    if (cell.first_id != 0) {
      fn = std::move(cell.first);
      cell.first = nullptr;
      cell.first_id = 0;
    } else if (!cell.later.empty()) {
      fn = std::move(cell.later.front().second);
      cell.later.erase(cell.later.begin());
    } else {
      return;
    }
    fn(component);
  }
}

// Deleting a large form is bound by the latency of memory rather than by
// work: the components lie apart in memory, and both passes below go from
// one to the next through a pointer. Asking for those a few steps ahead
// keeps several reads under way at once.
constexpr std::size_t kPrefetchAhead = 8;
// The first lines of a component, which its destructors go through.
constexpr std::size_t kPrefetchBytes = 256;

}  // namespace

void TComponent::Destroying() {
  if (!Told()) Tell(this, *life_);
}

void TComponent::DestroyComponents() {
  if (!owned_) return;
  std::vector<detail::OwnedComponents::Entry>& components = owned_->components;
  // Tell every owned component first, so that none of them reaches a sibling
  // that is half destroyed; then delete them. Both last created first, so
  // that whoever watches the components hears of them in the order they go.
  // Telling goes through the cells the list keeps, so that each component's
  // own memory is read once, when it is deleted.
  // Handlers may take components out of the list meanwhile: go by index.
  for (std::size_t i = components.size(); i-- > 0;) {
    if (i >= kPrefetchAhead) Prefetch(components[i - kPrefetchAhead].cell);
    if (i < components.size() && components[i].cell->self != nullptr)
      Tell(components[i].component, *components[i].cell);
  }
  while (!components.empty()) {
    TComponent* last = components.back().component;
    if (components.size() > kPrefetchAhead)
      Prefetch(components[components.size() - 1 - kPrefetchAhead].component, kPrefetchBytes);
    components.pop_back();
    owned_->names.Remove(last);
    RemoveListener(last);
    last->owner_ = nullptr;
    delete last;
  }
}

detail::OwnedComponents& TComponent::Owned() {
  if (!owned_) owned_ = std::make_unique<detail::OwnedComponents>();
  return *owned_;
}

int TComponent::GetComponentCount() const {
  return owned_ ? static_cast<int>(owned_->components.size()) : 0;
}

TComponent* TComponent::GetComponent(int index) const {
  if (index < 0 || index >= GetComponentCount())
    throw EComponentError("Cannot get component " + std::to_string(index) + " of " +
                          ComponentForMessage(*this) + ": it owns " +
                          std::to_string(GetComponentCount()) + " components");
  return owned_->components[static_cast<std::size_t>(index)].component;
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  return owned_ ? owned_->names.Find(name) : nullptr;
}

namespace {

// Where `component` is in `list`, looked for from the end: an owner deletes
// its components last created first, and so finds each at once.
template <class T>
auto FindFromBack(std::vector<T>& list, const TComponent* component) {
  auto it = std::find_if(list.rbegin(), list.rend(), [component](const T& item) {
    if constexpr (std::is_pointer_v<T>)
      return item == component;
    else
      return item.component == component;
  });
  return it == list.rend() ? list.end() : std::next(it).base();
}

}  // namespace

int TComponent::IndexOfComponent(const TComponent* component) const {
  if (!owned_) return -1;
  const std::vector<detail::OwnedComponents::Entry>& components = owned_->components;
  auto it = std::find_if(components.begin(), components.end(),
                         [component](const auto& entry) { return entry.component == component; });
  return it == components.end() ? -1 : static_cast<int>(it - components.begin());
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
  if (owner_ != nullptr) owner_->owned_->names.Remove(this);
  name_ = name;
  if (owner_ != nullptr) owner_->owned_->names.Add(this);
}

void TComponent::InsertComponent(TComponent* component) {
  if (component == nullptr || component->owner_ == this) return;
  if (!component->name_.empty() && FindComponent(component->name_) != nullptr)
    throw EComponentError("Cannot insert " + ComponentForMessage(*component) + " into " +
                          ComponentForMessage(*this) + ": it already owns " +
                          ComponentForMessage(*FindComponent(component->name_)));
  if (component->owner_ != nullptr) component->owner_->RemoveComponent(component);
  detail::OwnedComponents& owned = Owned();
  owned.components.push_back({component, component->life_.get()});
  component->owner_ = this;
  owned.names.Add(component);
  if (component->HearsNotices()) AddListener(component);
  NotifyAll(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!owned_) return;
  auto it = FindFromBack(owned_->components, component);
  if (it == owned_->components.end()) return;
  owned_->components.erase(it);
  owned_->names.Remove(component);
  RemoveListener(component);
  component->owner_ = nullptr;
  NotifyAll(component, opRemove);
}

void TComponent::NotifyAll(TComponent* component, TOperation operation) {
  if (Told()) return;
  Notification(component, operation);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (!owned_) return;
  // A listener may insert or remove components while it is told: go by
  // index over the list as it is now.
  const std::vector<TComponent*>& listeners = owned_->listeners;
  for (std::size_t i = 0; i < listeners.size(); ++i) {
    TComponent* c = listeners[i];
    if (c != component) c->Notification(component, operation);
  }
}

bool TComponent::HearsNotices() const {
  return wants_notices_ || (owned_ && !owned_->listeners.empty());
}

void TComponent::RequestNotifications() {
  if (wants_notices_) return;
  bool relayed = HearsNotices();
  wants_notices_ = true;
  if (!relayed && owner_ != nullptr) owner_->AddListener(this);
}

void TComponent::AddListener(TComponent* component) {
  std::vector<TComponent*>& listeners = Owned().listeners;
  if (std::find(listeners.begin(), listeners.end(), component) != listeners.end()) return;
  bool relayed = HearsNotices();
  // Kept in creation order. The usual one is the component created last
  // (asking from its constructor), which goes at the end at once.
  const std::vector<detail::OwnedComponents::Entry>& components = owned_->components;
  if (!components.empty() && components.back().component == component) {
    listeners.push_back(component);
  } else {
    int index = IndexOfComponent(component);
    auto before = std::find_if(listeners.begin(), listeners.end(),
                               [&](TComponent* c) { return IndexOfComponent(c) > index; });
    listeners.insert(before, component);
  }
  // This component now passes notices on, so its owner must tell it.
  if (!relayed && owner_ != nullptr) owner_->AddListener(this);
}

void TComponent::RemoveListener(TComponent* component) {
  if (!owned_) return;
  std::vector<TComponent*>& listeners = owned_->listeners;
  auto it = FindFromBack(listeners, component);
  if (it == listeners.end()) return;
  listeners.erase(it);
  if (!HearsNotices() && owner_ != nullptr) owner_->RemoveListener(this);
}

void TComponent::SetDesigning(bool designing) {
  if (designing)
    state_.Include(csDesigning);
  else
    state_.Exclude(csDesigning);
  if (!owned_) return;
  for (const auto& entry : owned_->components) entry.component->SetDesigning(designing);
}

TDestroySubscription TComponent::SubscribeDestroyed(std::function<void(TComponent*)> fn) {
  const std::uint64_t id = AddDestroyHandler(std::move(fn));
  if (id == 0) return {};
  return TDestroySubscription(life_, id);
}

std::uint64_t TComponent::AddDestroyHandler(std::function<void(TComponent*)> fn) {
  if (Told()) return 0;
  detail::LifeCell& cell = *life_;
  const std::uint64_t id = cell.next_id++;
  // Into the cell when it is free and nothing waits in `later`, so that the
  // handlers keep the order they were made in.
  // (A free cell holds no handler, so a swap puts fn there.)
  if (cell.first_id == 0 && cell.later.empty()) {
    cell.first_id = id;
    cell.first.swap(fn);
  } else {
    cell.later.emplace_back(id, std::move(fn));
  }
  return id;
}

void TComponent::SetDesignPosition(std::int32_t left, std::int32_t top) {
  design_left_ = left;
  design_top_ = top;
}

const std::string& TComponent::GetEventMethod(std::string_view event) const {
  static const std::string none;
  if (event_methods_)
    for (const auto& [name, method] : *event_methods_)
      if (SameText(name, event)) return method;
  return none;
}

void TComponent::SetEventMethod(std::string_view event, const std::string& method) {
  if (!method.empty() && !IsValidIdent(method))
    throw EPropertyError("Cannot set " + std::string(event) + " of " + ComponentForMessage(*this) +
                         " to " + QuoteForMessage(method) +
                         ": it names a method of the form, which must be an identifier");
  if (!event_methods_) {
    if (method.empty()) return;
    event_methods_ = std::make_unique<std::vector<std::pair<std::string, std::string>>>();
  }
  auto& methods = *event_methods_;
  auto it = std::find_if(methods.begin(), methods.end(),
                         [&](const auto& entry) { return SameText(entry.first, event); });
  if (method.empty()) {
    if (it != methods.end()) methods.erase(it);
  } else if (it != methods.end()) {
    it->second = method;
  } else {
    methods.emplace_back(std::string(event), method);
  }
}

std::vector<std::pair<std::string, std::string>> TComponent::EventMethods() const {
  if (!event_methods_) return {};
  return *event_methods_;
}

void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::SetParentComponent(TComponent*) {}

}  // namespace vcl
