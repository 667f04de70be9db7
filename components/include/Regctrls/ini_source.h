// TIniSource: names a settings store and moves values between it and the
// bound controls linked to it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "Regctrls/export.h"
#include "vcl/component.h"
#include "vcl/registry.h"
#include "vcl/strings.h"

namespace Regctrls {

class ZANREG_API TIniSource : public vcl::TComponent {
  VCL_CLASS(TIniSource)

 public:
  // A new source: empty INIFile, no store, no list. Opens nothing.
  explicit TIniSource(vcl::TComponent* owner);
  // Releases the store and the list.
  ~TIniSource() override;

  std::string GetIniFile() const;
  // Records the name; at run time, when no store is open yet, opens the store
  // under it (under the module file name for the empty name). A source opens
  // a store at most once; in design mode it never does. What opening the
  // store raises reaches the caller, and the next assignment tries again.
  void SetIniFile(const std::string& name);

  // Moves one control's value from the store (Read) or to it (Write), by the
  // control's class; nullptr and objects of other classes are passed over.
  // Raises vcl::Exception, changing nothing, when the control is a bound
  // control and this source has no open store.
  void ReadValue(vcl::TObject* control);
  void WriteValue(vcl::TObject* control);
  // ReadValue / WriteValue for every linked control, in the order of
  // linking, in one store transaction (vcl::TStoreTransaction): ReadValues
  // reads one snapshot, never half of another process's save, and a process
  // killed during WriteValues leaves the store as it was before. The walk
  // covers the entries present when it begins; an entry whose object is
  // destroyed during the walk is skipped, and the walk stops when an event
  // handler destroys this source. An error ends the walk at the control
  // that raised it: what came before it is committed, then the error
  // reaches the caller.
  void ReadValues();
  void WriteValues();

  // Appends an entry for the control (nullptr adds nothing). A linked
  // object that is destroyed, component or not, leaves the list by itself.
  // Adds nothing, and raises nothing, while the source is being destroyed
  // (from a notice of its destruction, which runs inside a destructor).
  void AddItem(vcl::TObject* control);
  // Removes the control's first entry; does nothing when it has none. The
  // list is released when it becomes empty.
  void RemoveItem(vcl::TObject* control);

  // The open store, or nullptr.
  vcl::TRegIniFile* GetRegIni() const { return FRegIni.get(); }
  // The list of linked controls, or nullptr while there is none: one entry
  // for each link, in the order of linking, its object the linked control
  // (its text is empty). Made by the first AddItem, released with its last
  // entry.
  const vcl::TStringList* GetItems() const { return FItems.get(); }

 private:
  // How the source hears that the object of an entry is destroyed, which
  // takes the entry out. Each entry of a component has a destroy handler of
  // its own, kept by its id beside the entry (a link never outlives its
  // object, so the source removes the handler from the living component):
  // a destroyed component's handlers take out one entry each. An object
  // that is no component, seldom linked, has one TObjectWatch, which takes
  // out all its entries.
  struct EntryWatch {
    vcl::TComponent* component;  // nullptr: the object is no component
    std::uint64_t handler;
  };
  // Takes out the entry at `index` and its watch, and the list with its
  // last entry; gives the entry's watch.
  EntryWatch DeleteEntry(int index);
  // A linked component (`control` as a component) is being destroyed: one
  // of its entries goes, or one of the watches kept for the walks.
  void ForgetEntry(vcl::TObject* control, vcl::TComponent* component);
  // A linked object that is no component is being destroyed: all its
  // entries go.
  void ForgetObject(vcl::TObject* control);
  // Tells the walks under way that the object is being destroyed.
  void TellWalks(const vcl::TObject* object);
  // The walks ended: the watches kept for them go.
  void EndWalks();

  // What a transfer needs of an object's class: the branch of the class
  // tests it takes and whether it is a component. Both follow from the
  // object's dynamic type as seen through this pointer (its class, or the
  // base whose constructor or destructor runs, and where the pointer sits
  // in the whole object), so they are found with dynamic_cast once per such
  // type and kept in a small cache: a walk over thousands of controls of a
  // few classes makes no class test per control.
  struct ClassFacts {
    const std::type_info* type = nullptr;  // nullptr: a free slot
    std::ptrdiff_t offset = 0;             // of the pointer in its whole object
    std::int8_t branch = -1;               // in the order of the class tests; -1: none
    bool component = false;
    // The object is the TObject of its bound control and of its component,
    // so a static_cast reaches them; false only for an object with two
    // TObject bases, which takes the dynamic_casts every time.
    bool direct = true;
  };
  // Inline for the common case, the class of the object before.
  ClassFacts FactsOf(const vcl::TObject& object) const {
    const ClassFacts& last = FFacts[FFactsLast];
    if (last.type == &typeid(object) && last.offset == OffsetInWhole(object)) return last;
    return FindFacts(object);
  }
  ClassFacts FindFacts(const vcl::TObject& object) const;
  static std::ptrdiff_t OffsetInWhole(const vcl::TObject& object) {
    return reinterpret_cast<const char*>(&object) -
           static_cast<const char*>(dynamic_cast<const void*>(&object));
  }
  // The object as a component, or nullptr.
  static vcl::TComponent* AsComponent(vcl::TObject& object, const ClassFacts& facts) {
    if (!facts.component) return nullptr;
    if (facts.direct) return static_cast<vcl::TComponent*>(&object);
    return dynamic_cast<vcl::TComponent*>(&object);
  }

  // ReadValue and WriteValue of a control whose facts are known.
  void Read(vcl::TObject& control, const ClassFacts& facts);
  void Write(vcl::TObject& control, const ClassFacts& facts);

  vcl::TRegIniFile& Store(const vcl::TObject& control) const;
  template <class Transfer>
  void Walk(vcl::TStoreTransaction::TMode mode, Transfer transfer);

  // A walk in progress, innermost first (ini_source.cpp).
  struct WalkFrame;

  std::string FIniFile;
  std::unique_ptr<vcl::TRegIniFile> FRegIni;
  std::unique_ptr<vcl::TStringList> FItems;
  std::vector<EntryWatch> FEntryWatches;  // beside FItems, at the same indexes
  std::unordered_map<const vcl::TObject*, vcl::TObjectWatch> FObjectWatches;
  WalkFrame* FWalk = nullptr;
  // Watches of the entries taken out during walks, kept until the walks end
  // so that the walks hear of the destruction of an object they began with.
  std::vector<EntryWatch> FLingering;
  mutable std::array<ClassFacts, 8> FFacts;
  mutable std::size_t FFactsNext = 0;  // the slot a miss fills, round the cache
  mutable std::size_t FFactsLast = 0;  // the slot of the last hit
};

}  // namespace Regctrls
