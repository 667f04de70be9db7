// Reading a package file's records without loading it, from sound files and
// from damaged or foreign ones.
#include <elf.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <random>

#include <vcl/packagedef.h>
#include <vcl/packages.h>

#include "elf_edit.h"
#include "package_files.h"
#include "support/temp_dir.h"

namespace packages_test {
namespace {

using ::testing::AllOf;
using ::testing::StartsWith;
using ::testing::ThrowsMessage;

using testing::HasSubstr;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Everything checked here comes from the records in the file. The test does not call LoadPackage,
// so no unit of alpha is initialized for it.
TEST(PackageInfo, ReadsTheDescriptionAsDeclared) {
  const std::string path = Fixture("alpha");
  vcl::TPackageInfo info = vcl::ReadPackageInfo(path);
  const vcl::TPackageDescription& d = info.Description;
  EXPECT_EQ(info.File, path);
  EXPECT_EQ(d.Kind, vcl::mkPackage);
  EXPECT_EQ(d.Options, vcl::TPackageOptions{vcl::poRunOnly});
  EXPECT_EQ(d.Description, "Alpha test package");
  EXPECT_EQ(d.Requires, std::vector<std::string>{"vcl40"});
  // An ASSERT, because the loop below indexes four entries without checking again.
  ASSERT_EQ(d.Contains.size(), 4u);
  // The order is that of the description record, where SysInit comes last. It is not the
  // initialization order, in which SysInit is first.
  const std::pair<std::string, vcl::TUnitFlags> units[] = {
      {"alpha", {vcl::ufMainUnit, vcl::ufPackageUnit}},
      {"AlphaBase", {}},
      {"AlphaForms", {}},
      {"SysInit", {}}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(d.Contains[i].Name, units[i].first);
    EXPECT_EQ(d.Contains[i].Flags, units[i].second) << units[i].first;
  }
  ASSERT_EQ(d.BuildOptions.UnitAliases.size(), 1u);
  EXPECT_EQ(d.BuildOptions.UnitAliases[0].Alias, "OldBase");
  EXPECT_EQ(d.BuildOptions.UnitAliases[0].Unit, "AlphaBase");
  // Records a package does not declare are absent, not empty.
  EXPECT_FALSE(info.Version.has_value());
  EXPECT_TRUE(info.Icons.empty());
}

// ---- Files that are no package --------------------------------------------

struct ForeignFile {
  const char* name;
  // Gets a folder made for this case alone, so a file written by one case cannot be met by
  // another.
  std::function<std::string(const TempDir&)> make;  // returns the path
  const char* reason;
};

TEST(PackageInfo, ForeignFilesAreRefusedWithFileAndReason) {
  const ForeignFile cases[] = {
      {"missing file", [](const TempDir& d) { return (d / "none.so").string(); },
       "cannot be opened: No such file"},
      {"folder", [](const TempDir& d) { return d.path().string(); }, "not a regular file"},
      {"empty file",
       [](const TempDir& d) {
         WriteFile(d / "empty.so", "");
         return (d / "empty.so").string();
       },
       "not an ELF file"},
      {"text file",
       [](const TempDir& d) {
         WriteFile(d / "settings.so", "[Section]\nItem=some value that is long enough\n");
         return (d / "settings.so").string();
       },
       "not an ELF file"},
      {"cut ELF header",
       [](const TempDir& d) {
         // The 64-bit ELF header takes 64 bytes. Forty keep the identification bytes at the start,
         // so the file is recognized as ELF and then refused for the missing rest.
         WriteFile(d / "cut.so", ReadFile(Fixture("alpha")).substr(0, 40));
         return (d / "cut.so").string();
       },
       "ELF header is cut"},
      {"ordinary shared object", [](const TempDir&) { return Fixture("plain"); },
       "no package description"},
  };
  for (const ForeignFile& c : cases) {
    // Made inside the loop so that the folder lasts until the file has been read and is then
    // replaced for the next case.
    TempDir dir;
    const std::string path = c.make(dir);
    EXPECT_THAT([&] { vcl::ReadPackageInfo(path); },
                ThrowsMessage<vcl::EPackageError>(AllOf(
                    StartsWith("Cannot read the package \"" + path + "\": "), HasSubstr(c.reason))))
        << c.name;
  }
}

// ---- Damaged packages -------------------------------------------------------

// A copy of alpha.so with one change, and where its records lie.
class DamagedPackage : public testing::Test {
 protected:
  void SetUp() override {
    // The tests change copies of this image, so it stays sound and can be copied again for the
    // next damage.
    image_ = ReadFile(Fixture("alpha"));
    notes_ = FindSection(image_, vcl::package_format::kSection);
    // The random damage picks its place with a remainder by this size, so an empty section must
    // stop the test here.
    ASSERT_GT(notes_.size, 0u);
  }
  // Offsets in the first note (the description record).
  std::size_t Note() const { return notes_.offset; }
  // The note header is three 32-bit words: owner size at 0, record size at 4 and type at 8. The
  // owner takes 6 bytes padded to 8, so the record starts 20 bytes into the section.
  std::size_t Record() const { return notes_.offset + 12 + 8; }  // header, "vcl40\0" padded
  // Each call overwrites the same file, so path_ leads to the copy written last. The padding test
  // uses that to read the file once more.
  std::string Write(const std::string& image) {
    path_ = (dir_ / "damaged.so").string();
    WriteFile(path_, image);
    return path_;
  }
  // Reads the damaged copy; a refusal must be an EPackageError naming it.
  // Returns the message, or "" when it was read.
  std::string ReadBack(const std::string& image) {
    // Only EPackageError counts as a refusal. An exception of another type leaves this function
    // and fails the test.
    const std::string path = Write(image);
    try {
      vcl::ReadPackageInfo(path);
      return "";
    } catch (const vcl::EPackageError& e) {
      EXPECT_THAT(e.what(), HasSubstr(path));
      return e.what();
    }
  }

