// TComponent: ownership, names, state, destruction notices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vcl/export.h"
#include "vcl/object.h"
#include "vcl/set.h"

namespace vcl {

enum TComponentStateFlag {
  csLoading,     // being loaded from a form; cleared after Loaded()
  csReading,     // its properties are being read from a form
  csWriting,     // being written to a form
  csDestroying,  // being destroyed; do not start new work with it
  csDesigning,   // in the designer: no store is opened, nothing transferred
};
using TComponentState = TSet<TComponentStateFlag>;

enum TOperation { opInsert, opRemove };

namespace detail {
struct LifeCell;
struct ComponentStateAccess;
struct OwnedComponents;

// What the form reader keeps of the object a component was read from: its
// property lines as written (vcl/streaming.h says what the writer does with
// them). The forms area defines what it holds; a component made in code
// has none.
class VCL_API FormRecordBase {
 public:
  virtual ~FormRecordBase();
};
}  // namespace detail

class TComponent;

// A registration of a callback that runs when a component is destroyed.
// Dropping the subscription cancels the callback; it may outlive the
// component safely.
// Moving one and dropping an empty one cost a few instructions, inline: a
// holder may keep many in a table that moves them as it grows.
class VCL_API TDestroySubscription {
 public:
  TDestroySubscription() = default;
  ~TDestroySubscription() {
    if (id_ != 0) Cancel();
  }
  TDestroySubscription(TDestroySubscription&& other) noexcept
      : cell_(std::move(other.cell_)), id_(other.id_) {
    other.id_ = 0;
  }
  TDestroySubscription& operator=(TDestroySubscription&& other) noexcept {
    if (this != &other) {
      if (id_ != 0) Cancel();
      cell_ = std::move(other.cell_);
      id_ = other.id_;
      other.id_ = 0;
    }
    return *this;
  }
  TDestroySubscription(const TDestroySubscription&) = delete;
  TDestroySubscription& operator=(const TDestroySubscription&) = delete;

  void Cancel();

 private:
  friend class TComponent;
  TDestroySubscription(std::weak_ptr<detail::LifeCell> cell, std::uint64_t id);
  std::weak_ptr<detail::LifeCell> cell_;
  std::uint64_t id_ = 0;  // 0: empty (never subscribed, moved from or cancelled)
};

// The base of everything that sits on a form: it has an owner, which deletes
// it, and a name unique among the owner's components.
//
// Destruction: an owner deletes the components it owns, last created first.
// A component deleted on its own leaves its owner's list. Before a component's
// destructors run, its weak references turn to nullptr and its destruction
// callbacks run (for a component deleted on its own: when ~TComponent starts,
// after the destructors of derived classes).
class VCL_API TComponent : public TPersistent {
  VCL_CLASS(TComponent)

 public:
  // Creates the component owned by `owner` (or by nobody). A component whose
  // owner is designing is designing from here on, so that the constructors
  // of derived classes already see csDesigning.
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  const std::string& GetName() const { return name_; }
  // Empty, or an identifier (a letter or underscore, then letters, digits and
  // underscores) that no other component of the owner has, compared without
  // case. Raises EComponentError otherwise and keeps the old name.
  void SetName(const std::string& name);

  TComponent* GetOwner() const { return owner_; }
  int GetComponentCount() const;
  // The owned component at `index`, in creation order. Raises EComponentError
  // when the index is out of range.
  TComponent* GetComponent(int index) const;
  // The owned component of that name (case-insensitive), or nullptr.
  TComponent* FindComponent(const std::string& name) const;
  // Position of `component` among the owned ones, or -1.
  int IndexOfComponent(const TComponent* component) const;

  // Takes ownership of `component`, which leaves its previous owner.
  void InsertComponent(TComponent* component);
  // Gives up ownership of `component` without deleting it.
  void RemoveComponent(TComponent* component);
  // Deletes every owned component, last created first.
  void DestroyComponents();

  // csDestroying is set from the moment the component is told that it goes
  // (see the class comment) until its memory is freed.
  TComponentState GetComponentState() const;
  // Puts the component and everything it owns into design mode, or out of it.
  void SetDesigning(bool designing);

  // Where a designer shows a component that is no control: a small icon on
  // its form, at this place in the form's client area. Form files keep it
  // as Left and Top after the published properties, for classes that
  // publish no Left or Top of their own; (0, 0), never placed, is not
  // written. Controls keep their place in their own Left and Top.
  std::int32_t GetDesignLeft() const { return design_left_; }
  std::int32_t GetDesignTop() const { return design_top_; }
  void SetDesignPosition(std::int32_t left, std::int32_t top);

  // The method of the form's class that handles `event` (OnClick, ...), as
  // the form names it; empty when none does. Nothing calls it: a form here
  // has no code behind it, so the name is only kept, shown and saved.
  const std::string& GetEventMethod(std::string_view event) const;
  // Names the handler of `event` (case-insensitive); empty removes it.
  // Raises EPropertyError, keeping the old name, when `method` is neither
  // empty nor an identifier.
  void SetEventMethod(std::string_view event, const std::string& method);
  // Every event that has a handler, as (event, method), in the order first
  // named.
  std::vector<std::pair<std::string, std::string>> EventMethods() const;
  // Whether any event was ever given a handler: a quick test for a writer
  // that asks each event of each component.
  bool HasEventMethods() const { return event_methods_ != nullptr; }

