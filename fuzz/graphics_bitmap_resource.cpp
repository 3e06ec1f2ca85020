// Fuzz target: bitmap resources of modules (packed DIBs of every depth, with bit fields and
// colour tables) turned into bitmaps, at the depth the callers ask for and at their own.

#include "graphics/lx_dib.h"
#include "graphics/resource_bitmap.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CLxDib asked(LxDibFromResourceBytes(data, size, 24, 1));
  CLxDib own(LxDibFromResourceBytes(data, size, 0, 2));
  CLxDib packed(LxDibFromPackedDib(data, size, 32));
  if (!asked.IsNull()) CLxDib split(LxSplitBitmapV(asked.GetHandle()));
  return 0;
}
