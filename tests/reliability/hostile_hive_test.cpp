// Hives written by another program with the SQLite C API: values of the
// wrong type, unknown types, blobs, NULLs, huge numbers, 1 MiB strings,
// names with every byte, names over the limits, sections that are values,
// broken key structure. A read gives each control a sound value or raises
// a vcl::Exception with a message; nothing crashes (the suite also runs
// under AddressSanitizer), and a write afterwards stores proper rows again.
#include <gtest/gtest.h>

#include <Regctrls.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/raw_hive.h"
#include "support/temp_dir.h"
#include "vcl/exceptions.h"
#include "vcl/hive.h"
#include "vcl/registry.h"
#include "vcl/regtext.h"
#include "vcl/sysutils.h"

namespace reliability {
namespace {

using testing_support::Blob;
using testing_support::RawHive;
using testing_support::SqlValue;

using Regctrls::TIniSource;

constexpr const char* kStore = "Software\\inicontrols\\Hostile";
constexpr const char* kStorePath = "software\\inicontrols\\hostile";
constexpr std::int64_t kString = 1;
constexpr std::int64_t kInteger = 4;
constexpr int kGroupItems = 50;
constexpr int kGroupDefault = 7;

std::string AsciiLower(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// AllBytes() as a text control shows it: every byte above 127 stands alone
// (none is followed by a byte that would continue it), so each becomes one
// U+FFFD.
std::string AllBytesShown() {
  std::string shown = AllBytes().substr(0, 128);
  for (int b = 128; b < 256; ++b) shown += "\xEF\xBF\xBD";
  return shown;
}

// A source and one control of each class on the hive, each in its own
// item of section "S"; and the hive opened a second time, raw.
class HostileHiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = new TIniSource(&form_);
    source_->SetIniFile(kStore);
    vcl::THive(hive_.file()).CreateKey(kStore);  // the file, its schema and the store's key
    edit_ = Bind<Regctrls::TIniEdit>("Edit");
    edit_->SetDefault("dflt");
    mask_ = Bind<Regctrls::TIniMaskEdit>("Mask");
    mask_->SetEditMask("cccccccc;0;_");
    check_ = Bind<Regctrls::TIniCheckbox>("Check");
    radio_ = Bind<Regctrls::TIniRadioButton>("Radio");
    group_ = Bind<Regctrls::TIniRadioGroup>("Group");
    for (int i = 0; i < kGroupItems; ++i) group_->GetItems().Add("item" + std::to_string(i));
    group_->SetDefault(kGroupDefault);
    speed_ = Bind<Regctrls::TIniSpeedButton>("Speed");
    speed_->SetGroupIndex(1);
    speed_->SetAllowAllUp(true);
    raw_ = std::make_unique<RawHive>(hive_.file(), false);
    section_ = RawKey(kStorePath, "S");
  }

  template <class C>
  C* Bind(const std::string& item) {
    auto* c = new C(&form_);  // owned by the form
    c->SetName(item);
    c->SetSection("S");
    c->SetItem(item);
    c->SetIniSource(source_);
    return c;
  }

  // The id of the key at a folded path, creating the row as another
  // program would (parent looked up by the path before the last '\').
  std::int64_t RawKey(const std::string& parentPath, const std::string& name) {
    const std::string path = parentPath + "\\" + AsciiLower(name);
    raw_->Run(
        "INSERT OR IGNORE INTO hive_key (parent, name, path) "
        "VALUES ((SELECT id FROM hive_key WHERE path = ?1), ?2, ?3)",
        {Blob{parentPath}, Blob{name}, Blob{path}});
    return std::stoll(raw_->Text("SELECT id FROM hive_key WHERE path = ?1", {Blob{path}}));
  }
  void RawValue(std::int64_t key, const std::string& name, const SqlValue& type,
                const SqlValue& data) {
    raw_->Run(
        "INSERT OR REPLACE INTO hive_value (key, fold, name, type, data) "
        "VALUES (?1, ?2, ?3, ?4, ?5)",
        {key, Blob{AsciiLower(name)}, Blob{name}, type, data});
  }
  void RawValueForEveryControl(const SqlValue& type, const SqlValue& data) {
    for (const char* item : {"Edit", "Mask", "Check", "Radio", "Group", "Speed"})
      RawValue(section_, item, type, data);
  }

