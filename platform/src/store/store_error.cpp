#include "store/store_error.h"

#include "vcl/message.h"

namespace vcl::store {

ERegistryException NotAHive(const std::string& file_name, const std::string& reason) {
  return ERegistryException("Cannot use the settings hive " + QuoteFile(file_name) + ": " + reason +
                            "; the file was left unchanged (move it away, or point "
                            "INICONTROLS_HIVE at another file)");
}

std::string QuoteName(std::string_view name) {
  // Enough for any ordinary name; a 16,383-character value name is cut.
  constexpr std::size_t kShownBytes = 80;
  return QuoteForMessage(name, kShownBytes);
}

std::string QuoteFile(std::string_view file_name) { return QuoteForMessage(file_name); }

std::string ImportError(const std::string& source, int line, std::string reason) {
  std::string message = source + ":" + std::to_string(line) + ": ";
  // A refusal that already says what it cannot do (a name over the limits)
  // is given as it is, after the place.
  if (reason.rfind("Cannot ", 0) == 0) return message + reason;
  return message + "Cannot import the registry text: " + reason;
}

}  // namespace vcl::store
