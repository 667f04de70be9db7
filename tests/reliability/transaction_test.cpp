// Store transactions, and the one transaction of each walk of a source,
// seen from outside the process's connection: through SQLite alone, as
// another process sees the hive. And walks whose event handlers delete the
// source, the control or the form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <Regctrls.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/fixture.h"
#include "support/raw_hive.h"
#include "vcl/exceptions.h"
#include "vcl/hive.h"
#include "vcl/registry.h"
#include "vcl/regtext.h"

namespace reliability {
namespace {

using testing_support::Blob;
using testing_support::IntegrityCheck;
using testing_support::RawHive;

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// The folded key path of section "S" of the test store.
const std::string kSectionPath = "software\\inicontrols\\test\\s";
const std::string kFoldedT = "software\\inicontrols\\test\\t";

class TransactionTest : public components_test::BindingTest {
 protected:
  void SetUp() override { source_ = MakeSource(); }  // creates the hive and the store's key

  // The value of `item` in section "S" as another connection sees it now;
  // "-" when it is not there.
  std::string Outside(const std::string& item) {
    RawHive raw(scoped_hive_.file(), true);
    const std::string found = raw.Text(
        "SELECT count(*) FROM hive_value v JOIN hive_key k ON v.key = k.id "
        "WHERE k.path = ?1 AND v.fold = ?2",
        {Blob{kSectionPath}, Blob{item}});
    if (found == "0") return "-";
    return raw.Text(
        "SELECT v.data FROM hive_value v JOIN hive_key k ON v.key = k.id "
        "WHERE k.path = ?1 AND v.fold = ?2",
        {Blob{kSectionPath}, Blob{item}});
  }
  // Another process's write of `item` in section "S", which must exist.
  void WriteOutside(const std::string& item, const std::string& value) {
    RawHive(scoped_hive_.file(), false)
        .Run(
            "UPDATE hive_value SET data = ?3 "
            "WHERE key = (SELECT id FROM hive_key WHERE path = ?1) AND fold = ?2",
            {Blob{kSectionPath}, Blob{item}, Blob{value}});
  }
  Regctrls::TIniEdit* Edit(const std::string& item, const std::string& text) {
    auto* edit = Make<Regctrls::TIniEdit>("S", item, source_);
    edit->SetText(text);
    return edit;
  }