  // Runs `transfer`; a vcl::Exception is an answer (its message, which must
  // say something), anything else fails the test by escaping.
  template <class Transfer>
  std::optional<std::string> Attempt(Transfer transfer) {
    try {
      transfer();
      return std::nullopt;
    } catch (const vcl::Exception& error) {
      EXPECT_STRNE(error.what(), "");
      return std::string(error.what());
    }
  }

  // Every control holds a value its class can hold.
  void ExpectSoundValues() {
    EXPECT_GE(group_->GetItemIndex(), -1);
    EXPECT_LT(group_->GetItemIndex(), kGroupItems);
    EXPECT_LE(vcl::Utf8Length(mask_->GetText()), 8u);
  }

  // Rows of the section whose type and data do not go together.
  std::string BadRows() {
    return raw_->Text(
        "SELECT count(*) FROM hive_value WHERE key = ?1 AND NOT "
        "((type = 1 AND typeof(data) = 'blob') OR (type = 4 AND typeof(data) = 'integer'))",
        {section_});
  }

  testing_support::ScopedHive hive_;
  vcl::TComponent form_{nullptr};
  TIniSource* source_ = nullptr;
  Regctrls::TIniEdit* edit_ = nullptr;
  Regctrls::TIniMaskEdit* mask_ = nullptr;
  Regctrls::TIniCheckbox* check_ = nullptr;
  Regctrls::TIniRadioButton* radio_ = nullptr;
  Regctrls::TIniRadioGroup* group_ = nullptr;
  Regctrls::TIniSpeedButton* speed_ = nullptr;
  std::unique_ptr<RawHive> raw_;
  std::int64_t section_ = 0;
};

struct ValueCase {
  const char* what;
  SqlValue type;
  SqlValue data;
  std::optional<std::string> edit;  // the edit's text, where it is determined
  std::optional<int> group;         // the group's index, where it is determined
};

const ValueCase kValueCases[] = {
    {"a string that holds an integer", kString, std::int64_t{42}, "42", 42},
    {"an integer that holds text", kInteger, std::string("abc"), "abc", kGroupDefault},
    {"an integer that holds -1", kInteger, std::int64_t{-1}, "-1", -1},
    {"an integer beyond 32 bits", kInteger, std::int64_t{1} << 40, "1099511627776", kGroupDefault},
    {"the smallest 64-bit integer", kInteger, INT64_MIN, "-9223372036854775808", kGroupDefault},
    {"the largest 64-bit integer as a string", kString, INT64_MAX, "9223372036854775807",
     kGroupDefault},
    {"a string that holds a real", kString, 2.5, "2.5", kGroupDefault},
    {"an integer that holds a real", kInteger, 3.75, "3.75", kGroupDefault},
    {"a string of every byte", kString, Blob{AllBytes()}, AllBytesShown(), kGroupDefault},
    {"a string cut inside a character", kString, Blob{"ab\xE2\x82"}, "ab\xEF\xBF\xBD",
     kGroupDefault},
    {"an integer that holds a blob", kInteger, Blob{"12"}, "12", std::nullopt},
    // Kind 99 is a registry type the hive keeps as it is (hex(63)); a read
    // as a string or a number is of the wrong type and gives the default.
    {"an unknown type with text", std::int64_t{99}, std::string("odd"), "dflt", kGroupDefault},
    {"a binary value", std::int64_t{3}, Blob{"7"}, "dflt", kGroupDefault},
    {"an expandable string", std::int64_t{2}, Blob{"12"}, "12", 12},
    {"a 64-bit integer that fits 32 bits", std::int64_t{11}, std::int64_t{3}, "3", 3},
    {"a 64-bit integer beyond 32 bits", std::int64_t{11}, std::int64_t{1} << 40, "1099511627776",
     kGroupDefault},
    {"a negative type with an integer", std::int64_t{-5}, std::int64_t{9}, "9", 9},
    {"a type written as text", std::string("string"), std::string("x"), "x", kGroupDefault},
    {"a 1 MiB string", kString, std::string(1 << 20, 'x'), std::string(1 << 20, 'x'),
     kGroupDefault},
    {"a 1 MiB blob as an integer", kInteger, Blob{std::string(1 << 20, '7')}, std::nullopt,
     std::nullopt},
    {"an empty blob", kString, Blob{""}, "", kGroupDefault},
    {"the on keyword as text", kString, std::string("True"), "True", kGroupDefault},
};

class HostileValue : public HostileHiveTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(HostileValue, ReadsASoundValueAndAWriteRepairsTheRow) {
  const ValueCase& c = GetParam();
  RawValueForEveryControl(c.type, c.data);

