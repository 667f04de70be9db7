/*
 * TProbe appends a line to one process-wide log when it is created, changed through a logging
 * setter, given a parent or told that loading is over, and it shares one live count with
 * TPlainProbe. StaticClass describes the published properties to the form library, which reaches
 * getters and setters through that table. The classes are registered in a gtest environment, so
 * they can be loaded by class name once RUN_ALL_TESTS has begun. Log and count outlive a single
 * test, so what one test leaves there the next one sees.
 */
#include "forms/probe_components.h"

#include <gtest/gtest.h>

namespace probes {

namespace {

const vcl::TEnumInfo kShade{"TShade", {"shLight", "shDark", "shMedium"}};
const vcl::TEnumInfo kFlag{"TFlag", {"flA", "flB", "flC"}};

// An unnamed component shows its class name, so a setter called before the name is set logs "set
// TProbe.Caption".
std::string NameOf(const vcl::TComponent* c) {
  if (c == nullptr) return "nil";
  return c->GetName().empty() ? c->ClassName() : c->GetName();
}

// Registers the probe classes once, before any test runs.
class ProbeEnvironment : public ::testing::Environment {
 public:
  // Runs after static initialization, so kLimitNames, defined further down and used by
  // TProbe::StaticClass, is already built.
  void SetUp() override {
    vcl::RegisterClass<TProbe>();
    vcl::RegisterClass<TPlainProbe>();
    vcl::RegisterClass<TFailingProbe>();
    vcl::RegisterClass<TAbstractProbe>();
  }
};
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ProbeEnvironment);  // gtest owns it

}  // namespace

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

int& Live() {
  static int live = 0;
  return live;
}

// Names for some limits, as a colour type names some colours.
const vcl::TIntConstants kLimitNames{"TLimit", {{"lmNone", 0}, {"lmSome", 10}, {"lmMany", 100}}};

// Default applies to the property just before it and must equal what the constructor leaves in the
// field. The writer omits a property at its default: with Default(false) for Enabled, a probe
// holding false would be written without it and come back true. The order of the entries is also
// their order in the written text.
const vcl::TClassInfo& TProbe::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TProbe>("TProbe", &vcl::TComponent::StaticClass())
          .String("Caption", &TProbe::GetCaption, &TProbe::SetCaption)
          .Default("")
          .Integer("Count", &TProbe::GetCount, &TProbe::SetCount)
          .Default(0)
          .Boolean("Enabled", &TProbe::GetEnabled, &TProbe::SetEnabled)
          .Default(true)
          .Enum("Shade", kShade, &TProbe::GetShade, &TProbe::SetShade)
          .Default(shLight)
          .SetOf("Flags", kFlag, &TProbe::GetFlags, &TProbe::SetFlags)
          .Default(0)
          .StringList("Lines", &TProbe::GetLines)
          .Reference<TProbe>("Peer", &TProbe::GetPeer, &TProbe::SetPeer)
          .Reference<vcl::TComponent>("Link", &TProbe::GetLink, &TProbe::SetLink)
          .Integer("Limit", &TProbe::GetLimit, &TProbe::SetLimit)
          .Default(0)
          .Constants(kLimitNames)
          .Boolean("FailLoaded", &TProbe::GetFailLoaded, &TProbe::SetFailLoaded)
          .Default(false)
          .Event("OnClick")
          .Build();
  return info;
}

TProbe::TProbe(vcl::TComponent* owner) : vcl::TComponent(owner) {
  ++Live();
  designing_at_construction = GetComponentState().Contains(vcl::csDesigning);
  Log().push_back("create TProbe");
}

TProbe::~TProbe() { --Live(); }

// Setters store the value before they call this. The two flags are overwritten each time, so a
// test sees the state of the last call only.
void TProbe::Note(const std::string& what) {
  loading_in_setter = GetComponentState().Contains(vcl::csLoading);
  reading_in_setter = GetComponentState().Contains(vcl::csReading);
  Log().push_back("set " + NameOf(this) + "." + what);
}

void TProbe::SetCaption(const std::string& v) {
  caption_ = v;
  Note("Caption");
}
void TProbe::SetCount(std::int32_t v) {
  count_ = v;
  Note("Count");
}
void TProbe::SetEnabled(bool v) {
  enabled_ = v;
  Note("Enabled");
}
void TProbe::SetShade(TShade v) {
  shade_ = v;
  Note("Shade");
}
void TProbe::SetFlags(TFlags v) {
  flags_ = v;
  Note("Flags");
}
// Counting the owner's components at this moment shows whether the reference was set after the
// whole form existed; -1 stands for no owner.
void TProbe::SetPeer(TProbe* v) {
  peer_ = v;
  vcl::TComponent* root = GetOwner();
  components_at_peer = root ? root->GetComponentCount() : -1;
  loading_in_setter = GetComponentState().Contains(vcl::csLoading);
  reading_in_setter = GetComponentState().Contains(vcl::csReading);
  Log().push_back("ref " + NameOf(this) + ".Peer=" + NameOf(v));
}
void TProbe::SetLink(vcl::TComponent* v) {
  link_ = v;
  Log().push_back("ref " + NameOf(this) + ".Link=" + NameOf(v));
}
// The check comes before the assignment, so a refused -1 leaves both limit_ and the log as they
// were; 0 is accepted.
void TProbe::SetLimit(std::int32_t v) {
  if (v < 0)
    throw vcl::EPropertyError("Cannot set Limit of " + vcl::ComponentForMessage(*this) + " to " +
                              std::to_string(v) + ": it must not be negative");
  limit_ = v;
  Note("Limit");
}

void TProbe::SetParentComponent(vcl::TComponent* parent) {
  parent_ = parent;
  Log().push_back("parent " + NameOf(this) + "<-" + NameOf(parent));
}

// Logs before it raises, so the log shows that the failing component got this far.
void TProbe::Loaded() {
  vcl::TComponent::Loaded();
  Log().push_back("loaded " + NameOf(this));
  if (fail_loaded_)
    throw vcl::EComponentError("Cannot finish loading " + vcl::ComponentForMessage(*this) +
                               ": the probe was told to fail in Loaded");
}

const vcl::TClassInfo& TPlainProbe::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TPlainProbe>("TPlainProbe", &vcl::TComponent::StaticClass())
          .String("Tag", &TPlainProbe::GetTag, &TPlainProbe::SetTag)
          .Default("")
          .Build();
  return info;
}

TPlainProbe::TPlainProbe(vcl::TComponent* owner) : vcl::TComponent(owner) {
  ++Live();
  Log().push_back("create TPlainProbe");
}

TPlainProbe::~TPlainProbe() { --Live(); }

const vcl::TClassInfo& TFailingProbe::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TFailingProbe>("TFailingProbe", &vcl::TComponent::StaticClass()).Build();
  return info;
}

// The throw unwinds only the base: no TFailingProbe destructor runs, so Live needs no matching
// change here.
TFailingProbe::TFailingProbe(vcl::TComponent* owner) : vcl::TComponent(owner) {
  throw vcl::EComponentError("Cannot create a TFailingProbe: the probe was told to fail");
}

const vcl::TClassInfo& TAbstractProbe::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TAbstractProbe>("TAbstractProbe", &vcl::TComponent::StaticClass()).Build();
  return info;
}

}  // namespace probes
