// TForm: the window that holds a form's controls, usually the root of a
// form file.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/controls.h"
#include "vcl/export.h"

namespace vcl {

// A headless form has no frame: its client area is all of it, so
// ClientWidth and ClientHeight are Width and Height. They are published
// for form files that give them, but never written (Width and Height are).
class VCL_API TForm : public TWinControl {
  VCL_CLASS(TForm)

 public:
  explicit TForm(TComponent* owner);
  using TControl::GetCaption;
  using TControl::SetCaption;

  std::int32_t GetClientWidth() const { return GetWidth(); }
  void SetClientWidth(std::int32_t value) { SetWidth(value); }
  std::int32_t GetClientHeight() const { return GetHeight(); }
  void SetClientHeight(std::int32_t value) { SetHeight(value); }
};

}  // namespace vcl
