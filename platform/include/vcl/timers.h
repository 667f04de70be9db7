// TTimer: a component without a control that names a handler to run every
// Interval milliseconds. A form here runs no code, so the timer only keeps
// its settings: it loads, shows as an icon in a designer and saves.
#pragma once

#include <cstdint>

#include "vcl/component.h"
#include "vcl/export.h"

namespace vcl {

class VCL_API TTimer : public TComponent {
  VCL_CLASS(TTimer)

 public:
  explicit TTimer(TComponent* owner);

  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  // In milliseconds; 0 stops the timer, as the framework's does.
  std::int32_t GetInterval() const { return interval_; }
  // Raises EPropertyError naming the timer for a negative value.
  void SetInterval(std::int32_t value);
  std::int32_t GetTag() const { return tag_; }
  void SetTag(std::int32_t value) { tag_ = value; }

 private:
  bool enabled_ = true;
  std::int32_t interval_ = 1000;
  std::int32_t tag_ = 0;
};

}  // namespace vcl
