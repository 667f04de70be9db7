#include "vcl/regtext.h"

#include "store/hive.h"
#include "store/reg_text_reader.h"
#include "store/reg_text_writer.h"

namespace vcl {

std::string ExportRegistryText(const THive& hive, const std::string& keyPath,
                               const TRegTextOptions& options) {
  return store::FormatRegistryText(
      store::HiveAccess::Of(hive).Snapshot(store::ParseKeyPath(keyPath)), options.unicode);
}

void ImportRegistryText(THive& hive, const std::string& text, const std::string& sourceName) {
  store::HiveAccess::Of(hive).Apply(store::ParseRegistryText(text, sourceName), sourceName);
}

std::string ExportRegistryText(const std::string& keyPath, const TRegTextOptions& options) {
  return ExportRegistryText(THive(), keyPath, options);
}

void ImportRegistryText(const std::string& text, const std::string& sourceName) {
  THive hive;
  ImportRegistryText(hive, text, sourceName);
}

}  // namespace vcl
