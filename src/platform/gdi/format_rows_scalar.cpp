// The plain form of the rows between bitmap depths and BGRA dwords: one pixel at a time.

#include "platform/gdi/format_rows_p.h"
#include "platform/gdi/pixel_writer_p.h"

#include <cstring>

namespace platform {

void ExpandRowScalar(BYTE* out, const BYTE* s, std::size_t n, int bitsPerPixel,
                     const DWORD* table) {
  for (std::size_t i = 0; i < n; ++i, out += 4) {
    DWORD v;
    // A depth other than 8 or 16 takes the last branch and is read as 3 bytes a pixel, so the
    // caller must pass 8, 16 or 24; table is used for 8 bits alone.
    if (bitsPerPixel == 8)
      v = table[s[i]];
    else if (bitsPerPixel == 16)
      v = From555(s[2 * i] | (s[2 * i + 1] << 8));
    else
      v = Pack(s[3 * i], s[3 * i + 1], s[3 * i + 2], 0);
    // Copied as bytes, because out need not be aligned for a DWORD.
    std::memcpy(out, &v, 4);
  }
}

void NarrowRowScalar(BYTE* d, const BYTE* in, std::size_t n, int bitsPerPixel) {
  for (std::size_t i = 0; i < n; ++i, in += 4) {
    if (bitsPerPixel == 8) {
      d[i] = static_cast<BYTE>(GreyEntry(in[0], in[1], in[2]));
    } else if (bitsPerPixel == 16) {
      const unsigned w = To555(in[0], in[1], in[2]);
      d[2 * i] = static_cast<BYTE>(w & 0xFF);
      d[2 * i + 1] = static_cast<BYTE>(w >> 8);
    } else {
      // Copies blue, green and red; the alpha byte of in is dropped.
      std::memcpy(d + 3 * i, in, 3);
    }
  }
}

void NearestEntryRowScalar(BYTE* d, const BYTE* in, std::size_t n, const RGBQUAD* colors,
                           std::size_t count) {
  // A count of at most 256 keeps the index within the byte it is cast to.
  for (std::size_t i = 0; i < n; ++i, in += 4)
    d[i] = static_cast<BYTE>(NearestTableEntry(colors, count, in[0], in[1], in[2]));
}

} // namespace platform