  Regctrls::TIniSource* source_ = nullptr;
};

TEST_F(TransactionTest, NestedTransactionsCommitOnlyWithTheOutermost) {
  vcl::THive hive;
  vcl::TStoreTransaction outer(hive, vcl::TStoreTransaction::tmWrite);
  Hive().WriteString("S", "a", "1");
  {
    vcl::TStoreTransaction inner(Hive(), vcl::TStoreTransaction::tmWrite);
    hive.WriteValue(components_test::kStore, "S", "b", vcl::TRegValue::String("2"));
    inner.Commit();
  }
  // The store's own reads see its writes; nobody else does yet.
  EXPECT_EQ(Hive().ReadString("S", "b", "-"), "2");
  EXPECT_EQ(Outside("a"), "-");
  EXPECT_EQ(Outside("b"), "-");
  outer.Commit();
  EXPECT_EQ(Outside("a"), "1");
  EXPECT_EQ(Outside("b"), "2");
  outer.Commit();  // again: nothing happens
}

TEST_F(TransactionTest, AReadTransactionIsASnapshot) {
  Hive().WriteString("S", "a", "old");
  {
    vcl::TStoreTransaction read(Hive(), vcl::TStoreTransaction::tmRead);
    EXPECT_EQ(Hive().ReadString("S", "a", "-"), "old");
    WriteOutside("a", "new");
    EXPECT_EQ(Hive().ReadString("S", "a", "-"), "old");
  }
  EXPECT_EQ(Hive().ReadString("S", "a", "-"), "new");
}

// A write transaction opened inside a read one turns the snapshot into a
// write transaction at its first operation, which sees what others saved
// meanwhile: a section read before must not be served from the snapshot.
TEST_F(TransactionTest, AWriteTransactionInsideAReadOneSeesWhatOthersSaved) {
  Hive().WriteString("S", "a", "old");
  vcl::TStoreTransaction read(Hive(), vcl::TStoreTransaction::tmRead);
  EXPECT_EQ(Hive().ReadString("S", "a", "-"), "old");
  WriteOutside("a", "new");
  EXPECT_EQ(Hive().ReadString("S", "a", "-"), "old");
  vcl::TStoreTransaction write(Hive(), vcl::TStoreTransaction::tmWrite);
  EXPECT_EQ(Hive().ReadString("S", "a", "-"), "new");
}

// Reads in a transaction are served from each section's values as read
// once; every change made meanwhile must show in the reads after it.
TEST_F(TransactionTest, ReadsInATransactionSeeEveryChangeMadeInIt) {
  Hive().WriteString("S", "a", "old");
  Hive().WriteString("S", "gone", "x");
  Hive().WriteString("T", "t", "kept");
  vcl::TStoreTransaction read(Hive(), vcl::TStoreTransaction::tmRead);
  EXPECT_EQ(Hive().ReadString("S", "A", "-"), "old");
  EXPECT_EQ(Hive().ReadString("S", "missing", "-"), "-");
  EXPECT_EQ(Hive().ReadString("New", "n", "-"), "-");
  WriteOutside("a", "theirs");
  // The first write turns the snapshot into a write transaction, which sees
  // the other process's save.
  Hive().WriteString("s", "Missing", "mine");
  Hive().WriteString("NEW", "N", "created");
  Hive().DeleteKey("S", "GONE");
  EXPECT_EQ(Hive().ReadString("S", "a", "-"), "theirs");
  EXPECT_EQ(Hive().ReadString("S", "missing", "-"), "mine");
  EXPECT_EQ(Hive().ReadString("new", "n", "-"), "created");
  EXPECT_EQ(Hive().ReadString("S", "gone", "-"), "-");
  EXPECT_EQ(Hive().ReadString("T", "t", "-"), "kept");
  Hive().EraseSection("T");
  EXPECT_EQ(Hive().ReadString("T", "t", "-"), "-");
  Hive().WriteInteger("S", "a", 7);
  EXPECT_EQ(Hive().ReadInteger("S", "a", 0), 7);
}

// A write transaction remembers the key of each section it wrote to; a
// section deleted in it, by any of the ways to delete one, must be made again
// by the next write rather than written to under its old key.
TEST_F(TransactionTest, AWriteAfterItsSectionWasDeletedInTheTransactionMakesItAgain) {
  const std::vector<std::pair<const char*, std::function<void()>>> deletions = {
      {"EraseSection", [&] { Hive().EraseSection("S"); }},
      {"THive::DeleteKey",
       [] { vcl::THive().DeleteKey(std::string(components_test::kStore) + "\\S"); }},
      {"an import",
       [] {
         vcl::ImportRegistryText(
             "REGEDIT4\n\n[-HKEY_CURRENT_USER\\Software\\inicontrols\\Test\\S]\n", "t.reg");
       }},
  };
  for (const auto& [how, erase] : deletions) {
    Hive().WriteString("S", "a", "before");
    Hive().WriteString("T", "t", "x");  // a newer key, so S cannot get its old id back
    {
      vcl::TStoreTransaction write(Hive(), vcl::TStoreTransaction::tmWrite);
      Hive().WriteString("S", "a", "first");
      erase();
      Hive().WriteString("S", "b", "after");
      write.Commit();
    }
    EXPECT_EQ(Outside("a"), "-") << how;
    EXPECT_EQ(Outside("b"), "after") << how;
    EXPECT_EQ(Hive().ReadString("S", "b", "-"), "after") << how;
    Hive().EraseSection("T");
  }
}

// A write transaction keeps the values given for one section in a row and
// stores them together before anything else looks at the hive: each case's
// writes must end up as the rows listed, seen from inside before the commit
// and from another connection after it.
TEST_F(TransactionTest, ValuesGivenInARowForASectionAreStoredAsGiven) {
  struct Row {
    const char* section;  // the key's folded name below the store's key
    const char* fold;
    const char* name;
    const char* type;  // the type column, then typeof(data) and the data
    const char* storage;
    std::string data;
  };
  struct Case {
    const char* name;
    std::function<void(vcl::TRegIniFile&)> writes;
    std::vector<Row> rows;
  };
  const std::vector<Case> cases = {
      {"one name in two cases",
       [](vcl::TRegIniFile& ini) {
         ini.WriteString("S", "Name", "1");
         ini.WriteString("S", "NAME", "2");
       },
       {{"s", "name", "Name", "1", "blob", "2"}}},
      {"an unnamed value and an empty text",
       [](vcl::TRegIniFile& ini) {
         ini.WriteString("S", "", "unnamed");
         ini.WriteString("S", "e", "");
       },
       {{"s", "", "", "1", "blob", "unnamed"}, {"s", "e", "e", "1", "blob", ""}}},
      {"a number among texts",
       [](vcl::TRegIniFile& ini) {
         ini.WriteString("S", "a", "x");
         ini.WriteInteger("S", "n", -5);
         ini.WriteString("S", "b", "y");
       },
       {{"s", "a", "a", "1", "blob", "x"},
        {"s", "b", "b", "1", "blob", "y"},
        {"s", "n", "n", "4", "integer", "-5"}}},
      {"sections in turn",
       [](vcl::TRegIniFile& ini) {
         ini.WriteString("S", "a", "1");
         ini.WriteString("T", "t", "2");
         ini.WriteString("S", "b", "3");
         ini.WriteString("T", "t", "4");
       },
       {{"s", "a", "a", "1", "blob", "1"},
        {"s", "b", "b", "1", "blob", "3"},
        {"t", "t", "t", "1", "blob", "4"}}},
      {"a value deleted after it was given",
       [](vcl::TRegIniFile& ini) {
         ini.WriteString("S", "d", "x");
         ini.DeleteKey("S", "D");
         ini.WriteString("S", "k", "y");
       },
       {{"s", "k", "k", "1", "blob", "y"}}},
      {"a value read between two writes of it",
       [](vcl::TRegIniFile& ini) {
         ini.WriteString("S", "a", "1");
         EXPECT_EQ(ini.ReadString("S", "A", "-"), "1");
         ini.WriteString("S", "a", "2");
         EXPECT_EQ(ini.ReadInteger("S", "a", 0), 2);
       },
       {{"s", "a", "a", "1", "blob", "2"}}},
  };
  const auto listing = [](const std::vector<Row>& rows) {
    std::string text;
    for (const Row& row : rows)
      text += std::string(row.section) + "|" + row.fold + "|" + row.name + "|" + row.type + "|" +
              row.storage + "|" + row.data + ";";
    return text;
  };
  for (const Case& c : cases) {
    Hive().EraseSection("S");
    Hive().EraseSection("T");
    Hive().WriteString("S", "old", "x");  // the section is there before
    Hive().DeleteKey("S", "old");
    {
      vcl::TStoreTransaction write(Hive(), vcl::TStoreTransaction::tmWrite);
      c.writes(Hive());
      for (const Row& row : c.rows) {
        if (std::string(row.type) == "1")
          EXPECT_EQ(Hive().ReadString(row.section, row.name, "-"), row.data) << c.name;
        else
          EXPECT_EQ(std::to_string(Hive().ReadInteger(row.section, row.name, 0)), row.data)
              << c.name;
      }
      write.Commit();
    }
    RawHive raw(scoped_hive_.file(), true);
    const std::string outside = raw.Text(
        "SELECT group_concat(r, '') FROM (SELECT substr(k.path, length(?1) + 2) || '|' || "
        "CAST(v.fold AS TEXT) || '|' || CAST(v.name AS TEXT) || '|' || v.type || '|' || "
        "typeof(v.data) || '|' || CAST(v.data AS TEXT) || ';' AS r "
        "FROM hive_value v JOIN hive_key k ON v.key = k.id "
        "WHERE k.path IN (?2, ?3) ORDER BY k.path, v.fold)",
        {Blob{"software\\inicontrols\\test"}, Blob{kSectionPath}, Blob{kFoldedT}});
    EXPECT_EQ(outside, listing(c.rows)) << c.name;
  }
  EXPECT_EQ(IntegrityCheck(scoped_hive_.file()), "ok");
}

TEST_F(TransactionTest, AWalkIsOneTransactionThatAHandlerWritingJoins) {
  Edit("first", "one");
  auto* second = Edit("second", " two ");  // stripping it fires OnChange
  Edit("third", "three");
  std::vector<std::string> seenInHandler;
  second->SetOnChange([&](vcl::TObject*) {
    vcl::TRegIniFile("Software\\inicontrols\\Test").WriteString("S", "handler", "h");
    seenInHandler = {Outside("first"), Outside("handler")};
  });
  source_->WriteValues();
  EXPECT_EQ(seenInHandler, (std::vector<std::string>{"-", "-"}));
  for (const auto& [item, value] :
       {std::pair{"first", "one"}, {"second", "two"}, {"third", "three"}, {"handler", "h"}})
    EXPECT_EQ(Outside(item), value) << item;

  // A handler that writes during ReadValues turns its snapshot into a write
  // transaction; the walk goes on and the write is kept.
  second->SetText("changed");  // the read puts "two" back and fires OnChange
  second->SetOnChange([&](vcl::TObject*) { Hive().WriteString("S", "during-read", "r"); });
  source_->ReadValues();
  EXPECT_EQ(second->GetText(), "two");
  EXPECT_EQ(Outside("during-read"), "r");
}

TEST_F(TransactionTest, AnErrorEndsTheWalkAndKeepsExactlyWhatCameBefore) {
  auto* a = Edit("a", "new-a");
  Make<Regctrls::TIniEdit>("S", "bad\nname", source_)->SetText("x");
  auto* c = Edit("c", "new-c");
  EXPECT_THROW(source_->WriteValues(), vcl::ERegistryException);
  EXPECT_EQ(Outside("a"), "new-a");
  EXPECT_EQ(Outside("c"), "-");

  Hive().WriteString("S", "c", "stored-c");
  WriteOutside("a", "stored-a");
  a->SetText("shown");
  c->SetText("shown");
  EXPECT_THROW(source_->ReadValues(), vcl::ERegistryException);
  EXPECT_EQ(a->GetText(), "stored-a");
  EXPECT_EQ(c->GetText(), "shown");
  // The walk's snapshot ended with it: a later read sees a newer value.
  WriteOutside("a", "newer");
  a->ReadValue();
  EXPECT_EQ(a->GetText(), "newer");
}

// What a save leaves on disk: the hive file and its log as the file
// system sees them, and whether another connection saw a commit.
struct DiskState {
  std::uintmax_t file_size;
  std::filesystem::file_time_type file_time;
  std::uintmax_t log_size;
  std::filesystem::file_time_type log_time;
};
DiskState DiskStateOf(const std::string& file) {
  return {std::filesystem::file_size(file), std::filesystem::last_write_time(file),
          std::filesystem::file_size(file + "-wal"),
          std::filesystem::last_write_time(file + "-wal")};
}

// A save writes only the values that differ from what the section holds:
// one where nothing changed commits nothing (no page, no sync: the log and
// the file stay as they are, and another connection's data version does
// not move), one changed value of 1,000 writes the one page of its row,
// and what a later read gives is what was given either way.
TEST_F(TransactionTest, ASaveWritesOnlyTheValuesThatChanged) {
  constexpr int kSections = 10;
  constexpr int kPerSection = 100;
  // Texts, empty texts (no item), check boxes and radio groups in turn.
  std::vector<Regctrls::TIniEdit*> edits;
  std::vector<std::string> texts;
  for (int s = 0; s < kSections; ++s) {
    const std::string section = "S" + std::to_string(s);
    for (int i = 0; i < kPerSection; i += 4) {
      const std::string n = std::to_string(i);
      texts.push_back(i % 8 == 0 ? "text " + section + n : "");
      edits.push_back(Make<Regctrls::TIniEdit>(section, "e" + n, source_));
      edits.back()->SetText(texts.back());
      Make<Regctrls::TIniCheckbox>(section, "b" + n, source_)->SetChecked(i % 8 == 0);
      auto* group = Make<Regctrls::TIniRadioGroup>(section, "g" + n, source_);
      group->GetItems().Add("a");
      group->GetItems().Add("b");
      group->SetItemIndex(1);
      Make<Regctrls::TIniEdit>(section, "t" + n, source_)->SetText("fixed");
    }
  }
  source_->WriteValues();
  const std::string file = scoped_hive_.file();
  RawHive outside(file, true);
  const auto page = std::stoul(outside.Text("PRAGMA page_size"));
  const std::string version = outside.Text("PRAGMA data_version");
  const DiskState before = DiskStateOf(file);

  source_->WriteValues();  // nothing changed
  EXPECT_EQ(outside.Text("PRAGMA data_version"), version);
  const DiskState same = DiskStateOf(file);
  EXPECT_EQ(same.file_size, before.file_size);
  EXPECT_EQ(same.file_time, before.file_time);
  EXPECT_EQ(same.log_size, before.log_size);
  EXPECT_EQ(same.log_time, before.log_time);

  edits[edits.size() / 2]->SetText("changed");
  texts[edits.size() / 2] = "changed";
  source_->WriteValues();
  EXPECT_NE(outside.Text("PRAGMA data_version"), version);
  // One frame of the log: the page of the changed row.
  EXPECT_EQ(DiskStateOf(file).log_size - before.log_size, page + 24);
  EXPECT_EQ(outside.Text("SELECT count(*) FROM hive_value WHERE CAST(data AS TEXT) = 'changed'"),
            "1");

  // A value whose bytes stay but whose type changes is written; the edits
  // read back what they gave.
  const std::string unchanged = outside.Text("PRAGMA data_version");
  Hive().WriteString("S0", "t0", "fixed");  // a single write of what is stored
  Hive().WriteInteger("S0", "g0", 1);
  EXPECT_EQ(outside.Text("PRAGMA data_version"), unchanged);
  ASSERT_EQ(outside.Text("SELECT typeof(data) FROM hive_value WHERE CAST(name AS TEXT) = 'g0'"),
            "integer");
  Hive().WriteString("S0", "g0", "1");
  EXPECT_EQ(outside.Text("SELECT typeof(data) FROM hive_value WHERE CAST(name AS TEXT) = 'g0'"),
            "blob");
  source_->WriteValues();
  EXPECT_EQ(outside.Text("SELECT typeof(data) FROM hive_value WHERE CAST(name AS TEXT) = 'g0'"),
            "integer");
  for (auto* edit : edits) edit->SetText("shown");
  source_->ReadValues();
  for (std::size_t i = 0; i < edits.size(); ++i) ASSERT_EQ(edits[i]->GetText(), texts[i]) << i;
  EXPECT_EQ(IntegrityCheck(file), "ok");
}

// A save leaves out the values stored as given, but a name given twice in
// one transaction ends with the last value given, whichever of them is the
// one stored, and in whatever case the name is given.
TEST_F(TransactionTest, TheLastValueGivenForANameInATransactionIsTheOneKept) {
  struct Case {
    const char* stored;
    std::vector<std::pair<const char*, const char*>> writes;  // name, value
    const char* kept;
  };
  const std::vector<Case> cases = {
      {"a", {{"x", "b"}, {"x", "a"}}, "a"}, {"a", {{"x", "a"}, {"x", "b"}}, "b"},
      {"a", {{"x", "b"}, {"X", "a"}}, "a"}, {"a", {{"x", "b"}, {"x", "c"}, {"x", "a"}}, "a"},
      {"a", {{"x", "a"}, {"x", "a"}}, "a"},
  };
  for (const Case& c : cases) {
    Hive().WriteString("S", "x", c.stored);
    {
      vcl::TStoreTransaction write(Hive(), vcl::TStoreTransaction::tmWrite);
      for (const auto& [name, value] : c.writes) Hive().WriteString("S", name, value);
      write.Commit();
    }
    EXPECT_EQ(Outside("x"), c.kept)
        << c.writes.size() << " writes, last " << c.writes.back().second;
  }
}

// While it lives, no file of this process may grow beyond `bytes`, and
// trying gives an error (EFBIG) instead of the signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previous_ = nullptr;
};

TEST_F(TransactionTest, AStoreFailureThatEndsAWalkSaysThatNothingOfItWasKept) {
  constexpr int kEdits = 200;
  std::vector<Regctrls::TIniEdit*> edits;
  for (int i = 0; i < kEdits; ++i)
    edits.push_back(Edit("e" + std::to_string(i), std::string(4000, 'o')));
  source_->WriteValues();
  for (auto* edit : edits) edit->SetText(std::string(4000, 'n'));
  {
    // The log must grow by about 800 KB to take the walk; it may by 64 KB.
    const auto log = std::filesystem::file_size(scoped_hive_.file() + "-wal");
    const auto file = std::filesystem::file_size(scoped_hive_.file());
    FileSizeLimit limit(std::max(log, file) + 65536);
    EXPECT_THAT([&] { source_->WriteValues(); },
                ThrowsMessage<vcl::ERegistryException>(HasSubstr("none of them were kept")));
  }
  for (int i = 0; i < kEdits; ++i)
    ASSERT_EQ(Outside("e" + std::to_string(i)), std::string(4000, 'o')) << i;
  EXPECT_EQ(IntegrityCheck(scoped_hive_.file()), "ok");
  source_->WriteValues();
  EXPECT_EQ(Outside("e0"), std::string(4000, 'n'));
}

// The values given for a section wait until the transaction moves on, so
// the store can fail storing them at a later call: that call's error must
// name them and their key, and none of them may be left half stored. (More
// than the page cache holds, so that storing them spills pages to the log,
// which the limit stops.)
TEST_F(TransactionTest, AStoreFailureStoringASectionsWaitingValuesNamesThem) {
  constexpr int kValues = 5000;
  const std::string big(4000, 'b');
  Hive().WriteString("Big", "first", "kept");
  {
    const auto log = std::filesystem::file_size(scoped_hive_.file() + "-wal");
    const auto file = std::filesystem::file_size(scoped_hive_.file());
    FileSizeLimit limit(std::max(log, file) + 65536);
    vcl::TStoreTransaction write(Hive(), vcl::TStoreTransaction::tmWrite);
    Hive().WriteString("S", "before", "x");
    for (int i = 0; i < kValues; ++i) Hive().WriteString("Big", "v" + std::to_string(i), big);
    // (The matcher calls the function again to explain a mismatch, when
    // nothing waits any more.)
    EXPECT_THAT([&] { Hive().WriteString("S", "next", "x"); },
                ThrowsMessage<vcl::ERegistryException>(AllOf(
                    HasSubstr("Cannot write the 5000 values given for key \"HKEY_CURRENT_USER"),
                    HasSubstr("\\Big\" in the settings hive"),
                    HasSubstr("; the 1 earlier changes of the same transaction were not kept"))));
  }
  EXPECT_EQ(Outside("before"), "-");
  EXPECT_EQ(Hive().ReadString("Big", "first", "-"), "kept");
  EXPECT_EQ(Hive().ReadString("Big", "v0", "-"), "-");
  EXPECT_EQ(Hive().ReadString("Big", "v4999", "-"), "-");
  EXPECT_EQ(IntegrityCheck(scoped_hive_.file()), "ok");
}

// Event handlers that delete things while a walk runs: the walk and the
// transfer notice it and stop, touching nothing that is gone, and the walk's
// transaction still ends, keeping what was written before.
enum class Fires { kEditChangeOnRead, kEditChangeOnWrite, kGroupClickOnRead };
enum class Deletes { kSource, kSender, kForm };

struct HandlerCase {
  const char* name;
  Fires fires;
  Deletes deletes;
};

class HandlerDeletes : public TransactionTest, public ::testing::WithParamInterface<HandlerCase> {
 protected:
  void SetUp() override {
    owner_ = new vcl::TComponent(&form_);  // the controls' form, which a handler may delete
    source_ = new Regctrls::TIniSource(owner_);
    source_->SetIniFile(components_test::kStore);
  }
  template <class C>
  C* MakeOwned(const std::string& item) {
    auto* c = new C(owner_);
    c->SetSection("S");
    c->SetItem(item);
    c->SetIniSource(source_);
    return c;
  }

