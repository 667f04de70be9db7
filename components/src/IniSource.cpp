#include "Regctrls/IniSource.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <unordered_set>
#include <vector>

#include "UnitClasses.h"
#include "vcl/exceptions.h"
#include "vcl/module.h"
#include "vcl/prefetch.h"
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

// A walk in progress. The walk goes over a copy of the entries, so links
// may change under it; what it must hear of comes through its frame: the
// objects destroyed meanwhile (by address: a new object may take one, but
// no object the walk began with), and the end of the source itself.
struct TIniSource::WalkFrame {
  WalkFrame* outer = nullptr;
  bool sourceGone = false;
  std::unordered_set<const vcl::TObject*> destroyed;
};

namespace {

// A walk over many thousands of controls finds most of them no longer in
// the caches, so it asks for the controls a few places ahead of the one it
// transfers (see vcl::Prefetch). A control's object is a few hundred
// bytes, read in several places (its class, its state, its section, item
// and value), so its first 512 bytes are asked for.
constexpr std::size_t kPrefetchAhead = 4;
constexpr std::size_t kPrefetchBytes = 512;

}  // namespace

TIniSource::TIniSource(vcl::TComponent* owner) : vcl::TComponent(owner) {}

TIniSource::~TIniSource() {
  for (WalkFrame* walk = FWalk; walk != nullptr; walk = walk->outer) walk->sourceGone = true;
  FRegIni.reset();
  FItems.reset();
  for (std::size_t i = 0; i < FLinkCount; ++i) Unwatch(LinkAt(i));
  FLinkCount = 0;
  FLinkBlocks.clear();
  FLinkSlots.reset();
  FLinkSlotCount = 0;
}

