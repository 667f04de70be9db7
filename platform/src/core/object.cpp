#include "vcl/object.h"

#include "vcl/exceptions.h"
#include "vcl/typinfo.h"

namespace vcl {

TObject::~TObject() = default;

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
