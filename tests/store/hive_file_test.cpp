// The hive file: where it is, creating it privately, refusing files that are
// not hives without touching them, read-only hives and flushing.
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store_test_support.h"
#include "support/raw_hive.h"
#include "support/temp_dir.h"
#include "vcl/exceptions.h"
#include "vcl/hive.h"
#include "vcl/registry.h"
#include "vcl/regtext.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using ::testing::ThrowsMessage;

using store_testing::Numbered;
namespace fs = std::filesystem;
using store_testing::FileMode;
using testing_support::ReadFile;
using testing_support::WriteFile;
using vcl::ERegistryException;
using vcl::TRegIniFile;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

using testing_support::ScopedEnvironment;

TEST(HiveFileNameTest, FollowsTheEnvironment) {
  struct Case {
    std::optional<std::string> hive, config, home;
    std::string expected;
  };
  const Case cases[] = {
      {"/x/h.sqlite", "/cfg", "/home/u", "/x/h.sqlite"},
      {std::nullopt, "/cfg", "/home/u", "/cfg/inicontrols/hive.sqlite"},
      {std::nullopt, "", "/home/u", "/home/u/.config/inicontrols/hive.sqlite"},
      {std::nullopt, std::nullopt, "/home/u", "/home/u/.config/inicontrols/hive.sqlite"},
  };
  for (const Case& c : cases) {
    ScopedEnvironment environment;
    environment.Set("INICONTROLS_HIVE", c.hive);
    environment.Set("XDG_CONFIG_HOME", c.config);
    environment.Set("HOME", c.home);
    EXPECT_EQ(vcl::HiveFileName(), c.expected);
  }
  // Set but empty names no file: refused, never taken for the default hive.
  ScopedEnvironment environment;
  environment.Set("INICONTROLS_HIVE", "");
  environment.Set("XDG_CONFIG_HOME", "/cfg");
  EXPECT_THAT([] { vcl::HiveFileName(); },
              ThrowsMessage<ERegistryException>(HasSubstr("INICONTROLS_HIVE is set but empty")));
  EXPECT_THROW(vcl::THive(""), ERegistryException);
}

class HiveFileTest : public ::testing::Test {
 protected:
  // Points INICONTROLS_HIVE at `file` for the rest of the test.
  void UseHive(const fs::path& file) { environment_.Set("INICONTROLS_HIVE", file.string()); }

  testing_support::TempDir dir_;
  ScopedEnvironment environment_;
};

TEST_F(HiveFileTest, IsCreatedOnFirstOpenWithPrivateModesWhateverTheUmask) {
  for (const mode_t mask : {mode_t{0}, mode_t{0277}}) {
    const fs::path top = dir_ / (Numbered("umask", mask));
    const fs::path file = top / "a" / "b" / "hive.sqlite";
    UseHive(file);
    const mode_t old = umask(mask);
    {
      TRegIniFile store("Software\\Acme");
      store.WriteString("S", "x", "1");
    }
    umask(old);
    EXPECT_EQ(FileMode(file), 0600u) << "umask " << mask;
    EXPECT_EQ(FileMode(top), 0700u) << "umask " << mask;
    EXPECT_EQ(FileMode(top / "a"), 0700u) << "umask " << mask;
    EXPECT_EQ(FileMode(top / "a" / "b"), 0700u) << "umask " << mask;
  }
}

TEST_F(HiveFileTest, RecordsItsSchemaAndUsesTheWriteAheadLog) {
  const fs::path file = dir_ / "hive.sqlite";
  UseHive(file);
  TRegIniFile("Software").WriteString("", "x", "1");
  EXPECT_EQ(testing_support::RawHive(file, false).Text("PRAGMA application_id"),
            std::to_string(0x494E4943));
  EXPECT_EQ(testing_support::RawHive(file, false).Text("PRAGMA user_version"), "1");
  EXPECT_EQ(testing_support::RawHive(file, false).Text("PRAGMA journal_mode"), "wal");
}

