// The store model: names, types, defaults, deletes, paths and limits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "store_test_support.h"
#include "support/temp_dir.h"
#include "vcl/ascii.h"
#include "vcl/exceptions.h"
#include "vcl/hive.h"
#include "vcl/message.h"
#include "vcl/registry.h"

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

using store_testing::Numbered;
using vcl::ERegistryException;
using vcl::TRegIniFile;

// GoogleTest builds a new fixture for each test, so hive_ is made before the body runs and
// destroyed after it. Tests may therefore reuse a store name, as two of them do with "Types",
// without finding each other's values. Where a test loops over cases, though, the cases share one
// hive, and what one round writes is still there in the next.
class StoreModelTest : public ::testing::Test {
 protected:
  testing_support::ScopedHive hive_;
};

// The second write must land on the value the first one made: the data becomes "2", while both
// listings still show "Window" and "Width", the spelling of the write that created them.
TEST_F(StoreModelTest, NamesCompareWithoutAsciiCaseAndKeepTheirFirstCase) {
  TRegIniFile store("Software\\Acme\\Demo");
  store.WriteString("Window", "Width", "1");
  store.WriteString("WINDOW", "WIDTH", "2");
  EXPECT_EQ(store.ReadString("window", "width", ""), "2");
  EXPECT_EQ(store.ReadSections(), std::vector<std::string>{"Window"});
  EXPECT_EQ(store.ReadSection("Window"), std::vector<std::string>{"Width"});

  TRegIniFile sameStore("SOFTWARE\\acme\\DEMO");
  EXPECT_EQ(sameStore.ReadString("Window", "Width", ""), "2");
  // Listing the parent shows "Acme" from the first store. Opening a second store as "acme" neither
  // renames the key nor adds one beside it.
  EXPECT_EQ(vcl::THive().ReadSubKeys("software"), std::vector<std::string>{"Acme"});

  // Only ASCII letters fold: these are two different names.
  store.WriteString("", "\xC3\x84", "upper");  // "Ä"
  // The two names differ only in their second byte, 0x84 against 0xA4. That is the bit 0x20 which
  // also separates "A" from "a", so a fold that set it on every byte would merge them, and the
  // second write would replace "upper".
  store.WriteString("", "\xC3\xA4", "lower");  // "ä"
  EXPECT_EQ(store.ReadString("", "\xC3\x84", ""), "upper");
  EXPECT_EQ(store.ReadString("", "\xC3\xA4", ""), "lower");
}

