// Store transactions, and the one transaction of each walk of a source,
// seen from outside the process's connection: through SQLite alone, as
// another process sees the hive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <Regctrls.h>

#include <filesystem>
#include <string>
#include <vector>

#include "components/fixture.h"
#include "raw_hive.h"
#include "vcl/exceptions.h"
#include "vcl/hive.h"
#include "vcl/registry.h"

namespace reliability {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// The folded key path of section "S" of the test store.
const std::string kSectionPath = "software\\inicontrols\\test\\s";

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
        .Run("UPDATE hive_value SET data = ?3 "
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
  for (const auto& [item, value] : {std::pair{"first", "one"}, {"second", "two"},
                                    {"third", "three"}, {"handler", "h"}})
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

}  // namespace
}  // namespace reliability
