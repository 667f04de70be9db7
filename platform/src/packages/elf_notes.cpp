/*
 * Reads the notes of a named section straight from an ELF shared object on disk, without loading
 * it into the process. ReadElfNotes checks the identification bytes and picks the 32-bit or 64-bit
 * structures; NotesOf then goes from the ELF header to the section headers, finds sections by name
 * and passes their bytes to SplitNotes, which cuts them into single notes. Sizes and offsets from
 * the file are checked before they are used, and a file that does not fit is reported as a
 * FormatError.
 */
#include "packages/elf_notes.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "packages/format_error.h"

namespace vcl::packages {

namespace {

// What one read may take: far more than any real header table or note
// section, little enough that a hostile size cannot exhaust memory.
constexpr std::uint64_t kMaxRead = 64u << 20;

// A file opened for reading, closed when the object goes.
class InputFile {
 public:
  explicit InputFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) throw FormatError(std::string("the file cannot be opened: ") + strerror(errno));
    struct stat st {};
    if (fstat(fd_, &st) != 0) {
      // The error number is saved first because close may overwrite it. The descriptor is closed
      // by hand here and below, since the destructor does not run for an object whose constructor
      // throws.
      int error = errno;
      close(fd_);
      throw FormatError(std::string("the file cannot be examined: ") + strerror(error));
    }
    if (!S_ISREG(st.st_mode)) {
      close(fd_);
      throw FormatError("it is not a regular file");
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
  }
  ~InputFile() { close(fd_); }
  // A copy would close the same descriptor a second time.
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::uint64_t Size() const { return size_; }

  // `size` bytes at `offset`; `what` names them for the error message.
  std::vector<std::uint8_t> Read(std::uint64_t offset, std::uint64_t size,
                                 const std::string& what) const {
    // Written as a subtraction so that a huge size cannot wrap around: for a file of 100 bytes and
    // offset 90, a size of 11 fails because only 10 remain.
    if (offset > size_ || size > size_ - offset)
      throw FormatError("the file is truncated or damaged: " + what + " (bytes " +
                        std::to_string(offset) + " to " + std::to_string(offset + size) +
                        ") lies beyond its end at byte " + std::to_string(size_));
    // Checked before the buffer is allocated, since the size comes from the file.
    if (size > kMaxRead)
      throw FormatError("the file is damaged: " + what + " claims " + std::to_string(size) +
                        " bytes");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    // pread may deliver less than asked, so the loop goes on from what is done; a signal only
    // repeats the call. Zero bytes mean the file shrank after its size was taken.
    while (done < bytes.size()) {
      ssize_t n =
          pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw FormatError("reading " + what + " failed: " + strerror(errno));
      if (n == 0) throw FormatError("the file became shorter while it was read");
      done += static_cast<std::size_t>(n);
    }
    return bytes;
  }

