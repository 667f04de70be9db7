#include "forms/problem.h"

namespace vcl::forms {

FormProblem::~FormProblem() = default;

void RaiseReadError(const std::string& source, TFormPos pos, const std::string& message) {
  throw EReadError(source + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column) +
                   ": " + message);
}

}  // namespace vcl::forms
