#pragma once
// A decoded picture as the imaging kit hands it over: 24-bit colour, optionally an alpha layer,
// optionally a transparent palette index with its colour.

#include "platform/gdi/bitmap.h"
#include "platform/base/types.h"

#include <vector>

namespace platform {

struct Picture {
  int width = 0;
  int height = 0;
  // Blue, green, red per pixel; rows run top-down, each Stride(width) bytes long.
  std::vector<BYTE> pixels;
  // Empty, or width * height bytes: one alpha value per pixel, rows of exactly width bytes in
  // the same (top-down) order as the pixels.
  std::vector<BYTE> alpha;
  // The palette index of the file that stands for transparency; negative when there is none.
  int transparentIndex = -1;
  // The colour of that index (red in the low byte); meaningful when transparentIndex >= 0.
  COLORREF transparentColor = 0;

  static LONG Stride(int width) { return DibStride(width, 24); }
  // True when the sizes are positive and pixels holds every row.
  bool IsValid() const;
  // True when the picture is valid and its alpha layer holds a byte for every pixel.
  bool HasAlpha() const;
};

// A new 24-bpp bitmap holding the picture's pixels; null for an invalid picture.
HBITMAP CreateDibFromPicture(const Picture& picture);

} // namespace platform