// Inside a transaction a read finds its value among the section's values as
// read once, by a search of its own: it must find what a read outside finds,
// whatever the names share, and nothing else.
TEST_F(StoreModelTest, ReadsInATransactionFindWhatReadsOutsideFind) {
  // The names share prefixes and lie close in length: "abcdefg", "abcdefgh" and "abcdefghi" have
  // 7, 8 and 9 bytes. A search that compared a prefix alone, or stopped at a block of eight bytes,
  // would take one for another. No two may fold to the same name, because the later write would
  // replace the earlier value and its probe would fail.
  const std::vector<std::string> stored = {"Window.Left",
                                           "Window.LeftMargin",
                                           "Window.Lef",
                                           "WINDOW.TOP",
                                           "abcdefgh",
                                           "abcdefghi",
                                           "abcdefg",
                                           "",
                                           "\xC3\x84",
                                           "\xFF\xFE",
                                           "z",
                                           "I10",
                                           "I2",
                                           "a\x7F",
                                           "Tab\tName",
                                           "caf\xC3\xA9",
                                           "Caf\xC3\xA9s",
                                           "\xC1Z@[`{",
                                           "abc",
                                           "Window.Right",
                                           "Window.Position.Left",
                                           "Window.Position.LeftX"};
  struct Probe {
    const char* name;
    const char* expected;  // the stored name it finds, or nullptr
  };
  // Each hit comes in another spelling or as stored, each miss a small step away from a stored
  // name. Some misses differ only in bit 0x20 from a byte that is no ASCII letter: 0xE1 for 0xC1,
  // "`" for "@", "{" for "[". Lowering by setting that bit without checking for A to Z would turn
  // these misses into hits.
  const Probe probes[] = {
      {"wINDOW.lEFT", "Window.Left"},
      {"window.leftmargin", "Window.LeftMargin"},
      {"WINDOW.LEF", "Window.Lef"},
      {"Window.Top", "WINDOW.TOP"},
      {"ABCDEFGH", "abcdefgh"},
      {"ABCDEFGHI", "abcdefghi"},
      {"ABCDEFG", "abcdefg"},
      {"", ""},
      {"\xC3\x84", "\xC3\x84"},
      {"\xFF\xFE", "\xFF\xFE"},
      {"Z", "z"},
      {"i10", "I10"},
      {"i2", "I2"},
      {"A\x7F", "a\x7F"},
      {"TAB\tNAME", "Tab\tName"},
      {"Window.Le", nullptr},
      {"Window.LeftMargin2", nullptr},
      {"Window.Lefu", nullptr},
      {"abcdefgh\x01", nullptr},
      {"abcdefgi", nullptr},
      {"abcdef", nullptr},
      {"\xC3\xA4", nullptr},  // "\xC3\xA4" is not "\xC3\x84"
      {"\xFF", nullptr},
      {"\xFF\xFE\x01", nullptr},
      {"I1", nullptr},
      {"I20", nullptr},
      {"a\x7E", nullptr},
      {"zz", nullptr},
      {" ", nullptr},
      {"CAF\xC3\xA9", "caf\xC3\xA9"},
      {"caf\xC3\xA9S", "Caf\xC3\xA9s"},
      {"CAF\xC3\x89", nullptr},
      // Only A to Z are lowered, not the bytes beside them nor bytes above
      // ASCII whose low bits are a letter.
      {"\xC1z@[`{", "\xC1Z@[`{"},
      {"\xE1Z@[`{", nullptr},
      {"\xC1Z`[`{", nullptr},
      {"\xC1Z@{`{", nullptr},
      // A difference in any byte counts, at the start, inside or at the end
      // of a short or a long name.
      {"ABC", "abc"},
      {"aBd", nullptr},
      {"aXc", nullptr},
      {"xbc", nullptr},
      {"WINDOW.RIGHT", "Window.Right"},
      {"Window.Righu", nullptr},
      {"Window.Rjght", nullptr},
      {"Window.Sight", nullptr},
      {"window.position.left", "Window.Position.Left"},
      {"Window.Position.Lefu", nullptr},
      {"Window.Position.Meft", nullptr},
      {"Window.Qosition.Left", nullptr},
      {"WINDOW.POSITION.LEFTX", "Window.Position.LeftX"},
      {"Window.Position.LeftY", nullptr},
  };
  TRegIniFile store("Software\\Acme\\Names");
  for (const std::string& name : stored) store.WriteString("Section", name, "value of " + name);
  const auto expect_reads = [&](const char* where) {
    for (const Probe& probe : probes) {
      // The expected text is built from the stored spelling, so a wrong hit shows which name was
      // found. The default "-" cannot be mistaken for a hit, as each stored value begins with
      // "value of ".
      const std::string expected =
          probe.expected != nullptr ? "value of " + std::string(probe.expected) : "-";
      EXPECT_EQ(store.ReadString("Section", probe.name, "-"), expected)
          << vcl::QuoteForMessage(probe.name) << where;
      EXPECT_EQ(store.ValueExists("Section", probe.name), probe.expected != nullptr)
          << vcl::QuoteForMessage(probe.name) << where;
    }
  };
  // The same probes run first without a transaction, then inside one, so a difference between the
  // two ways of reading fails in one pass and not in the other. The suffix in the message tells
  // which.
  expect_reads(" outside a transaction");
  vcl::TStoreTransaction transaction(store, vcl::TStoreTransaction::tmRead);
  expect_reads(" in a transaction");
}