TEST_F(HiveFileTest, ReadsNeverCreateTheFile) {
  const fs::path file = dir_ / "sub" / "hive.sqlite";
  vcl::THive hive(file.string());
  EXPECT_FALSE(hive.KeyExists("Software"));
  EXPECT_EQ(hive.ReadValue("Software", "", "x"), std::nullopt);
  EXPECT_TRUE(hive.ReadSubKeys("").empty());
  EXPECT_FALSE(hive.DeleteValue("Software", "", "x"));
  EXPECT_FALSE(hive.DeleteKey("Software"));
  EXPECT_EQ(vcl::ExportRegistryText(hive), "REGEDIT4\n\n[HKEY_CURRENT_USER]\n\n");
  EXPECT_THROW(vcl::ExportRegistryText(hive, "Software"), ERegistryException);
  hive.Flush();
  EXPECT_FALSE(hive.FileExists());
  {
    UseHive(file);
    TRegIniFile store("Software\\Acme");
    EXPECT_EQ(store.ReadString("S", "x", "def"), "def");
    EXPECT_FALSE(store.SectionExists(""));
    EXPECT_FALSE(store.ValueExists("S", "x"));
    EXPECT_TRUE(store.ReadSections().empty());
    EXPECT_TRUE(store.ReadSectionValues("S").empty());
    store.DeleteKey("S", "x");
    store.EraseSection("S");
    store.Flush();
  }
  EXPECT_FALSE(fs::exists(dir_ / "sub"));
  // The first write creates it, and another handle on the file sees it.
  hive.WriteValue("Software", "", "x", vcl::TRegValue::Integer(1));
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(hive.FileExists());
}

// An empty file (made by hand, or by a process that died before setting it
// up) holds no hive yet; reads leave it empty.
TEST_F(HiveFileTest, AnEmptyFileIsNoHiveUntilTheFirstWrite) {
  const fs::path file = dir_ / "hive.sqlite";
  WriteFile(file, "");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  vcl::THive hive(file.string());
  EXPECT_FALSE(hive.FileExists());
  EXPECT_FALSE(hive.KeyExists("Software"));
  EXPECT_EQ(fs::file_size(file), 0u);
  hive.CreateKey("Software");
  EXPECT_TRUE(hive.FileExists());
}

// Files that are not hives, each made in a fresh folder.
struct BadFile {
  const char* name;
  std::function<void(const fs::path& file)> make;
  const char* reason;  // part of the message
};

void MakeHiveWithValues(const fs::path& file, int count) {
  vcl::THive hive(file.string());
  std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Filler]\n";
  for (int i = 0; i < count; ++i) {
    text.append("\"").append(Numbered("v", i)).append("\"=\"");
    text.append(200, static_cast<char>('a' + i % 26)).append("\"\n");
  }
  vcl::ImportRegistryText(hive, text, "filler");
}

const BadFile kBadFiles[] = {
    {"text", [](const fs::path& f) { WriteFile(f, "[Settings]\nWidth=3\n"); },
     "not an SQLite database"},
    {"short", [](const fs::path& f) { WriteFile(f, std::string("SQLite format 3\0abc", 19)); },
     "truncated"},
    {"other schema",
     [](const fs::path& f) {
       testing_support::RawHive(f, false).Script(
           "CREATE TABLE settings (k TEXT, v TEXT); "
           "INSERT INTO settings VALUES ('a', 'b');");
     },
     "another application"},
    {"other WAL database",
     [](const fs::path& f) {
       testing_support::RawHive(f, false).Script("PRAGMA journal_mode=WAL; CREATE TABLE t (x);");
     },
     "another application"},
    {"newer version",
     [](const fs::path& f) {
       MakeHiveWithValues(f, 3);
       testing_support::RawHive(f, false).Script("PRAGMA user_version = 2;");
     },
     "newer version"},
    {"truncated",
     [](const fs::path& f) {
       MakeHiveWithValues(f, 400);
       fs::resize_file(f, fs::file_size(f) / 2);
     },
     "truncated"},
    {"corrupt",
     [](const fs::path& f) {
       MakeHiveWithValues(f, 400);
       std::string bytes = ReadFile(f);
       for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
       WriteFile(f, bytes);
     },
     "damaged"},
    // SQLite would read these without a word, with the last bytes of a
    // value turned into NULs.
    {"cut by one byte",
     [](const fs::path& f) {
       MakeHiveWithValues(f, 3);
       fs::resize_file(f, fs::file_size(f) - 1);
     },
     "not a whole number"},
    {"cut by seven bytes",
     [](const fs::path& f) {
       MakeHiveWithValues(f, 3);
       fs::resize_file(f, fs::file_size(f) - 7);
     },
     "not a whole number"},
    // Objects added by hand could change or hide what the hive stores.
    {"a trigger",
     [](const fs::path& f) {
       MakeHiveWithValues(f, 3);
       testing_support::RawHive(f, false).Script(
           "CREATE TRIGGER wipe AFTER INSERT ON hive_value "
           "BEGIN DELETE FROM hive_value; END;");
     },
     "trigger \"wipe\""},
    {"a view",
     [](const fs::path& f) {
       MakeHiveWithValues(f, 3);
       testing_support::RawHive(f, false).Script("CREATE VIEW v AS SELECT * FROM hive_key;");
     },
     "view \"v\""},
    {"an index",
     [](const fs::path& f) {
       MakeHiveWithValues(f, 3);
       testing_support::RawHive(f, false).Script("CREATE INDEX by_name ON hive_value (name);");
     },
     "index \"by_name\""},
    {"another table",
     [](const fs::path& f) {
       MakeHiveWithValues(f, 3);
       testing_support::RawHive(f, false).Script("CREATE TABLE extra (x);");
     },
     "table \"extra\""},
    {"a changed table",
     [](const fs::path& f) {
       MakeHiveWithValues(f, 3);
       testing_support::RawHive(f, false).Script("ALTER TABLE hive_key ADD COLUMN note;");
     },
     "table \"hive_key\""},
    {"a table missing",
     [](const fs::path& f) {
       MakeHiveWithValues(f, 3);
       testing_support::RawHive(f, false).Script("DROP TABLE hive_value;");
     },
     "is missing"},
};

