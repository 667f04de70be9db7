// The store's internal parts on their own: the table of a key's values read
// in a transaction, the caches of a transaction, the
// table through which a key's waiting values are stored in one statement,
// and the dropping of waiting values that are stored as given. (What the hive does with them is
// tested through the public classes, in the other files here and in tests/reliability.)
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "store/connection.h"
#include "store/hive_schema.h"
#include "store/pending_values.h"
#include "store/sqlite_db.h"
#include "store/transaction_cache.h"
#include "store/unchanged_values.h"
#include "support/temp_dir.h"
#include "vcl/message.h"

namespace {

using vcl::store::KeyValues;
using vcl::store::PendingValues;
using vcl::store::PendingValuesTable;
using vcl::store::StoredData;
using vcl::store::TransactionCache;

StoredData Text(std::string_view bytes, std::int64_t kind = 1) {
  StoredData data;
  data.kind = kind;
  data.bytes = bytes;
  return data;
}

StoredData Number(std::int64_t number, std::int64_t kind = 4) {
  StoredData data;
  data.kind = kind;
  data.is_number = true;
  data.number = number;
  return data;
}

// What a read of the key finds: "1:text", "4:#42", or "-" for nothing.
std::string Shown(const std::optional<StoredData>& data) {
  if (!data) return "-";
  return std::to_string(data->kind) + ":" +
         (data->is_number ? "#" + std::to_string(data->number) : std::string(data->bytes));
}

// A key's values as the hive reads them in a transaction: rows of (fold,
// type, data) given to the capture of an in-memory database.
class Captured {
 public:
  Captured() {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open(":memory:", &db);
    db_.reset(db);
    vcl::store::Check(db, rc);
    vcl::store::Execute(db, "CREATE TABLE key_rows (fold, type, data)");
    capture_.emplace(db);
  }

  // `sql_rows`: the VALUES of key_rows, as SQL.
  KeyValues Values(const std::string& sql_rows) {
    vcl::store::Execute(db_.get(), "DELETE FROM key_rows");
    if (!sql_rows.empty())
      vcl::store::Execute(db_.get(), ("INSERT INTO key_rows VALUES " + sql_rows).c_str());
    vcl::store::Statement select(db_.get(),
                                 "SELECT capture_values(fold, type, data) FROM key_rows");
    vcl::store::Query query(select);
    KeyValues values;
    capture_->Run(query, values);
    return values;
  }

 private:
  vcl::store::DatabaseHandle db_;
  std::optional<vcl::store::KeyValuesCapture> capture_;
};

// Gives the values it was made with, counting the reads.
struct CountedRead {
  KeyValues values;
  int* reads;
  void operator()(KeyValues& into) const {
    ++*reads;
    into = values;
  }
};

// The table of a key's values finds a name by its folded form, a word at a
// time: a difference in any byte of a short or a long name counts (pieces
// of 8 bytes and a last piece of 1 to 8, read in two loads that may
// overlap), and only A to Z fold.
TEST(KeyValuesTest, FindsEachNameWithoutRegardToAsciiCaseOnly) {
  Captured captured;
  const KeyValues values = captured.Values(
      "(x'7769647468', 4, 640),"                                        // width
      "(x'7469746c65', 1, x'44656d6f'),"                                // title
      "(x'', 1, x'756e6e616d6564'),"                                    // the unnamed value
      "(x'c384726765', 1, x'756d6c617574'),"                            // \xC3\x84rge
      "(x'6162636465666768', 1, x'38'),"                                // abcdefgh
      "(x'616263646566676869', 1, x'39'),"                              // abcdefghi
      "(x'77696e646f772e706f736974696f6e2e6c656674', 1, x'6c6f6e67'),"  // window.position.left
      "(x'c17a405b607b', 1, x'6d6978'),"                                // \xC1z@[`{
      "(x'7469746c65', 1, x'7365636f6e64'),"  // title again: the first stays
      "('text', 1, x'74657874'),"             // a fold that is no BLOB
      "(x'6e756d', 11, -5)");                 // num
  const std::pair<const char*, const char*> cases[] = {
      {"Width", "4:#640"},
      {"WIDTH", "4:#640"},
      {"tItLe", "1:Demo"},
      {"", "1:unnamed"},
      {"\xC3\x84RGE", "1:umlaut"},
      {"\xC3\xA4rge", "-"},
      {"ABCDEFGH", "1:8"},
      {"ABCDEFGHI", "1:9"},
      {"abcdefgi", "-"},
      {"abcdefghj", "-"},
      {"bbcdefghi", "-"},
      {"abcdefg", "-"},
      {"Window.Position.Left", "1:long"},
      {"Window.Position.Lefu", "-"},
      {"Window.Qosition.Left", "-"},
      {"Xindow.Position.Left", "-"},
      {"\xC1z@[`{", "1:mix"},
      {"\xE1Z@[`{", "-"},  // a byte above ASCII whose low bits are a letter
      {"\xC1Z`[`{", "-"},
      {"text", "-"},
      {"NUM", "11:#-5"},
      {"widt", "-"},
      {"widths", "-"},
  };
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(Shown(values.Find(name)), expected) << vcl::QuoteForMessage(name);
}

// Only the store's own reads, while they run, call the capture.
TEST(KeyValuesTest, TheCaptureServesOnlyTheStoresOwnReads) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open(":memory:", &db);
  vcl::store::DatabaseHandle handle(db);
  vcl::store::Check(db, rc);
  vcl::store::KeyValuesCapture capture(db);
  char* message = nullptr;
  EXPECT_NE(sqlite3_exec(db, "SELECT capture_values(x'61', 1, x'62')", nullptr, nullptr, &message),
            SQLITE_OK);
  ASSERT_NE(message, nullptr);
  EXPECT_STREQ(message, "capture_values is only for the store's own reads");
  sqlite3_free(message);
}

