/*
 * Gives callers a handle on a hive: each method parses the key path, checks the item name where
 * there is one, and forwards to the store's Hive. TStoreTransaction brackets such calls between
 * BeginScope and EndScope on the same Hive.
 */
#include "store/hive.h"
#include "store/key_path.h"
#include "vcl/exceptions.h"
#include "vcl/hive.h"

namespace vcl {

namespace {

// Writes and deletions address the section as a subkey of the key path, whereas ReadValue hands
// the section to the hive separately.
store::KeyPath ValueKey(const std::string& key_path, const std::string& section) {
  return store::AppendPath(store::ParseKeyPath(key_path), section);
}

}  // namespace

THive::THive() : THive(HiveFileName()) {}
THive::THive(const std::string& file_name) : hive_(store::Hive::Acquire(file_name)) {}
THive::~THive() = default;
THive::THive(const THive&) = default;
THive& THive::operator=(const THive&) = default;

const std::string& THive::GetFileName() const { return hive_->FileName(); }

bool THive::FileExists() const { return hive_->FileExists(); }

bool THive::KeyExists(const std::string& key_path) const {
  return hive_->KeyExists(store::ParseKeyPath(key_path));
}

std::optional<TRegValue> THive::ReadValue(const std::string& key_path, const std::string& section,
                                          const std::string& item) const {
  // The name is checked before the path is parsed, so a bad name is reported first when both are
  // wrong.
  store::CheckValueName(item);
  return hive_->ReadValue(store::ParseKeyPath(key_path), section, item);
}

std::vector<std::string> THive::ReadSubKeys(const std::string& key_path) const {
  return hive_->SubKeyNames(store::ParseKeyPath(key_path));
}

std::vector<TRegNamedValue> THive::ReadValues(const std::string& key_path) const {
  return hive_->Values(store::ParseKeyPath(key_path));
}

void THive::WriteValue(const std::string& key_path, const std::string& section,
                       const std::string& item, const TRegValue& value) {
  store::CheckValueName(item);
  hive_->WriteValue(ValueKey(key_path, section), item, value);
}

void THive::CreateKey(const std::string& key_path) {
  hive_->CreateKey(store::ParseKeyPath(key_path));
}

bool THive::DeleteValue(const std::string& key_path, const std::string& section,
                        const std::string& item) {
  store::CheckValueName(item);
  return hive_->DeleteValue(ValueKey(key_path, section), item);
}

bool THive::DeleteKey(const std::string& key_path) {
  return hive_->DeleteTree(store::ParseKeyPath(key_path));
}

void THive::Flush() { hive_->Flush(); }

// Shares ownership of the Hive, so the scope can still be ended after the THive it came from is
// destroyed.
TStoreTransaction::TStoreTransaction(const THive& hive, TMode mode) : hive_(hive.hive_) {
  hive_->BeginScope(mode == tmWrite ? store::Connection::kWrite : store::Connection::kRead);
}

TStoreTransaction::~TStoreTransaction() {
  try {
    Commit();
  } catch (const std::exception&) {
    // Commit() is how a caller learns of this; a destructor cannot raise.
  }
}

void TStoreTransaction::Commit() {
  // An empty pointer means the scope was already ended, which makes a second Commit, or the
  // destructor after an explicit one, do nothing. A commit that raised is therefore not tried
  // again.
  if (!hive_) return;
  // The hive is let go of before the commit can raise.
  const std::shared_ptr<store::Hive> hive = std::move(hive_);
  hive->EndScope();
}

}  // namespace vcl
