#include "store/store_error.h"

#include "vcl/message.h"

namespace vcl::store {

ERegistryException NotAHive(const std::string& file_name, const std::string& reason,
                            NotAHiveKind kind) {
  // Only a file that is no hive at all is worth moving away: a newer
  // version's hive, a damaged or unreadable one still holds the settings.
  const char* advice = "";
  switch (kind) {
    case NotAHiveKind::Foreign:
      advice = " (move it away, or point INICONTROLS_HIVE at another file)";
      break;
    case NotAHiveKind::Newer:
      advice = " (use that version, or point INICONTROLS_HIVE at another file)";
      break;
    case NotAHiveKind::Damaged:
      advice = " (restore it from a backup, or point INICONTROLS_HIVE at another file)";
      break;
    case NotAHiveKind::Unreadable:
      advice = " (check its permissions and those of its folders)";
      break;
  }
  return ERegistryException("Cannot use the settings hive " + QuoteFile(file_name) + ": " + reason +
                            "; the file was left unchanged" + advice);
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
