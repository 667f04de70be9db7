/*
 * Defines a control and a form that each carry a form class name, held in the base class they
 * share, and describes both to the property system under their own class names.
 */
#include "vcl/placeholder.h"

#include "vcl/typinfo.h"

namespace vcl {

TPlaceholderData::TPlaceholderData(std::string form_class_name)
    : form_class_name_(std::move(form_class_name)) {}

TPlaceholderData::~TPlaceholderData() = default;

const TClassInfo& TPlaceholder::StaticClass() {
  // Built on the first call and kept until the program ends, so references to it stay valid.
  // Building it calls the base's StaticClass(), so the base description exists first.
  static const TClassInfo info =
      TClassBuilder<TPlaceholder>("TPlaceholder", &TWinControl::StaticClass())
          .Boolean("Enabled", &TPlaceholder::GetEnabled, &TPlaceholder::SetEnabled)
          .Default(true)
          .Boolean("Visible", &TPlaceholder::GetVisible, &TPlaceholder::SetVisible)
          .Default(true)
          .Build();
  return info;
}

TPlaceholder::TPlaceholder(TComponent* owner, std::string form_class_name)
    : TWinControl(owner), TPlaceholderData(std::move(form_class_name)) {}

const TClassInfo& TPlaceholderForm::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TPlaceholderForm>("TPlaceholderForm", &TForm::StaticClass()).Build();
  return info;
}

TPlaceholderForm::TPlaceholderForm(TComponent* owner, std::string form_class_name)
    : TForm(owner), TPlaceholderData(std::move(form_class_name)) {}

}  // namespace vcl
