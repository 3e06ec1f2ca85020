// Fuzz target: the imaging kit's decoding of TGA, PCX, WBMP and SKA files.

#include "platform/imaging/imaging.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Picture picture;
  platform::DecodePicture(data, size, platform::ImageFormat::Tga, &picture);
  platform::DecodePicture(data, size, platform::ImageFormat::Pcx, &picture);
  platform::DecodePicture(data, size, platform::ImageFormat::Wbmp, &picture);
  platform::DecodePicture(data, size, platform::ImageFormat::Ska, &picture);
  return 0;
}