  TempDir dir_;
  std::string image_;
  std::string path_;
  SectionPlace notes_;
};

// Where the records lie in the image.
struct Places {
  SectionPlace section;  // the note section
  std::size_t note;      // its first note (the description)
  std::size_t record;    // that note's description bytes
};
struct Damage {
  const char* name;
  // Changes the image in place, using offsets taken from the sound file, so a change must not move
  // the bytes that a later change in the same case relies on.
  std::function<void(std::string&, const Places&)> apply;
  const char* reason;
};

TEST_F(DamagedPackage, EachDamageIsNamed) {
  // The record opens with format, kind and options at 0, 4 and 8, then the text length at 12 and
  // the text at 16. "Alpha test package" has 18 characters, so the count of required packages is
  // at 34. That count and the length of the first name take 4 bytes each, which puts the first
  // letter of "vcl40" at 42.
  const std::size_t text_length = 12, requires_count = 16 + 18, first_required = requires_count + 8;
  const Damage cases[] = {
      {"section headers beyond the end",
       [](std::string& im, const Places&) {
         // The value is 2^64 minus 2^20: far beyond the end of the file, yet a multiple of 2^20,
         // so it is not a misaligned offset that gets it refused.
         Put64(im, offsetof(Elf64_Ehdr, e_shoff), ~0ull << 20);
       },
       "beyond its end"},
      {"section header size too small",
       [](std::string& im, const Places&) { Put16(im, offsetof(Elf64_Ehdr, e_shentsize), 8); },
       "section header size"},
      {"section count too large",
       [](std::string& im, const Places&) { Put16(im, offsetof(Elf64_Ehdr, e_shnum), 0xFFF0); },
       "does not fit"},
      {"name table index out of range",
       [](std::string& im, const Places&) { Put16(im, offsetof(Elf64_Ehdr, e_shstrndx), 0xFFF0); },
       "out of range"},
      {"not a shared object",
       [](std::string& im, const Places&) { Put16(im, offsetof(Elf64_Ehdr, e_type), ET_REL); },
       "not a shared object"},
      {"unknown ELF class", [](std::string& im, const Places&) { im[EI_CLASS] = 9; },
       "unknown class"},
      {"other byte order", [](std::string& im, const Places&) { im[EI_DATA] = ELFDATA2MSB; },
       "other byte order"},
      {"note section beyond the end",
       [](std::string& im, const Places& p) {
         // The section now starts inside the file, 4 bytes before its end, but a note header alone
         // needs 12. The check therefore has to cover the end of the section and not just its
         // start.
         Put64(im, p.section.header + offsetof(Elf64_Shdr, sh_offset), im.size() - 4);
       },
       "beyond its end"},
      {"note section of absurd size",
       [](std::string& im, const Places& p) {
         // Here the start is right and the size alone is wrong, at 2^40 bytes. It has to be
         // refused against the file size before anything of that length is read.
         Put64(im, p.section.header + offsetof(Elf64_Shdr, sh_size), 1ull << 40);
       },
       "beyond its end"},
      {"records in a section that is no note",
       [](std::string& im, const Places& p) {
         // The section keeps its name and its contents, so it is still found, and the refusal
         // comes from its type.
         Put32(im, p.section.header + offsetof(Elf64_Shdr, sh_type), SHT_PROGBITS);
       },
       "not a note section"},
      {"note owner size past the end",
       [](std::string& im, const Places& p) { Put32(im, p.note, 0xFFFFFFFF); }, "runs past"},
      {"note size past the end",
       [](std::string& im, const Places& p) { Put32(im, p.note + 4, 0xFFFFFFF0); }, "runs past"},
      {"note of another owner only",
       [](std::string& im, const Places& p) { im[p.note + 12 + 4] = '1'; },
       "no package description"},
      {"unknown record type",
       [](std::string& im, const Places& p) { Put32(im, p.note + 8, 0x1FFF); }, "unknown type"},
      {"unknown record format", [](std::string& im, const Places& p) { Put32(im, p.record, 99); },
       "unknown format"},
      {"unknown module kind", [](std::string& im, const Places& p) { Put32(im, p.record + 4, 17); },
       "module kind 17"},
      {"unknown option", [](std::string& im, const Places& p) { Put32(im, p.record + 8, 0x80); },
       "unknown flags"},
      {"text longer than the record",
       [&](std::string& im, const Places& p) { Put32(im, p.record + text_length, 0x7FFFFFFF); },
       "it ends inside the description text"},
      {"more packages than the record holds",
       [&](std::string& im, const Places& p) { Put32(im, p.record + requires_count, ~0u); },
       "description record is damaged"},
      {"required package named like a path",
       [&](std::string& im, const Places& p) { im[p.record + first_required] = '.'; },
       "no valid name"},
  };
  for (const Damage& c : cases) {
    // A new copy for each case, so that the damages do not add up and each message belongs to one
    // change.
    std::string image = image_;
    c.apply(image, {notes_, Note(), Record()});
    EXPECT_THAT(ReadBack(image), HasSubstr(c.reason)) << c.name;
  }
}

// The 16-byte cut leaves just the identification bytes, and the 64-byte cut leaves a whole ELF
// header whose section table is gone. The longest one drops a single byte from the end.
TEST_F(DamagedPackage, EveryCutIsRefused) {
  // The section headers come last: any cut loses them, or the records.
  for (std::size_t length : {std::size_t{16}, std::size_t{64}, Note() + 8, Record() + 20,
                             image_.size() / 2, image_.size() - 1})
    EXPECT_NE(ReadBack(image_.substr(0, length)), "") << "cut at " << length;
}

TEST_F(DamagedPackage, AlignmentPaddingInTheSectionIsPassedOver) {
  // Linkers and sanitizers may align the note section to 16 or 32 and fill
  // the gaps with zeros (clang's AddressSanitizer does: a 32-byte alignment
  // and a zero red zone after the records). Zeros beyond the notes are read
  // as padding, at any length; anything else there is still refused.
  const std::string sound = vcl::ReadPackageInfo(Fixture("alpha")).Description.Description;
  // Lengths below 12 cannot hold a note header, whereas 12, 20 and 36 can. Twelve zeros would read
  // as a note with no owner, no contents and type 0, so the reader has to recognize them as
  // padding first.
  for (std::size_t pad : {std::size_t{1}, std::size_t{4}, std::size_t{7}, std::size_t{12},
                          std::size_t{20}, std::size_t{36}}) {
    std::string image = image_;
    Put64(image, notes_.header + offsetof(Elf64_Shdr, sh_addralign), 32);
    Put64(image, notes_.header + offsetof(Elf64_Shdr, sh_size), notes_.size + pad);
    // Writes over the bytes after the records instead of inserting any. The image keeps its
    // length, so the section header table and the other offsets still hold.
    image.replace(notes_.offset + notes_.size, pad, pad, '\0');
    EXPECT_EQ(ReadBack(image), "") << pad << " bytes of padding";
    EXPECT_EQ(vcl::ReadPackageInfo(path_).Description.Description, sound);
    // One byte other than zero, at the very end of the enlarged section: with 4 bytes of padding
    // they become 0, 0, 0, 1. The reader must look at the padding to its end.
    image[notes_.offset + notes_.size + pad - 1] = 1;
    EXPECT_NE(ReadBack(image), "") << pad << " bytes of padding ending in 1";
  }
}

TEST_F(DamagedPackage, RandomDamageToTheRecordsNeverCrashes) {
  // Damage here is read back or refused; under the sanitizers this shows
  // that no byte of the records makes the reader leave its buffers.
  std::mt19937 random(20240601);
  // The generator has a fixed seed, so a failing round comes back in the next run with the same
  // damage.
  for (int round = 0; round < 300; ++round) {
    std::string image = image_;
    // The rounds cycle through one to four changed bytes: round 0 changes one, round 3 four, round
    // 4 one again. Each change stores a random byte, which may happen to equal the old one.
    for (int flips = 1 + round % 4; flips > 0; --flips) {
      std::size_t at = notes_.offset + random() % notes_.size;
      image[at] = static_cast<char>(random());
    }
    // The result is dropped because being read and being refused are both fine here. ReadBack
    // still fails the test if a refusal does not name the file.
    ReadBack(image);
  }
  // Notes cut at every length inside the section.
  for (std::size_t size = 0; size < notes_.size; size += 3) {
    // Steps of 3 give the sizes 0, 3, 6, 9, 12 and so on, so the cuts fall at different places
    // within the 4-byte words of the notes.
    std::string image = image_;
    Put64(image, notes_.header + offsetof(Elf64_Shdr, sh_size), size);
    ReadBack(image);
  }
}

// ---- Icons ------------------------------------------------------------------

TEST(IconImages, DamagedIconsAreRefused) {
  // A 1x1 1-bit icon: directory, bitmap header, 2 palette entries, pixels, mask.
  std::vector<std::uint8_t> ico = {0, 0, 1, 0,  1, 0, 1, 1, 2, 0, 1, 0, 1, 0, 56, 0, 0, 0, 22,
                                   0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0,  1, 0, 1, 0};
  // The 6-byte header and one 16-byte entry make 22. The image takes 56: a 40-byte bitmap header,
  // two palette entries of 4 bytes, and one 4-byte row each for pixels and mask. The listed bytes
  // stop inside the bitmap header and zeros fill the rest, 78 in all.
  ico.resize(22 + 56, 0);
  auto images = vcl::ReadIconImages(ico);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].Width, 1);
  EXPECT_EQ(images[0].BitCount, 1);