  // Runs fn(component) when this component is destroyed (before its
  // destructors, see above). The component's memory is still valid during
  // the call, but only its TComponent part should be relied on.
  [[nodiscard]] TDestroySubscription SubscribeDestroyed(std::function<void(TComponent*)> fn);
  // The same registration without a subscription object, for a holder of
  // many that always knows whether each component still lives (it forgets
  // the component when fn runs): returns the id that RemoveDestroyHandler
  // takes, 0 (nothing registered) while the component is being destroyed.
  // Nothing is shared with the holder, so neither call counts references.
  [[nodiscard]] std::uint64_t AddDestroyHandler(std::function<void(TComponent*)> fn);
  // Cancels an AddDestroyHandler registration, on the component while it
  // lives (until its destructors end); an id that has run, or 0, is ignored.
  void RemoveDestroyHandler(std::uint64_t id);

  // The component that holds this one on a form (for a control: its parent
  // control), or nullptr. Form files nest objects by it; the form reader
  // calls SetParentComponent with the enclosing object. The base has none
  // and ignores the call.
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* parent);

  // Called once all components of a form were read and their references
  // assigned. The base clears csLoading.
  virtual void Loaded();
  // Told when a component is inserted into or removed from this one (its
  // owner), and, for a component that asked with RequestNotifications, into
  // or from the owner of this one. The base passes it on to the owned
  // components that asked (and to those that own one that asked), in
  // creation order, never to the component inserted or removed itself.
  //
  // Only the components that asked are called, so that building or
  // deleting a form of N components costs O(N), not a call to every
  // component for every insertion: a component that keeps references to its
  // siblings and overrides Notification calls RequestNotifications in its
  // constructor. (For a single referenced component, SubscribeDestroyed is
  // the cheaper way.)
  virtual void Notification(TComponent* component, TOperation operation);

 protected:
  // From now on this component hears, through Notification, of every
  // component inserted into or removed from its owner (and any later owner).
  void RequestNotifications();

 private:
  friend struct detail::ComponentStateAccess;
  template <class T>
  friend class TWeakRef;

  void Destroying();
  // Whether this component has been told that it goes: its weak references
  // are null, its destruction callbacks have run or are running.
  bool Told() const;
  void NotifyAll(TComponent* component, TOperation operation);
  void ValidateRename(const std::string& name) const;
  detail::OwnedComponents& Owned();
  // Whether the owner passes notices to this component: it asked, or one of
  // its own components relies on it to pass them on.
  bool HearsNotices() const;
  void AddListener(TComponent* component);
  void RemoveListener(TComponent* component);

  std::string name_;
  TComponent* owner_ = nullptr;
  // The owned components, their names and those of them that hear notices:
  // made with the first owned component, so that a component that owns
  // none, as most do, carries a pointer instead of the lists.
  std::unique_ptr<detail::OwnedComponents> owned_;
  bool wants_notices_ = false;
  TComponentState state_;  // csDestroying is kept in the life cell instead
  std::int32_t design_left_ = 0;
  std::int32_t design_top_ = 0;
  // (event, method) pairs, made with the first handler named: most
  // components have none.
  std::unique_ptr<std::vector<std::pair<std::string, std::string>>> event_methods_;
  // Made by the form reader for a component it reads (see FormRecordBase).
  std::unique_ptr<detail::FormRecordBase> form_record_;
  std::shared_ptr<detail::LifeCell> life_;
};

namespace detail {
// What a component shares with its weak references and destruction
// subscriptions. `self` turns to nullptr when the component is told that it
// goes, which is also what csDestroying reports: an owner that deletes its
// components tells them all first, and does so through their cells alone,
// without reaching into each component.
struct VCL_API LifeCell {
  using Handler = std::function<void(TComponent*)>;

  TComponent* self = nullptr;
  // The first subscription lives in the cell, since most components have
  // one watcher at most (their source); `later` holds the ones made while
  // it is taken, in the order they were made. first_id 0: none.
  std::uint64_t first_id = 0;
  Handler first;
  std::uint64_t next_id = 1;
  std::vector<std::pair<std::uint64_t, Handler>> later;
  // Drops the handler of that id, if it is still there.
  void Remove(std::uint64_t id);
};
}  // namespace detail

inline bool TComponent::Told() const { return life_->self == nullptr; }

inline void TComponent::RemoveDestroyHandler(std::uint64_t id) {
  if (id != 0) life_->Remove(id);
}

inline TComponentState TComponent::GetComponentState() const {
  TComponentState state = state_;
  if (Told()) state.Include(csDestroying);
  return state;
}

// A reference to a component that turns into nullptr when the component is
// destroyed. Cheap to copy; holds nothing alive.
template <class T>
class TWeakRef {
 public:
  TWeakRef() = default;
  TWeakRef(T* component)  // NOLINT: converting on purpose, like a pointer
      : cell_(component ? component->life_ : nullptr) {}

  T* Get() const { return cell_ && cell_->self ? static_cast<T*>(cell_->self) : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { cell_.reset(); }

 private:
  std::shared_ptr<const detail::LifeCell> cell_;
};

}  // namespace vcl
