// TBitBtn: a push button of a kind (OK, Cancel, Help, ...) that gives it a
// caption and a modal result of its own.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/buttons.h"
#include "vcl/controls.h"
#include "vcl/export.h"
#include "vcl/stdctrls.h"

namespace vcl {

enum TBitBtnKind : int {
  bkCustom,
  bkOK,
  bkCancel,
  bkHelp,
  bkYes,
  bkNo,
  bkClose,
  bkAbort,
  bkRetry,
  bkIgnore,
  bkAll,
};

// The framework's TButtonStyle: how a bit button draws itself. Its names
// share the prefix "bs" with three other enumerations (see graphctrls.h),
// so it is scoped here; a form file writes bsAutoDetect, bsWin31, bsNew.
enum class TButtonStyle : int { AutoDetect, Win31, New };

// A button of a Kind. Any kind but bkCustom gives the button the kind's
// caption and modal result wherever the button has none of its own: when
// Kind is set, a caption that is empty or the previous kind's becomes the
// new kind's, and so does a modal result that is mrNone or the previous
// kind's. A caption or result set later, or set before Kind to something
// else (as a form file gives them), is the button's own.
//
// A form stores Caption and ModalResult only when they are the button's
// own: for bkOK with the caption "OK" and mrOk, Kind alone is written.
class VCL_API TBitBtn : public TButton {
  VCL_CLASS(TBitBtn)

 public:
  explicit TBitBtn(TComponent* owner);

  TBitBtnKind GetKind() const { return kind_; }
  // Raises EPropertyError for a value outside the enumeration.
  void SetKind(TBitBtnKind value);

  // The caption and modal result that `kind` gives ("OK" and mrOk for
  // bkOK; "" and mrNone for bkCustom).
  static const char* KindCaption(TBitBtnKind kind);
  static TModalResult KindModalResult(TBitBtnKind kind);

  // The glyph, as the bytes a form keeps for it (Glyph.Data); empty for
  // none, and then a widget toolkit may show the kind's own icon.
  const std::string& GetGlyphData() const { return glyph_data_; }
  void SetGlyphData(const std::string& value);
  TButtonLayout GetLayout() const { return layout_; }
  // Raises EPropertyError for a value outside the enumeration.
  void SetLayout(TButtonLayout value);
  std::int32_t GetMargin() const { return margin_; }
  void SetMargin(std::int32_t value);
  std::int32_t GetNumGlyphs() const { return num_glyphs_; }
  // 1 to 4; raises EPropertyError otherwise.
  void SetNumGlyphs(std::int32_t value);
  std::int32_t GetSpacing() const { return spacing_; }
  void SetSpacing(std::int32_t value);
  TButtonStyle GetStyle() const { return style_; }
  // Raises EPropertyError for a value outside the enumeration.
  void SetStyle(TButtonStyle value);

  // Whether a form stores the caption and the modal result: when they are
  // not what the kind gives.
  bool IsCustomCaption() const;
  bool IsCustomModalResult() const;

 private:
  TBitBtnKind kind_ = bkCustom;
  TButtonLayout layout_ = blGlyphLeft;
  std::int32_t margin_ = -1;
  std::int32_t num_glyphs_ = 1;
  std::int32_t spacing_ = 4;
  TButtonStyle style_ = TButtonStyle::AutoDetect;
  std::string glyph_data_;
};

}  // namespace vcl
