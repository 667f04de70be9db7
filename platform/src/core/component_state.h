// Setting and clearing the state flags that only the framework sets: the
// form reader's csLoading and csReading. Not part of the public headers, so
// that no program can make a component believe it is loading.
#pragma once

#include "vcl/component.h"

namespace vcl::detail {

struct ComponentStateAccess {
  static void Include(TComponent& component, TComponentStateFlag flag) {
    component.state_.Include(flag);
  }
  static void Exclude(TComponent& component, TComponentStateFlag flag) {
    component.state_.Exclude(flag);
  }
};

}  // namespace vcl::detail
