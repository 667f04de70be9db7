/*
 * Gathers the framework's own component classes into one fixed table and hands it out as a
 * read-only view. Each entry is the address of the metadata object that a class returns from
 * StaticClass, so the view carries pointers, not copies.
 */
#include "core/framework_classes.h"

#include <array>

#include "vcl/bitbtn.h"
#include "vcl/buttons.h"
#include "vcl/comctrls.h"
#include "vcl/component.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/graphctrls.h"
#include "vcl/listctrls.h"
#include "vcl/mask.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "vcl/timers.h"
#include "vcl/typinfo.h"

namespace vcl::detail {

// Every component class of the framework that a form file may name. Built on
// first use, so that loading the library builds no metadata.
std::span<const TClassInfo* const> FrameworkClasses() {
  // The size is spelled out and must grow with the list: an entry beyond 31 does not compile,
  // while a size larger than the list would leave null pointers at the end for callers to run
  // into.
  static const std::array<const TClassInfo*, 31> classes = {
      &TComponent::StaticClass(),
      &TForm::StaticClass(),
      &TLabel::StaticClass(),
      &TEdit::StaticClass(),
      &TMaskEdit::StaticClass(),
      &TButton::StaticClass(),
      &TCheckBox::StaticClass(),
      &TRadioButton::StaticClass(),
      &TGroupBox::StaticClass(),
      &TRadioGroup::StaticClass(),
      &TPanel::StaticClass(),
      &TSpeedButton::StaticClass(),
      &TComboBox::StaticClass(),
      &TListBox::StaticClass(),
      &TMemo::StaticClass(),
      &TStaticText::StaticClass(),
      &TBitBtn::StaticClass(),
      &TBevel::StaticClass(),
      &TPageControl::StaticClass(),
      &TTabSheet::StaticClass(),
      &TScrollBox::StaticClass(),
      &TImage::StaticClass(),
      &TShape::StaticClass(),
      &TSplitter::StaticClass(),
      &TProgressBar::StaticClass(),
      // Components without a control.
      &TMainMenu::StaticClass(),
      &TPopupMenu::StaticClass(),
      &TMenuItem::StaticClass(),
      &TTimer::StaticClass(),
      &TOpenDialog::StaticClass(),
      &TSaveDialog::StaticClass(),
  };
  // The span stays valid after the return because the array is static.
  return classes;
}

}  // namespace vcl::detail