  // Nine images would need 6 + 9 * 16 = 150 bytes of directory, more than the 78 there are. The
  // last case shortens the file to 77 bytes and the entry's size to 55 together, so that the entry
  // still fits the file and just the pixel data is one byte short.
  const std::pair<const char*, std::function<void(std::vector<std::uint8_t>&)>> damages[] = {
      {"shorter than its 6-byte header", [](auto& b) { b.resize(4); }},
      {"does not mark an icon", [](auto& b) { b[2] = 2; }},
      {"holds no image", [](auto& b) { b[4] = 0; }},
      {"directory of 9 images is cut", [](auto& b) { b[4] = 9; }},
      {"lies beyond the end", [](auto& b) { b[18] = 200; }},
      {"does not match its directory entry", [](auto& b) { b[22 + 4] = 2; }},
      {"shorter than its pixels", [](auto& b) { b.resize(b.size() - 1), b[14] = 55; }},
  };
  for (const auto& [reason, damage] : damages) {
    // Damages a copy, since some cases shorten the bytes and the next one needs the whole icon.
    std::vector<std::uint8_t> bytes = ico;
    damage(bytes);
    EXPECT_THAT([&] { vcl::ReadIconImages(bytes); },
                ThrowsMessage<vcl::EPackageError>(
                    AllOf(StartsWith("Cannot read the icon: "), HasSubstr(reason))));
  }
}

}  // namespace
}  // namespace packages_test
