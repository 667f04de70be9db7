// Reports and resets of bound controls' values, by the transfer's rules but
// without a transfer: the store is read through the hive, the controls only
// through their getters.
#include "Regctrls/inspect.h"

#include <unordered_set>

#include "Regctrls.h"
#include "control_kinds.h"
#include "unit_classes.h"
#include "vcl/exceptions.h"
#include "vcl/hive.h"
#include "vcl/message.h"
#include "vcl/registry.h"

namespace Regctrls {

namespace {

// The binding of one control as the report needs it: where its value lives,
// its Default as the store is handed it, and how the stored text reads.
struct Binding {
  TValueKind kind = TValueKind::Text;
  std::string section;
  std::string item;
  std::string default_value;
  const char* on = nullptr;  // State: the on and off keywords
  const char* off = nullptr;
};

// The binding of a bound control, by the transfer's class tests; nothing for
// other objects.
std::optional<Binding> BindingOf(const vcl::TObject* object) {
  std::optional<Binding> binding;
  detail::VisitKindOf(const_cast<vcl::TObject*>(object), [&](const auto& kind, const auto& c) {
    binding = Binding{kind.kKind, c.GetSection(), c.GetItem(), {}, kind.on, kind.off};
    if constexpr (std::remove_cvref_t<decltype(kind)>::kKind == TValueKind::Index)
      binding->default_value = std::to_string(c.StoredDefault());
    else
      binding->default_value = c.StoredDefault();
  });
  return binding;
}

vcl::TRegIniFile& OpenStore(const TIniSource& source) {
  if (vcl::TRegIniFile* store = source.GetRegIni()) return *store;
  throw vcl::EComponentError("Cannot inspect the values of " + vcl::ComponentForMessage(source) +
                             ": it has no open store; assign its INIFile at run time first");
}

TValueReport Report(vcl::TRegIniFile& store, const vcl::THive& hive, vcl::TComponent& control,
                    const Binding& binding) {
  TValueReport report;
  report.control = &control;
  report.store_key = store.GetFileName();
  report.section = binding.section;
  report.item = binding.item;
  report.default_value = binding.default_value;
  report.stored = hive.ReadValue(report.store_key, binding.section, binding.item);
  if (!report.stored) {
    report.origin = TValueOrigin::Default;
    report.read_value = binding.default_value;
    return report;
  }
  const std::string text = report.stored->AsString();  // what ReadString gives
  report.origin = TValueOrigin::Store;
  switch (binding.kind) {
    case TValueKind::Text:
      report.read_value = text;
      break;
    case TValueKind::State:
      if (text != binding.on && text != binding.off) report.origin = TValueOrigin::Unreadable;
      report.read_value = text == binding.on ? binding.on : binding.off;
      break;
    case TValueKind::Index: {
      // The store's own integer rule decides: a value it cannot read gives
      // back whichever default it is handed.
      const std::int32_t first = store.ReadInteger(binding.section, binding.item, 0);
      if (first != store.ReadInteger(binding.section, binding.item, 1)) {
        report.origin = TValueOrigin::Unreadable;
        report.read_value = binding.default_value;
      } else {
        report.read_value = std::to_string(first);
      }
      break;
    }
  }
  return report;
}

// The source's linked bound controls, each once, in the order of linking.
std::vector<vcl::TComponent*> LinkedControls(const TIniSource& source) {
  std::vector<vcl::TComponent*> controls;
  const vcl::TStringList* items = source.GetItems();
  if (items == nullptr) return controls;
  std::unordered_set<const vcl::TObject*> seen;
  for (int i = 0; i < items->GetCount(); ++i) {
    auto* control = dynamic_cast<vcl::TComponent*>(items->GetObject(i));
    if (control != nullptr && BindingOf(control) && seen.insert(control).second)
      controls.push_back(control);
  }
  return controls;
}

// The objects linked to the source, for telling whether each of many
// controls is one in a single pass over the list.
std::unordered_set<const vcl::TObject*> LinkedObjects(const TIniSource& source) {
  std::unordered_set<const vcl::TObject*> linked;
  if (const vcl::TStringList* items = source.GetItems()) {
    linked.reserve(static_cast<std::size_t>(items->GetCount()));
    for (int i = 0; i < items->GetCount(); ++i) linked.insert(items->GetObject(i));
  }
  return linked;
}

// `linked`: the controls are known to be linked to the source. The reads
// share one read transaction, in which the store reads each section once
// for all its items; one of their own each took a transaction per control.
std::vector<TValueReport> Reports(TIniSource& source, const std::vector<vcl::TComponent*>& controls,
                                  bool linked) {
  if (controls.empty()) return {};
  vcl::TRegIniFile& store = OpenStore(source);
  const vcl::THive hive;
  vcl::TStoreTransaction snapshot(hive, vcl::TStoreTransaction::tmRead);
  const std::unordered_set<const vcl::TObject*> objects =
      linked ? std::unordered_set<const vcl::TObject*>() : LinkedObjects(source);
  std::vector<TValueReport> reports;
  reports.reserve(controls.size());
  for (vcl::TComponent* control : controls) {
    std::optional<Binding> binding = control != nullptr ? BindingOf(control) : std::nullopt;
    if (!binding || (!linked && !objects.contains(control)))
      throw vcl::EComponentError("Cannot inspect the value of " +
                                 (control ? vcl::ComponentForMessage(*control) : "(nil)") +
                                 ": it is no bound control linked to " +
                                 vcl::ComponentForMessage(source));
    reports.push_back(Report(store, hive, *control, *binding));
  }
  snapshot.Commit();
  return reports;
}

std::vector<TValueReport> Reset(TIniSource& source, std::vector<TValueReport> reports,
                                bool dry_run) {
  std::erase_if(reports, [](const TValueReport& r) { return !r.stored; });
  if (!dry_run && !reports.empty()) {
    // One transaction, one sync, for all the deletions.
    vcl::TRegIniFile& store = OpenStore(source);
    vcl::TStoreTransaction write(store, vcl::TStoreTransaction::tmWrite);
    for (const TValueReport& r : reports) store.DeleteKey(r.section, r.item);
    write.Commit();
  }
  return reports;
}

}  // namespace

std::vector<TValueReport> InspectValues(TIniSource& source) {
  return Reports(source, LinkedControls(source), true);
}

TValueReport InspectValue(TIniSource& source, vcl::TComponent& control) {
  return Reports(source, {&control}, false).front();
}

std::vector<TValueReport> ResetValues(TIniSource& source, bool dry_run) {
  return Reset(source, Reports(source, LinkedControls(source), true), dry_run);
}

std::vector<TValueReport> ResetValues(TIniSource& source,
                                      const std::vector<vcl::TComponent*>& controls, bool dry_run) {
  return Reset(source, Reports(source, controls, false), dry_run);
}

}  // namespace Regctrls

extern "C" {

void Regctrls_InspectValues(vcl::TComponent* source, std::vector<Regctrls::TValueReport>* out) {
  *out = Regctrls::InspectValues(dynamic_cast<Regctrls::TIniSource&>(*source));
}

void Regctrls_ResetValues(vcl::TComponent* source, const std::vector<vcl::TComponent*>* controls,
                          bool dry_run, std::vector<Regctrls::TValueReport>* out) {
  auto& s = dynamic_cast<Regctrls::TIniSource&>(*source);
  *out =
      controls ? Regctrls::ResetValues(s, *controls, dry_run) : Regctrls::ResetValues(s, dry_run);
}
}