TEST_F(HiveFileTest, AFileThatIsNotAHiveRaisesAndStaysByteIdentical) {
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.name);
    const fs::path file = dir_ / bad.name / "hive.sqlite";
    fs::create_directories(file.parent_path());
    if (std::string(bad.name) == "other schema" || std::string(bad.name) == "other WAL database")
      WriteFile(file, "");  // RawHive opens an existing file only
    bad.make(file);
    const std::string before = ReadFile(file);
    UseHive(file);

    for (int attempt = 0; attempt < 2; ++attempt) {
      EXPECT_THAT(
          [&] {
            TRegIniFile store("Software\\Acme");
            store.WriteString("S", "x", "1");
          },
          ThrowsMessage<ERegistryException>(AllOf(HasSubstr(file.string()), HasSubstr(bad.reason))))
          << bad.name;
    }
    EXPECT_THROW(vcl::ExportRegistryText(), ERegistryException);
    EXPECT_EQ(ReadFile(file), before) << "the file was changed";
  }
}

// Paths that look odd but name an ordinary file: each works as a hive, and
// the file and its folder are where the path says.
TEST_F(HiveFileTest, EveryPathTheSystemAllowsWorks) {
  const fs::path real = dir_ / "real" / "hive.sqlite";
  fs::create_directories(real.parent_path());
  WriteFile(real, "");
  const fs::path link = dir_ / "link.sqlite";
  fs::create_symlink(real, link);
  struct Case {
    std::string path;  // as given
    fs::path file;     // where the hive must be
  };
  const std::string top = dir_.path().string();
  const Case cases[] = {
      {"/" + top + "/slashes/hive.sqlite", dir_ / "slashes" / "hive.sqlite"},
      {top + "/odd?name#with%25/hive.sqlite", dir_ / "odd?name#with%25" / "hive.sqlite"},
      {top + "/file:hive.sqlite", dir_ / "file:hive.sqlite"},
      {link.string(), real},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    {
      vcl::THive hive(c.path);
      hive.WriteValue("Software", "", "x", vcl::TRegValue::Integer(7));
    }
    vcl::THive again(c.path);
    EXPECT_EQ(again.ReadValue("Software", "", "x"), vcl::TRegValue::Integer(7));
    EXPECT_TRUE(fs::is_regular_file(c.file));
    EXPECT_EQ(FileMode(c.file), 0600u);
  }
  EXPECT_TRUE(fs::is_symlink(link));
}