// Everything the cache holds belongs to one transaction: a use in another,
// or outside one (0), finds nothing of it, whichever part it asks for.
TEST(TransactionCacheTest, AnotherTransactionFindsNothingOfTheOneBefore) {
  struct Case {
    const char* name;
    std::uint64_t first;
    std::uint64_t then;
    bool kept;
  };
  const Case cases[] = {
      {"the same transaction", 7, 7, true},
      {"the next transaction", 7, 8, false},
      {"an earlier number", 8, 7, false},
      {"no transaction open", 7, 0, false},
      {"outside any transaction both times", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransactionCache cache;
    int reads = 0;
    Captured captured;
    const CountedRead read{captured.Values("(x'6c656674', 4, 1)"), &reads};
    cache.ValuesOf(c.first, "k", read);
    cache.NoteWrittenKey(c.first, "w", 42);
    PendingValues& waiting = cache.Pending(c.first);
    waiting.Add("Left", Number(2));
    cache.SetPendingKey(42, vcl::store::ParseKeyPath("W"));

    EXPECT_EQ(cache.LastRead(c.then, "k") != nullptr, c.kept);
    EXPECT_EQ(cache.WrittenKey(c.then, "w"),
              c.kept ? std::optional<std::int64_t>(42) : std::nullopt);
    EXPECT_EQ(cache.Pending(c.then).Rows(), c.kept ? 1u : 0u);
    cache.ValuesOf(c.then, "k", read);
    EXPECT_EQ(reads, c.kept ? 1 : 2);
  }
}

// Within a transaction a key's values are read once, and read again only
// after a write to that key or after everything was forgotten; the reads
// without a step see only the key read last.
TEST(TransactionCacheTest, AKeyIsReadOnceUntilItIsForgotten) {
  TransactionCache cache;
  Captured captured;
  int reads_a = 0;
  int reads_b = 0;
  const CountedRead a{captured.Values("(x'78', 1, x'61')"), &reads_a};
  const CountedRead b{captured.Values("(x'78', 1, x'62')"), &reads_b};
  constexpr std::uint64_t kNow = 3;

  EXPECT_EQ(Shown(cache.ValuesOf(kNow, "a", a).Find("X")), "1:a");
  EXPECT_EQ(Shown(cache.ValuesOf(kNow, "b", b).Find("X")), "1:b");
  ASSERT_NE(cache.LastRead(kNow, "b"), nullptr);
  EXPECT_EQ(cache.LastRead(kNow, "a"), nullptr);  // not the last one read
  EXPECT_EQ(Shown(cache.ValuesOf(kNow, "a", a).Find("x")), "1:a");
  EXPECT_EQ(reads_a, 1);
  EXPECT_EQ(reads_b, 1);

  cache.ForgetKey("a");  // a write to it
  EXPECT_EQ(cache.LastRead(kNow, "a"), nullptr);
  cache.ValuesOf(kNow, "a", a);
  cache.ValuesOf(kNow, "b", b);
  EXPECT_EQ(reads_a, 2);
  EXPECT_EQ(reads_b, 1);  // another key's values stay

  cache.NoteWrittenKey(kNow, "a", 5);
  cache.Forget();  // a deletion of keys, an import
  EXPECT_EQ(cache.LastRead(kNow, "b"), nullptr);
  EXPECT_EQ(cache.WrittenKey(kNow, "a"), std::nullopt);
  cache.ValuesOf(kNow, "b", b);
  EXPECT_EQ(reads_b, 2);
}

// --- the table of waiting values ------------------------------------------

class PendingValuesTableTest : public ::testing::Test {
 protected:
  PendingValuesTableTest() {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open(":memory:", &db);
    db_.reset(db);
    vcl::store::Check(db, rc);
    vcl::store::Execute(db, "CREATE TABLE copied (fold, name, type, data)");
    table_.emplace(db);
  }

  // Every row of the table as the store's statement takes them (INSERT ...
  // SELECT, as it runs only while Run serves `values`): "fold|name|type|
  // storage class of the data:the data", the bytes shown escaped.
  std::vector<std::string> Copied(const PendingValues& values) {
    vcl::store::Execute(db_.get(), "DELETE FROM copied");
    vcl::store::Statement copy(
        db_.get(), "INSERT INTO copied SELECT fold, name, type, data FROM pending_values");
    vcl::store::Query run(copy);
    table_->Run(run, values);
    vcl::store::Statement read(db_.get(),
                               "SELECT typeof(fold) || typeof(name) || typeof(type), fold, name, "
                               "type, typeof(data), CAST(data AS BLOB) FROM copied ORDER BY rowid");
    vcl::store::Query rows(read);
    std::vector<std::string> shown;
    while (rows.Step()) {
      EXPECT_EQ(rows.Bytes(0), "blobblobinteger");
      shown.push_back(vcl::QuoteForMessage(rows.Bytes(1)) + "|" +
                      vcl::QuoteForMessage(rows.Bytes(2)) + "|" + std::to_string(rows.Integer(3)) +
                      "|" + rows.Bytes(4) + ":" + vcl::QuoteForMessage(rows.Bytes(5)));
    }
    return shown;
  }

  vcl::store::DatabaseHandle db_;
  std::optional<PendingValuesTable> table_;
};

// Each row comes out as it went in: the folded name, the name as given, the
// type and the data (an integer as an integer, bytes as a BLOB, empty ones
// included, every byte kept).
TEST_F(PendingValuesTableTest, GivesEachValueAsItWasGiven) {
  PendingValues values;
  values.Add("Width", Number(-640));
  values.Add("", Text(""));
  values.Add("Title", Text(std::string_view("a\0b\r\n", 5)));
  values.Add("\xC3\x84Mixed", Text("\xFF", 2));
  values.Add("Big", Number(INT64_MIN, 11));
  EXPECT_EQ(Copied(values), (std::vector<std::string>{
                                R"("width"|"Width"|4|integer:"-640")",
                                R"(""|""|1|blob:"")",
                                R"("title"|"Title"|1|blob:"a\0b\r\n")",
                                // valid UTF-8 is shown as it is
                                "\"\xC3\x84mixed\"|\"\xC3\x84Mixed\"|2|blob:\"\\xff\"",
                                R"("big"|"Big"|11|integer:"-9223372036854775808")",
                            }));
}

// Rows taken out (the values a save gives as stored) leave the others whole
// and in their order, wherever they were; and the buffer serves the next
// batch after Clear.
TEST_F(PendingValuesTableTest, RowsTakenOutLeaveTheOthersWhole) {
  struct Case {
    const char* name;
    std::vector<std::string> dropped;  // folded names
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"the first",
       {"alpha"},
       {R"("beta"|"Beta"|1|blob:"22")", R"("gamma"|"GAMMA"|4|integer:"3")"}},
      {"the middle",
       {"beta"},
       {R"("alpha"|"Alpha"|1|blob:"1")", R"("gamma"|"GAMMA"|4|integer:"3")"}},
      {"the last", {"gamma"}, {R"("alpha"|"Alpha"|1|blob:"1")", R"("beta"|"Beta"|1|blob:"22")"}},
      {"all", {"alpha", "beta", "gamma"}, {}},
      {"none",
       {},
       {R"("alpha"|"Alpha"|1|blob:"1")", R"("beta"|"Beta"|1|blob:"22")",
        R"("gamma"|"GAMMA"|4|integer:"3")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PendingValues values;
    values.Add("Alpha", Text("1"));
    values.Add("Beta", Text("22"));
    values.Add("GAMMA", Number(3));
    std::vector<std::string> seen;
    values.RemoveIf([&](std::string_view folded, const StoredData& data) {
      seen.push_back(std::string(folded) + "=" + Shown(data));
      return std::find(c.dropped.begin(), c.dropped.end(), folded) != c.dropped.end();
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"alpha=1:1", "beta=1:22", "gamma=4:#3"}));
    EXPECT_EQ(values.Rows(), c.expected.size());
    EXPECT_EQ(Copied(values), c.expected);
    values.Clear();
    values.Add("Next", Text("batch"));
    EXPECT_EQ(Copied(values), (std::vector<std::string>{R"("next"|"Next"|1|blob:"batch")"}));
  }
}

// Only the store's own statements, while it stores, read the table: any
// other read of it fails instead of giving rows.
TEST_F(PendingValuesTableTest, CannotBeReadOutsideTheStoresOwnWrite) {
  char* message = nullptr;
  EXPECT_NE(sqlite3_exec(db_.get(), "SELECT * FROM pending_values", nullptr, nullptr, &message),
            SQLITE_OK);
  ASSERT_NE(message, nullptr);
  EXPECT_STREQ(message, "pending_values is only for the store's own writes");
  sqlite3_free(message);
}

// --- values stored as given -----------------------------------------------

// Only what the key holds with the same type and data, in the form the store
// writes it, is dropped; and of several values given for one name, the last
// is the one that counts.
TEST(DropStoredValuesTest, DropsExactlyTheValuesTheKeyHoldsAsGiven) {
  // The key 2 holds these rows, some as another program would write them.
  constexpr const char* kRows =
      "INSERT INTO hive_key (id, parent, name, path) VALUES (2, 1, x'4b', x'6b');"
      "INSERT INTO hive_value VALUES"
      " (2, CAST('title' AS BLOB), 'Title', 1, CAST('Demo' AS BLOB)),"
      " (2, CAST('width' AS BLOB), 'Width', 4, 640),"
      " (2, CAST('empty' AS BLOB), 'Empty', 1, x''),"
      " (2, CAST('as text' AS BLOB), 'As text', 1, 'Demo'),"  // data as TEXT
      " (2, CAST('expand' AS BLOB), 'Expand', 2, CAST('Demo' AS BLOB)),"
      " (3, CAST('other' AS BLOB), 'Other', 1, CAST('Demo' AS BLOB));";
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, StoredData>> given;
    std::vector<std::string> kept;  // folded name = what it holds
  };
  const Case cases[] = {
      {"the same text, in any case of its name", {{"TITLE", Text("Demo")}}, {}},
      {"the same number", {{"Width", Number(640)}}, {}},
      {"the same empty text", {{"Empty", Text("")}}, {}},
      {"other bytes", {{"Title", Text("Demo ")}}, {"title=1:Demo "}},
      {"another number", {{"Width", Number(641)}}, {"width=4:#641"}},
      {"a number's digits as text", {{"Width", Text("640", 4)}}, {"width=4:640"}},
      {"the same bytes of another type", {{"Expand", Text("Demo")}}, {"expand=1:Demo"}},
      {"a row of another program's form", {{"As text", Text("Demo")}}, {"as text=1:Demo"}},
      {"a name the key does not hold", {{"Other", Text("Demo")}}, {"other=1:Demo"}},
      {"stored, then changed", {{"Title", Text("Demo")}, {"Title", Text("New")}}, {"title=1:New"}},
      {"changed, then back as stored",
       {{"Title", Text("New")}, {"title", Text("Demo")}},
       {"title=1:New", "title=1:Demo"}},
      {"some of many",
       {{"Width", Number(640)}, {"Title", Text("Other")}, {"Empty", Text("")}, {"New", Number(1)}},
       {"title=1:Other", "new=4:#1"}},
  };
  testing_support::TempDir dir;
  const std::string file = (dir / "parts.sqlite").string();
  {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open(file.c_str(), &db);
    vcl::store::DatabaseHandle handle(db);
    vcl::store::Check(db, rc);
    vcl::store::Execute(db, vcl::store::SchemaSql().c_str());
    vcl::store::Execute(db, kRows);
  }
  vcl::store::Connection connection(file, vcl::store::Connection::kReadWrite);
  vcl::store::Transaction read(connection, vcl::store::Connection::kRead);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PendingValues pending;
    for (const auto& [name, data] : c.given) pending.Add(name, data);
    vcl::store::DropStoredValues(connection, 2, pending);
    std::vector<std::string> kept;
    pending.RemoveIf([&](std::string_view folded, const StoredData& data) {
      kept.push_back(std::string(folded) + "=" + Shown(data));
      return false;
    });
    EXPECT_EQ(kept, c.kept);
  }
}

}  // namespace
