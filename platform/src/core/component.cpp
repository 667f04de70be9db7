#include "vcl/component.h"

#include <algorithm>

#include "vcl/exceptions.h"
#include "vcl/message.h"
#include "vcl/sysutils.h"
#include "vcl/typinfo.h"

namespace vcl {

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

void TComponent::DestroyComponents() {
  // Tell every owned component first, so that none of them reaches a sibling
  // that is half destroyed; then delete them. Both last created first, so
  // that whoever watches the components hears of them in the order they go.
  for (auto it = components_.rbegin(); it != components_.rend(); ++it) (*it)->Destroying();
  while (!components_.empty()) {
    TComponent* last = components_.back();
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
  if (name.empty()) return nullptr;
  auto it = names_.find(LowerCase(name));
  return it == names_.end() ? nullptr : it->second;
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

void TComponent::Index(TComponent* component) {
  if (!component->name_.empty()) names_[LowerCase(component->name_)] = component;
}

void TComponent::Unindex(TComponent* component) {
  if (component->name_.empty()) return;
  auto it = names_.find(LowerCase(component->name_));
  if (it != names_.end() && it->second == component) names_.erase(it);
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
