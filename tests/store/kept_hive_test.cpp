// The process keeps a hive open once its last store is gone, and the next
// store uses that connection only while the file at the name is still the
// file it has open, as it was: whatever happened to the file in between, the
// next store sees what a first opening would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "store_test_support.h"
#include "support/raw_hive.h"
#include "support/temp_dir.h"
#include "vcl/exceptions.h"
#include "vcl/hive.h"
#include "vcl/registry.h"

namespace {

namespace fs = std::filesystem;
using store_testing::ChildProcess;
using store_testing::ChildProgram;
using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;
using vcl::ERegistryException;
using vcl::TRegIniFile;

constexpr const char* kStore = "Software\\Acme";

std::string Read(const std::string& item) {
  return TRegIniFile(kStore).ReadString("S", item, "default");
}

void Write(const std::string& item, const std::string& value) {
  TRegIniFile(kStore).WriteString("S", item, value);
}

// Another process writes x0 = "0" into the hive `file` (made when missing)
// and exits.
void WriteElsewhere(const fs::path& file) {
  ChildProcess child(ChildProgram(), {"write-many", kStore, "S", "x", "1"}, file.string());
  ASSERT_EQ(child.Wait(), 0);
}

struct Change {
  const char* name;
  std::function<void(const fs::path& file, const fs::path& dir)> make;
  std::string x0;     // what the next store reads for x0; or
  std::string error;  // part of the message it raises
};

const Change kChanges[] = {
    {"another process wrote", [](const fs::path& file, const fs::path&) { WriteElsewhere(file); },
     "0", ""},
    {"replaced by another hive",
     [](const fs::path& file, const fs::path& dir) {
       WriteElsewhere(dir / "other.sqlite");
       fs::rename(dir / "other.sqlite", file);
     },
     "0", ""},
    {"overwritten in place with another hive",
     [](const fs::path& file, const fs::path& dir) {
       WriteElsewhere(dir / "other.sqlite");
       testing_support::WriteFile(file, testing_support::ReadFile(dir / "other.sqlite"));
     },
     "0", ""},
    {"deleted", [](const fs::path& file, const fs::path&) { fs::remove(file); }, "default", ""},
    {"made writable by others",
     [](const fs::path& file, const fs::path&) { ::chmod(file.c_str(), 0666); }, "",
     "writable by others"},
    {"given a newer schema by another program",
     [](const fs::path& file, const fs::path&) {
       testing_support::RawHive(file.string(), false).Script("PRAGMA user_version = 2;");
     },
     "", "newer version"},
};

TEST(KeptHiveTest, TheNextStoreSeesWhatBecameOfTheFile) {
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    testing_support::ScopedHive hive;
    Write("x0", "mine");
    ASSERT_EQ(Read("x0"), "mine");  // now kept open
    change.make(hive.file(), hive.dir().path());
    if (change.error.empty()) {
      EXPECT_EQ(Read("x0"), change.x0);
      Write("x1", "after");
      EXPECT_EQ(Read("x1"), "after");
    } else {
      EXPECT_THAT([] { Read("x0"); }, ThrowsMessage<ERegistryException>(HasSubstr(change.error)));
    }
  }
}

// Once the last store is gone, what it wrote is in the file itself, as
// after the last close of a file: a copy of the file alone has it.
TEST(KeptHiveTest, TheFileAloneHoldsWhatWasWritten) {
  testing_support::ScopedHive hive;
  Write("x0", "mine");
  const fs::path copy = hive.dir().path() / "copy.sqlite";
  fs::copy_file(hive.file(), copy);
  EXPECT_EQ(testing_support::RawHive(copy.string(), true)
                .Text("SELECT count(*) FROM hive_value WHERE CAST(name AS TEXT) = 'x0'"),
            "1");
}

// A child of a fork neither uses nor closes the connections its parent
// keeps: the child's exit does not take the write-ahead log from under the
// parent, whose later writes reach the file.
TEST(KeptHiveTest, AForkedChildLeavesItsParentsHiveAlone) {
  testing_support::ScopedHive hive;
  Write("x0", "parent");
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int code = 1;
    try {
      if (Read("x0") == "parent") {
        Write("x1", "child");
        code = 0;
      }
    } catch (...) {
    }
    std::exit(code);  // runs the exit's destructors, which close what the child kept
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Read("x1"), "child");
  Write("x2", "parent again");
  // Another connection, which reads the log at its name.
  EXPECT_EQ(testing_support::RawHive(hive.file(), true)
                .Text("SELECT count(*) FROM hive_value WHERE CAST(name AS TEXT) IN ('x1', 'x2')"),
            "2");
  EXPECT_EQ(testing_support::IntegrityCheck(hive.file()), "ok");
}