// The same for a section of many values, with every length from 1 to 40
// bytes: each read in a transaction, in an order and case of its own, must
// find its own value, and a name one byte away from a stored one only the
// value stored under that name, if any.
TEST_F(StoreModelTest, ReadsInATransactionFindEachOfManyValues) {
  constexpr int kCount = 1000;
  // The digits of i, then a letter up to 1 + i % 40 bytes: no two alike.
  std::map<std::string, int> names;
  std::vector<std::string> by_index;
  for (int i = 0; i < kCount; ++i) {
    std::string name = std::to_string(i);
    // The max keeps resize from cutting digits off: for i = 120 the wanted length is 1 + 120 % 40
    // = 1, which would leave "1" of "120". For i = 39 the name is "39" followed by 38 times "n",
    // 40 bytes in all.
    name.resize(std::max<std::size_t>(name.size(), 1 + i % 40), static_cast<char>('a' + i % 26));
    names.emplace(name, i);
    by_index.push_back(name);
  }
  // The map is the model the store is checked against. Its lookup is exact, which is enough
  // because the stored names hold digits and lowercase letters, and the changed names below never
  // gain a capital.
  const auto expected = [&](const std::string& name) {
    const auto found = names.find(name);
    return found == names.end() ? std::string("-") : std::to_string(found->second);
  };
  TRegIniFile store("Software\\Acme\\Many");
  {
    // There is no Commit here: the reads below count on the writes being kept when the block ends.
    // The block also closes this transaction before the read transaction on the same store begins.
    vcl::TStoreTransaction write(store, vcl::TStoreTransaction::tmWrite);
    for (const auto& [name, i] : names) store.WriteString("Section", name, std::to_string(i));
  }
  vcl::TStoreTransaction read(store, vcl::TStoreTransaction::tmRead);
  for (int step = 0; step < kCount; ++step) {
    // 7919 and 1000 have no common factor, so the product modulo 1000 visits each index once: 0,
    // 919, 838 and so on. A search that only works when names are asked for in stored order would
    // fail here.
    const std::string& name = by_index[(step * 7919) % kCount];  // each once, scattered
    std::string upper = name;
    for (char& c : upper) c = vcl::AsciiUpper(c);
    std::string changed = name;
    // The changed byte moves along the name with the step. The result may be another stored name:
    // "40" with its last digit flipped is "41", which holds 41. That is why the expectation is
    // looked up and not simply "-".
    changed[step % changed.size()] ^= 0x01;  // never a change of case
    EXPECT_EQ(store.ReadString("Section", step % 2 == 0 ? upper : name, "-"), expected(name))
        << name;
    EXPECT_EQ(store.ReadString("Section", changed, "-"), expected(changed)) << changed;
    // One byte more than a stored name. The leading digits belong to one name only, so the longer
    // one is never stored and the default must come back.
    EXPECT_EQ(store.ReadString("Section", name + "x", "-"), expected(name + "x")) << name;
  }
}

TEST_F(StoreModelTest, ReadsConvertBetweenTypes) {
  // The default is no case's valid result, so a refused text cannot be confused with a converted
  // one.
  constexpr std::int32_t kDefault = -7;
  struct Case {
    const char* stored;
    std::int32_t expected;
  };
  // A text converts only when the whole of it is an optional single sign and decimal digits, and
  // the number fits 32 bits. 2147483647 is read, while 2147483648 gives the default and does not
  // wrap to a negative number. The twenty nines would overflow 64 bits as well.
  const Case cases[] = {
      {"42", 42},
      {"+42", 42},
      {"-42", -42},
      {"-0", 0},
      {"007", 7},
      {"2147483647", std::numeric_limits<std::int32_t>::max()},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", kDefault},
      {"-2147483649", kDefault},
      {"99999999999999999999", kDefault},
      {"", kDefault},
      {"+", kDefault},
      {"-", kDefault},
      {" 42", kDefault},
      {"42 ", kDefault},
      {"4 2", kDefault},
      {"0x2a", kDefault},
      {"12a", kDefault},
      {"1e3", kDefault},
      {"--1", kDefault},
  };
  TRegIniFile store("Types");
  for (const Case& c : cases) {
    store.WriteString("S", "v", c.stored);
    EXPECT_EQ(store.ReadInteger("S", "v", kDefault), c.expected) << "stored \"" << c.stored << "\"";
    // Reading as a string gives the stored text back as written, so "+42" and "007" keep their
    // sign and zeros even though they also read as numbers.
    EXPECT_EQ(store.ReadString("S", "v", "def"), c.stored);
  }
  for (const std::int32_t number : {0, 42, -1, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()}) {
    store.WriteInteger("S", "n", number);
    EXPECT_EQ(store.ReadInteger("S", "n", kDefault), number);
    EXPECT_EQ(store.ReadString("S", "n", "def"), std::to_string(number));
  }
}

