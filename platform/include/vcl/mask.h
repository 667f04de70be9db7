// TMaskEdit: an edit box whose text follows an edit mask (see
// vcl/editmask.h for the mask notation and how text is placed).
#pragma once

#include <string>

#include "vcl/editmask.h"
#include "vcl/export.h"
#include "vcl/stdctrls.h"

namespace vcl {

// With an empty mask (or one without positions) it is a plain edit box:
// Text and EditText are the text as assigned, MaxLength applies. With a
// mask, Text and EditText are views of the mask's positions and MaxLength
// is not used.
//
// A Text change is notified, and OnChange fired, when what the edit holds
// changes: a character placed, removed or replaced (for a plain box: the
// text), or, for a new mask, Text or EditText reading differently.
class VCL_API TMaskEdit : public TEdit {
  VCL_CLASS(TMaskEdit)

 public:
  explicit TMaskEdit(TComponent* owner);

  // Literals kept: every position, empty ones as spaces; literals left out:
  // the input positions up to the last filled one (an empty box is "").
  std::string GetText() const override;
  // Places `text` into the mask; see TMaskedText::SetText.
  void SetText(const std::string& text) override;

  const std::string& GetEditMask() const { return mask_.Mask().Source(); }
  // Takes the new mask and keeps what fits: from a plain box, its text is
  // assigned as Text under the new mask; from a mask, the input characters
  // fill the new input positions in order; to a plain box, the text becomes
  // the old mask's Text.
  void SetEditMask(const std::string& mask);

  // Every position, empty ones as the blank character.
  std::string GetEditText() const;
  void SetEditText(const std::string& text);

  // Raises EDBEditError naming the control, the position (counted from 1)
  // and what it needs when a required position is empty. A plain box is
  // always valid.
  void ValidateEdit() const;

 private:
  // A masked box is written when a position is filled: the text of an
  // empty box with literals kept ("(   )    -    ") is not a value.
  bool IsTextStored() const override;
  bool IsMasked() const { return !mask_.Mask().IsPlain(); }

  TMaskedText mask_;
};

}  // namespace vcl
