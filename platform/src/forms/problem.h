// A fault found at a position of form text.
//
// The parser and the value conversions raise it with the reason alone ("expected
// ..., found ...", "\"x\" is not a value of TShade ..."); each public entry
// point says what could not be done and turns it into the error its contract
// names (EReadError with "source:line:column: Cannot ..." for files,
// EPropertyError for a single value), so the inner code need not know where
// the text came from or what it was for. It never leaves the library.
#pragma once

#include <string>
#include <string_view>

#include "vcl/exceptions.h"
#include "vcl/formtext.h"

namespace vcl::forms {

class FormProblem : public Exception {
 public:
  FormProblem(TFormPos pos, const std::string& message) : Exception(message), pos_(pos) {}
  ~FormProblem() override;

  TFormPos Pos() const { return pos_; }
  // The reason, a clause to follow "Cannot <do what>: ".
  std::string Why() const { return what(); }

 private:
  TFormPos pos_;
};

// One value of form text, as ParseFormValue reads it, raising FormProblem.
TFormValue ParseValueText(std::string_view text);

// "source:line:column: message" as an EReadError.
[[noreturn]] void RaiseReadError(const std::string& source, TFormPos pos,
                                 const std::string& message);

}  // namespace vcl::forms
