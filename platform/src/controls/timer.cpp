/*
 * Publishes a timer's properties and its OnTimer event, and keeps the interval from going
 * negative.
 */
#include "controls/control_names.h"
#include "vcl/exceptions.h"
#include "vcl/timers.h"
#include "vcl/typinfo.h"

namespace vcl {

const TClassInfo& TTimer::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TTimer>("TTimer", &TComponent::StaticClass())
          .Boolean("Enabled", &TTimer::GetEnabled, &TTimer::SetEnabled)
          .Default(true)
          .Integer("Interval", &TTimer::GetInterval, &TTimer::SetInterval)
          .Default(1000)
          .Integer("Tag", &TTimer::GetTag, &TTimer::SetTag)
          .Default(0)
          .Event("OnTimer")
          .Build();
  return info;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

// The check comes before the write, so a refused value such as -1 leaves the old interval in
// place. 0 is accepted and stored like any other value.
void TTimer::SetInterval(std::int32_t value) {
  if (value < 0)
    throw EPropertyError("Cannot set Interval of " + detail::ClassAndName(*this) + " to " +
                         std::to_string(value) + ": a timer's interval is 0 or more milliseconds");
  interval_ = value;
}

}  // namespace vcl
