#include "Regctrls/IniSource.h"

#include <exception>
#include <optional>
#include <vector>

#include "UnitClasses.h"
#include "vcl/exceptions.h"
#include "vcl/module.h"
#include "vcl/sysinit.h"
#include "vcl/sysutils.h"
#include "vcl/typinfo.h"

namespace Regctrls {

const vcl::TClassInfo& TIniSource::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TIniSource>("TIniSource", &vcl::TComponent::StaticClass())
          .String("INIFile", &TIniSource::GetIniFile, &TIniSource::SetIniFile)
          .Method("ReadValues", &TIniSource::ReadValues)
          .Method("WriteValues", &TIniSource::WriteValues)
          .Build();
  return info;
}

TIniSource::TIniSource(vcl::TComponent* owner) : vcl::TComponent(owner) {}

TIniSource::~TIniSource() {
  FRegIni.reset();
  FItems.reset();
  FLinks.clear();
}

std::string TIniSource::GetIniFile() const { return FIniFile; }

void TIniSource::SetIniFile(const std::string& name) {
  FIniFile = name;
  if (GetComponentState().Contains(vcl::csDesigning)) return;
  if (FRegIni) return;
  if (!name.empty()) {
    FRegIni = std::make_unique<vcl::TRegIniFile>(name);
    return;
  }
  // The module that holds this code: the package's file when the components
  // run from the package, never the program that loaded it. The path is
  // taken whole, however long.
  std::string module_name = vcl::ExtractFileName(vcl::GetModuleFileName(SysInit::HInstance));
  FRegIni = std::make_unique<vcl::TRegIniFile>(module_name);
}

void TIniSource::AddItem(vcl::TObject* control) {
  if (control == nullptr) return;
  // A link made while the source goes (from a destruction notice, say)
  // would outlive it.
  if (GetComponentState().Contains(vcl::csDestroying)) detail::RefuseLink(*this, *control);
  if (!FItems) FItems = std::make_unique<vcl::TStringList>();
  FItems->AddObject(std::string(), control);
  Link& link = FLinks[control];
  if (link.entries++ == 0) {
    if (vcl::TComponent* component = AsComponent(*control))
      link.watch =
          component->SubscribeDestroyed([this, control](vcl::TComponent*) { Forget(control); });
    else
      link.objectWatch = control->WatchDestroyed([this, control] { Forget(control); });
  }
}


void TIniSource::RemoveItem(vcl::TObject* control) {
  if (!FItems) return;
  int index = FItems->IndexOfObject(control);
  if (index < 0) return;
  FItems->Delete(index);
  auto link = FLinks.find(control);
  if (link != FLinks.end() && --link->second.entries == 0) FLinks.erase(link);
  if (FItems->GetCount() == 0) FItems.reset();
}

// A linked object is being destroyed: take out all its entries. Controls
// are usually destroyed last linked first, so search from the end.
void TIniSource::Forget(vcl::TObject* control) {
  auto link = FLinks.find(control);
  if (link == FLinks.end()) return;
  int left = link->second.entries;
  FLinks.erase(link);
  for (int i = FItems ? FItems->GetCount() - 1 : -1; i >= 0 && left > 0; --i) {
    if (FItems->GetObject(i) == control) {
      FItems->Delete(i);
      --left;
    }
  }
  if (FItems && FItems->GetCount() == 0) FItems.reset();
}

template <class Transfer>
void TIniSource::Walk(vcl::TStoreTransaction::TMode mode, Transfer transfer) {
  if (!FItems) return;
  // The walk covers the entries as they are now. Event handlers of the
  // controls may link, unlink or destroy controls meanwhile, or this source:
  // an entry whose object has been destroyed since is skipped, and the walk
  // stops once the source is gone.
  struct Entry {
    vcl::TObject* object = nullptr;
    vcl::TWeakRef<vcl::TComponent> component;
    bool isComponent = false;
    bool destroyed = false;  // for an object that is no component
    vcl::TObjectWatch watch;
  };
  std::vector<Entry> entries(static_cast<std::size_t>(FItems->GetCount()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Entry& entry = entries[i];  // in place for good: the watch refers to it
    entry.object = FItems->GetObject(static_cast<int>(i));
    if (vcl::TComponent* component = AsComponent(*entry.object)) {
      entry.component = component;
      entry.isComponent = true;
    } else {
      entry.watch = entry.object->WatchDestroyed([&entry] { entry.destroyed = true; });
    }
  }
  // One transaction for the whole walk. An error ends the walk where it
  // was raised; what was transferred before it is committed, then the error
  // goes on unchanged, unless the commit fails, whose error says that
  // nothing of the walk was kept. The transaction holds the hive itself, so
  // it ends cleanly also when a handler deletes the source and its store.
  std::optional<vcl::TStoreTransaction> transaction;
  if (FRegIni) transaction.emplace(*FRegIni, mode);
  const vcl::TWeakRef<TIniSource> self(this);
  std::exception_ptr failure;
  try {
    for (const Entry& entry : entries) {
      if (!self) break;
      if (entry.isComponent ? !entry.component : entry.destroyed) continue;
      transfer(entry.object);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (transaction) transaction->Commit();
  if (failure) std::rethrow_exception(failure);
}

void TIniSource::ReadValues() {
  Walk(vcl::TStoreTransaction::tmRead, [this](vcl::TObject* control) { ReadValue(control); });
}

void TIniSource::WriteValues() {
  Walk(vcl::TStoreTransaction::tmWrite, [this](vcl::TObject* control) { WriteValue(control); });
}

}  // namespace Regctrls
