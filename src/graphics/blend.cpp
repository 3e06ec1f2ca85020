#include "graphics/blend.h"

#include "graphics/copy_area.h"
#include "graphics/dib.h"
#include "graphics/dib_view.h"
#include "graphics/div255.h"
#include "graphics/hls.h"
#include "graphics/lx_dib.h"

#include <algorithm>
#include <cstring>

namespace {

// Calls f(destination pixel, source pixel) over the area, row by row.
template <class F>
void ForEachPair(const LxDibView& d, int dBytes, const LxDibView& s, int sBytes,
                 const LxCopyArea& a, F f) {
  const LONG count = a.right - a.left + 1;
  for (LONG y = a.top; y <= a.bottom; ++y) {
    BYTE* dp = d.Row(a.y0 + y - a.top) + static_cast<std::ptrdiff_t>(a.x0) * dBytes;
    const BYTE* sp = s.Row(y) + static_cast<std::ptrdiff_t>(a.left) * sBytes;
    for (LONG i = 0; i < count; ++i, dp += dBytes, sp += sBytes) f(dp, sp);
  }
}

// The same with the mask byte read at the source coordinates.
template <class F>
void ForEachMasked(const LxDibView& d, int dBytes, const LxDibView& s, int sBytes,
                   const LxDibView& m, const LxCopyArea& a, F f) {
  const LONG count = a.right - a.left + 1;
  for (LONG y = a.top; y <= a.bottom; ++y) {
    BYTE* dp = d.Row(a.y0 + y - a.top) + static_cast<std::ptrdiff_t>(a.x0) * dBytes;
    const BYTE* sp = s.Row(y) + static_cast<std::ptrdiff_t>(a.left) * sBytes;
    const BYTE* mp = m.Row(y) + a.left;
    for (LONG i = 0; i < count; ++i, dp += dBytes, sp += sBytes) f(dp, sp, mp[i]);
  }
}

unsigned Luma(const BYTE* bgr) {
  return (76u * bgr[2] + 149u * bgr[1] + 30u * bgr[0]) / 255u;
}

// Straight-alpha source-over of colour sp with weight s onto a 32-bpp pixel dp.
inline void Over32(BYTE* dp, const BYTE* sp, unsigned s) {
  const unsigned ad = dp[3];
  const unsigned m = LxDiv255(ad * s);
  const unsigned ao = ad + s - m;
  if (ao != 0) {
    for (int c = 0; c < 3; ++c) dp[c] = static_cast<BYTE>((sp[c] * s + dp[c] * (ad - m)) / ao);
  }
  dp[3] = static_cast<BYTE>(ao);
}

// Weighted mix of colour sp with weight k onto a 24-bpp (or 32-bpp colour) pixel dp.
inline void Mix(BYTE* dp, const BYTE* sp, unsigned k) {
  const unsigned rest = 255u - k;
  dp[0] = static_cast<BYTE>(LxDiv255(sp[0] * k + dp[0] * rest));
  dp[1] = static_cast<BYTE>(LxDiv255(sp[1] * k + dp[1] * rest));
  dp[2] = static_cast<BYTE>(LxDiv255(sp[2] * k + dp[2] * rest));
}

bool IsBlendDepth(int bpp) {
  return bpp == 24 || bpp == 32;
}

} // namespace