// Paths that cannot be a hive fail in the store's words and leave nothing
// behind: no folder, no file, no link replaced.
TEST_F(HiveFileTest, PathsThatCannotBeAHiveFailAndLeaveNothing) {
  // The longest path SQLite opens, and one byte more.
  const fs::path deep = dir_ / std::string(200, 'd') / std::string(200, 'e');
  const std::string prefix = (deep / "").string();
  const std::string longest = prefix + std::string(504 - prefix.size(), 'h');
  const std::string tooLong = longest + "h";
  const fs::path dangling = dir_ / "dangling.sqlite";
  fs::create_symlink(dir_ / "nowhere" / "target.sqlite", dangling);
  {
    vcl::THive hive(longest);
    hive.WriteValue("K", "", "x", vcl::TRegValue::Integer(1));
    EXPECT_EQ(hive.ReadValue("K", "", "x"), vcl::TRegValue::Integer(1));
  }
  fs::remove_all(dir_ / std::string(200, 'd'));

  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {tooLong, "505 bytes long"},
      {dangling.string(), "symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_THAT(
        [&] {
          vcl::THive hive(c.path);
          EXPECT_FALSE(hive.KeyExists("K"));
          hive.WriteValue("K", "", "x", vcl::TRegValue::Integer(1));
        },
        ThrowsMessage<ERegistryException>(
            AllOf(StartsWith("Cannot "), HasSubstr(c.reason), Not(HasSubstr("SQLite error")))));
  }
  EXPECT_FALSE(fs::exists(dir_ / std::string(200, 'd')));
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
  EXPECT_TRUE(fs::is_symlink(dangling));
}

TEST_F(HiveFileTest, AnEmptyFileBecomesAPrivateHive) {
  const fs::path target = dir_ / "empty.sqlite";
  WriteFile(target, "");
  fs::permissions(target, static_cast<fs::perms>(0644));
  const fs::path link = dir_ / "link.sqlite";
  fs::create_symlink(target, link);
  vcl::THive(link.string()).WriteValue("K", "", "x", vcl::TRegValue::Integer(1));
  EXPECT_EQ(FileMode(target), 0600u);
  EXPECT_TRUE(fs::is_symlink(link));
}

// As ssh does for its keys: settings that others may write are not used at
// all, and neither is another user's hive.
TEST_F(HiveFileTest, AHiveOthersMayWriteIsRefusedWithTheFix) {
  const fs::path file = dir_ / "hive.sqlite";
  MakeHiveWithValues(file, 3);
  for (const unsigned mode : {0666u, 0620u, 0602u}) {
    SCOPED_TRACE(mode);
    fs::permissions(file, static_cast<fs::perms>(mode));
    const std::string before = ReadFile(file);
    EXPECT_THAT([&] { vcl::THive hive(file.string()); },
                ThrowsMessage<ERegistryException>(AllOf(
                    HasSubstr("writable by"), HasSubstr("chmod go-w \"" + file.string() + "\""))));
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(FileMode(file), mode);
  }
}

TEST_F(HiveFileTest, AnotherUsersHiveIsRefusedUntouched) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  const fs::path file = dir_ / "hive.sqlite";
  {
    vcl::THive hive(file.string());
    hive.WriteValue("K", "", "x", vcl::TRegValue::Integer(5));
  }
  ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
  const std::string before = ReadFile(file);
  // Whoever owns the file could have put any value there: neither reading
  // nor writing may use it, through a tool's handle or a store.
  UseHive(file);
  const std::vector<std::function<void()>> uses = {
      [&] { vcl::THive(file.string()).ReadValue("K", "", "x"); },
      [&] { vcl::THive(file.string()).WriteValue("K", "", "x", vcl::TRegValue::Integer(6)); },
      [&] { vcl::TRegIniFile("K").ReadInteger("", "x", 0); },
  };
  for (std::size_t i = 0; i < uses.size(); ++i) {
    EXPECT_THAT(uses[i], ThrowsMessage<ERegistryException>(
                             AllOf(HasSubstr("belongs to"), HasSubstr("chown"))))
        << "use " << i << " of another user's hive";
  }
  EXPECT_EQ(ReadFile(file), before);
}

