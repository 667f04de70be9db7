// The root of the class hierarchy: TObject and TPersistent.
#pragma once

#include <functional>
#include <string>

#include "vcl/export.h"

namespace vcl {

class TClassInfo;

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
