// Fuzz target: the imaging kit's decoding of JPEG files.

#include "platform/imaging/imaging.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Picture picture;
  platform::DecodePicture(data, size, platform::ImageFormat::Jpeg, &picture);
  return 0;
}
