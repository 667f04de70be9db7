// The list of change handlers a control shares with its subscriptions.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "vcl/controls.h"

namespace vcl::detail {

// Held by the control and, weakly, by each subscription; a notice in
// progress holds it too, so that a handler may delete the control.
struct ChangeHub {
  // The control, or nullptr once it is being destroyed: then nothing is
  // sent any more.
  TControl* self = nullptr;
  std::uint64_t next_id = 1;
  // Shared so that a notice can run a handler whose subscription is
  // dropped during the call.
  std::vector<std::pair<std::uint64_t, std::shared_ptr<TControlChangeHandler>>> handlers;

  std::uint64_t Add(TControlChangeHandler handler);
  void Remove(std::uint64_t id);
  bool Has(std::uint64_t id) const;
  // Runs every handler subscribed when the notice starts and still
  // subscribed when its turn comes; stops when the control goes.
  static void Notify(const std::shared_ptr<ChangeHub>& hub, TControlChange change);
};

}  // namespace vcl::detail
