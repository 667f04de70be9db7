// Setting and clearing the state flags that only the framework sets: the
// form reader's csLoading and csReading, and the record of the object a
// component was read from. Not part of the public headers, so that no
// program can make a component believe it is loading, and so that only the
// form reader makes a record (its readers rely on its type).
#pragma once

#include <memory>
#include <utility>

#include "vcl/component.h"

namespace vcl::detail {

struct ComponentStateAccess {
  static void Include(TComponent& component, TComponentStateFlag flag) {
    component.state_.Include(flag);
  }
  static void Exclude(TComponent& component, TComponentStateFlag flag) {
    component.state_.Exclude(flag);
  }
  static FormRecordBase* Record(const TComponent& component) {
    return component.form_record_.get();
  }
  static void SetRecord(TComponent& component, std::unique_ptr<FormRecordBase> record) {
    component.form_record_ = std::move(record);
  }
};

}  // namespace vcl::detail