  EXPECT_EQ(Attempt([&] { source_->ReadValues(); }), std::nullopt) << c.what;
  ExpectSoundValues();
  if (c.edit) {
    EXPECT_EQ(edit_->GetText(), *c.edit) << c.what;
  }
  if (c.group) {
    EXPECT_EQ(group_->GetItemIndex(), *c.group) << c.what;
  }
  const bool on = c.edit == "True";
  EXPECT_EQ(check_->GetChecked(), on) << c.what;
  EXPECT_EQ(radio_->GetChecked(), on) << c.what;
  EXPECT_FALSE(speed_->GetDown()) << c.what;

  EXPECT_EQ(Attempt([&] { source_->WriteValues(); }), std::nullopt) << c.what;
  EXPECT_EQ(BadRows(), "0") << c.what;
  // What the text controls wrote back is valid UTF-8, whatever they read.
  for (const char* item : {"edit", "mask"}) {
    const std::string stored =
        raw_->Text("SELECT CAST(data AS BLOB) FROM hive_value WHERE key = ?1 AND fold = ?2",
                   {section_, Blob{item}});
    EXPECT_EQ(vcl::FindInvalidUtf8(stored), std::string::npos) << c.what << ", item " << item;
  }
}

// What a store's reads give for one stored value.
struct Reads {
  std::string text;
  std::int32_t number;
  bool exists;
  std::optional<vcl::TRegValue> value;
};

Reads ReadItem(vcl::TRegIniFile& store, const std::string& item) {
  return {store.ReadString("S", item, "dflt"), store.ReadInteger("S", item, kGroupDefault),
          store.ValueExists("S", item), vcl::THive().ReadValue(kStore, "S", item)};
}

// Inside a transaction the reads are served from each key's rows as read
// once, outside from one statement each: the same row must read the same.
TEST_P(HostileValue, ReadsTheSameInsideATransactionAsOutside) {
  const ValueCase& c = GetParam();
  RawValueForEveryControl(c.type, c.data);
  vcl::TRegIniFile store(kStore);
  const Reads outside = ReadItem(store, "Edit");
  vcl::TStoreTransaction read(store, vcl::TStoreTransaction::tmRead);
  const Reads inside = ReadItem(store, "EDIT");
  EXPECT_EQ(inside.text, outside.text) << c.what;
  EXPECT_EQ(inside.number, outside.number) << c.what;
  EXPECT_EQ(inside.exists, outside.exists) << c.what;
  EXPECT_TRUE(inside.value == outside.value) << c.what;
}

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.what; }

// "a string that holds an integer" -> "a_string_that_holds_an_integer"
std::string CaseName(const ::testing::TestParamInfo<ValueCase>& info) {
  std::string name = info.param.what;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, HostileValue, ::testing::ValuesIn(kValueCases), CaseName);

TEST_F(HostileHiveTest, NullsInATableRebuiltWithoutConstraints) {
  // Another program replaced the value table by one that allows NULLs; the
  // store still finds both tables and opens the hive.
  raw_->Run("DROP TABLE hive_value");
  raw_->Run("CREATE TABLE hive_value (key, fold, name, type, data, PRIMARY KEY (key, fold))");
  RawValue(section_, "Edit", nullptr, nullptr);
  RawValue(section_, "Group", kInteger, nullptr);
  RawValue(section_, "Check", nullptr, std::string("True"));
  raw_->Run("INSERT INTO hive_value VALUES (?1, ?2, NULL, 1, 'no name')", {section_, Blob{"mask"}});

  EXPECT_EQ(Attempt([&] { source_->ReadValues(); }), std::nullopt);
  ExpectSoundValues();
  EXPECT_EQ(edit_->GetText(), "");
  EXPECT_EQ(group_->GetItemIndex(), kGroupDefault) << "no number is stored: the default";
  EXPECT_TRUE(check_->GetChecked());
  EXPECT_EQ(Regctrls::StripSpaces(mask_->GetText()), "no name");

  Attempt([&] { vcl::ExportRegistryText(); });
  EXPECT_EQ(Attempt([&] { source_->WriteValues(); }), std::nullopt);
}

