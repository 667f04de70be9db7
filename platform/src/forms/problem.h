// A fault found at a position of form text.
//
// The parser and the value conversions raise it; each public entry point
// turns it into the error its contract names (EReadError with
// "source:line:column: ..." for files, EPropertyError for a single value), so
// the inner code need not know where the text came from. It never leaves the
// library.
#pragma once

#include <string>

#include "vcl/exceptions.h"
#include "vcl/formtext.h"

namespace vcl::forms {

class FormProblem : public Exception {
 public:
  FormProblem(TFormPos pos, const std::string& message) : Exception(message), pos_(pos) {}
  ~FormProblem() override;

  TFormPos Pos() const { return pos_; }

 private:
  TFormPos pos_;
};

// "source:line:column: message" as an EReadError.
[[noreturn]] void RaiseReadError(const std::string& source, TFormPos pos,
                                 const std::string& message);

}  // namespace vcl::forms