int LxCopyBitmapRect(HBITMAP destination, POINT* point, HBITMAP source, const RECT* sourceRect) {
  LxDibView d, s;
  if (!LxQueryDib(destination, &d) || !LxQueryDib(source, &s)) return 0;
  if (d.bitsPerPixel < 8 || s.bitsPerPixel < 8) return 0;
  LxCopyArea a;
  if (!LxClipCopyArea(d.width, d.height, s.width, s.height, point, sourceRect, &a)) return 0;
  if (a.IsEmpty()) return 1;
  const int db = d.bitsPerPixel, sb = s.bitsPerPixel;
  const int dBytes = db / 8, sBytes = sb / 8;
  if (db == sb && (db == 8 || db == 24 || db == 32)) {
    const std::size_t rowBytes = static_cast<std::size_t>(a.right - a.left + 1) * dBytes;
    for (LONG y = a.top; y <= a.bottom; ++y)
      std::memmove(d.Row(a.y0 + y - a.top) + static_cast<std::ptrdiff_t>(a.x0) * dBytes,
                   s.Row(y) + static_cast<std::ptrdiff_t>(a.left) * sBytes, rowBytes);
    return 1;
  }
  if (db == 8 && sb == 24) {
    ForEachPair(d, 1, s, 3, a, [](BYTE* dp, const BYTE* sp) { *dp = static_cast<BYTE>(Luma(sp)); });
  } else if (db == 8 && sb == 32) {
    ForEachPair(d, 1, s, 4, a, [](BYTE* dp, const BYTE* sp) { *dp = sp[3]; });
  } else if (db == 24 && sb == 8) {
    ForEachPair(d, 3, s, 1, a, [](BYTE* dp, const BYTE* sp) { dp[0] = dp[1] = dp[2] = *sp; });
  } else if (db == 24 && sb == 32) {
    ForEachPair(d, 3, s, 4, a, [](BYTE* dp, const BYTE* sp) { Mix(dp, sp, sp[3]); });
  } else if (db == 32 && sb == 8) {
    ForEachPair(d, 4, s, 1, a, [](BYTE* dp, const BYTE* sp) {
      dp[0] = dp[1] = dp[2] = *sp;
      dp[3] = 255;
    });
  } else if (db == 32 && sb == 24) {
    ForEachPair(d, 4, s, 3, a, [](BYTE* dp, const BYTE* sp) {
      dp[0] = sp[0];
      dp[1] = sp[1];
      dp[2] = sp[2];
      dp[3] = 255;
    });
  }
  return 1;
}

int LxBlendBitmapRect(HBITMAP destination, POINT* point, HBITMAP source, const RECT* sourceRect,
                      int opacity) {
  LxDibView d, s;
  if (!LxQueryDib(destination, &d) || !LxQueryDib(source, &s)) return 0;
  if (!IsBlendDepth(d.bitsPerPixel) || !IsBlendDepth(s.bitsPerPixel)) return 0;
  LxCopyArea a;
  if (!LxClipCopyArea(d.width, d.height, s.width, s.height, point, sourceRect, &a)) return 0;
  if (a.IsEmpty()) return 1;
  const unsigned o = static_cast<unsigned>(opacity) & 0xFFu;
  const int db = d.bitsPerPixel, sb = s.bitsPerPixel;
  if (db == 24 && sb == 24) {
    ForEachPair(d, 3, s, 3, a, [o](BYTE* dp, const BYTE* sp) { Mix(dp, sp, o); });
  } else if (db == 24 && sb == 32) {
    ForEachPair(d, 3, s, 4, a, [o](BYTE* dp, const BYTE* sp) { Mix(dp, sp, sp[3] * o / 255u); });
  } else if (db == 32 && sb == 24) {
    ForEachPair(d, 4, s, 3, a, [o](BYTE* dp, const BYTE* sp) { Over32(dp, sp, o); });
  } else {
    ForEachPair(d, 4, s, 4, a, [o](BYTE* dp, const BYTE* sp) { Over32(dp, sp, sp[3] * o / 255u); });
  }
  return 1;
}

int LxBlendThroughMaskBitmap(HBITMAP destination, POINT* point, HBITMAP source,
                             const RECT* sourceRect, HBITMAP mask, int opacity) {
  if (!point) return 0;
  LxDibView d, s, m;
  if (!LxQueryDib(destination, &d) || !LxQueryDib(source, &s) || !LxQueryDib(mask, &m)) return 0;
  if (!IsBlendDepth(d.bitsPerPixel) || !IsBlendDepth(s.bitsPerPixel) || m.bitsPerPixel != 8)
    return 0;
  // Only source pixels that have a mask pixel are read.
  LxCopyArea a;
  if (!LxClipCopyArea(d.width, d.height, std::min(s.width, m.width), std::min(s.height, m.height),
                      point, sourceRect, &a))
    return 0;
  if (a.IsEmpty()) return 1;
  const unsigned o = static_cast<unsigned>(opacity) & 0xFFu;
  const int db = d.bitsPerPixel, sb = s.bitsPerPixel;
  if (db == 24 && sb == 24) {
    ForEachMasked(d, 3, s, 3, m, a,
                  [o](BYTE* dp, const BYTE* sp, unsigned mv) { Mix(dp, sp, mv * o / 255u); });
  } else if (db == 24 && sb == 32) {
    ForEachMasked(d, 3, s, 4, m, a, [o](BYTE* dp, const BYTE* sp, unsigned mv) {
      Mix(dp, sp, sp[3] * mv * o / 65025u);
    });
  } else if (db == 32 && sb == 24) {
    ForEachMasked(d, 4, s, 3, m, a,
                  [o](BYTE* dp, const BYTE* sp, unsigned mv) { Over32(dp, sp, mv * o / 255u); });
  } else {
    ForEachMasked(d, 4, s, 4, m, a, [o](BYTE* dp, const BYTE* sp, unsigned mv) {
      Over32(dp, sp, sp[3] * mv * o / 65025u);
    });
  }
  return 1;
}