// Value names and key names holding each byte 0..255: a byte a name may not
// hold (NUL, CR, LF) raises a clear error for that control; any other byte
// finds exactly the row another program stored under it.
TEST_F(HostileHiveTest, NamesWithEveryByte) {
  raw_->Run("BEGIN");
  for (int b = 0; b < 256; ++b) {
    const std::string name = "N" + std::string(1, static_cast<char>(b)) + "x";
    const std::string marker = "v" + std::to_string(b);
    RawValue(section_, name, kString, Blob{marker});
    const std::int64_t key = RawKey(std::string(kStorePath) + "\\s", name);
    RawValue(key, "", kString, Blob{"k" + marker});
  }
  raw_->Run("COMMIT");
  for (int b = 0; b < 256; ++b) {
    const std::string name = "N" + std::string(1, static_cast<char>(b)) + "x";
    // Names compare without ASCII case: "NZx" is the row "Nzx" replaced.
    const int stored = b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b;
    const std::string marker = "v" + std::to_string(stored);
    const bool forbidden = b == 0 || b == '\n' || b == '\r';

    edit_->SetSection("S");
    edit_->SetItem(name);
    const auto valueError = Attempt([&] { source_->ReadValue(edit_); });
    EXPECT_EQ(valueError.has_value(), forbidden) << "value name byte " << b;
    if (forbidden) {
      EXPECT_NE(valueError->find("value name"), std::string::npos) << *valueError;
    } else {
      EXPECT_EQ(edit_->GetText(), marker) << "value name byte " << b;
    }

    edit_->SetSection("S\\" + name);
    edit_->SetItem("");
    const auto keyError = Attempt([&] { source_->ReadValue(edit_); });
    EXPECT_EQ(keyError.has_value(), forbidden) << "key name byte " << b;
    if (forbidden) {
      EXPECT_NE(keyError->find("key name"), std::string::npos) << *keyError;
    } else {
      EXPECT_EQ(edit_->GetText(), "k" + marker) << "key name byte " << b;
    }
  }
  // The export carries them all, or says why not.
  Attempt([&] { vcl::ExportRegistryText(); });
}

TEST_F(HostileHiveTest, NamesOverTheLimitsRaiseAndNameTheLimit) {
  const std::string longKey(300, 'k');
  const std::string longValue(20000, 'v');
  RawValue(RawKey(std::string(kStorePath) + "\\s", longKey), "Edit", kString, Blob{"deep"});
  RawValue(section_, longValue, kString, Blob{"long"});

  edit_->SetSection("S\\" + longKey);
  const auto keyError = Attempt([&] { source_->ReadValue(edit_); });
  ASSERT_TRUE(keyError.has_value());
  EXPECT_NE(keyError->find("at most 255"), std::string::npos) << *keyError;

  edit_->SetSection("S");
  edit_->SetItem(longValue);
  const auto valueError = Attempt([&] { source_->ReadValue(edit_); });
  ASSERT_TRUE(valueError.has_value());
  EXPECT_NE(valueError->find("at most 16383"), std::string::npos) << *valueError;
  EXPECT_LT(valueError->size(), 1000u) << "the message quotes the whole name";

  // The export names the offender, or writes it: either way it ends.
  Attempt([&] { vcl::ExportRegistryText(); });
}

