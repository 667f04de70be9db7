#include "Regctrls/IniSource.h"

#include <algorithm>
#include <cstdint>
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
  FLinkSlots.clear();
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

namespace {

// Mixes the bits of an address so that the low ones, which pick the slot,
// depend on all of them (objects lie apart by their size).
std::size_t AddressHash(const void* address) {
  auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return static_cast<std::size_t>(h);
}

}  // namespace

std::size_t TIniSource::SlotOf(const vcl::TObject* object) const {
  const std::size_t mask = FLinkSlots.size() - 1;
  std::size_t slot = AddressHash(object) & mask;
  while (FLinkSlots[slot].object != nullptr && FLinkSlots[slot].object != object)
    slot = (slot + 1) & mask;
  return slot;
}

TIniSource::Link* TIniSource::FindLink(const vcl::TObject* object) {
  if (FLinkSlots.empty()) return nullptr;
  const LinkSlot& slot = FLinkSlots[SlotOf(object)];
  return slot.object != nullptr ? &FLinks[slot.index] : nullptr;
}

// One probe finds the object's link or the free slot for it; only when the
// table grows is the slot looked for again.
TIniSource::Link& TIniSource::InsertLink(const vcl::TObject* object) {
  std::size_t slot = 0;
  if (!FLinkSlots.empty()) {
    slot = SlotOf(object);
    if (FLinkSlots[slot].object != nullptr) return FLinks[FLinkSlots[slot].index];
  }
  if (2 * (FLinks.size() + 1) > FLinkSlots.size()) {
    std::vector<LinkSlot> old(std::max<std::size_t>(16, 2 * FLinkSlots.size()));
    old.swap(FLinkSlots);
    for (const LinkSlot& moved : old)
      if (moved.object != nullptr) FLinkSlots[SlotOf(moved.object)] = moved;
    slot = SlotOf(object);
  }
  FLinkSlots[slot] = LinkSlot{object, FLinks.size()};
  Link& link = FLinks.emplace_back();
  link.object = object;
  return link;
}

// Drops the object's link (cancelling its watch): the last link takes its
// place, and the slots after its slot that it pushed aside move up, so
// that every probe still ends at a free slot.
void TIniSource::EraseLink(const vcl::TObject* object) {
  const std::size_t mask = FLinkSlots.size() - 1;
  std::size_t hole = SlotOf(object);
  const std::size_t index = FLinkSlots[hole].index;
  if (index + 1 != FLinks.size()) {
    FLinks[index] = std::move(FLinks.back());
    FLinkSlots[SlotOf(FLinks[index].object)].index = index;
  }
  FLinks.pop_back();
  FLinkSlots[hole] = LinkSlot();
  for (std::size_t next = (hole + 1) & mask; FLinkSlots[next].object != nullptr;
       next = (next + 1) & mask) {
    const std::size_t home = AddressHash(FLinkSlots[next].object) & mask;
    // The slot at `next` may move to the hole when its home is not in the
    // run (hole, next], taken round the end of the table.
    if (((next - home) & mask) >= ((next - hole) & mask)) {
      FLinkSlots[hole] = FLinkSlots[next];
      FLinkSlots[next] = LinkSlot();
      hole = next;
    }
  }
}

void TIniSource::AddItem(vcl::TObject* control) {
  if (control == nullptr) return;
  // A link made while the source goes (from a destruction notice, say)
  // would outlive it.
  if (GetComponentState().Contains(vcl::csDestroying)) detail::RefuseLink(*this, *control);
  if (!FItems) FItems = std::make_unique<vcl::TStringList>();
  FItems->AddObject(std::string(), control);
  Link& link = InsertLink(control);
  if (link.entries++ == 0) {
    if (vcl::TComponent* component = AsComponent(*control))
      link.watch =
          component->SubscribeDestroyed([this, control](vcl::TComponent*) { Forget(control); });
    else
      link.objectWatch = std::make_unique<vcl::TObjectWatch>(
          control->WatchDestroyed([this, control] { Forget(control); }));
  }
}


void TIniSource::RemoveItem(vcl::TObject* control) {
  if (!FItems) return;
  int index = FItems->IndexOfObject(control);
  if (index < 0) return;
  FItems->Delete(index);
  Link* link = FindLink(control);
  if (link != nullptr && --link->entries == 0) EraseLink(control);
  if (FItems->GetCount() == 0) FItems.reset();
}

// A linked object is being destroyed: take out all its entries. Controls
// are usually destroyed last linked first, so search from the end.
void TIniSource::Forget(vcl::TObject* control) {
  Link* link = FindLink(control);
  if (link == nullptr) return;
  int left = link->entries;
  EraseLink(control);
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
    // Found once for the walk: while an object is alive its class stays
    // what it was when the walk began, since whatever destroys it during
    // the walk ends before the walk goes on.
    ClassFacts facts;
    vcl::TWeakRef<vcl::TComponent> component;  // for a component
    bool destroyed = false;  // for an object that is no component
  };
  std::vector<Entry> entries(static_cast<std::size_t>(FItems->GetCount()));
  std::vector<vcl::TObjectWatch> watches;  // of the objects that are no components
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Entry& entry = entries[i];  // in place for good: a watch refers to it
    entry.object = FItems->GetObject(static_cast<int>(i));
    entry.facts = FactsOf(*entry.object);
    if (entry.facts.component) {
      entry.component = entry.facts.direct ? static_cast<vcl::TComponent*>(entry.object)
                                           : dynamic_cast<vcl::TComponent*>(entry.object);
    } else {
      watches.push_back(entry.object->WatchDestroyed([&entry] { entry.destroyed = true; }));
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
      if (entry.facts.component ? !entry.component : entry.destroyed) continue;
      transfer(*entry.object, entry.facts);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (transaction) transaction->Commit();
  if (failure) std::rethrow_exception(failure);
}

void TIniSource::ReadValues() {
  Walk(vcl::TStoreTransaction::tmRead,
       [this](vcl::TObject& control, const ClassFacts& facts) { Read(control, facts); });
}

void TIniSource::WriteValues() {
  Walk(vcl::TStoreTransaction::tmWrite,
       [this](vcl::TObject& control, const ClassFacts& facts) { Write(control, facts); });
}

}  // namespace Regctrls
