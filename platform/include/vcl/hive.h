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

// The type of a stored value: the registry's value types. Each has the
// registry's number (RegistryType()), which registry text writes as
// hex(N): 1 string, 2 expandable string, 3 binary, 4 32-bit integer (dword),
// 7 multi-string, 11 64-bit integer (qword). rdUnknown holds any other kind
// N (hex(N), 0 for REG_NONE among them) as its bytes, so nothing a registry
// file holds is lost.
enum TRegDataType {
  rdString,
  rdInteger,
  rdExpandString,
  rdMultiString,
  rdInt64,
  rdBinary,
  rdUnknown,
};

// A typed value. A string (also an expandable one) is any bytes (NUL, line
// breaks and bytes above 127 included), kept exactly; registry text in
// UTF-16 is converted to UTF-8.
struct VCL_API TRegValue {
  TRegDataType type = rdString;
  // The bytes for rdString, rdExpandString, rdBinary and rdUnknown; for
  // rdMultiString the strings, each but the last followed by a NUL.
  std::string text;
  std::int32_t number = 0;    // rdInteger
  std::int64_t number64 = 0;  // rdInt64
  std::uint32_t kind = 0;     // rdUnknown: the registry's number for its type

  static TRegValue String(std::string text);
  static TRegValue Integer(std::int32_t number);
  static TRegValue ExpandString(std::string text);
  // Empty strings are left out: a registry's multi-string ends at the first.
  static TRegValue MultiString(const std::vector<std::string>& strings);
  static TRegValue Int64(std::int64_t number);
  static TRegValue Binary(std::string bytes);
  // A value of kind `kind` given as its bytes. The kinds above with a form of
  // their own (1, 2, 3, 7, and 4 or 11 of 4 or 8 bytes) become that form.
  static TRegValue Untyped(std::uint32_t kind, std::string bytes);

  // The registry's number for the type (see TRegDataType).
  std::uint32_t RegistryType() const;
  // The strings of an rdMultiString.
  std::vector<std::string> Strings() const;
  // For showing: a string as it is, a number in decimal, the strings of a
  // multi-string joined by line breaks, bytes as two hex digits each separated by
  // commas ("ff,00").
  std::string AsString() const;
  bool operator==(const TRegValue& other) const;
};

struct TRegNamedValue {
  std::string name;  // as created
  TRegValue value;
};

namespace store {
class Hive;
struct HiveAccess;
}  // namespace store
class TRegIniFile;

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
  explicit THive(const std::string& file_name);
  ~THive();
  THive(const THive&);
  THive& operator=(const THive&);

  const std::string& GetFileName() const;

  // True when the file exists and holds a hive; false while nothing was
  // ever written to it (no file, an empty file, a symbolic link to nothing).
  // With KeyExists and ReadValue, a tool tells "no hive", "no key" and "no
  // value" apart.
  bool FileExists() const;

  bool KeyExists(const std::string& key_path) const;
  // The value, or nothing when it or its key is missing.
  std::optional<TRegValue> ReadValue(const std::string& key_path, const std::string& section,
                                     const std::string& item) const;
  // Subkey names of a key, ordered case-insensitively; empty when missing.
  std::vector<std::string> ReadSubKeys(const std::string& key_path) const;
  // The values of a key with their names, ordered case-insensitively
  // (the unnamed value first); empty when missing.
  std::vector<TRegNamedValue> ReadValues(const std::string& key_path) const;

  // Replaces the value whatever its type was, creating the key and its
  // parents when missing; on disk when it returns (outside a transaction).
  void WriteValue(const std::string& key_path, const std::string& section, const std::string& item,
                  const TRegValue& value);
  // Creates the key and its parents when missing.
  void CreateKey(const std::string& key_path);
  // Deletes one value; false (and nothing written) when it did not exist.
  bool DeleteValue(const std::string& key_path, const std::string& section,
                   const std::string& item);
  // Deletes a key with everything below it; false when it did not exist.
  // Deleting the root deletes every key and value but keeps the root.
  bool DeleteKey(const std::string& key_path);

  // Moves every committed write from the write-ahead log into the hive
  // file itself (a full checkpoint), so that the log starts small again.
  // Durability does not need it: a write is on disk when it returns. Does
  // nothing for a hive that cannot be written, nor inside a transaction.
  void Flush();

  // Registry text, to and from a hive: see vcl/regtext.h.

 private:
  friend class TStoreTransaction;
  friend struct store::HiveAccess;
  std::shared_ptr<store::Hive> hive_;
};

// One transaction for many store calls. While it lives, every call of this
// thread on its hive file, through any TRegIniFile or THive on that file
// (an event handler's calls included), joins one transaction; other threads
// wait for it to end. Without one, every call is its own transaction.
//
// A read transaction is a snapshot: its reads see the hive as it was at the
// first of them, never part of another process's transaction. A write
// transaction holds the hive's write lock from its first call to its end,
// so other processes' writes wait for it. A write inside a read transaction
// turns it into a write transaction, which from then on sees what others
// saved meanwhile.
//
// Transactions nest: an inner one joins the outer, and only the outermost
// ends the transaction. Commit() ends it and keeps every change made in it,
// also when some call inside it raised; the destructor does the same for a
// transaction left by an exception. A process that dies before the end
// keeps none of the changes. A failure of the store that ends the
// transaction itself (a full disk, an I/O error) is raised by the call
// that met it, or by Commit(), with a message saying that none of the
// transaction's changes were kept; the calls after it start a new one.
// The transaction holds the hive, not the store, so it may outlive the
// TRegIniFile it was begun on.
class VCL_API TStoreTransaction {
 public:
  enum TMode { tmRead, tmWrite };
  TStoreTransaction(const TRegIniFile& store, TMode mode);
  TStoreTransaction(const THive& hive, TMode mode);
  // Ends the transaction as Commit() does; a failure to commit cannot be
  // raised from here, so call Commit() to learn of it.
  ~TStoreTransaction();
  TStoreTransaction(const TStoreTransaction&) = delete;
  TStoreTransaction& operator=(const TStoreTransaction&) = delete;

  // Ends this transaction (the outermost commits). Raises
  // ERegistryException when the commit fails; nothing is kept then. Does
  // nothing when called again.
  void Commit();

 private:
  std::shared_ptr<store::Hive> hive_;
};

}  // namespace vcl