 private:
  int fd_;
  std::uint64_t size_ = 0;
};

// Copies the structure out because the bytes at `offset` need not be aligned for T. The caller
// makes sure that sizeof(T) bytes are there.
template <class T>
T Load(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Rounds up to a multiple of `align`: 5 with 4 gives 8, and 8 stays 8.
std::uint64_t Align(std::uint64_t value, std::uint64_t align) {
  return (value + align - 1) / align * align;
}

// The notes of the named sections, for one ELF class (32 or 64 bits).
template <class Ehdr, class Shdr>
std::vector<ElfNote> NotesOf(const InputFile& file, std::string_view wanted) {
  if (file.Size() < sizeof(Ehdr)) throw FormatError("the file is truncated: its ELF header is cut");
  const auto header_bytes = file.Read(0, sizeof(Ehdr), "the ELF header");
  const auto ehdr = Load<Ehdr>(header_bytes, 0);
  if (ehdr.e_type != ET_DYN)
    throw FormatError("it is an ELF file but not a shared object (type " +
                      std::to_string(ehdr.e_type) + ")");
  if (ehdr.e_shoff == 0) throw FormatError("it has no section headers");
  if (ehdr.e_shentsize < sizeof(Shdr))
    throw FormatError("its section header size " + std::to_string(ehdr.e_shentsize) +
                      " is too small");

  // The first section header holds the real count and string table index
  // when they do not fit the ELF header's fields.
  const std::uint64_t entsize = ehdr.e_shentsize;
  const auto first =
      Load<Shdr>(file.Read(ehdr.e_shoff, sizeof(Shdr), "the first section header"), 0);
  std::uint64_t count = ehdr.e_shnum != 0 ? ehdr.e_shnum : first.sh_size;
  std::uint64_t strndx = ehdr.e_shstrndx != SHN_XINDEX ? ehdr.e_shstrndx : first.sh_link;
  // Dividing the file size, rather than multiplying the count, keeps `count * entsize` below from
  // overflowing.
  if (count == 0 || count > file.Size() / entsize)
    throw FormatError("its section count " + std::to_string(count) + " does not fit the file");
  if (strndx == SHN_UNDEF || strndx >= count)
    throw FormatError("its section name table index " + std::to_string(strndx) +
                      " is out of range");
  const auto table = file.Read(ehdr.e_shoff, count * entsize, "the section header table");
  auto section = [&](std::uint64_t i) {
    // In bounds for i < count, because an entry is at least as large as Shdr. Steps go by the
    // file's entry size, which may be larger.
    return Load<Shdr>(table, static_cast<std::size_t>(i * entsize));
  };

  const Shdr strtab = section(strndx);
  if (strtab.sh_type != SHT_STRTAB) throw FormatError("its section name table is no string table");
  const auto names = file.Read(strtab.sh_offset, strtab.sh_size, "the section name table");
  // A name counts only if its terminating zero lies inside the table. In a table of 10 bytes, a
  // name at offset 7 without a zero has length 3, and 7 + 3 < 10 fails, so it does not match.
  auto name_is = [&](std::uint64_t offset) {
    if (offset >= names.size()) return false;
    const char* start = reinterpret_cast<const char*>(names.data()) + offset;
    std::size_t length = strnlen(start, names.size() - offset);
    return offset + length < names.size() && std::string_view(start, length) == wanted;
  };

  std::vector<ElfNote> notes;
  // Section 0 is the reserved entry that may hold the real count. Several sections of the wanted
  // name add up in file order; with none the result is empty, not an error.
  for (std::uint64_t i = 1; i < count; ++i) {
    const Shdr s = section(i);
    if (!name_is(s.sh_name)) continue;
    if (s.sh_type != SHT_NOTE)
      throw FormatError("its section " + std::string(wanted) + " is not a note section");
    const auto bytes = file.Read(s.sh_offset, s.sh_size, "section " + std::string(wanted));
    for (ElfNote& note : SplitNotes(bytes, s.sh_addralign == 8 ? 8 : 4))
      notes.push_back(std::move(note));
  }
  return notes;
}

}  // namespace

std::vector<ElfNote> SplitNotes(std::span<const std::uint8_t> bytes, std::size_t align) {
  std::vector<ElfNote> notes;
  std::uint64_t at = 0;
  const std::uint64_t size = bytes.size();
  auto word = [&](std::uint64_t offset) {
    std::uint32_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
  };
  while (at < size) {
    // Zero words where a header would start are padding: a linker or a
    // sanitizer may align the section (or the variables in it) to more than
    // its notes need and fill the gaps with zeros. A note always has an
    // owner name, so its first word is never zero.
    const std::uint64_t padding = std::min<std::uint64_t>(4, size - at);
    // A tail shorter than four bytes is passed over too if it is all zeros; otherwise it fails the
    // header check that follows.
    if (std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at + padding),
                    [](std::uint8_t b) { return b == 0; })) {
      at += padding;
      continue;
    }
    if (size - at < 12)
      throw FormatError("a note header at byte " + std::to_string(at) +
                        " of the note section is cut");
    // The sizes are 32-bit values widened to 64 bits, so the sums below cannot wrap around.
    const std::uint64_t namesz = word(at);
    const std::uint64_t descsz = word(at + 4);
    ElfNote note;
    note.Type = word(at + 8);
    const std::uint64_t name_at = at + 12;
    const std::uint64_t desc_at = name_at + Align(namesz, align);
    // The first test also covers the name, which ends before `desc_at`, and keeps the subtraction
    // in the second from going below zero.
    if (desc_at > size || descsz > size - desc_at)
      throw FormatError("the note at byte " + std::to_string(at) +
                        " of the note section runs past its end");
    const char* name = reinterpret_cast<const char*>(bytes.data() + name_at);
    // The stored size usually includes the terminating zero, which is left out of Owner; a name
    // without one is taken whole.
    note.Owner.assign(name, strnlen(name, static_cast<std::size_t>(namesz)));
    note.Desc.assign(bytes.begin() + static_cast<std::ptrdiff_t>(desc_at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(desc_at + descsz));
    notes.push_back(std::move(note));
    // The last note may lack its padding. With an alignment of 4, a 5-byte name and a 6-byte
    // description, a note at 0 has its description at 20 and the next note at 28; if the section
    // ends at 26, the minimum stops the loop there.
    at = std::min(size, desc_at + Align(descsz, align));
  }
  return notes;
}

std::vector<ElfNote> ReadElfNotes(const std::string& path, std::string_view section) {
  InputFile file(path);
  if (file.Size() < EI_NIDENT) throw FormatError("it is not an ELF file: it is too short");
  const auto ident = file.Read(0, EI_NIDENT, "the ELF identification");
  if (std::memcmp(ident.data(), ELFMAG, SELFMAG) != 0)
    throw FormatError("it is not an ELF file (it does not start with the ELF magic number)");
  const bool little = std::endian::native == std::endian::little;
  // Headers and note words are copied as they stand, without swapping bytes, so only files in this
  // machine's byte order can be read.
  if (ident[EI_DATA] != (little ? ELFDATA2LSB : ELFDATA2MSB))
    throw FormatError("it is an ELF file of the other byte order");
  if (ident[EI_VERSION] != EV_CURRENT) throw FormatError("it is an ELF file of an unknown version");
  switch (ident[EI_CLASS]) {
    case ELFCLASS64:
      return NotesOf<Elf64_Ehdr, Elf64_Shdr>(file, section);
    case ELFCLASS32:
      return NotesOf<Elf32_Ehdr, Elf32_Shdr>(file, section);
    default:
      throw FormatError("it is an ELF file of an unknown class");
  }
}

}  // namespace vcl::packages
