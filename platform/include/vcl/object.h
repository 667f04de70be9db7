// The root of the class hierarchy: TObject and TPersistent.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vcl/export.h"

namespace vcl {

class TClassInfo;

namespace detail {
// What an object and those watching it share, so that a watch may outlive
// the object.
struct ObjectLife {
  std::uint64_t next_id = 1;
  std::vector<std::pair<std::uint64_t, std::function<void()>>> watchers;
};
}  // namespace detail

// A registration of a callback that runs when an object is destroyed (see
// TObject::WatchDestroyed). Dropping it cancels the callback; it may outlive
// the object safely.
class VCL_API TObjectWatch {
 public:
  TObjectWatch() = default;
  ~TObjectWatch();
  TObjectWatch(TObjectWatch&& other) noexcept;
  TObjectWatch& operator=(TObjectWatch&& other) noexcept;
  TObjectWatch(const TObjectWatch&) = delete;
  TObjectWatch& operator=(const TObjectWatch&) = delete;

  void Cancel();

 private:
  friend class TObject;
  TObjectWatch(std::weak_ptr<detail::ObjectLife> life, std::uint64_t id);
  std::weak_ptr<detail::ObjectLife> life_;
  std::uint64_t id_ = 0;
};

// Every framework object. Objects have identity: they are neither copied nor
// moved. ClassType() gives the object's class metadata (name, base, published
// properties); class tests are ordinary dynamic_casts.
class VCL_API TObject {
 public:
  TObject() = default;
  virtual ~TObject();
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  static const TClassInfo& StaticClass();
  virtual const TClassInfo& ClassType() const;

  // The name of the object's class, e.g. "TEdit".
  virtual std::string ClassName() const;
  // True when the object's class is `cls` or derives from it.
  bool InheritsFrom(const TClassInfo& cls) const;

  // Runs fn() when this object is destroyed, at the end of ~TObject: the
  // destructors of derived classes have run, so fn may use the object's
  // address (to forget it), nothing else. For any object, components
  // included; a component also tells of its destruction earlier, see
  // TComponent::SubscribeDestroyed. fn must not raise.
  [[nodiscard]] TObjectWatch WatchDestroyed(std::function<void()> fn) const;

 private:
  // Made by the first watch only, so an object nobody watches pays nothing
  // but the pointer.
  mutable std::shared_ptr<detail::ObjectLife> life_;
};

// An object whose state can be copied from another and streamed.
class VCL_API TPersistent : public TObject {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override;

  // Copies the state of `source`. The base raises EConvertError-style
  // vcl::Exception naming both classes when the two do not fit.
  virtual void Assign(const TPersistent& source);
};

// An event handler; `sender` is the object that fires it.
using TNotifyEvent = std::function<void(TObject* sender)>;

}  // namespace vcl

// Declares the class metadata members of a framework class. Put it first in the
// class body; define StaticClass() in the .cpp with a TClassBuilder.
#define VCL_CLASS(Class)                         \
 public:                                         \
  static const ::vcl::TClassInfo& StaticClass(); \
  const ::vcl::TClassInfo& ClassType() const override { return StaticClass(); }