// As ssh's StrictModes: whoever may change a folder on the way to the hive
// may put a file of their own in its place, so such a hive is refused as
// the file itself would be, untouched; a sticky folder (as /tmp) is fine.
TEST_F(HiveFileTest, AHiveInAFolderOthersMayChangeIsRefusedWithTheFix) {
  struct Case {
    const char* what;
    unsigned outer;          // mode of the folder above the hive's
    unsigned inner;          // mode of the hive's folder
    bool others_inner;       // the hive's folder belongs to another user
    bool via_link;           // the hive is named by a link in a folder of mode 0777
    const char* reason;      // nullptr: the hive is used
    const char* fix_folder;  // the folder that the message names
  };
  const Case cases[] = {
      {"a private folder", 0700, 0700, false, false, nullptr, ""},
      {"folders others may read", 0755, 0755, false, false, nullptr, ""},
      {"a sticky folder everyone may write, as /tmp", 0755, 01777, false, false, nullptr, ""},
      {"a folder others may write", 0755, 0777, false, false,
       "is writable by others (mode 0777) and has no sticky bit", "inner"},
      {"a folder its group may write", 0755, 0770, false, false,
       "is writable by its group (mode 0770)", "inner"},
      {"a folder above it that others may write", 0777, 0700, false, false,
       "above it is writable by others", "outer"},
      {"a folder of another user", 0755, 0700, true, false, "belongs to uid 4242", "inner"},
      {"a link in a folder others may write", 0755, 0700, false, true,
       "is writable by others (mode 0777)", "links"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    if (c.others_inner && geteuid() != 0) continue;  // needs root to give a folder away
    const fs::path top = dir_ / ("case" + std::to_string(i));
    const fs::path folders[] = {top / "outer", top / "outer" / "inner", top / "links"};
    const fs::path file = folders[1] / "hive.sqlite";
    fs::create_directories(folders[1]);
    fs::create_directories(folders[2]);
    MakeHiveWithValues(file, 3);
    // The process keeps the hive it made open, and a kept hive is looked at
    // by one stat of its name (another file put there by whoever may change
    // a folder has another inode); a copy is a file it never opened, which
    // is checked in full.
    fs::copy_file(file, top / "copy");
    fs::rename(top / "copy", file);
    fs::path given = file;
    if (c.via_link) {
      given = folders[2] / "hive.sqlite";
      fs::create_symlink(file, given);
      fs::permissions(folders[2], static_cast<fs::perms>(0777));
    }
    fs::permissions(folders[0], static_cast<fs::perms>(c.outer));
    fs::permissions(folders[1], static_cast<fs::perms>(c.inner));
    if (c.others_inner) {
      ASSERT_EQ(chown(folders[1].c_str(), 4242, 4242), 0);
    }
    const std::string before = ReadFile(file);
    try {
      vcl::THive hive(given.string());
      hive.WriteValue("K", "", "x", vcl::TRegValue::Integer(1));
      EXPECT_EQ(hive.ReadValue("K", "", "x"), vcl::TRegValue::Integer(1));
      EXPECT_EQ(c.reason, nullptr) << "the hive was used";
    } catch (const ERegistryException& error) {
      ASSERT_NE(c.reason, nullptr) << error.what();
      const fs::path named =
          top / (std::string(c.fix_folder) == "inner" ? "outer/inner" : c.fix_folder);
      EXPECT_TRUE(Contains(error.what(), "\"" + named.string() + "\" ")) << error.what();
      EXPECT_TRUE(Contains(error.what(), c.reason)) << error.what();
      EXPECT_TRUE(Contains(error.what(), c.others_inner ? "a folder of your own"
                                                        : "chmod go-w \"" + named.string() + "\""))
          << error.what();
      EXPECT_EQ(ReadFile(file), before);
    }
  }
  // A hive that does not exist yet is not made in such a folder either.
  const fs::path open_folder = dir_ / "open";
  fs::create_directories(open_folder);
  fs::permissions(open_folder, static_cast<fs::perms>(0777));
  EXPECT_THROW(vcl::THive((open_folder / "new" / "hive.sqlite").string())
                   .WriteValue("K", "", "x", vcl::TRegValue::Integer(1)),
               ERegistryException);
  EXPECT_FALSE(fs::exists(open_folder / "new"));
}

// A copy of a hive taken while its write-ahead log held the newest values,
// in a folder that cannot be written: SQLite would read the older values
// of the main file alone.
TEST_F(HiveFileTest, ALogThatCannotBeReadIsReportedNotIgnored) {
  const fs::path file = dir_ / "hive.sqlite";
  const fs::path folder = dir_ / "copy";
  fs::create_directories(folder);
  {
    vcl::THive hive(file.string());
    hive.WriteValue("K", "", "x", vcl::TRegValue::String("old"));
    hive.Flush();
    hive.WriteValue("K", "", "x", vcl::TRegValue::String("newest"));
    ASSERT_TRUE(fs::exists(dir_ / "hive.sqlite-wal"));
    fs::copy_file(file, folder / "hive.sqlite");
    fs::copy_file(dir_ / "hive.sqlite-wal", folder / "hive.sqlite-wal");
  }
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  store_testing::ScopedUnprivileged unprivileged(dir_.path());
  try {
    vcl::THive copy((folder / "hive.sqlite").string());
    EXPECT_EQ(copy.ReadValue("K", "", "x"), vcl::TRegValue::String("newest"))
        << "the log was ignored";
  } catch (const ERegistryException& error) {
    EXPECT_TRUE(Contains(error.what(), "newest values")) << error.what();
    EXPECT_TRUE(Contains(error.what(), "make the folder writable")) << error.what();
  }
}

TEST_F(HiveFileTest, AFolderInPlaceOfTheFileRaises) {
  const fs::path file = dir_ / "hive.sqlite";
  fs::create_directories(file);
  UseHive(file);
  EXPECT_THROW(TRegIniFile("Software"), ERegistryException);
  EXPECT_TRUE(fs::is_directory(file));
}

// A hive made read-only one way or another serves reads and refuses writes;
// a store whose key is missing still opens.
class ReadOnlyHiveTest : public HiveFileTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReadOnlyHiveTest, ServesReadsAndFailsWrites) {
  const fs::path folder = dir_ / "hive";
  const fs::path file = folder / "hive.sqlite";
  UseHive(file);
  {
    TRegIniFile store("Software\\Acme");
    store.WriteString("S", "kept", "value");
  }
  const std::string way = GetParam();
  if (way == "file") fs::permissions(file, fs::perms::owner_read);
  if (way == "folder") fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string before = ReadFile(file);

