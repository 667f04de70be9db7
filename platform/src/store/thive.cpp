#include "store/hive.h"
#include "store/key_path.h"
#include "vcl/exceptions.h"
#include "vcl/hive.h"

namespace vcl {

namespace {

store::KeyPath ValueKey(const std::string& keyPath, const std::string& section) {
  return store::AppendPath(store::ParseKeyPath(keyPath), section);
}

}  // namespace

THive::THive() : THive(HiveFileName()) {}
THive::THive(const std::string& fileName) : hive_(store::Hive::Acquire(fileName)) {}
THive::~THive() = default;
THive::THive(const THive&) = default;
THive& THive::operator=(const THive&) = default;

const std::string& THive::GetFileName() const { return hive_->FileName(); }

bool THive::FileExists() const { return hive_->FileExists(); }

bool THive::KeyExists(const std::string& keyPath) const {
  return hive_->KeyExists(store::ParseKeyPath(keyPath));
}

std::optional<TRegValue> THive::ReadValue(const std::string& keyPath, const std::string& section,
                                          const std::string& item) const {
  store::CheckValueName(item);
  return hive_->ReadValue(store::ParseKeyPath(keyPath), section, item);
}

std::vector<std::string> THive::ReadSubKeys(const std::string& keyPath) const {
  return hive_->SubKeyNames(store::ParseKeyPath(keyPath));
}

std::vector<TRegNamedValue> THive::ReadValues(const std::string& keyPath) const {
  return hive_->Values(store::ParseKeyPath(keyPath));
}

void THive::WriteValue(const std::string& keyPath, const std::string& section,
                       const std::string& item, const TRegValue& value) {
  store::CheckValueName(item);
  hive_->WriteValue(ValueKey(keyPath, section), item, value);
}

void THive::CreateKey(const std::string& keyPath) {
  hive_->CreateKey(store::ParseKeyPath(keyPath));
}

bool THive::DeleteValue(const std::string& keyPath, const std::string& section,
                        const std::string& item) {
  store::CheckValueName(item);
  return hive_->DeleteValue(ValueKey(keyPath, section), item);
}

bool THive::DeleteKey(const std::string& keyPath) {
  return hive_->DeleteTree(store::ParseKeyPath(keyPath));
}

void THive::Flush() { hive_->Flush(); }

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
  if (!hive_) return;
  // The hive is let go of before the commit can raise.
  const std::shared_ptr<store::Hive> hive = std::move(hive_);
  hive->EndScope();
}

}  // namespace vcl
