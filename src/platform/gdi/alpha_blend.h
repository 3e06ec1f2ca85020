#pragma once
// Alpha composition between the bitmaps of two memory device contexts, as the system call of the
// same name does it: a premultiplied 32-bpp source with its per-pixel alpha, a constant alpha
// for the whole source, or both, with stretching.
//
// Per channel, with every division by 255 rounded to the nearest integer:
//   constant alpha only (AlphaFormat 0):  d = (s * k + d * (255 - k)) / 255
//   AC_SRC_ALPHA (premultiplied source):  s' = s * k / 255 for the three colours and the alpha
//                                          (skipped when k is 255), then d = s' + d * (255 - a') /
//                                          255
// k is SourceConstantAlpha, a' the scaled source alpha. A 32-bpp destination gets its alpha
// byte composed the same way (a source without alpha counts as alpha 0); a result above 255
// (a source colour above its alpha, so not premultiplied) is kept at 255.
//
// A source block of another size than the destination block is stretched by taking the nearest
// source pixel (whatever stretch mode the destination context has, as the system call does).

#include "platform/gdi/dc.h"
#include "platform/base/types.h"

namespace platform {

inline constexpr BYTE AC_SRC_OVER = 0x00;
inline constexpr BYTE AC_SRC_ALPHA = 0x01;

struct BLENDFUNCTION {
  BYTE BlendOp = AC_SRC_OVER;
  BYTE BlendFlags = 0;
  BYTE SourceConstantAlpha = 255;
  BYTE AlphaFormat = 0;
};

// Composes the sw x sh block at (sx, sy) of the source context's bitmap onto the w x h block at
// (x, y) of the destination's. The destination block is cut to the destination bitmap. FALSE
// (and nothing drawn) when a context holds no bitmap with memory, a size is not positive, the
// source block does not lie wholly inside the source bitmap, BlendOp or BlendFlags is not 0,
// AC_SRC_ALPHA is asked of a source that is not 32 bpp, the destination is not 8, 24 or 32 bpp
// (an 8-bpp destination takes the nearest entry of its colour table), the source is below 8 bpp,
// or both contexts hold the same bitmap.
BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                BLENDFUNCTION blend);

} // namespace platform

using platform::AC_SRC_ALPHA;
using platform::AC_SRC_OVER;
using platform::BLENDFUNCTION;