TEST_F(StoreModelTest, WritesReplaceTheValueWhateverItsType) {
  TRegIniFile store("Types");
  store.WriteInteger("S", "v", 5);
  store.WriteString("S", "V", "five");
  auto values = store.ReadSectionValues("S");
  ASSERT_EQ(values.size(), 1u);
  // The write as "V" replaced the data and the type but not the name, and it left one value, not
  // an integer and a string side by side.
  EXPECT_EQ(values[0].name, "v");
  EXPECT_EQ(values[0].value, vcl::TRegValue::String("five"));
  store.WriteInteger("s", "v", 6);
  values = store.ReadSectionValues("S");
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].value, vcl::TRegValue::Integer(6));
}

// Inside a write transaction a write first tries to replace a value that is
// there, and creates it only when that finds nothing; a walk may replace some
// values of a key and create others, in any order, across keys.
TEST_F(StoreModelTest, WritesInATransactionReplaceOrCreateEachValue) {
  TRegIniFile store("Software\\Acme\\Walk");
  store.WriteString("Old", "Kept", "k");
  store.WriteString("Old", "Text", "t");
  store.WriteInteger("Old", "Number", 1);
  store.WriteString("Empty\\Below", "x", "made Empty without values");
  {
    vcl::TStoreTransaction walk(store, vcl::TStoreTransaction::tmWrite);
    store.WriteString("old", "TEXT", "replaced");  // keeps the name "Text"
    store.WriteString("New", "First", "1");        // a key made in the walk
    store.WriteString("Old", "Added", "created");  // nothing to replace
    store.WriteString("OLD", "number", "now a string");
    store.WriteString("Empty", "Only", "in a key that had no values");
    store.WriteInteger("new", "first", 2);
    store.WriteInteger("New", "Second", 3);
    store.WriteString("Old", "Added", "replaced again");
    walk.Commit();
  }
  using vcl::TRegValue;
  // Reads a section after the commit as pairs of name and typed value, so that the comparisons
  // below check the order, the spelling and the type together.
  const auto values = [&](const std::string& section) {
    std::vector<std::pair<std::string, TRegValue>> pairs;
    for (const vcl::TRegNamedValue& v : store.ReadSectionValues(section))
      pairs.emplace_back(v.name, v.value);
    return pairs;
  };
  using Values = std::vector<std::pair<std::string, TRegValue>>;
  // "Added" was created and then replaced within the same transaction, so it must appear once with
  // its last text. "Number" began as an integer and is now a string. "Kept" was not touched by the
  // walk.
  EXPECT_EQ(values("Old"), (Values{{"Added", TRegValue::String("replaced again")},
                                   {"Kept", TRegValue::String("k")},
                                   {"Number", TRegValue::String("now a string")},
                                   {"Text", TRegValue::String("replaced")}}));
  EXPECT_EQ(values("New"),
            (Values{{"First", TRegValue::Integer(2)}, {"Second", TRegValue::Integer(3)}}));
  // The value of the key below, "x" in "Empty\\Below", must not be listed here: a section's values
  // are its own.
  EXPECT_EQ(values("Empty"), (Values{{"Only", TRegValue::String("in a key that had no values")}}));
}

TEST_F(StoreModelTest, StringsKeepEveryByte) {
  // The strings with a NUL are built with an explicit length, because a conversion from a plain
  // literal would stop at the first zero byte. The long one has 100004 bytes, with its NUL after
  // the first 100000.
  const std::string values[] = {
      std::string("a\0b", 3),
      std::string("\0", 1),
      "line\r\nbreak\nand\rmore",
      "\x80\xFF\xFE high bytes",
      "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80",
      std::string(100000, 'x') + std::string("\0end", 4),
      "",
  };
  TRegIniFile store("Bytes");
  int index = 0;
  for (const std::string& value : values) {
    const std::string item = Numbered("v", index++);
    store.WriteString("", item, value);
    EXPECT_EQ(store.ReadString("", item, "def"), value) << item;
  }
  // Another store object on the same key reads them back from the file.
  TRegIniFile again("Bytes");
  // The two read again are those with a NUL inside, the short one and the long one.
  EXPECT_EQ(again.ReadString("", "v0", "def"), values[0]);
  EXPECT_EQ(again.ReadString("", "v5", "def"), values[5]);
}

