// Fuzz target: the imaging kit's decoding of JPEG-2000 files and code streams.

#include "platform/imaging/imaging.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Picture picture;
  platform::DecodePicture(data, size, platform::ImageFormat::Jpeg2000, &picture);
  return 0;
}
