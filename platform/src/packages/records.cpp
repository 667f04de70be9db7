/*
 * Turns the notes of a package file into a TPackageInfo. DecodePackage picks the notes of the
 * package owner and hands each to the decoder for its type. Each decoder wraps the bytes in a
 * RecordReader, whose constructor consumes the format word, then reads the fields one after
 * another and finishes with End. The fields carry no tags, so the order of the reads is the layout
 * itself, and moving one misreads what follows. Damage raises FormatError, so no half-filled
 * result is returned.
 */
#include "packages/records.h"

#include <string>

#include "packages/format_error.h"
#include "vcl/message.h"
#include "vcl/packagedef.h"
#include "vcl/sysutils.h"

namespace vcl::packages {

namespace {

// Reads little-endian fields from a record, failing with the record's name
// and the field when the bytes run out.
class RecordReader {
 public:
  // The format word is read here, so a decoder's first read already starts at byte 4.
  RecordReader(std::span<const std::uint8_t> bytes, std::string record)
      : bytes_(bytes), record_(std::move(record)) {
    if (U32("its format") != package_format::kRecordFormat)
      Fail("it is written in an unknown format");
  }

  std::uint16_t U16(const char* field) {
    Need(2, field);
    std::uint16_t v = static_cast<std::uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
    at_ += 2;
    return v;
  }
  std::uint32_t U32(const char* field) {
    Need(4, field);
    std::uint32_t v = 0;
    // Starts with the highest byte so that the first one ends up lowest: 01 02 00 00 gives 513.
    for (int i = 3; i >= 0; --i) v = v << 8 | bytes_[at_ + static_cast<std::size_t>(i)];
    at_ += 4;
    return v;
  }
  std::string Str(const char* field) {
    std::uint32_t length = U32(field);
    // Checked before the string is built, so a damaged length fails here instead of asking for a
    // huge allocation. A length of 0 gives an empty string.
    Need(length, field);
    std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    at_ += length;
    return s;
  }
  std::vector<std::uint8_t> Bytes(const char* field) {
    std::uint32_t length = U32(field);
    Need(length, field);
    std::vector<std::uint8_t> out(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                                  bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + length));
    at_ += length;
    return out;
  }
  // An identifier: a package or unit name, which also makes file names.
  std::string Name(const char* field) {
    std::string name = Str(field);
    if (!IsValidIdent(name))
      Fail(std::string(field) + " " + QuoteForMessage(name) + " is no valid name");
    return name;
  }
  template <class E>
  TSet<E> Flags(const char* field, std::uint32_t known) {
    std::uint32_t bits = U32(field);
    // Unknown bits fail rather than being dropped: with `known` 0b11, a stored 4 is refused.
    if ((bits & ~known) != 0) Fail(std::string(field) + " holds unknown flags");
    return TSet<E>::FromBits(bits);
  }
  // Must be the last call of a decoder; leftover bytes mean that the reads and the record disagree
  // about the layout.
  void End() {
    if (at_ != bytes_.size()) Fail(std::to_string(bytes_.size() - at_) + " bytes follow its end");
  }
  [[noreturn]] void Fail(const std::string& why) const {
    throw FormatError("its " + record_ + " record is damaged: " + why);
  }

 private:
  void Need(std::size_t n, const char* field) const {
    // Compares with what is left instead of adding to at_, so a huge `n` cannot overflow. With 10
    // bytes and at_ at 8, a 4-byte read fails because only 2 remain.
    if (n > bytes_.size() - at_)
      Fail(std::string("it ends inside ") + field + " (byte " + std::to_string(at_) + " of " +
           std::to_string(bytes_.size()) + ")");
  }

  std::span<const std::uint8_t> bytes_;
  std::string record_;
  // The next unread byte. It moves only after Need has passed, so it never exceeds the size, which
  // Need's subtraction relies on.
  std::size_t at_ = 0;
};

}  // namespace