// Also inside a transaction, and while there is no hive file at all (a walk
// of a program's first run reads and deletes before anything was written).
TEST_F(StoreModelTest, MissingValuesAndKeysGiveTheDefaultAndCreateNothing) {
  using Mode = std::optional<vcl::TStoreTransaction::TMode>;
  // The order matters: the rounds without a file must come first, since CreateKey makes the file
  // and no round removes it.
  for (const bool file_exists : {false, true}) {
    for (const Mode mode :
         {Mode(), Mode(vcl::TStoreTransaction::tmRead), Mode(vcl::TStoreTransaction::tmWrite)}) {
      SCOPED_TRACE(std::string(file_exists ? "a hive" : "no hive file") +
                   (!mode                                     ? ", no transaction"
                    : *mode == vcl::TStoreTransaction::tmRead ? ", a read transaction"
                                                              : ", a write transaction"));
      // This makes "Software" without "Acme" below it, so a lookup of the store's key finds its
      // parent and then fails, a different path from finding no file.
      if (file_exists) vcl::THive().CreateKey("Software\\Other");
      TRegIniFile store("Software\\Acme");
      // Declared after the store so that it is destroyed before it: the transaction refers to a
      // store that must still be alive when it ends.
      std::optional<vcl::TStoreTransaction> transaction;
      if (mode) transaction.emplace(store, *mode);
      for (int pass = 0; pass < 2; ++pass) {  // the second reads what the first did
        EXPECT_EQ(store.ReadString("Nowhere\\Deeper", "x", "def"), "def");
        EXPECT_EQ(store.ReadInteger("Nowhere", "x", 17), 17);
        EXPECT_EQ(store.ReadString("", "x", "def"), "def");
        EXPECT_FALSE(store.ValueExists("", "x"));
        EXPECT_FALSE(store.SectionExists("Nowhere"));
        EXPECT_TRUE(store.ReadSections("Nowhere").empty());
        EXPECT_TRUE(store.ReadSection("Nowhere").empty());
        // Both deletes also run in a read transaction here. With nothing to delete they must
        // neither raise nor create anything.
        store.DeleteKey("", "x");
        store.EraseSection("Nowhere");
      }
      // Committing before the checks makes a key or file created by mistake visible to the
      // separate THive objects below.
      if (transaction) transaction->Commit();
      EXPECT_EQ(vcl::THive().FileExists(), file_exists);
      EXPECT_FALSE(vcl::THive().KeyExists("Software\\Acme"));
    }
  }
}

TEST_F(StoreModelTest, WritesCreateTheStoreKeyAndSectionsOpeningCreatesNothing) {
  vcl::THive hive;
  hive.CreateKey("Software");
  TRegIniFile store("Software\\Acme\\Demo");
  EXPECT_FALSE(hive.KeyExists("Software\\Acme"));
  // The empty section is the store's own key, which does not exist until something is written.
  EXPECT_FALSE(store.SectionExists(""));

  // One write three sections down must create the missing part of the store's path and each
  // section on the way.
  store.WriteInteger("Forms\\Main\\Grid", "Columns", 3);
  EXPECT_TRUE(store.SectionExists("Forms"));
  EXPECT_TRUE(store.SectionExists("Forms\\Main"));
  EXPECT_EQ(store.ReadSections(), std::vector<std::string>{"Forms"});
  EXPECT_EQ(store.ReadSections("Forms\\Main"), std::vector<std::string>{"Grid"});
  // The path may be split anywhere between the first two arguments: "Software\\Acme" with
  // "Demo\\Forms\\Main\\Grid" reaches the same key as the store with its section.
  EXPECT_EQ(hive.ReadValue("Software\\Acme", "Demo\\Forms\\Main\\Grid", "Columns"),
            vcl::TRegValue::Integer(3));
}