  vcl::TComponent* owner_ = nullptr;
};

TEST_P(HandlerDeletes, TheWalkStopsTouchingNothingThatIsGoneAndKeepsWhatCameBefore) {
  const HandlerCase& c = GetParam();
  const bool reading = c.fires != Fires::kEditChangeOnWrite;
  for (const char* item : {"a", "t", "c"})
    Hive().WriteString("S", item, std::string("stored-") + item);
  Hive().WriteInteger("S", "t", 2);

  auto* first = MakeOwned<Regctrls::TIniEdit>("a");
  vcl::TComponent* trigger = nullptr;
  if (c.fires == Fires::kGroupClickOnRead) {
    auto* group = MakeOwned<Regctrls::TIniRadioGroup>("t");
    for (const char* item : {"x", "y", "z"}) group->GetItems().Add(item);
    trigger = group;
  } else {
    trigger = MakeOwned<Regctrls::TIniEdit>("t");
  }
  auto* last = MakeOwned<Regctrls::TIniEdit>("c");
  first->SetText(reading ? "shown" : "new-a");
  last->SetText(reading ? "shown" : "new-c");
  if (auto* edit = dynamic_cast<Regctrls::TIniEdit*>(trigger)) edit->SetText(" spaced ");

  const vcl::TWeakRef<vcl::TComponent> lastAlive(last);
  const auto handler = [&](vcl::TObject* sender) {
    switch (c.deletes) {
      case Deletes::kSource:
        delete source_;
        break;
      case Deletes::kSender:
        delete sender;
        break;
      case Deletes::kForm:
        delete owner_;
        break;
    }
  };
  if (auto* group = dynamic_cast<Regctrls::TIniRadioGroup*>(trigger))
    group->SetOnClick(handler);
  else
    static_cast<Regctrls::TIniEdit*>(trigger)->SetOnChange(handler);

  if (reading)
    source_->ReadValues();
  else
    source_->WriteValues();

  // Before the handler: transferred and, for a save, committed.
  if (reading) {
    if (c.deletes != Deletes::kForm) {
      EXPECT_EQ(first->GetText(), "stored-a");
    }
  } else {
    EXPECT_EQ(Outside("a"), "new-a");
  }
  // After it: only a sender's own deletion lets the walk go on.
  if (c.deletes == Deletes::kForm) {
    EXPECT_FALSE(lastAlive);
  } else if (reading) {
    EXPECT_EQ(last->GetText(), c.deletes == Deletes::kSender ? "stored-c" : "shown");
  } else {
    EXPECT_EQ(Outside("c"), c.deletes == Deletes::kSender ? "new-c" : "stored-c");
  }
  // The walk's transaction has ended: another process's write is seen.
  WriteOutside("a", "later");
  EXPECT_EQ(Hive().ReadString("S", "a", "-"), "later");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandlerDeletes,
    ::testing::Values(
        HandlerCase{"EditOnReadDeletesSource", Fires::kEditChangeOnRead, Deletes::kSource},
        HandlerCase{"EditOnReadDeletesSender", Fires::kEditChangeOnRead, Deletes::kSender},
        HandlerCase{"EditOnReadDeletesForm", Fires::kEditChangeOnRead, Deletes::kForm},
        HandlerCase{"EditOnWriteDeletesSource", Fires::kEditChangeOnWrite, Deletes::kSource},
        HandlerCase{"EditOnWriteDeletesSender", Fires::kEditChangeOnWrite, Deletes::kSender},
        HandlerCase{"EditOnWriteDeletesForm", Fires::kEditChangeOnWrite, Deletes::kForm},
        HandlerCase{"GroupOnReadDeletesSource", Fires::kGroupClickOnRead, Deletes::kSource},
        HandlerCase{"GroupOnReadDeletesForm", Fires::kGroupClickOnRead, Deletes::kForm}),
    [](const auto& info) { return std::string(info.param.name); });

// The deletion happens in a walk started by a handler of the outer walk: of
// the same source (a nested walk), or of another source. The outer walk
// stops too.
TEST_F(TransactionTest, ASourceDeletedInAWalkStartedByAHandlerStopsTheOuterWalk) {
  for (const bool nested : {true, false}) {
    SCOPED_TRACE(nested ? "a nested walk" : "another source's walk");
    auto* source = new Regctrls::TIniSource(&form_);
    source->SetIniFile(components_test::kStore);
    auto* other = MakeSource();
    Hive().WriteString("S", "a", "stored-a");
    Hive().WriteString("S", "b", "stored-b");
    auto* a = Make<Regctrls::TIniEdit>("S", "a", source);
    auto* b = Make<Regctrls::TIniEdit>("S", "b", nested ? source : other);
    auto* c = Make<Regctrls::TIniEdit>("S", "c", source);
    a->SetText("shown");
    b->SetText("shown");
    c->SetText("shown");
    a->SetOnChange([&](vcl::TObject*) { (nested ? source : other)->ReadValues(); });
    b->SetOnChange([&](vcl::TObject*) { delete source; });
    source->ReadValues();
    EXPECT_EQ(a->GetText(), "stored-a");
    EXPECT_EQ(b->GetText(), "stored-b");
    EXPECT_EQ(c->GetText(), "shown");
    delete other;
  }
}

TEST_F(TransactionTest, AnObjectThatIsNoComponentLeavesTheListWhenDeleted) {
  auto* edit = Edit("a", "text");
  auto object = std::make_unique<vcl::TStringList>();
  source_->AddItem(object.get());
  source_->AddItem(object.get());
  object.reset();
  EXPECT_EQ(components_test::Entries(*source_), std::vector<vcl::TObject*>{edit});
  source_->WriteValues();
  source_->ReadValues();
  EXPECT_EQ(Outside("a"), "text");
}

// A link to the source from its own destruction notice, through the setter
// or AddItem, is refused without raising: the notice runs inside the
// source's destruction, which an exception would leave through
// std::terminate. A source deleted by its owner hears its notice before any
// of its destructors run, so AddItem may be called on it then; one deleted
// on its own hears it once only its TComponent part is left, so only the
// control's setter, which takes it as a component, may name it.
TEST_F(TransactionTest, ALinkMadeWhileTheSourceIsBeingDestroyedIsRefusedQuietly) {
  struct Case {
    const char* name;
    bool by_setter;
    bool by_owner;
  };
  for (const Case c : {Case{"SetIniSource, deleted by its owner", true, true},
                       Case{"AddItem, deleted by its owner", false, true},
                       Case{"SetIniSource, deleted on its own", true, false}}) {
    SCOPED_TRACE(c.name);
    auto owner = std::make_unique<vcl::TComponent>(nullptr);
    auto* source = new Regctrls::TIniSource(owner.get());
    source->SetIniFile(components_test::kStore);
    auto* edit = Make<Regctrls::TIniEdit>("S", "a", nullptr);
    const vcl::TDestroySubscription watch = source->SubscribeDestroyed([&](vcl::TComponent*) {
      if (c.by_setter)
        edit->SetIniSource(source);
      else
        source->AddItem(edit);
    });
    if (c.by_owner)
      owner.reset();
    else
      delete source;
    EXPECT_EQ(edit->GetIniSource(), nullptr);
    delete edit;
  }
}

}  // namespace
}  // namespace reliability
