// Icon groups of modules: a group directory and its image, as a module's resources hand them to
// the player's window icon, made into an icon file and decoded.
#include "player/window_icon.h"
#include "platform/imaging/imaging.h"
#include "platform/imaging/picture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Two bytes give the directory's length; the directory follows, then the image.
  if (size < 2) return 0;
  const std::size_t length = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
  const std::vector<BYTE> directory(data + 2, data + 2 + length);
  const std::vector<BYTE> image(data + 2 + length, data + size);
  const std::vector<BYTE> file = IconFileFromGroup(directory, [&](WORD, std::vector<BYTE>& out) {
    out = image;
    return true;
  });
  platform::Picture picture;
  if (!file.empty()) {
    platform::DecodePicture(file.data(), file.size(), platform::ImageFormat::Ico, &picture);
  }
  return 0;
}