TEST_F(StoreModelTest, PathsIgnoreEmptyComponents) {
  TRegIniFile store("\\Software\\\\Acme\\");
  // Only the lookup ignores empty components; the name is returned exactly as it was given.
  EXPECT_EQ(store.GetFileName(), "\\Software\\\\Acme\\");
  store.WriteString("\\Sub\\\\Deep\\", "x", "1");
  TRegIniFile plain("Software\\Acme");
  EXPECT_EQ(plain.ReadString("Sub\\Deep", "x", ""), "1");
  EXPECT_EQ(vcl::THive().ReadSubKeys(""), std::vector<std::string>{"Software"});
}

TEST_F(StoreModelTest, TheEmptyItemIsTheUnnamedValue) {
  TRegIniFile store("Unnamed");
  store.WriteString("Key", "", "default text");
  store.WriteString("Key", "named", "other");
  EXPECT_EQ(store.ReadString("Key", "", ""), "default text");
  // The unnamed value is listed as "" and sorts before every other name.
  EXPECT_EQ(store.ReadSection("Key"), (std::vector<std::string>{"", "named"}));
  // An empty item means the unnamed value, not the whole section, so "named" has to survive.
  store.DeleteKey("Key", "");
  EXPECT_FALSE(store.ValueExists("Key", ""));
  EXPECT_TRUE(store.ValueExists("Key", "named"));
}

TEST_F(StoreModelTest, DeleteKeyDeletesOnlyTheValue) {
  TRegIniFile store("Deletes");
  store.WriteString("S", "a", "1");
  store.WriteString("S", "b", "2");
  store.DeleteKey("s", "A");
  EXPECT_FALSE(store.ValueExists("S", "a"));
  EXPECT_TRUE(store.ValueExists("S", "b"));
  EXPECT_TRUE(store.SectionExists("S"));

  EXPECT_NO_THROW(store.DeleteKey("S", "a"));
  EXPECT_NO_THROW(store.DeleteKey("Missing\\Section", "a"));
  EXPECT_FALSE(store.SectionExists("Missing"));
}

TEST_F(StoreModelTest, EraseSectionDeletesTheKeyTreeAndNothingBeside) {
  TRegIniFile store("Erase");
  // Names that sort right around "A\...", where a careless range would cut.
  for (const char* section : {"A", "A\\B", "A\\B\\C", "A B", "A!", "A]", "A\\B]", "AB", "B"})
    store.WriteString(section, "v", section);
  // The separator is byte 0x5C and "]" is 0x5D, so "A]" sorts right after the paths below A and
  // must stay, while "A\\B]" is a child of A and must go. Space and "!" sort before the separator.
  // The section is named in another case than it was written.
  store.EraseSection("a");
  EXPECT_FALSE(store.SectionExists("A"));
  EXPECT_FALSE(store.SectionExists("A\\B\\C"));
  EXPECT_EQ(store.ReadString("A\\B", "v", "gone"), "gone");
  EXPECT_EQ(store.ReadSections(), (std::vector<std::string>{"A B", "A!", "A]", "AB", "B"}));
  for (const char* section : {"A B", "A!", "A]", "AB", "B"})
    EXPECT_EQ(store.ReadString(section, "v", ""), section);

  EXPECT_NO_THROW(store.EraseSection("Missing"));
  // The empty section erases the store's own key with everything below it, though the store object
  // stays usable.
  store.EraseSection("");
  EXPECT_FALSE(vcl::THive().KeyExists("Erase"));
  // The store goes on: a write makes its key again.
  store.WriteString("", "back", "yes");
  EXPECT_EQ(store.ReadString("", "back", ""), "yes");
  // Nothing erased comes back with a key of the same name.
  store.WriteString("B", "new", "1");
  // "B" held a value "v" before the erase. Listing only "new" shows that the old value was deleted
  // and not merely cut off from its key.
  EXPECT_EQ(store.ReadSection("B"), std::vector<std::string>{"new"});
}