  store_testing::ScopedUnprivileged unprivileged(dir_.path());
  {
    TRegIniFile store("Software\\Acme");
    EXPECT_EQ(store.ReadString("S", "kept", ""), "value");
    EXPECT_EQ(store.ReadString("S", "missing", "def"), "def");
    EXPECT_NO_THROW(store.DeleteKey("S", "missing"));
    EXPECT_THAT(
        [&] { store.WriteString("S", "new", "x"); },
        ThrowsMessage<ERegistryException>(AllOf(HasSubstr(file.string()), HasSubstr("read-only"))));
    EXPECT_THROW(store.DeleteKey("S", "kept"), ERegistryException);
    EXPECT_THROW(store.EraseSection("S"), ERegistryException);
    EXPECT_NO_THROW(store.Flush());

    TRegIniFile missing("Software\\NotThere");
    EXPECT_EQ(missing.ReadInteger("", "x", 5), 5);
    EXPECT_FALSE(missing.SectionExists(""));
    EXPECT_THROW(missing.WriteInteger("", "x", 1), ERegistryException);
    EXPECT_TRUE(Contains(vcl::ExportRegistryText(), "\"kept\"=\"value\""));
  }
  EXPECT_EQ(ReadFile(file), before);
}

INSTANTIATE_TEST_SUITE_P(Ways, ReadOnlyHiveTest, ::testing::Values("file", "folder"));

TEST_F(HiveFileTest, AHiveThatCannotBeCreatedStillOpensAStore) {
  const fs::path locked = dir_ / "locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  const fs::path file = locked / "inicontrols" / "hive.sqlite";
  UseHive(file);

  store_testing::ScopedUnprivileged unprivileged(dir_.path());
  TRegIniFile store("Software\\Acme");
  EXPECT_EQ(store.ReadString("S", "x", "def"), "def");
  EXPECT_THAT([&] { store.WriteString("S", "x", "1"); },
              ThrowsMessage<ERegistryException>(
                  AllOf(HasSubstr(file.string()), HasSubstr((locked / "inicontrols").string()))));
  EXPECT_FALSE(fs::exists(locked / "inicontrols"));
}

TEST_F(HiveFileTest, FlushPutsEveryWriteIntoTheFileItself) {
  const fs::path file = dir_ / "hive.sqlite";
  UseHive(file);
  TRegIniFile store("Software\\Acme");
  for (int i = 0; i < 50; ++i) store.WriteInteger("S", Numbered("n", i), i);
  store.Flush();
  // A copy of the main file alone, without its write-ahead log, has them all.
  const fs::path copy = dir_ / "copy" / "hive.sqlite";
  fs::create_directories(copy.parent_path());
  fs::copy_file(file, copy);
  vcl::THive copied(copy.string());
  EXPECT_EQ(copied.ReadValues("Software\\Acme\\S").size(), 50u);
  EXPECT_EQ(copied.ReadValue("Software\\Acme", "S", "n49"), vcl::TRegValue::Integer(49));
}

}  // namespace

