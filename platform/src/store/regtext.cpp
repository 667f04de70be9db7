/*
 * Connects the public import and export calls to the store's parser, formatter and hive. Parsing
 * finishes before Apply is called, so text the parser refuses never reaches the hive. The
 * overloads without a hive open a THive on the default file for that one call.
 */
#include "vcl/regtext.h"

#include "store/hive.h"
#include "store/reg_text_reader.h"
#include "store/reg_text_writer.h"

namespace vcl {

std::string ExportRegistryText(const THive& hive, const std::string& key_path,
                               const TRegTextOptions& options) {
  return store::FormatRegistryText(
      store::HiveAccess::Of(hive).Snapshot(store::ParseKeyPath(key_path)), options.unicode);
}

void ImportRegistryText(THive& hive, const std::string& text, const std::string& source_name) {
  store::HiveAccess::Of(hive).Apply(store::ParseRegistryText(text, source_name), source_name);
}

std::string ExportRegistryText(const std::string& key_path, const TRegTextOptions& options) {
  return ExportRegistryText(THive(), key_path, options);
}

void ImportRegistryText(const std::string& text, const std::string& source_name) {
  THive hive;
  ImportRegistryText(hive, text, source_name);
}

}  // namespace vcl