// What the file at the name holds for x<n> of the store, read by another
// connection; "" when it is not there.
std::string AtTheName(const fs::path& file, const std::string& item) {
  if (!fs::exists(file)) return "";
  return testing_support::RawHive(file.string(), true)
      .Text("SELECT CAST(data AS TEXT) FROM hive_value WHERE CAST(name AS TEXT) = ?1", {item});
}

struct Replacement {
  const char* name;
  std::function<void(const fs::path& file, const fs::path& dir)> make;
  std::string x0;  // what the store reads for x0 afterwards
};

// The ways a hive is replaced under a program: a backup restored (copied
// beside it, renamed over it), or deleted. (Another program cannot make a
// hive anew at the name meanwhile: the log and its index at the name are
// the held one's until it lets go of them, at its next transaction.)
const Replacement kReplacements[] = {
    {"restored from a copy",
     [](const fs::path& file, const fs::path& dir) {
       WriteElsewhere(dir / "backup.sqlite");
       fs::copy_file(dir / "backup.sqlite", dir / "new.sqlite");
       fs::rename(dir / "new.sqlite", file);
     },
     "0"},
    {"deleted (the next write makes it anew)",
     [](const fs::path& file, const fs::path&) { fs::remove(file); }, "default"},
};

// A program holds its store while the hive is replaced: each of its later
// transactions looks at the name first, so its writes go to the file there
// (not to the old one, where nobody would read them), it reads what that
// file holds, and the file stays sound for everyone.
TEST(KeptHiveTest, AStoreHeldWhileItsHiveIsReplacedFollowsTheName) {
  for (const Replacement& change : kReplacements) {
    SCOPED_TRACE(change.name);
    testing_support::ScopedHive hive;
    TRegIniFile held(kStore);
    held.WriteString("S", "x0", "mine");
    held.WriteString("S", "early", "written before");
    change.make(hive.file(), hive.dir().path());
    EXPECT_EQ(held.ReadString("S", "x0", "default"), change.x0);
    held.WriteString("S", "late", "written after");
    EXPECT_EQ(AtTheName(hive.file(), "late"), "written after");
    EXPECT_EQ(AtTheName(hive.file(), "early"), "");
    EXPECT_EQ(testing_support::IntegrityCheck(hive.file()), "ok");
  }
}

// A transaction that wrote to the file before it was replaced cannot be
// committed to the file at the name: the commit fails and says why, and the
// next one works on the new file.
TEST(KeptHiveTest, ATransactionWhoseHiveWasReplacedFailsSayingSo) {
  for (const Replacement& change : kReplacements) {
    SCOPED_TRACE(change.name);
    testing_support::ScopedHive hive;
    TRegIniFile held(kStore);
    held.WriteString("S", "x0", "mine");
    {
      vcl::TStoreTransaction save(held, vcl::TStoreTransaction::tmWrite);
      held.WriteString("S", "lost", "in the old file");
      change.make(hive.file(), hive.dir().path());
      EXPECT_THAT([&] { save.Commit(); },
                  ThrowsMessage<ERegistryException>(AllOf(HasSubstr("the hive was replaced"),
                                                          HasSubstr("none of them were kept"))));
    }
    EXPECT_EQ(held.ReadString("S", "lost", "default"), "default");
    held.WriteString("S", "late", "written after");
    EXPECT_EQ(AtTheName(hive.file(), "late"), "written after");
  }
}

// A store made while another holds the hive looks at the file as a first
// opening would: a file spoiled meanwhile raises at once, not at the store's
// first read or write.
TEST(KeptHiveTest, AStoreTakenWhileAnotherHoldsTheHiveLooksAtTheFile) {
  testing_support::ScopedHive hive;
  TRegIniFile held(kStore);
  held.WriteString("S", "x0", "mine");
  testing_support::WriteFile(hive.dir().path() / "text", "[Settings]\nWidth=3\n");
  fs::rename(hive.dir().path() / "text", hive.file());
  EXPECT_THAT([] { TRegIniFile another(kStore); },
              ThrowsMessage<ERegistryException>(HasSubstr("not an SQLite database")));
  ::chmod(hive.file().c_str(), 0666);
  EXPECT_THAT([] { TRegIniFile another(kStore); },
              ThrowsMessage<ERegistryException>(HasSubstr("writable by others")));
}

}  // namespace