TEST_F(StoreModelTest, ListsAreOrderedWithoutRegardToCase) {
  TRegIniFile store("Order");
  for (const char* name : {"b", "C", "a", "B2"}) {
    store.WriteString(name, "x", "");
    store.WriteInteger("", name, 1);
  }
  // Plain byte order would give B2, C, a, b. Without regard to case "b" comes before "B2", because
  // it is a prefix of it.
  EXPECT_EQ(store.ReadSections(), (std::vector<std::string>{"a", "b", "B2", "C"}));
  EXPECT_EQ(store.ReadSection(""), (std::vector<std::string>{"a", "b", "B2", "C"}));
  const auto values = store.ReadSectionValues("");
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[2].name, "B2");
  EXPECT_EQ(values[2].value.type, vcl::rdInteger);
}

TEST_F(StoreModelTest, NamesOverTheLimitsRaise) {
  const std::string key255(255, 'k');
  const std::string key256(256, 'k');
  std::string wideKey255;
  // The limit for a key counts characters, not bytes: this name is twice as long in bytes as
  // key255 and must still be accepted.
  for (int i = 0; i < 255; ++i) wideKey255 += "\xC3\xA9";  // 255 characters, 510 bytes
  const std::string value16383(16383, 'v');
  const std::string value16384(16384, 'v');

  TRegIniFile store("Limits");
  EXPECT_NO_THROW(store.WriteString(key255, "x", "ok"));
  EXPECT_NO_THROW(store.WriteString(wideKey255, "x", "ok"));
  EXPECT_NO_THROW(store.WriteString("", value16383, "ok"));
  EXPECT_EQ(store.ReadString("", value16383, ""), "ok");

  EXPECT_THAT([&] { store.WriteString("Fine\\" + key256, "x", "no"); },
              ThrowsMessage<ERegistryException>(HasSubstr("at most 255")));
  EXPECT_THROW(TRegIniFile("Software\\" + key256), ERegistryException);
  // Reads check names too: a name over the limit raises instead of giving the default, unlike a
  // valid name that is merely missing.
  EXPECT_THROW(store.ReadString(key256, "x", ""), ERegistryException);
  EXPECT_THROW(store.WriteString("", value16384, "no"), ERegistryException);
  EXPECT_THROW(store.ReadInteger("", value16384, 0), ERegistryException);
  EXPECT_THROW(store.WriteString("", std::string("a\nb"), "no"), ERegistryException);
  EXPECT_THROW(store.WriteString(std::string("a\0b", 3), "x", "no"), ERegistryException);
  // The refused write began with a valid component. Nothing of it may remain, so "Fine" must not
  // have been created on the way.
  EXPECT_FALSE(store.SectionExists("Fine"));
}

// A registry's depth: 512 levels of keys, refused beyond, the same for a
// path given whole and for a section below a store.
TEST_F(StoreModelTest, KeyPathsHaveAtMost512Levels) {
  // Builds k0 to k510, 511 components; the trailing separator adds no level. Under the store's key
  // "Deep" that makes 512 levels, the most allowed, and path512 makes 513.
  std::string path511;
  for (int i = 0; i < 511; ++i) path511 += Numbered("k", i) + "\\";
  const std::string path512 = path511 + "last";

  TRegIniFile store("Deep");
  EXPECT_NO_THROW(store.WriteInteger(path511, "x", 1));  // 512 levels with the store's key
  EXPECT_EQ(store.ReadInteger(path511, "x", 0), 1);
  vcl::THive hive;
  EXPECT_EQ(hive.ReadValue("Deep", path511, "x"), vcl::TRegValue::Integer(1));

  // Each call goes one level or more beyond the limit, through a store's write and read, the
  // creation of a key, the opening of a store and an existence check. Queries must raise as well,
  // and not answer that the key is missing.
  for (const auto& write : std::vector<std::function<void()>>{
           [&] { store.WriteInteger(path512, "x", 1); },
           [&] { store.ReadInteger(path512, "x", 0); },
           [&] { hive.CreateKey("Deep\\" + path512); },
           [&] { TRegIniFile("Deep\\" + path512); },
           // A path far beyond the limit is refused at once, not parsed whole.
           [&] {
             std::string huge;
             for (int i = 0; i < 100000; ++i) huge += "a\\";
             hive.KeyExists(huge);
           },
       }) {
    EXPECT_THAT(write, ThrowsMessage<ERegistryException>(HasSubstr("at most 512")));
  }
}

