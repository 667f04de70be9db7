// TIniSource: names a settings store and moves values between it and the
// bound controls linked to it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Regctrls/Export.h"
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
  // Raises vcl::EComponentError, adding nothing, while the source is being
  // destroyed.
  void AddItem(vcl::TObject* control);
  // Removes the control's first entry; does nothing when it has none. The
  // list is released when it becomes empty.
  void RemoveItem(vcl::TObject* control);

  // The open store, or nullptr.
  vcl::TRegIniFile* GetRegIni() const { return FRegIni.get(); }
  // The list of linked controls (only the objects are used), or nullptr.
  const vcl::TStringList* GetItems() const { return FItems.get(); }

 private:
  // Bookkeeping for one linked object: how many entries it has, and the
  // notice that takes them out when the object is destroyed (a component's,
  // or any other object's).
  struct Link {
    const vcl::TObject* object = nullptr;
    int entries = 0;
    vcl::TDestroySubscription watch;
    // For an object that is no component (seldom linked): held apart, so
    // that moving a link stays cheap.
    std::unique_ptr<vcl::TObjectWatch> objectWatch;
  };
  // The links lie side by side in FLinks, in no order; an open-addressing
  // table keyed by the object's address (linear probing, at most half full,
  // a power of two or empty) finds each one's place. Linking and unlinking
  // allocate nothing per object, and growing moves small slots.
  struct LinkSlot {
    const vcl::TObject* object = nullptr;  // nullptr: free
    std::size_t index = 0;                 // in FLinks
  };
  std::size_t SlotOf(const vcl::TObject* object) const;
  Link* FindLink(const vcl::TObject* object);
  Link& InsertLink(const vcl::TObject* object);
  void EraseLink(const vcl::TObject* object);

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
  ClassFacts FactsOf(const vcl::TObject& object) const;
  // The object as a component, or nullptr.
  vcl::TComponent* AsComponent(vcl::TObject& object) const;

  // ReadValue and WriteValue of a control whose facts are known.
  void Read(vcl::TObject& control, const ClassFacts& facts);
  void Write(vcl::TObject& control, const ClassFacts& facts);

  vcl::TRegIniFile& Store(const vcl::TObject& control) const;
  void Forget(vcl::TObject* control);
  template <class Transfer>
  void Walk(vcl::TStoreTransaction::TMode mode, Transfer transfer);

  std::string FIniFile;
  std::unique_ptr<vcl::TRegIniFile> FRegIni;
  std::unique_ptr<vcl::TStringList> FItems;
  std::vector<Link> FLinks;
  std::vector<LinkSlot> FLinkSlots;
  mutable std::array<ClassFacts, 8> FFacts;
  mutable std::size_t FFactsNext = 0;  // the slot a miss fills, round the cache
  mutable std::size_t FFactsLast = 0;  // the slot of the last hit
};

}  // namespace Regctrls