namespace other_user {

// A user id that no account has, for a user the test plays without making
// an account.
uid_t UnusedUid() {
  for (uid_t uid = 23456; uid < 23556; ++uid)
    if (getpwuid(uid) == nullptr) return uid;
  return 0;
}

// Runs `act` in a child process as `uid`, and returns whether it succeeded.
// The child makes only system calls: the test process may have threads.
bool RunAs(uid_t uid, const std::function<bool()>& act) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    const bool done =
        ::setgroups(0, nullptr) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0 && act();
    ::_exit(done ? 0 : 1);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace other_user

// The hive is named through a chain of symbolic links, one of which lies in
// a folder another user may change: that user points it at a hive of theirs,
// and a program that read and wrote through the chain would read their
// values and write into their file. Such a chain is refused, whoever owns
// the folders the name is checked against otherwise.
TEST_F(HiveFileTest, ALinkOnTheWayThatAnotherUserMayChangeIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to play another user";
  const uid_t other = other_user::UnusedUid();
  ASSERT_NE(other, 0u);
  struct Case {
    const char* what;
    mode_t folder_mode;   // of the folder holding the link l2
    bool folder_theirs;   // that folder belongs to the other user
    const char* refused;  // part of the message
  };
  const Case cases[] = {
      {"a folder of theirs", 0755, true, "belongs to uid"},
      {"a sticky folder everyone may write, as /tmp", 01777, false, "the symbolic link"},
  };
  // Others may go through the test's folder to reach the one they change.
  fs::permissions(dir_.path(), static_cast<fs::perms>(0711));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const fs::path top = dir_ / ("case" + std::to_string(i));
    const fs::path home = top / "home";
    const fs::path shared = top / "shared";
    const fs::path mine = home / "real";
    const fs::path theirs = top / "theirs";
    for (const fs::path& folder : {home, shared, mine, theirs}) fs::create_directories(folder);
    fs::permissions(top, static_cast<fs::perms>(0711));
    fs::permissions(shared, static_cast<fs::perms>(c.folder_mode));
    ASSERT_EQ(lchown(theirs.c_str(), other, other), 0);
    { vcl::THive(mine / "h.sqlite").WriteValue("K", "", "x", vcl::TRegValue::String("mine")); }
    // ~/l1 -> shared/l2 -> ~/real: the name leads to the user's own hive.
    fs::create_symlink(shared / "l2", home / "l1");
    if (c.folder_theirs) {
      ASSERT_EQ(lchown(shared.c_str(), other, other), 0);
    }
    // The other user makes the link l2 in the folder they may write, and a
    // hive of their own, and could swap l2 at any moment.
    const std::string target = mine.string(), link = (shared / "l2").string();
    ASSERT_TRUE(
        other_user::RunAs(other, [&] { return ::symlink(target.c_str(), link.c_str()) == 0; }));
    const std::string given = (home / "l1" / "h.sqlite").string();
    for (const auto& use : std::vector<std::function<void()>>{
             [&] { vcl::THive(given).ReadValue("K", "", "x"); },
             [&] { vcl::THive(given).WriteValue("K", "", "y", vcl::TRegValue::Integer(1)); },
         }) {
      EXPECT_THAT(use, ThrowsMessage<ERegistryException>(
                           AllOf(HasSubstr(c.refused), HasSubstr(shared.string()))));
    }
  }
}

// A hive once read while it was read-only leaves its log's files with the
// mode it had then (SQLite gives them the hive's): once the hive may be
// written again, so may they, and writing works.
TEST_F(HiveFileTest, SideFilesOfAReadOnlyReadDoNotLockTheHiveLater) {
  const fs::path file = dir_ / "hive.sqlite";
  {
    // Made and closed by another process, so that no log's file is left.
    store_testing::ChildProcess child(store_testing::ChildProgram(),
                                      {"write-many", "K", "", "x", "1"}, file.string());
    ASSERT_EQ(child.Wait(), 0);
  }
  store_testing::ScopedUnprivileged unprivileged(dir_.path());
  ASSERT_FALSE(fs::exists(file.string() + "-shm"));
  ASSERT_EQ(::chmod(file.c_str(), 0400), 0);
  EXPECT_EQ(vcl::THive(file.string()).ReadValue("K", "", "x0"), vcl::TRegValue::String("0"));
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  vcl::THive(file.string()).WriteValue("K", "", "x0", vcl::TRegValue::String("written"));
  EXPECT_EQ(vcl::THive(file.string()).ReadValue("K", "", "x0"), vcl::TRegValue::String("written"));
  for (const char* side : {"-wal", "-shm"}) {
    if (fs::exists(file.string() + side)) {
      EXPECT_EQ(FileMode(file.string() + side), 0600u) << side;
    }
  }
}