// Every linked object lives (its destruction takes its link out), so a
// component's handler is removed from the component itself.
void TIniSource::Unwatch(const Link& link) {
  if (link.component != nullptr)
    link.component->RemoveDestroyHandler(link.handler);
  else
    FObjectWatches.erase(link.object);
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

inline std::size_t TIniSource::SlotOf(const vcl::TObject* object) const {
  const std::size_t mask = FLinkSlotCount - 1;
  std::size_t slot = AddressHash(object) & mask;
  while (FLinkSlots[slot].object != nullptr && FLinkSlots[slot].object != object)
    slot = (slot + 1) & mask;
  return slot;
}

TIniSource::Link* TIniSource::FindLink(const vcl::TObject* object) {
  if (FLinkSlotCount == 0) return nullptr;
  const LinkSlot& slot = FLinkSlots[SlotOf(object)];
  return slot.object != nullptr ? &LinkAt(slot.index) : nullptr;
}

inline TIniSource::Link& TIniSource::AppendLink(const Link& link) {
  if (FLinkCount == FLinkBlocks.size() * kLinkBlock)
    FLinkBlocks.push_back(std::make_unique_for_overwrite<Link[]>(kLinkBlock));
  Link& added = LinkAt(FLinkCount);
  added = link;
  ++FLinkCount;
  return added;
}

// The table grows before the probe, so that one probe finds the object's
// link or the free slot for it.
TIniSource::Link& TIniSource::InsertLink(const vcl::TObject* object, bool& made) {
  if (2 * (FLinkCount + 1) > FLinkSlotCount) GrowLinkSlots();
  const std::size_t slot = SlotOf(object);
  made = FLinkSlots[slot].object == nullptr;
  if (!made) return LinkAt(FLinkSlots[slot].index);
  Link& link = AppendLink(Link{object, nullptr, 0, 0, 0});
  FLinkSlots[slot] = LinkSlot{object, FLinkCount - 1};
  return link;
}

// Twice the slots, filled from the links themselves: every object is there
// once, so each takes the first free slot from its home on. Only the
// objects of the new slots are cleared; an index is written with its object.
void TIniSource::GrowLinkSlots() {
  const std::size_t count = std::max<std::size_t>(16, 2 * FLinkSlotCount);
  auto slots = std::make_unique_for_overwrite<LinkSlot[]>(count);
  // Four at a time: the count is a multiple of 16.
  for (std::size_t i = 0; i < count; i += 4) {
    slots[i].object = nullptr;
    slots[i + 1].object = nullptr;
    slots[i + 2].object = nullptr;
    slots[i + 3].object = nullptr;
  }
  const std::size_t mask = count - 1;
  for (std::size_t i = 0; i < FLinkCount; i += kLinkBlock) {
    const Link* block = FLinkBlocks[i / kLinkBlock].get();
    // (Compared by value: a reference to the class's constant would make
    // the package a module that is never unloaded.)
    const std::size_t left = FLinkCount - i;
    const std::size_t end = left < kLinkBlock ? left : kLinkBlock;
    for (std::size_t k = 0; k < end; ++k) {
      const vcl::TObject* object = block[k].object;
      std::size_t slot = AddressHash(object) & mask;
      while (slots[slot].object != nullptr) slot = (slot + 1) & mask;
      slots[slot] = LinkSlot{object, i + k};
    }
  }
  FLinkSlots = std::move(slots);
  FLinkSlotCount = count;
}

// Drops the object's link and its watch: the last link takes its place,
// and the slots after its slot that it pushed aside move up, so that every
// probe still ends at a free slot.
void TIniSource::EraseLink(const vcl::TObject* object) {
  const std::size_t mask = FLinkSlotCount - 1;
  std::size_t hole = SlotOf(object);
  const std::size_t index = FLinkSlots[hole].index;
  Unwatch(LinkAt(index));
  if (index + 1 != FLinkCount) {
    LinkAt(index) = LinkAt(FLinkCount - 1);
    FLinkSlots[SlotOf(LinkAt(index).object)].index = index;
  }
  --FLinkCount;
  FLinkSlots[hole] = LinkSlot{};
  for (std::size_t next = (hole + 1) & mask; FLinkSlots[next].object != nullptr;
       next = (next + 1) & mask) {
    const std::size_t home = AddressHash(FLinkSlots[next].object) & mask;
    // The slot at `next` may move to the hole when its home is not in the
    // run (hole, next], taken round the end of the table.
    if (((next - home) & mask) >= ((next - hole) & mask)) {
      FLinkSlots[hole] = FLinkSlots[next];
      FLinkSlots[next] = LinkSlot{};
      hole = next;
    }
  }
}

// A walk must still hear of the destruction of an object it began with
// after the object left the list, so during walks the link stays, watched
// and with no entries, until the outermost walk ends.
void TIniSource::ReleaseLink(const vcl::TObject* object) {
  if (FWalk == nullptr) {
    EraseLink(object);
    return;
  }
  FLingering.push_back(object);
}

const vcl::TStringList* TIniSource::GetItems() const {
  if (FLive == 0) return nullptr;
  if (!FItems) {
    auto items = std::make_unique<vcl::TStringList>();
    for (vcl::TObject* object : FEntries)
      if (object != nullptr) items->AddObject(std::string(), object);
    FItems = std::move(items);
  }
  return FItems.get();
}

void TIniSource::AddItem(vcl::TObject* control) {
  if (control == nullptr) return;
  // A link made while the source goes (from a destruction notice) would
  // outlive it. It is refused without raising: the notice runs inside a
  // destructor, which an exception would leave through std::terminate.
  if (GetComponentState().Contains(vcl::csDestroying)) return;
  bool made = false;
  Link& link = InsertLink(control, made);
  try {
    if (made) {
      link.component = AsComponent(*control, FactsOf(*control));
      if (link.component != nullptr) {
        link.handler = link.component->AddDestroyHandler(
            [this, control](vcl::TComponent*) { Forget(control); });
        // A component whose destruction notices are running (this is one
        // of them, or runs from one) would never take its entry out: it
        // leaves the list by itself, so it is not put in.
        if (link.handler == 0) {
          EraseLink(control);
          return;
        }
      } else {
        FObjectWatches.insert_or_assign(
            control, control->WatchDestroyed([this, control] { Forget(control); }));
      }
    }
    FEntries.push_back(control);
    if (FItems) {
      try {
        FItems->AddObject(std::string(), control);
      } catch (...) {
        FEntries.pop_back();
        throw;
      }
    }
  } catch (...) {
    if (made) EraseLink(control);
    throw;
  }
  ++FLive;
  if (link.entries++ == 0) link.first = FEntries.size() - 1;
}

// The first entry is the one the link knows: found without a search.
void TIniSource::RemoveItem(vcl::TObject* control) {
  Link* link = FLive != 0 ? FindLink(control) : nullptr;
  if (link == nullptr || link->entries == 0) return;
  const std::size_t at = link->first;
  if (--link->entries > 0)
    link->first = NextEntryOf(control, at + 1);
  else
    ReleaseLink(control);
  DropEntry(at);
  CloseUpEntries();
}

// A linked object is being destroyed: take out all its entries, and tell
// the walks under way, which may hold it still.
void TIniSource::Forget(vcl::TObject* control) {
  for (WalkFrame* walk = FWalk; walk != nullptr; walk = walk->outer)
    walk->destroyed.insert(control);
  Link* link = FindLink(control);
  if (link == nullptr) return;
  int left = link->entries;
  std::size_t at = link->first;
  EraseLink(control);
  while (left-- > 0) {
    const std::size_t next = left > 0 ? NextEntryOf(control, at + 1) : 0;
    DropEntry(at);
    at = next;
  }
  CloseUpEntries();
}

std::size_t TIniSource::NextEntryOf(const vcl::TObject* object, std::size_t from) const {
  while (FEntries[from] != object) ++from;
  return from;
}

// The list's index of the entry at `at`: its entries counted from the
// nearer end of FEntries. Controls mostly go last linked first (an owner
// deletes its components so), and counting from the start made deleting a
// form of N controls whose list had been asked for (the tool inspects
// every source) take N^2/2 steps; from the nearer end it takes no more
// than the entries that the list's Delete moves, holes included.
int TIniSource::ItemIndexOf(std::size_t at) const {
  if (at < FEntries.size() / 2)
    return static_cast<int>(std::count_if(FEntries.begin(),
                                          FEntries.begin() + static_cast<std::ptrdiff_t>(at),
                                          [](const vcl::TObject* o) { return o != nullptr; }));
  const auto after =
      std::count_if(FEntries.begin() + static_cast<std::ptrdiff_t>(at) + 1, FEntries.end(),
                    [](const vcl::TObject* o) { return o != nullptr; });
  return FItems->GetCount() - 1 - static_cast<int>(after);
}

void TIniSource::DropEntry(std::size_t at) {
  if (FItems) FItems->Delete(ItemIndexOf(at));
  FEntries[at] = nullptr;
  if (--FLive == 0) {
    FEntries.clear();
    FItems.reset();
  }
}

// Holes at the end go at once (controls are often unlinked last linked
// first); the others once they are more than the entries, each entry then
// moved once and its link told where its first entry went.
void TIniSource::CloseUpEntries() {
  while (!FEntries.empty() && FEntries.back() == nullptr) FEntries.pop_back();
  if (FEntries.size() < 16 || FEntries.size() <= 2 * FLive) return;
  std::size_t to = 0;
  for (std::size_t from = 0; from < FEntries.size(); ++from)
    if (FEntries[from] != nullptr) FEntries[to++] = FEntries[from];
  FEntries.resize(to);
  // From the last entry to the first, so each link ends at its first one.
  for (std::size_t at = to; at-- > 0;) FindLink(FEntries[at])->first = at;
}

template <class Transfer>
void TIniSource::Walk(vcl::TStoreTransaction::TMode mode, Transfer transfer) {
  if (FLive == 0) return;
  // The walk covers the entries as they are now. Event handlers of the
  // controls may link, unlink or destroy controls meanwhile, or this source:
  // an entry whose object has been destroyed since is skipped, and the walk
  // stops once the source is gone.
  std::vector<vcl::TObject*> objects;
  objects.reserve(FLive);
  for (vcl::TObject* object : FEntries)
    if (object != nullptr) objects.push_back(object);
  WalkFrame frame;
  struct Enter {
    TIniSource& source;
    WalkFrame& frame;
    Enter(TIniSource& s, WalkFrame& f) : source(s), frame(f) {
      frame.outer = source.FWalk;
      source.FWalk = &frame;
    }
    ~Enter() {
      if (frame.sourceGone) return;
      source.FWalk = frame.outer;
      if (source.FWalk != nullptr) return;
      for (const vcl::TObject* object : source.FLingering)
        if (const Link* link = source.FindLink(object); link != nullptr && link->entries == 0)
          source.EraseLink(object);
      source.FLingering.clear();
    }
    Enter(const Enter&) = delete;
    Enter& operator=(const Enter&) = delete;
  } enter(*this, frame);
  // One transaction for the whole walk. An error ends the walk where it
  // was raised; what was transferred before it is committed, then the error
  // goes on unchanged, unless the commit fails, whose error says that
  // nothing of the walk was kept. The transaction holds the hive itself, so
  // it ends cleanly also when a handler deletes the source and its store.
  std::optional<vcl::TStoreTransaction> transaction;
  if (FRegIni) transaction.emplace(*FRegIni, mode);
  // A source whose destruction notices run transfers nothing. One that is
  // deleted during the walk is so by the time the handler that deleted it
  // returns, which its destructor tells the frame.
  const bool going = GetComponentState().Contains(vcl::csDestroying);
  std::exception_ptr failure;
  try {
    const std::size_t count = objects.size();
    for (std::size_t i = 0; i < count; ++i) {
      vcl::TObject* object = objects[i];
      if (i + kPrefetchAhead < count) vcl::Prefetch(objects[i + kPrefetchAhead], kPrefetchBytes);
      if (going || frame.sourceGone) break;
      if (!frame.destroyed.empty() && frame.destroyed.contains(object)) continue;
      // The object is alive, so its class is what it was when the walk
      // began; one whose destruction notices run (this source's may come
      // after others) is passed over.
      const ClassFacts facts = FactsOf(*object);
      if (facts.branch < 0) continue;
      if (facts.component &&
          AsComponent(*object, facts)->GetComponentState().Contains(vcl::csDestroying))
        continue;
      transfer(*object, facts);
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
