// TRegIniFile: a settings store kept in the per-user hive (see vcl/hive.h).
//
// A store is named by a key path below the user's root (for example
// "Software\Acme\Demo"). A section is a key path below the store's key (the
// empty section is the store's key itself); an item is a named value of the
// section's key. Names compare without regard to ASCII case.
//
// Reads give the default for a missing key or value and never write. Every
// call is its own transaction, unless a TStoreTransaction (vcl/hive.h) makes
// many calls one. A write that has returned outside a transaction, or a
// transaction that has been committed, is on disk: it survives a crash of
// the process and a power loss. Several processes may use one hive at once:
// writers wait for each other instead of failing.
//
// Errors raise vcl::ERegistryException naming the hive file, the key or value
// and the reason: a file that is not a hive, a name over the length limits,
// a write to a hive that cannot be written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vcl/export.h"
#include "vcl/hive.h"

namespace vcl {

class VCL_API TRegIniFile {
 public:
  // Opens the store `name` in the hive HiveFileName() names now. Opening
  // creates nothing, neither the hive file nor the store's key, so a
  // program that only reads leaves no trace: the first write creates them
  // (missing folders 0700, the file 0600). When the hive cannot be written
  // the store still opens: reads give defaults and the first write raises.
  // Raises for a file that is not a hive and for a key path no store may
  // have (a name over 255 characters or holding a line break or NUL, more
  // than 512 levels).
  explicit TRegIniFile(const std::string& name);
  ~TRegIniFile();
  TRegIniFile(const TRegIniFile&) = delete;
  TRegIniFile& operator=(const TRegIniFile&) = delete;

  // A string value as stored, an integer as its decimal text; `def` when
  // missing.
  std::string ReadString(const std::string& section, const std::string& item,
                         const std::string& def);
  // Replaces the value with a string, whatever its type was, creating the
  // section's key and its parents when missing.
  void WriteString(const std::string& section, const std::string& item, const std::string& value);
  // An integer value; a string that is an optional sign and decimal digits
  // within 32 bits gives that number; anything else, or nothing, `def`.
  std::int32_t ReadInteger(const std::string& section, const std::string& item, std::int32_t def);
  // Replaces the value with an integer, as WriteString does.
  void WriteInteger(const std::string& section, const std::string& item, std::int32_t value);
  // Deletes the value `item` of the section (never a key). Nothing happens
  // when it does not exist.
  void DeleteKey(const std::string& section, const std::string& item);

  // The name the store was opened under, as given.
  const std::string& GetFileName() const;

  // True when the section's key exists.
  bool SectionExists(const std::string& section);
  // True when the value exists.
  bool ValueExists(const std::string& section, const std::string& item);
  // Names of the subkeys of `section` (default: of the store's key),
  // ordered case-insensitively.
  std::vector<std::string> ReadSections(const std::string& section = "");
  // Names of the values of the section, ordered case-insensitively; the
  // unnamed value, when present, is first as "".
  std::vector<std::string> ReadSection(const std::string& section);
  // The values of the section with their names and types, in the same order.
  std::vector<TRegNamedValue> ReadSectionValues(const std::string& section);
  // Deletes the section's key with every key and value below it. The empty
  // section erases the store's key itself. Nothing happens when missing.
  void EraseSection(const std::string& section);
  // Moves the writes so far from the hive's write-ahead log into the file
  // (see THive::Flush).
  void Flush();

 private:
  friend class TStoreTransaction;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vcl
