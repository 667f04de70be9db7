#include "Regctrls/IniSource.h"

#include <exception>
#include <optional>
#include <vector>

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
  if (!FItems) FItems = std::make_unique<vcl::TStringList>();
  FItems->AddObject(std::string(), control);
  Link& link = FLinks[control];
  if (link.entries++ == 0) {
    if (auto* component = dynamic_cast<vcl::TComponent*>(control))
      link.watch =
          component->SubscribeDestroyed([this, control](vcl::TComponent*) { Forget(control); });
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

// A linked component is being destroyed: take out all its entries. Controls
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
  // controls may link, unlink or destroy controls meanwhile; an entry whose
  // component has been destroyed since is skipped.
  struct Entry {
    vcl::TObject* object;
    vcl::TWeakRef<vcl::TComponent> alive;
    bool component;
  };
  std::vector<Entry> entries;
  entries.reserve(static_cast<std::size_t>(FItems->GetCount()));
  for (int i = 0; i < FItems->GetCount(); ++i) {
    vcl::TObject* object = FItems->GetObject(i);
    auto* component = dynamic_cast<vcl::TComponent*>(object);
    entries.push_back({object, component, component != nullptr});
  }
  // One transaction for the whole walk. An error ends the walk where it
  // was raised; what was transferred before it is committed, then the error
  // goes on unchanged, unless the commit fails, whose error says that
  // nothing of the walk was kept.
  std::optional<vcl::TStoreTransaction> transaction;
  if (FRegIni) transaction.emplace(*FRegIni, mode);
  std::exception_ptr failure;
  try {
    for (const Entry& entry : entries) {
      if (entry.component && !entry.alive) continue;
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
