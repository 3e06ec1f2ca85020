// Fuzz target: the imaging kit's decoding of Windows metafiles.

#include "platform/imaging/imaging.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Picture picture;
  platform::DecodePicture(data, size, platform::ImageFormat::Wmf, &picture);
  return 0;
}
