/*
 * Serves section and item calls on top of a registry hive. A section is a path below the key named
 * at construction: Impl::Section turns it into a KeyPath, and the shared Hive then reads, writes
 * or deletes under that path. Methods that take an item check its name first, so a bad name raises
 * before the hive is asked. TStoreTransaction begins its scope on the same Hive object that the
 * store's calls go through.
 */
#include "vcl/registry.h"

#include "store/hive.h"
#include "store/key_path.h"
#include "store/value_conversion.h"

namespace vcl {

struct TRegIniFile::Impl {
  std::string name;
  std::shared_ptr<store::Hive> hive;
  store::KeyPath key;
  // The key of the section used last: a walk reads or writes many items of
  // one section in a row, and the path is then split and checked once.
  std::string last_section;
  store::KeyPath last_key;

  // The result refers to key or last_key, so it holds only until a call with another section. An
  // empty section is the object's own key.
  const store::KeyPath& Section(const std::string& section) {
    if (section.empty()) return key;
    if (last_key.names.empty() || section != last_section) {
      // If this raises, last_key and last_section both keep their old values and still match each
      // other.
      last_key = store::AppendPath(key, section);  // raises for a bad path
      last_section = section;
    }
    return last_key;
  }
};

TRegIniFile::TRegIniFile(const std::string& name) : impl_(std::make_unique<Impl>()) {
  impl_->name = name;
  impl_->key = store::ParseKeyPath(name);
  // Opening creates nothing, neither the file nor the store's key: a
  // program that only reads leaves no trace. The first write creates both.
  impl_->hive = store::Hive::Acquire(HiveFileName());
}

// Defined here because unique_ptr needs the complete Impl to delete it.
TRegIniFile::~TRegIniFile() = default;

const std::string& TRegIniFile::GetFileName() const { return impl_->name; }

std::string TRegIniFile::ReadString(const std::string& section, const std::string& item,
                                    const std::string& def) {
  store::CheckValueName(item);
  return impl_->hive->ReadString(impl_->Section(section), item, def);
}

void TRegIniFile::WriteString(const std::string& section, const std::string& item,
                              const std::string& value) {
  store::CheckValueName(item);
  impl_->hive->WriteValue(impl_->Section(section), item, store::StoredString(value));
}

std::int32_t TRegIniFile::ReadInteger(const std::string& section, const std::string& item,
                                      std::int32_t def) {
  store::CheckValueName(item);
  return impl_->hive->ReadInteger(impl_->Section(section), item).value_or(def);
}

void TRegIniFile::WriteInteger(const std::string& section, const std::string& item,
                               std::int32_t value) {
  store::CheckValueName(item);
  impl_->hive->WriteValue(impl_->Section(section), item, store::StoredInteger(value));
}

// The item is a value, so this removes one value of the section; EraseSection is the call for the
// section's key.
void TRegIniFile::DeleteKey(const std::string& section, const std::string& item) {
  store::CheckValueName(item);
  impl_->hive->DeleteValue(impl_->Section(section), item);
}

bool TRegIniFile::SectionExists(const std::string& section) {
  return impl_->hive->KeyExists(impl_->Section(section));
}

bool TRegIniFile::ValueExists(const std::string& section, const std::string& item) {
  store::CheckValueName(item);
  return impl_->hive->ValueExists(impl_->Section(section), item);
}

std::vector<std::string> TRegIniFile::ReadSections(const std::string& section) {
  return impl_->hive->SubKeyNames(impl_->Section(section));
}

std::vector<std::string> TRegIniFile::ReadSection(const std::string& section) {
  std::vector<std::string> names;
  for (auto& value : impl_->hive->Values(impl_->Section(section)))
    names.push_back(std::move(value.name));
  return names;
}

std::vector<TRegNamedValue> TRegIniFile::ReadSectionValues(const std::string& section) {
  return impl_->hive->Values(impl_->Section(section));
}

// With an empty section this hands the object's own key to DeleteTree, not a section below it.
void TRegIniFile::EraseSection(const std::string& section) {
  impl_->hive->DeleteTree(impl_->Section(section));
}

void TRegIniFile::Flush() { impl_->hive->Flush(); }

// The copied pointer keeps the hive alive even if the TRegIniFile goes first. A mode other than
// tmWrite begins a read scope.
TStoreTransaction::TStoreTransaction(const TRegIniFile& store, TMode mode)
    : hive_(store.impl_->hive) {
  hive_->BeginScope(mode == tmWrite ? store::Connection::kWrite : store::Connection::kRead);
}

}  // namespace vcl