// A side file left read-only by another user cannot be given the hive's
// mode: the refused write names it, rather than the hive's permissions.
TEST_F(HiveFileTest, ASideFileThatCannotBeRepairedIsNamed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  const fs::path file = dir_ / "hive.sqlite";
  {
    store_testing::ChildProcess child(store_testing::ChildProgram(),
                                      {"write-many", "K", "", "x", "1"}, file.string());
    ASSERT_EQ(child.Wait(), 0);
  }
  const fs::path log = file.string() + "-wal";
  WriteFile(log, "");
  store_testing::ScopedUnprivileged unprivileged(dir_.path());
  // Root gives the log to root, read-only, behind the unprivileged user.
  ASSERT_EQ(seteuid(0), 0);
  ASSERT_EQ(lchown(log.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(log.c_str(), 0400), 0);
  ASSERT_EQ(seteuid(65534), 0);
  EXPECT_THAT(
      [&] { vcl::THive(file.string()).WriteValue("K", "", "x0", vcl::TRegValue::String("new")); },
      ThrowsMessage<ERegistryException>(HasSubstr("its side file \"" + log.string() + "\"")));
}

// A process killed while it set up a new hive leaves a file SQLite had begun
// to write and the journal of that first transaction, which says the file
// was empty before it. The next write recognises it, lets SQLite roll the
// journal back and sets the hive up: nothing is lost, since nothing was
// there.
TEST_F(HiveFileTest, AnInterruptedFirstSetUpIsSetUpAgain) {
  const fs::path file = dir_ / "hive.sqlite";
  WriteFile(file, "");
  ::chmod(file.c_str(), 0600);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Pages spill into the file before the commit, after the journal was
    // synced: a kill then leaves both.
    testing_support::RawHive raw(file.string(), false);
    raw.Script(
        "PRAGMA journal_mode=DELETE; PRAGMA cache_size=1; BEGIN; CREATE TABLE t (x);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO t SELECT randomblob(200) FROM n;");
    ::_exit(0);  // without committing, as a kill would
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(fs::exists(file.string() + "-journal"));
  ASSERT_GT(fs::file_size(file), 0u);
  UseHive(file);
  EXPECT_EQ(vcl::THive(file.string()).ReadValue("K", "", "x"), std::nullopt);
  vcl::THive(file.string()).WriteValue("K", "", "x", vcl::TRegValue::String("after"));
  EXPECT_EQ(vcl::THive(file.string()).ReadValue("K", "", "x"), vcl::TRegValue::String("after"));
  EXPECT_EQ(testing_support::IntegrityCheck(file.string()), "ok");
}

// On a full disk reads work (a read needs no room: SQLite cannot make the
// log's index there, so the file is read as it is when the log is empty),
// and writes fail with the reason, the values kept.
TEST_F(HiveFileTest, AFullDiskCostsWritesOnly) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
  const fs::path disk = dir_ / "disk";
  fs::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m,mode=0700") != 0)
    GTEST_SKIP() << "cannot mount a file system here";
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{disk};
  const fs::path file = disk / "hive.sqlite";
  {
    store_testing::ChildProcess child(store_testing::ChildProgram(),
                                      {"write-many", "K", "", "x", "4"}, file.string());
    ASSERT_EQ(child.Wait(), 0);
  }
  {
    // Fills the disk to the last byte.
    std::FILE* filler = std::fopen((disk / "filler").c_str(), "wb");
    ASSERT_NE(filler, nullptr);
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
           std::fflush(filler) == 0) {
    }
    std::fclose(filler);
    filler = std::fopen((disk / "filler2").c_str(), "wb");
    if (filler != nullptr) {
      while (std::fputc('f', filler) != EOF && std::fflush(filler) == 0) {
      }
      std::fclose(filler);
    }
  }
  const std::string before = ReadFile(file);
  UseHive(file);
  EXPECT_EQ(vcl::THive(file.string()).ReadValue("K", "", "x0"), vcl::TRegValue::String("0"));
  EXPECT_EQ(TRegIniFile("K").ReadInteger("", "x1", -1), 1);
  EXPECT_THROW(vcl::THive(file.string()).WriteValue("K", "", "x0", vcl::TRegValue::String("new")),
               ERegistryException);
  EXPECT_EQ(vcl::THive(file.string()).ReadValue("K", "", "x0"), vcl::TRegValue::String("0"));
  EXPECT_EQ(ReadFile(file), before);
}
