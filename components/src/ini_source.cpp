#include "Regctrls/ini_source.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <unordered_set>
#include <vector>

#include "unit_classes.h"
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
  bool source_gone = false;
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

// Every linked object lives (its destruction takes its entries out), so a
// component's handlers are removed from the component itself; the watches
// of other objects go with FObjectWatches.
TIniSource::~TIniSource() {
  for (WalkFrame* walk = FWalk; walk != nullptr; walk = walk->outer) walk->source_gone = true;
  FRegIni.reset();
  FItems.reset();
  for (const EntryWatch& watch : FEntryWatches)
    if (watch.component != nullptr) watch.component->RemoveDestroyHandler(watch.handler);
  for (const EntryWatch& watch : FLingering) watch.component->RemoveDestroyHandler(watch.handler);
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

TIniSource::EntryWatch TIniSource::DeleteEntry(int index) {
  const EntryWatch watch = FEntryWatches[static_cast<std::size_t>(index)];
  FItems->Delete(index);
  FEntryWatches.erase(FEntryWatches.begin() + index);
  if (FItems->GetCount() == 0) FItems.reset();
  return watch;
}

void TIniSource::AddItem(vcl::TObject* control) {
  if (control == nullptr) return;
  // A link made while the source goes (from a destruction notice) would
  // outlive it. It is refused without raising: the notice runs inside a
  // destructor, which an exception would leave through std::terminate.
  if (GetComponentState().Contains(vcl::csDestroying)) return;
  // (Through FactsOf, which casts once per class: a dynamic_cast compares
  // the names of the classes it passes, a quarter of the time of a link.)
  EntryWatch watch{AsComponent(*control, FactsOf(*control)), 0};
  bool watched = false;  // a watch of an object that is no component made here
  if (watch.component != nullptr) {
    // (Two pointers, which std::function holds without an allocation.)
    watch.handler = watch.component->AddDestroyHandler(
        [this, control](vcl::TComponent* component) { ForgetEntry(control, component); });
    // A component whose destruction notices are running (this is one of
    // them, or runs from one) would never take its entry out: it leaves
    // the list by itself, so it is not put in.
    if (watch.handler == 0) return;
  } else if (!FObjectWatches.contains(control)) {
    FObjectWatches.emplace(control,
                           control->WatchDestroyed([this, control] { ForgetObject(control); }));
    watched = true;
  }
  try {
    FEntryWatches.push_back(watch);
    try {
      if (!FItems) FItems = std::make_unique<vcl::TStringList>();
      FItems->AddObject(std::string(), control);
    } catch (...) {
      FEntryWatches.pop_back();
      if (FEntryWatches.empty()) FItems.reset();
      throw;
    }
  } catch (...) {
    if (watch.component != nullptr) watch.component->RemoveDestroyHandler(watch.handler);
    if (watched) FObjectWatches.erase(control);
    throw;
  }
}

// A walk must still hear of the destruction of an object it began with
// after the object left the list, so during walks the entry's watch stays
// until the outermost walk ends.
void TIniSource::RemoveItem(vcl::TObject* control) {
  if (!FItems || control == nullptr) return;
  const int index = FItems->IndexOfObject(control);
  if (index < 0) return;
  const EntryWatch watch = DeleteEntry(index);
  if (FWalk != nullptr) {
    if (watch.component != nullptr) FLingering.push_back(watch);
  } else if (watch.component != nullptr) {
    watch.component->RemoveDestroyHandler(watch.handler);
  } else if (!FItems || FItems->IndexOfObject(control) < 0) {
    FObjectWatches.erase(control);
  }
}

void TIniSource::TellWalks(const vcl::TObject* object) {
  for (WalkFrame* walk = FWalk; walk != nullptr; walk = walk->outer) walk->destroyed.insert(object);
}

// Each handler takes out one entry, never removing another handler of the
// component, which is to run too and take out another. The entry is looked
// for from the end of the list: an owner deletes its components last
// created first, which for a form is mostly last linked first, so it is
// found at once.
void TIniSource::ForgetEntry(vcl::TObject* control, vcl::TComponent* component) {
  TellWalks(control);
  for (int i = FItems ? FItems->GetCount() : 0; i-- > 0;) {
    if (FItems->GetObject(i) == control) {
      DeleteEntry(i);
      return;
    }
  }
  const auto kept = std::ranges::find(FLingering, component, &EntryWatch::component);
  if (kept != FLingering.end()) FLingering.erase(kept);
}

void TIniSource::ForgetObject(vcl::TObject* control) {
  TellWalks(control);
  for (int i = FItems ? FItems->GetCount() : 0; i-- > 0;)
    if (FItems->GetObject(i) == control) DeleteEntry(i);
  FObjectWatches.erase(control);
}

void TIniSource::EndWalks() {
  for (const EntryWatch& watch : FLingering) watch.component->RemoveDestroyHandler(watch.handler);
  FLingering.clear();
  std::erase_if(FObjectWatches, [this](const auto& watch) {
    return !FItems || FItems->IndexOfObject(watch.first) < 0;
  });
}

template <class Transfer>
void TIniSource::Walk(vcl::TStoreTransaction::TMode mode, Transfer transfer) {
  if (!FItems) return;
  // The walk covers the entries as they are now. Event handlers of the
  // controls may link, unlink or destroy controls meanwhile, or this source:
  // an entry whose object has been destroyed since is skipped, and the walk
  // stops once the source is gone.
  std::vector<vcl::TObject*> objects(static_cast<std::size_t>(FItems->GetCount()));
  for (std::size_t i = 0; i < objects.size(); ++i)
    objects[i] = FItems->GetObject(static_cast<int>(i));
  WalkFrame frame;
  struct Enter {
    TIniSource& source;
    WalkFrame& frame;
    Enter(TIniSource& s, WalkFrame& f) : source(s), frame(f) {
      frame.outer = source.FWalk;
      source.FWalk = &frame;
    }
    ~Enter() {
      if (frame.source_gone) return;
      source.FWalk = frame.outer;
      if (source.FWalk != nullptr) return;
      source.EndWalks();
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
      if (going || frame.source_gone) break;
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
