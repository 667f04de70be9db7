// Puts components into the loading state the form reader gives them, and
// finishes the load as it does: Loaded() for each, in the given order.
#pragma once

#include <initializer_list>
#include <vector>

#include "core/component_state.h"
#include "vcl/component.h"

namespace controls_test {

class ScopedLoading {
 public:
  ScopedLoading(std::initializer_list<vcl::TComponent*> components) : components_(components) {
    for (vcl::TComponent* c : components_)
      vcl::detail::ComponentStateAccess::Include(*c, vcl::csLoading);
  }
  ~ScopedLoading() { Finish(); }
  ScopedLoading(const ScopedLoading&) = delete;
  ScopedLoading& operator=(const ScopedLoading&) = delete;

  void Finish() {
    for (vcl::TComponent* c : components_) c->Loaded();
    components_.clear();
  }

 private:
  std::vector<vcl::TComponent*> components_;
};

}  // namespace controls_test
