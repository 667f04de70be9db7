#include "vcl/regtext.h"

#include "store/hive.h"
#include "store/reg_text_reader.h"
#include "store/reg_text_writer.h"

namespace vcl {

std::string THive::ExportText(const std::string& keyPath) const {
  return store::FormatRegistryText(hive_->Snapshot(store::ParseKeyPath(keyPath)));
}

void THive::ImportText(const std::string& text, const std::string& sourceName) {
  hive_->Apply(store::ParseRegistryText(text, sourceName), sourceName);
}

std::string ExportRegistryText(THive& hive, const std::string& keyPath) {
  return hive.ExportText(keyPath);
}

void ImportRegistryText(THive& hive, const std::string& text, const std::string& sourceName) {
  hive.ImportText(text, sourceName);
}

std::string ExportRegistryText(const std::string& keyPath) {
  THive hive;
  return hive.ExportText(keyPath);
}

void ImportRegistryText(const std::string& text, const std::string& sourceName) {
  THive hive;
  hive.ImportText(text, sourceName);
}

}  // namespace vcl
