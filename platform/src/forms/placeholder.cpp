#include "vcl/placeholder.h"

#include "vcl/typinfo.h"

namespace vcl {

TPlaceholderData::TPlaceholderData(std::string formClassName)
    : form_class_name_(std::move(formClassName)) {}

TPlaceholderData::~TPlaceholderData() = default;

void TPlaceholderData::KeepProperty(TFormProperty line, bool taken) {
  kept_.push_back({std::move(line), taken});
}

const TClassInfo& TPlaceholder::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TPlaceholder>("TPlaceholder", &TWinControl::StaticClass()).Build();
  return info;
}

TPlaceholder::TPlaceholder(TComponent* owner, std::string formClassName)
    : TWinControl(owner), TPlaceholderData(std::move(formClassName)) {}

const TClassInfo& TPlaceholderForm::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TPlaceholderForm>("TPlaceholderForm", &TForm::StaticClass()).Build();
  return info;
}

TPlaceholderForm::TPlaceholderForm(TComponent* owner, std::string formClassName)
    : TForm(owner), TPlaceholderData(std::move(formClassName)) {}

}  // namespace vcl