TPackageDescription DecodeDescription(std::span<const std::uint8_t> bytes) {
  RecordReader r(bytes, "description");
  TPackageDescription d;
  std::uint32_t kind = r.U32("the module kind");
  // Tested before the cast, so that Kind only receives a value up to mkProgram.
  if (kind > mkProgram) r.Fail("the module kind " + std::to_string(kind) + " is unknown");
  d.Kind = static_cast<TModuleKind>(kind);
  d.Options = r.Flags<TPackageOption>("the options", 0b111);
  d.Description = r.Str("the description text");
  // The count is not used to reserve memory; one that is too large fails at the first entry the
  // bytes cannot fill.
  for (std::uint32_t n = r.U32("the count of required packages"); n > 0; --n)
    d.Requires.push_back(r.Name("a required package"));
  for (std::uint32_t n = r.U32("the count of contained units"); n > 0; --n) {
    TContainedUnit unit;
    unit.Name = r.Name("a contained unit");
    unit.Flags = r.Flags<TUnitFlag>("the flags of a contained unit", 0b11);
    d.Contains.push_back(std::move(unit));
  }
  for (std::uint32_t n = r.U32("the count of unit aliases"); n > 0; --n) {
    TUnitAlias alias;
    // Both parts are read with Str, so unlike package and unit names they are not checked as
    // identifiers.
    alias.Alias = r.Str("a unit alias");
    alias.Unit = r.Str("the unit of an alias");
    d.BuildOptions.UnitAliases.push_back(std::move(alias));
  }
  r.End();
  return d;
}

TVersionInfo DecodeVersion(std::span<const std::uint8_t> bytes) {
  RecordReader r(bytes, "version");
  TVersionInfo v;
  TFixedFileInfo& f = v.Fixed;
  // The list order is the stored order: thirteen words, 52 bytes.
  for (std::uint32_t* word :
       {&f.Signature, &f.StrucVersion, &f.FileVersionMS, &f.FileVersionLS, &f.ProductVersionMS,
        &f.ProductVersionLS, &f.FileFlagsMask, &f.FileFlags, &f.FileOS, &f.FileType, &f.FileSubtype,
        &f.FileDateMS, &f.FileDateLS})
    *word = r.U32("the fixed part");
  // Comes after all thirteen reads, so a record cut inside the fixed part is reported as cut, not
  // as wrongly signed.
  if (f.Signature != TFixedFileInfo::kSignature) r.Fail("the fixed part has a wrong signature");
  for (std::uint32_t n = r.U32("the count of string tables"); n > 0; --n) {
    TVersionStringTable table;
    table.Key = r.Str("the key of a string table");
    for (std::uint32_t m = r.U32("the count of strings"); m > 0; --m) {
      TVersionString s;
      s.Key = r.Str("the key of a version string");
      s.Value = r.Str("the value of a version string");
      table.Strings.push_back(std::move(s));
    }
    v.StringTables.push_back(std::move(table));
  }
  for (std::uint32_t n = r.U32("the count of translations"); n > 0; --n) {
    TTranslation t;
    // Each translation is two 16-bit halves, language first, 4 bytes together.
    t.Language = r.U16("a translation");
    t.CodePage = r.U16("a translation");
    v.Translations.push_back(t);
  }
  r.End();
  return v;
}

TIconGroup DecodeIcon(std::span<const std::uint8_t> bytes) {
  RecordReader r(bytes, "icon");
  TIconGroup icon;
  icon.Name = r.Str("the icon name");
  std::uint32_t language = r.U32("the icon language");
  // Stored in 32 bits but kept in 16; without this test 65536 would silently become 0.
  if (language > 0xFFFF) r.Fail("the language " + std::to_string(language) + " is out of range");
  icon.Language = static_cast<std::uint16_t>(language);
  icon.Ico = r.Bytes("the icon bytes");
  r.End();
  return icon;
}

TPackageInfo DecodePackage(const std::vector<ElfNote>& notes) {
  TPackageInfo info;
  bool described = false;
  for (const ElfNote& note : notes) {
    // The owner is tested before the type, because another owner's type numbers may mean something
    // else.
    if (note.Owner != package_format::kOwner) continue;
    switch (note.Type) {
      case package_format::kDescriptionNote:
        // Description is a plain member with no empty state, so a flag records that it came;
        // Version can be tested itself.
        if (described) throw FormatError("it carries two description records");
        info.Description = DecodeDescription(note.Desc);
        described = true;
        break;
      case package_format::kVersionNote:
        if (info.Version) throw FormatError("it carries two version records");
        info.Version = DecodeVersion(note.Desc);
        break;
      case package_format::kIconNote:
        // Icons may repeat and keep the order of their notes.
        info.Icons.push_back(DecodeIcon(note.Desc));
        break;
      default:
        throw FormatError("it carries a record of unknown type " + std::to_string(note.Type));
    }
  }
  // Checked after the loop, so the description may stand anywhere among the notes.
  if (!described)
    throw FormatError(std::string("it carries no package description (no ") +
                      package_format::kOwner + " note in section " + package_format::kSection +
                      "): it is no package");
  return info;
}

}  // namespace vcl::packages
