// ReadIconImages: the directory of an .ico file, checked against its images.
#include <cstring>
#include <string>

#include "vcl/exceptions.h"
#include "vcl/packages.h"

namespace vcl {

namespace {

// Builds the value from the highest byte down, so the byte at `at` ends up lowest: 28 00 00 00
// gives 40. It checks no bounds, so callers must first know that `at` + `bytes` lies inside `b`.
std::uint32_t Le(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
  return v;
}

[[noreturn]] void Bad(const std::string& why) {
  throw EPackageError("Cannot read the icon: it is not a valid .ico file, since " + why);
}

}  // namespace

std::vector<TIconImage> ReadIconImages(std::span<const std::uint8_t> ico) {
  constexpr std::size_t kDir = 6, kEntry = 16, kBitmapHeader = 40;
  if (ico.size() < kDir) Bad("it is shorter than its 6-byte header");
  if (Le(ico, 0, 2) != 0 || Le(ico, 2, 2) != 1) Bad("its header does not mark an icon");
  const std::size_t count = Le(ico, 4, 2);
  if (count == 0) Bad("it holds no image");
  // Makes each 16-byte entry read in the loop lie inside the file; two images need 6 + 2 * 16 = 38
  // bytes.
  if (ico.size() < kDir + count * kEntry)
    Bad("its directory of " + std::to_string(count) + " images is cut");
  std::vector<TIconImage> images;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t e = kDir + i * kEntry;
    const std::string which = "image " + std::to_string(i + 1);
    TIconImage image;
    // One byte cannot hold 256, so a stored 0 stands for it.
    image.Width = ico[e] == 0 ? 256 : ico[e];
    image.Height = ico[e + 1] == 0 ? 256 : ico[e + 1];
    image.ColorCount = ico[e + 2];
    image.BitCount = static_cast<int>(Le(ico, e + 6, 2));
    const std::uint64_t size = Le(ico, e + 8, 4), offset = Le(ico, e + 12, 4);
    // Testing the offset first keeps the subtraction from wrapping below zero.
    if (offset > ico.size() || size > ico.size() - offset)
      Bad(which + " lies beyond the end of the file");
    // These 40 bytes also cover the PNG signature compare and each header field read below, the
    // last ending at byte 36.
    if (size < kBitmapHeader) Bad(which + " is too small for its bitmap header");
    // A PNG image carries its own header; a bitmap must agree with the entry.
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    if (std::memcmp(ico.data() + offset, kPng, sizeof kPng) != 0) {
      if (Le(ico, offset, 4) != kBitmapHeader) Bad(which + " has no bitmap header");
      const auto width = static_cast<int>(Le(ico, offset + 4, 4));
      const auto height = static_cast<int>(Le(ico, offset + 8, 4));  // colour and mask
      const auto bits = static_cast<int>(Le(ico, offset + 14, 2));
      // The bitmap height counts the colour rows and the mask rows, so a 32 by 32 image states 64.
      if (width != image.Width || height != 2 * image.Height || bits != image.BitCount)
        Bad(which + " does not match its directory entry");
      // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, which take 32 bytes.
      const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
      const std::uint64_t mask_stride = (static_cast<std::uint64_t>(width) + 31) / 32 * 4;
      const std::uint64_t used = Le(ico, offset + 32, 4);
      // A count of 0 means the full palette: 4 bits give 16 colours of 4 bytes, 64 in all.
      const std::uint64_t palette =
          bits <= 8 ? (used != 0 ? used : std::uint64_t{1} << bits) * 4 : 0;
      // For 32 by 32 at 4 bits this needs 40 + 64 + (16 + 4) * 32 = 744 bytes.
      if (kBitmapHeader + palette + (stride + mask_stride) * image.Height > size)
        Bad(which + " is shorter than its pixels");
    }
    images.push_back(image);
  }
  return images;
}

}  // namespace vcl