// A name that holds a NUL byte or other control bytes is shown escaped in
// full, not cut off where a C string would end.
TEST_F(StoreModelTest, MessagesShowNamesEscaped) {
  TRegIniFile store("Names");
  // The length is given because of the NUL: 6 bytes, the NUL, 5 bytes and the 0x01 make 13. The
  // expected text is a raw string, so it looks for the backslashes themselves in the message.
  const std::string name("before\0after\x01", 13);
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { store.WriteString("", name, "x"); },
           [&] { store.WriteString(name, "x", "x"); },
       }) {
    EXPECT_THAT(call, ThrowsMessage<ERegistryException>(HasSubstr(R"("before\0after\x01")")));
  }
}

TEST_F(StoreModelTest, NamesReachTheDatabaseOnlyAsData) {
  // The quote would end a string literal if the name were pasted into a statement, and the rest
  // would drop the table of values. The text serves as store key, section, item and value, so each
  // of these has to be passed as data.
  const std::string hostile = "x'); DROP TABLE hive_value; --\"";
  TRegIniFile store(hostile);
  store.WriteString(hostile, hostile, hostile);
  // This write needs the table, so it would fail had the name been run as SQL.
  store.WriteString("other", "kept", "yes");
  EXPECT_EQ(store.ReadString(hostile, hostile, ""), hostile);
  EXPECT_EQ(store.ReadString("other", "kept", ""), "yes");
  EXPECT_EQ(store.ReadSections(), (std::vector<std::string>{"other", hostile}));
}

TEST_F(StoreModelTest, StoresOnOneHiveSeeEachOthersWrites) {
  TRegIniFile first("Shared");
  TRegIniFile second("Shared");
  first.WriteString("S", "x", "from first");
  // Both objects stay open throughout, so neither may go on answering from what it read or wrote
  // earlier itself.
  EXPECT_EQ(second.ReadString("S", "x", ""), "from first");
  second.DeleteKey("S", "x");
  EXPECT_FALSE(first.ValueExists("S", "x"));
}

TEST_F(StoreModelTest, TheHiveIsLookedUpAtEachOpen) {
  TRegIniFile outer("Where");
  outer.WriteString("", "which", "outer");
  {
    testing_support::ScopedHive other;
    TRegIniFile inner("Where");
    // While the second ScopedHive lives, a newly opened store goes to that hive, so the same key
    // name finds nothing of the outer value.
    EXPECT_EQ(inner.ReadString("", "which", "none"), "none");
    inner.WriteString("", "which", "inner");
    EXPECT_EQ(vcl::THive(other.file()).ReadValue("Where", "", "which"),
              vcl::TRegValue::String("inner"));
  }
  // The inner store and its hive are gone at this point, so a new store must find the first hive
  // again, with its value not overwritten by "inner".
  EXPECT_EQ(TRegIniFile("Where").ReadString("", "which", ""), "outer");
}

TEST_F(StoreModelTest, StoresOpenedOnTwoThreadsShareTheHiveSafely) {
  constexpr int kWrites = 200;
  // Opens a new store for each of the 200 writes, so the threads also meet while opening and
  // closing, not only while writing. A failed read is reported through the result, which the main
  // thread checks.
  const auto work = [](const std::string& section) {
    for (int i = 0; i < kWrites; ++i) {
      TRegIniFile store("Threads");
      store.WriteInteger(section, Numbered("n", i), i);
      if (store.ReadInteger(section, Numbered("n", i), -1) != i) return false;
    }
    return true;
  };
  // Each flag is written by one thread and read only after the joins, so the flags need no lock.
  bool firstOk = false;
  bool secondOk = false;
  std::thread first([&] { firstOk = work("first"); });
  std::thread second([&] { secondOk = work("second"); });
  first.join();
  second.join();
  EXPECT_TRUE(firstOk);
  EXPECT_TRUE(secondOk);
  TRegIniFile store("Threads");
  // The threads write to different sections of one store, so 200 names in each shows that neither
  // thread's writes were lost to the other's.
  EXPECT_EQ(store.ReadSection("first").size(), static_cast<std::size_t>(kWrites));
  EXPECT_EQ(store.ReadSection("second").size(), static_cast<std::size_t>(kWrites));
}

}  // namespace
