// Fuzz target: the imaging kit's decoding of any bytes, the format detected from the content.

#include "platform/imaging/imaging.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Picture picture;
  platform::DecodePicture(data, size, platform::ImageFormat::Unknown, &picture);
  return 0;
}
