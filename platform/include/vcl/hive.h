// The per-user hive: the one file that holds every settings store, and
// typed access to it by key path for tools.
//
// The hive is a tree of keys below the current user's root. A key path
// names a key by its components separated by '\' (empty components are
// ignored, so "" and "\" are the root itself). Key and value names compare
// without regard to ASCII case and keep the case they were created with. A
// key name may have at most 255 characters, a value name 16,383; neither may
// hold NUL, CR or LF. The empty value name is the key's unnamed value.
// Every error is a vcl::ERegistryException whose message names the hive
// file, the key or value, and the reason.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/export.h"

namespace vcl {

// The hive file in use: $INICONTROLS_HIVE when set and not empty, otherwise
// $XDG_CONFIG_HOME/inicontrols/hive.sqlite, otherwise
// $HOME/.config/inicontrols/hive.sqlite. Read anew at each call.
VCL_API std::string HiveFileName();

// The type of a stored value.
enum TRegDataType { rdString, rdInteger };

// A typed value. A string is any bytes (NUL, line breaks and bytes above 127
// included), kept exactly.
struct VCL_API TRegValue {
  TRegDataType type = rdString;
  std::string text;         // the bytes, when type is rdString
  std::int32_t number = 0;  // the number, when type is rdInteger

  static TRegValue String(std::string text);
  static TRegValue Integer(std::int32_t number);
  // The string, or the number in decimal.
  std::string AsString() const;
  bool operator==(const TRegValue& other) const;
};

struct TRegNamedValue {
  std::string name;  // as created
  TRegValue value;
};

namespace store {
class Hive;
}

// A handle on one hive file for tools; value operations take a key path and
// a section (a key path below it, joined with '\'), as a store does.
//
// Constructing opens (or shares) the process's connection to the file and
// checks that it is a hive; a missing file is fine and is created only by
// the first write. Reads never create or change anything. Raises
// ERegistryException for a file that is not a hive (left unchanged).
// Copying shares the same connection.
class VCL_API THive {
 public:
  THive();  // the file HiveFileName() names now
  explicit THive(const std::string& fileName);
  ~THive();
  THive(const THive&);
  THive& operator=(const THive&);

  const std::string& GetFileName() const;

  bool KeyExists(const std::string& keyPath) const;
  // The value, or nothing when it or its key is missing.
  std::optional<TRegValue> ReadValue(const std::string& keyPath, const std::string& section,
                                     const std::string& item) const;
  // Subkey names of a key, ordered case-insensitively; empty when missing.
  std::vector<std::string> ReadSubKeys(const std::string& keyPath) const;
  // The values of a key with their names, ordered case-insensitively
  // (the unnamed value first); empty when missing.
  std::vector<TRegNamedValue> ReadValues(const std::string& keyPath) const;

  // Replaces the value whatever its type was, creating the key and its
  // parents when missing; durable against a crash of the process on return.
  void WriteValue(const std::string& keyPath, const std::string& section, const std::string& item,
                  const TRegValue& value);
  // Creates the key and its parents when missing.
  void CreateKey(const std::string& keyPath);
  // Deletes one value; false (and nothing written) when it did not exist.
  bool DeleteValue(const std::string& keyPath, const std::string& section, const std::string& item);
  // Deletes a key with everything below it; false when it did not exist.
  // Deleting the root deletes every key and value but keeps the root.
  bool DeleteKey(const std::string& keyPath);

  // Makes every write so far safe against power loss too (a full checkpoint
  // of the write-ahead log). Does nothing for a hive that cannot be written.
  void Flush();

  // The key and everything below it as registry text, and registry text
  // applied in one transaction: see vcl/regtext.h for the notation and the
  // errors.
  std::string ExportText(const std::string& keyPath = "") const;
  void ImportText(const std::string& text, const std::string& sourceName);

 private:
  std::shared_ptr<store::Hive> hive_;
};

}  // namespace vcl