// A section named by a value, an item named by a key: neither is there, so
// the controls take their defaults.
// A point read binds the folded name as a blob: a row whose fold is text, a
// number or not folded at all is never found, inside a transaction or out.
TEST_F(HostileHiveTest, RowsWhoseFoldNoReadMatchesAreNotFound) {
  const std::vector<SqlValue> folds = {std::string("edit"), std::int64_t{5}, Blob{"Mask"},
                                       Blob{"CHECK"}};
  const char* const names[] = {"Edit", "5", "Mask", "Check"};
  for (std::size_t i = 0; i < folds.size(); ++i)
    raw_->Run("INSERT INTO hive_value (key, fold, name, type, data) VALUES (?1, ?2, ?3, 1, ?4)",
              {section_, folds[i], Blob{names[i]}, Blob{"stored"}});
  RawValue(section_, "Radio", kString, Blob{"found"});
  vcl::TRegIniFile store(kStore);
  for (int inside = 0; inside < 2; ++inside) {
    std::optional<vcl::TStoreTransaction> read;
    if (inside == 1) read.emplace(store, vcl::TStoreTransaction::tmRead);
    for (const char* name : names) {
      EXPECT_EQ(store.ReadString("S", name, "dflt"), "dflt") << name << ", inside " << inside;
      EXPECT_FALSE(store.ValueExists("S", name)) << name << ", inside " << inside;
    }
    EXPECT_EQ(store.ReadString("S", "RADIO", "dflt"), "found") << "inside " << inside;
  }
}

TEST_F(HostileHiveTest, SectionsThatAreValuesAndItemsThatAreKeys) {
  RawValue(section_, "Sub", kString, Blob{"a value, not a key"});
  RawKey(std::string(kStorePath) + "\\s", "Edit");  // a key named as the edit's item
  RawKey(std::string(kStorePath) + "\\s", "Group");

  edit_->SetSection("S\\Sub");
  edit_->SetItem("Anything");
  ASSERT_EQ(Attempt([&] { source_->ReadValues(); }), std::nullopt);
  EXPECT_EQ(edit_->GetText(), "dflt");
  EXPECT_EQ(group_->GetItemIndex(), kGroupDefault);

  edit_->SetSection("S");
  edit_->SetItem("Edit");
  ASSERT_EQ(Attempt([&] { source_->ReadValues(); }), std::nullopt);
  EXPECT_EQ(edit_->GetText(), "dflt");
}

// Key rows whose links another program broke: parents that do not exist, a
// key that is its own parent, two keys that are each other's parent, a
// path that does not match the name, a value of a key that does not exist.
TEST_F(HostileHiveTest, BrokenKeyStructureNeitherHangsNorCrashes) {
  const std::string base = std::string(kStorePath) + "\\s";
  raw_->Run("INSERT INTO hive_key (id, parent, name, path) VALUES (900, 12345, ?1, ?2)",
            {Blob{"Orphan"}, Blob{base + "\\orphan"}});
  raw_->Run("INSERT INTO hive_key (id, parent, name, path) VALUES (901, 901, ?1, ?2)",
            {Blob{"Self"}, Blob{base + "\\self"}});
  raw_->Run("INSERT INTO hive_key (id, parent, name, path) VALUES (902, 903, ?1, ?2)",
            {Blob{"Ping"}, Blob{base + "\\ping"}});
  raw_->Run("INSERT INTO hive_key (id, parent, name, path) VALUES (903, 902, ?1, ?2)",
            {Blob{"Pong"}, Blob{base + "\\ping\\pong"}});
  raw_->Run("INSERT INTO hive_key (id, parent, name, path) VALUES (904, ?1, ?2, ?3)",
            {section_, Blob{"Shown"}, Blob{base + "\\hidden"}});
  raw_->Run("UPDATE hive_key SET parent = 903 WHERE id = 1");  // the root, under a cycle
  for (const std::int64_t key : {900, 901, 902, 903, 904, 5555})
    RawValue(key, "Edit", kString, Blob{"at " + std::to_string(key)});

  for (const char* section : {"S\\Orphan", "S\\Self", "S\\Ping\\Pong", "S\\Hidden", "S\\Shown"}) {
    edit_->SetSection(section);
    Attempt([&] { source_->ReadValues(); });
    ExpectSoundValues();
  }
  Attempt([&] { vcl::ExportRegistryText(); });
  Attempt([&] { vcl::ExportRegistryText(kStore); });
  edit_->SetSection("S\\Orphan");
  EXPECT_EQ(Attempt([&] { source_->WriteValues(); }), std::nullopt);
}

}  // namespace
}  // namespace reliability
