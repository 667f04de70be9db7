// TIniSource: names a settings store and moves values between it and the
// bound controls linked to it.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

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
    int entries = 0;
    vcl::TDestroySubscription watch;
    vcl::TObjectWatch objectWatch;
  };

  vcl::TRegIniFile& Store(const vcl::TObject& control) const;
  void Forget(vcl::TObject* control);
  template <class Transfer>
  void Walk(vcl::TStoreTransaction::TMode mode, Transfer transfer);

  std::string FIniFile;
  std::unique_ptr<vcl::TRegIniFile> FRegIni;
  std::unique_ptr<vcl::TStringList> FItems;
  std::unordered_map<const vcl::TObject*, Link> FLinks;
};

}  // namespace Regctrls
