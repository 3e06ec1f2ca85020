/*
 * Builds an icon from a module's group icon resource. IconFileFromGroup picks the best image of
 * the group and wraps it as a one-image icon file in memory; LoadGroupIcon supplies the resource
 * reader, decodes that file and turns the bitmap into an icon. A failure on the way ends in an
 * empty vector or a null icon.
 */
#include "player/window_icon.h"

#include "graphics/lx_dib.h"
#include "platform/imaging/imaging.h"
#include "platform/imaging/picture.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Sizes of the group directory (its header and entries) and of an icon file's.
constexpr std::size_t kHeaderSize = 6;
// The two entry kinds share their first 12 bytes; a group entry then has a 2-byte image id, a file
// entry a 4-byte offset.
constexpr std::size_t kGroupEntrySize = 14;
constexpr std::size_t kFileEntrySize = 16;

// Little-endian; the caller must have checked that at + 1 is inside the vector.
std::uint16_t Word(const std::vector<BYTE>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void PutDword(std::vector<BYTE>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
}

// Width or height of a group entry: 0 stands for 256.
int Extent(BYTE value) {
  return value == 0 ? 256 : value;
}

} // namespace

std::vector<BYTE> IconFileFromGroup(const std::vector<BYTE>& directory,
                                    const std::function<bool(WORD, std::vector<BYTE>&)>& readImage) {
  if (directory.size() < kHeaderSize) return {};
  const std::size_t count = Word(directory, 4);
  // This check covers every entry read below.
  if (count == 0 || directory.size() < kHeaderSize + count * kGroupEntrySize) return {};
  // The largest image, then the one with the most bits per pixel.
  std::size_t best = 0;
  // Starting at -1 lets the first entry win; on a full tie the earlier entry stays. A stored 0 x 0
  // counts as 65536 and so beats 48 x 48 with 2304.
  long bestArea = -1;
  int bestBits = -1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kHeaderSize + i * kGroupEntrySize;
    const long area = static_cast<long>(Extent(directory[at])) * Extent(directory[at + 1]);
    const int bits = Word(directory, at + 6);
    if (area > bestArea || (area == bestArea && bits > bestBits)) {
      best = i;
      bestArea = area;
      bestBits = bits;
    }
  }
  const std::size_t entry = kHeaderSize + best * kGroupEntrySize;
  std::vector<BYTE> image;
  if (!readImage(Word(directory, entry + 12), image) || image.empty()) return {};
  // The header, one directory entry, the image.
  std::vector<BYTE> file(kHeaderSize + kFileEntrySize + image.size(), 0);
  file[2] = 1; // type: icon
  file[4] = 1; // one image
  std::memcpy(file.data() + kHeaderSize, directory.data() + entry, 12);
  // Replaces the size copied from the group entry with the number of bytes actually read.
  PutDword(file, kHeaderSize + 8, static_cast<std::uint32_t>(image.size()));
  // The image starts right after the header and the single entry, at 6 + 16 = 22.
  PutDword(file, kHeaderSize + 12, static_cast<std::uint32_t>(kHeaderSize + kFileEntrySize));
  std::memcpy(file.data() + kHeaderSize + kFileEntrySize, image.data(), image.size());
  return file;
}

platform::HICON LoadGroupIcon(const platform::ModuleResources& module, WORD group) {
  std::vector<BYTE> directory;
  if (!module.Load(platform::RT_GROUP_ICON, group, directory)) return nullptr;
  const std::vector<BYTE> file = IconFileFromGroup(directory, [&](WORD id, std::vector<BYTE>& out) {
    return module.Load(platform::RT_ICON, id, out);
  });
  platform::Picture picture;
  if (file.empty() ||
      !platform::DecodePicture(file.data(), file.size(), platform::ImageFormat::Ico, &picture)) {
    return nullptr;
  }
  const CLxDib bitmap(platform::CreateDibFromPicture(picture));
  return bitmap.IsNull() ? nullptr : platform::CreateIconFromBitmap(bitmap.GetHandle());
}