HBITMAP LxCopyToMask8(HBITMAP source) {
  BITMAP bm;
  if (!platform::GetBitmapObject(source, &bm)) return nullptr;
  HBITMAP mask = LxCreateDib8Gray(nullptr, bm.bmWidth, bm.bmHeight, nullptr);
  if (!mask) return nullptr;
  const RECT whole = LxGetBitmapRect(source);
  POINT origin{0, 0};
  LxCopyBitmapRect(mask, &origin, source, &whole);
  return mask;
}

HBITMAP LxExtractAlpha(HBITMAP source, const RECT* rect) {
  LxDibView s;
  if (!LxQueryDib(source, &s) || s.bitsPerPixel != 32) return nullptr;
  CLxDib out(LxCreateDib8Gray(nullptr, s.width, s.height, nullptr));
  LxDibView d;
  if (out.IsNull() || !LxQueryDib(out.GetHandle(), &d)) return nullptr;
  RECT r = rect ? *rect : RECT{0, 0, s.width - 1, s.height - 1};
  if (static_cast<std::int64_t>(r.right) - r.left + 1 < 0 || r.left < 0 || r.top < 0)
    return nullptr;
  r.right = std::min(r.right, s.width - 1);
  r.bottom = std::min(r.bottom, s.height - 1);
  for (LONG y = r.top; y <= r.bottom; ++y) {
    const BYTE* sp = s.Row(y);
    BYTE* dp = d.Row(y - r.top);
    for (LONG x = r.left; x <= r.right; ++x) dp[x - r.left] = sp[4 * x + 3];
  }
  return out.Detach();
}

int LxFillRect(HBITMAP bitmap, const RECT* rect, COLORREF color) {
  LxDibView v;
  if (!LxQueryDib(bitmap, &v) || v.bitsPerPixel < 8) return 0;
  RECT r = rect ? *rect : RECT{0, 0, v.width - 1, v.height - 1};
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min(r.right, v.width - 1);
  r.bottom = std::min(r.bottom, v.height - 1);
  if (r.right < r.left || r.bottom < r.top) return 1;
  const BYTE b = GetBValue(color), g = GetGValue(color), rd = GetRValue(color);
  const BYTE alpha = static_cast<BYTE>(color >> 24);
  for (LONG y = r.top; y <= r.bottom; ++y) {
    BYTE* row = v.Row(y);
    switch (v.bitsPerPixel) {
    case 8: {
      WORD h, l, s;
      LxRgbToHls(color, &h, &l, &s);
      std::memset(row + r.left, l / 257, static_cast<std::size_t>(r.right - r.left + 1));
      break;
    }
    case 24:
      for (LONG x = r.left; x <= r.right; ++x) {
        row[3 * x] = b;
        row[3 * x + 1] = g;
        row[3 * x + 2] = rd;
      }
      break;
    case 32:
      for (LONG x = r.left; x <= r.right; ++x) {
        row[4 * x] = b;
        row[4 * x + 1] = g;
        row[4 * x + 2] = rd;
        row[4 * x + 3] = alpha;
      }
      break;
    default:
      return 1;
    }
  }
  return 1;
}

BOOL LxStretchBlt(HDC destination, int x, int y, int width, int height, HBITMAP source, int sx,
                  int sy, int sw, int sh, int stretchMode) {
  HDC memory = platform::CreateCompatibleDC(destination);
  if (!memory) return platform::FALSE;
  HGDIOBJ previous = platform::SelectObject(memory, source);
  if (LxGetBitsPerPixel(source) > 8) platform::SetStretchBltMode(destination, stretchMode);
  const BOOL result =
      platform::StretchBlt(destination, x, y, width, height, memory, sx, sy, sw, sh, SRCCOPY);
  if (previous) platform::SelectObject(memory, previous);
  platform::DeleteDC(memory);
  return result;
}
