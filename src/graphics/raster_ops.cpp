/*
 * Fits, crops, tiles, blends, rotates and frames bitmaps, and gives CLxDib its drawing and
 * resizing methods. A new bitmap sits in a local CLxDib until Detach hands it to the caller; a
 * CLxDib method that resizes its own picture calls Reset only once the replacement exists. Keyed
 * blends meet in KeyedBlend, rotations in Rotate, skins in NineGrid, and CLxDib drawing in
 * DrawPicture. Rectangles come in two kinds: LxDrawFrame, LxTileBitmap and NineGrid count the
 * right and bottom edges as inside, while Width, Height and the crop functions count them as
 * outside, so passing one kind for the other is off by a pixel.
 */
#include "graphics/raster_ops.h"

#include "graphics/alpha_blend.h"
#include "graphics/blend.h"
#include "graphics/color_effects.h"
#include "graphics/dib.h"
#include "graphics/dib_view.h"
#include "graphics/hls.h"
#include "graphics/lx_dib.h"
#include "graphics/lx_region.h"
#include "graphics/mask.h"
#include "graphics/pixel_ops.h"
#include "graphics/selected_bitmap.h"
#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/sys_colors.h"
#include "storage/version_code.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using I64 = std::int64_t;

// The luma is left undivided, 0 to 65025, so that thresholds keep full precision. The weights add
// up to 255, so white gives 255 * 255.
int LumaSum(COLORREF c) {
  return 76 * GetRValue(c) + 149 * GetGValue(c) + 30 * GetBValue(c);
}

int ClampInt(I64 v) {
  return static_cast<int>(std::clamp<I64>(v, INT32_MIN, INT32_MAX));
}

// Width and height of a rectangle with exclusive edges, worked out in 64 bits.
int Width(const RECT& r) {
  return ClampInt(static_cast<I64>(r.right) - r.left);
}
int Height(const RECT& r) {
  return ClampInt(static_cast<I64>(r.bottom) - r.top);
}

// A side less a margin at both ends.
int Inset(int side, int margin) {
  return ClampInt(static_cast<I64>(side) - 2 * static_cast<I64>(margin));
}

// n * num / den rounded half away from zero, for non-negative values and den > 0.
I64 MulDivRound(I64 n, I64 num, I64 den) {
  return (2 * n * num + den) / (2 * den);
}

// Shrinks only: a size that fits the box stays.
SIZE FitShrink(int width, int height, int boxWidth, int boxHeight) {
  // One side that is too large is enough to scale both. Zero or negative sizes also leave through
  // this line unchanged, so callers that need a real size have to test for it.
  if (width <= boxWidth && height <= boxHeight) return SIZE{width, height};
  return LxFitSize(width, height, boxWidth, boxHeight);
}

// Stretches all of the source onto the block (x, y, w, h) of a bitmap, the mode used for a
// source of more than 8 bpp.
BOOL StretchOnto(HBITMAP target, int x, int y, int w, int h, HBITMAP source, int mode) {
  const SIZE size = LxGetBitmapSize(source);
  LxSelectedBitmap to(target);
  return LxStretchBlt(to, x, y, w, h, source, 0, 0, size.cx, size.cy, mode);
}

// A mask (8 bpp) the size of the area a blend reads: 0 where the source pixel is the key, else
// the given mask's value or 255.
HBITMAP KeyMask(const LxDibView& s, COLORREF key, int tolerance, bool near, const LxDibView* m) {
  // With a mask, only the area that both bitmaps cover gets a value, so m->Row(y)[x] below never
  // reads past the smaller one.
  const LONG w = m ? std::min(s.width, m->width) : s.width;
  const LONG h = m ? std::min(s.height, m->height) : s.height;
  CLxDib out(LxCreateDib8Gray(nullptr, w, h, nullptr));
  LxDibView d;
  if (out.IsNull() || !LxQueryDib(out.GetHandle(), &d)) return nullptr;
  const int bytes = s.bitsPerPixel / 8;
  // The bytes are in the order of the pixels in memory. The fourth is compared only for 32 bpp,
  // where a pixel therefore has to be opaque, or nearly so in near mode, to count as the key.
  const BYTE k[4] = {GetBValue(key), GetGValue(key), GetRValue(key), 255};
  for (LONG y = 0; y < h; ++y) {
    const BYTE* sp = s.Row(y);
    BYTE* dp = d.Row(y);
    for (LONG x = 0; x < w; ++x, sp += bytes) {
      bool isKey = true;
      // The loop stops at the first channel that differs. The near test is strict: with tolerance
      // 10 and a key channel of 200, values 191 to 209 match, and with tolerance 0 nothing
      // matches.
      for (int c = 0; c < bytes && isKey; ++c)
        isKey = near ? std::abs(sp[c] - k[c]) < tolerance : sp[c] == k[c];
      dp[x] = isKey ? 0 : (m ? m->Row(y)[x] : 255);
    }
  }
  return out.Detach();
}

int KeyedBlend(HBITMAP target, POINT* point, HBITMAP source, const RECT* rect, COLORREF key,
               int tolerance, bool near, HBITMAP mask, int opacity) {
  // Without a key there is nothing to leave out, so the plain blends do the work on the caller's
  // own point and no mask has to be built.
  if (key == kLxNoColor) {
    if (!mask) return LxBlendBitmapRect(target, point, source, rect, opacity);
    return LxBlendThroughMaskBitmap(target, point, source, rect, mask, opacity);
  }
  LxDibView s, m;
  if (!LxQueryDib(source, &s) || (s.bitsPerPixel != 24 && s.bitsPerPixel != 32)) return 0;
  if (mask && (!LxQueryDib(mask, &m) || m.bitsPerPixel != 8)) return 0;
  // The key test and the optional mask are folded into one mask, so a single masked blend applies
  // both. A key pixel gets 0 there whatever the given mask holds.
  CLxDib combined(KeyMask(s, key, tolerance, near, mask ? &m : nullptr));
  if (combined.IsNull()) return 0;
  // A null point means the top left corner. The blend works on a local copy, which is written back
  // for a caller that passed a point, whatever the result.
  POINT at = point ? *point : POINT{0, 0};
  const int result =
      LxBlendThroughMaskBitmap(target, &at, source, rect, combined.GetHandle(), opacity);
  if (point) *point = at;
  return result;
}

// A copy of a region moved by (dx, dy).
HRGN MovedRegion(HRGN region, LONG dx, LONG dy) {
  // The rectangles are moved in a local list and a second region is built from them, so the region
  // passed in keeps its place.
  std::vector<RECT> rects = platform::GetRegionRects(region);
  for (RECT& r : rects) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
  // The buffer has the layout ExtCreateRegion reads: the header, directly followed by nCount
  // rectangles.
  std::vector<BYTE> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  RGNDATAHEADER header;
  header.nCount = static_cast<DWORD>(rects.size());
  header.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  header.rcBound = RECT{0, 0, 0, 0};
  std::memcpy(data.data(), &header, sizeof header);
  if (!rects.empty()) std::memcpy(data.data() + sizeof header, rects.data(), header.nRgnSize);
  return platform::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), data.data());
}

// The nine-grid painter: piece(source cell rectangle, x, y) draws one piece; middle(area) the
// middle, or the centre cell is tiled with piece when it is null.
template <class Piece, class Middle>
int NineGrid(HBITMAP target, const RECT& rect, HBITMAP skin, Piece piece, Middle middle,
             bool tileMiddle) {
  LxDibView t, s;
  if (!LxQueryDib(target, &t) || !LxQueryDib(skin, &s)) return 0;
  // A cell is a third of the skin, rounded down; a skin 32 pixels wide has cells of 10 and its
  // last two columns are never used.
  const LONG cw = s.width / 3, ch = s.height / 3;
  if (cw <= 0 || ch <= 0) return 0;
  const I64 rw = static_cast<I64>(rect.right) - rect.left + 1;
  const I64 rh = static_cast<I64>(rect.bottom) - rect.top + 1;
  // The corners are drawn at full size, so a rectangle with no room for two cells side by side, or
  // one above the other, is refused before anything is drawn.
  if (rw < 2 * cw || rh < 2 * ch) return 0;
  // Cells are named by column and row, and the returned edges are inclusive, hence the - 1. A
  // smaller w or h keeps the left or top part of the cell.
  auto cell = [&](LONG i, LONG j, I64 w, I64 h) {
    return RECT{i * cw, j * ch, static_cast<LONG>(i * cw + w - 1),
                static_cast<LONG>(j * ch + h - 1)};
  };
  const LONG l = rect.left, tp = rect.top, r = rect.right, b = rect.bottom;
  // Corners.
  piece(cell(0, 0, cw, ch), l, tp);
  piece(cell(2, 0, cw, ch), r - cw + 1, tp);
  piece(cell(0, 2, cw, ch), l, b - ch + 1);
  piece(cell(2, 2, cw, ch), r - cw + 1, b - ch + 1);
  // Edges, the last piece shortened.
  for (I64 x = static_cast<I64>(l) + cw; x <= static_cast<I64>(r) - cw; x += cw) {
    const I64 w = std::min<I64>(cw, r - cw - x + 1);
    piece(cell(1, 0, w, ch), static_cast<LONG>(x), tp);
    piece(cell(1, 2, w, ch), static_cast<LONG>(x), b - ch + 1);
  }
  for (I64 y = static_cast<I64>(tp) + ch; y <= static_cast<I64>(b) - ch; y += ch) {
    const I64 h = std::min<I64>(ch, b - ch - y + 1);
    piece(cell(0, 1, cw, h), l, static_cast<LONG>(y));
    piece(cell(2, 1, cw, h), r - cw + 1, static_cast<LONG>(y));
  }
  const RECT inner{l + cw, tp + ch, r - cw, b - ch};
  // A rectangle exactly two cells wide or high has no middle; corners and edges are then the whole
  // picture, which counts as success.
  if (inner.right < inner.left || inner.bottom < inner.top) return 1;
  // The flag alone decides: when tileMiddle is true, middle is never called, so LxNineGridTiled
  // can pass an empty one.
  if (!tileMiddle) {
    middle(inner);
    return 1;
  }
  for (I64 y = inner.top; y <= inner.bottom; y += ch)
    for (I64 x = inner.left; x <= inner.right; x += cw)
      piece(cell(1, 1, std::min<I64>(cw, inner.right - x + 1),
                 std::min<I64>(ch, inner.bottom - y + 1)),
            static_cast<LONG>(x), static_cast<LONG>(y));
  return 1;
}

COLORREF CentrePixel(HBITMAP skin) {
  const SIZE size = LxGetBitmapSize(skin);
  const DWORD v = LxGetPixel(skin, size.cx / 2, size.cy / 2);
  // The pixel value is taken as red in bits 16 to 23 and blue in the low byte, while a COLORREF
  // has red lowest. 0x00112233 thus becomes RGB(0x11, 0x22, 0x33), and the top byte is dropped.
  return RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
}

// The rotation, with the source position of each sample computed by `sampler`.
template <class Setup>
HBITMAP Rotate(HBITMAP bitmap, double cosine, double sine, POINT* point, Setup setup) {
  LxDibView s;
  if (!LxQueryDib(bitmap, &s) || (s.bitsPerPixel != 24 && s.bitsPerPixel != 32)) return nullptr;
  // Turned on the screen: X = x cos + y sin, Y = -x sin + y cos (rows run down).
  RECT box;
  // The scale of 4 puts the bounds in quarter pixels, because an output pixel is averaged from 4 x
  // 4 samples. The box may start at negative coordinates; its left and top are the origin of the
  // sample grid.
  LxRotatedBounds(s.width, s.height, 4, -sine, cosine, &box);
  const I64 samplesW = std::max<I64>(static_cast<I64>(box.right) - box.left, 1);
  const I64 samplesH = std::max<I64>(static_cast<I64>(box.bottom) - box.top, 1);
  // Rounds up so that a partly covered last column or row is kept: 401 samples make 101 pixels.
  // The limits on the next line keep the size of a band row and the sample counts within range.
  const I64 outW = (samplesW + 3) / 4, outH = (samplesH + 3) / 4;
  if (outW > INT32_MAX / 16 || outH > INT32_MAX / 4) return nullptr;
  CLxDib out(LxCreateDib32(nullptr, static_cast<int>(outW), static_cast<int>(outH), 0));
  LxDibView d;
  if (out.IsNull() || !LxQueryDib(out.GetHandle(), &d)) return nullptr;
  // Holds the samples of one output row: four rows of outW * 4 samples, 4 bytes each. It is reused
  // for the next output row, so memory does not grow with the height.
  std::vector<BYTE> band;
  try {
    band.resize(static_cast<std::size_t>(outW) * 16 * 4);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(outW) * 16;
  const int bytes = s.bitsPerPixel / 8;
  auto sampler = setup(box.left, box.top);
  for (I64 oy = 0; oy < outH; ++oy) {
    for (int sub = 0; sub < 4; ++sub) {
      BYTE* p = band.data() + static_cast<std::size_t>(sub) * rowBytes;
      const I64 v = oy * 4 + sub;
      sampler.StartRow(v);
      for (I64 u = 0; u < outW * 4; ++u, p += 4) {
        I64 sx, sy;
        sampler.Next(&sx, &sy);
        // Samples outside the picture become transparent black, so the average fades the turned
        // edges out. The test also has to come before s.Row, which would otherwise get a row that
        // does not exist.
        if (sx < 0 || sy < 0 || sx >= s.width || sy >= s.height) {
          std::memset(p, 0, 4);
          continue;
        }
        const BYTE* q = s.Row(static_cast<LONG>(sy)) + sx * bytes;
        p[0] = q[0];
        p[1] = q[1];
        p[2] = q[2];
        // A 24-bpp source has no alpha and counts as opaque, so its result still gets soft
        // transparent edges.
        p[3] = bytes == 4 ? q[3] : 255;
      }
    }
    // Set anew for each output row, since the array is handed to LxAverage4x4 and the loop itself
    // moves only dp.
    const BYTE* rows[4] = {band.data(), band.data() + rowBytes, band.data() + 2 * rowBytes,
                           band.data() + 3 * rowBytes};
    BYTE* dp = d.Row(static_cast<LONG>(oy));
    for (I64 ox = 0; ox < outW; ++ox, dp += 4) {
      const DWORD v = LxAverage4x4(rows);
      std::memcpy(dp, &v, 4);
    }
  }
  // Takes the caller's point along: it is scaled to quarter pixels, turned by the same formula as
  // the picture, made relative to the box and scaled back. The early returns above leave it
  // unchanged.
  if (point) {
    const double x = 4.0 * point->x, y = 4.0 * point->y;
    const double X = x * cosine + y * sine - box.left, Y = -x * sine + y * cosine - box.top;
    point->x = ClampInt(LxRound(X / 4));
    point->y = ClampInt(LxRound(Y / 4));
  }
  return out.Detach();
}

// Samples in 16.16 fixed point: the source position (in quarter pixels) of the centre of each
// sample, stepped along the row.
struct FixedSampler {
  double cosine, sine;
  double left, top;
  I64 x = 0, y = 0, stepX = 0, stepY = 0;
  // Has to run before the first Next of a row. The start is worked out afresh from v, so rounding
  // errors of the step add up along one row only, not down the picture. The 0.5 aims at the centre
  // of the sample, and the formula is the inverse of the turn used for the bounds.
  void StartRow(I64 v) {
    const double X = left + 0.5, Y = top + static_cast<double>(v) + 0.5;
    x = std::llround((X * cosine - Y * sine) * 65536.0);
    y = std::llround((X * sine + Y * cosine) * 65536.0);
    stepX = std::llround(cosine * 65536.0);
    stepY = std::llround(sine * 65536.0);
  }
  // Returns the current position, then steps. Example: 10.5 quarter pixels are 688128, and 688128
  // >> 18 is source pixel 2. The shift rounds down, so a position just left of the picture gives
  // -1 and is rejected instead of landing on pixel 0.
  void Next(I64* sx, I64* sy) {
    *sx = x >> 18; // quarter pixels and 16 fraction bits
    *sy = y >> 18;
    x += stepX;
    y += stepY;
  }
};

// Does the same walk as FixedSampler in single precision. Rounding differs, so near a pixel border
// the two may pick neighbouring source pixels.
struct FloatSampler {
  float cosine, sine;
  float left, top;
  float x = 0, y = 0;
  void StartRow(I64 v) {
    const float X = left + 0.5f, Y = top + static_cast<float>(v) + 0.5f;
    x = X * cosine - Y * sine;
    y = X * sine + Y * cosine;
  }
  // The clamp comes before the conversion, since converting a float outside the integer range is
  // undefined. Anything left of or above the picture becomes -1, which Rotate treats as outside.
  void Next(I64* sx, I64* sy) {
    *sx = static_cast<I64>(std::clamp(std::floor(x / 4.0f), -1.0f, 2147483647.0f));
    *sy = static_cast<I64>(std::clamp(std::floor(y / 4.0f), -1.0f, 2147483647.0f));
    x += cosine;
    y += sine;
  }
};

} // namespace

SIZE LxScaleSize(int width, int height, double factor) {
  return SIZE{LxRound(width * factor), LxRound(height * factor)};
}

// Rounds edges, not sizes, so rectangles that share an edge still share it after scaling. The
// width can therefore differ from LxScaleSize: at factor 0.4, edges 1 and 4 become 0 and 2, while
// a width of 3 becomes 1.
RECT* LxScaleRect(RECT* out, int left, int top, int right, int bottom, double factor) {
  *out = RECT{LxRound(left * factor), LxRound(top * factor), LxRound(right * factor),
              LxRound(bottom * factor)};
  return out;
}

// Enlarges as well as shrinks; FitShrink is the variant that does not enlarge. A very thin picture
// can end with a side of 0: 1000 x 1 in a box of 100 x 100 gives 100 x 0, which is why
// LxThumbnailOnSysColor and DrawBadge test the result.
SIZE LxFitSize(int width, int height, int boxWidth, int boxHeight) {
  if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return SIZE{0, 0};
  const I64 w = width, h = height, bw = boxWidth, bh = boxHeight;
  // Compares the proportions by cross-multiplying, without division. For 400 x 300 in 100 x 100,
  // 40000 >= 30000, so the width fills the box and the height becomes 300 * 100 / 400 = 75.
  if (w * bh >= h * bw) // the width decides
    return SIZE{boxWidth, static_cast<LONG>(std::min(MulDivRound(h, bw, w), bh))};
  return SIZE{static_cast<LONG>(std::min(MulDivRound(w, bh, h), bw)), boxHeight};
}

int LxTileOnDc(HDC dc, const RECT& rect, HBITMAP bitmap) {
  const SIZE size = LxGetBitmapSize(bitmap);
  // A size of 0 would keep the loops below from ever advancing.
  if (size.cx <= 0 || size.cy <= 0) return 0;
  const I64 w = static_cast<I64>(rect.right) - rect.left + 1;
  const I64 h = static_cast<I64>(rect.bottom) - rect.top + 1;
  LxSelectedBitmap from(bitmap);
  for (I64 y = 0; y < h; y += size.cy)
    for (I64 x = 0; x < w; x += size.cx)
      platform::BitBlt(dc, static_cast<int>(x), static_cast<int>(y), size.cx, size.cy, from, 0, 0,
                       SRCCOPY);
  return 1;
}

int LxTileBitmap(HBITMAP target, const RECT* rect, HBITMAP tile, int opacity) {
  LxDibView t;
  const SIZE size = LxGetBitmapSize(tile);
  if (size.cx <= 0 || size.cy <= 0 || !LxQueryDib(target, &t)) return 0;
  RECT r = rect ? *rect : RECT{0, 0, t.width - 1, t.height - 1};
  // The area is clipped before tiling, so the pattern starts at the clipped corner: with left at
  // -10 the first tile begins at column 0, not in its eleventh column.
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min(r.right, t.width - 1);
  r.bottom = std::min(r.bottom, t.height - 1);
  for (I64 y = r.top; y <= r.bottom; y += size.cy) {
    const LONG ph = static_cast<LONG>(std::min<I64>(size.cy, r.bottom - y + 1));
    for (I64 x = r.left; x <= r.right; x += size.cx) {
      // Cuts the last tile to the area. A target 100 wide with a tile of 30 gets pieces at 0, 30,
      // 60 and 90, the last one 10 wide.
      const LONG pw = static_cast<LONG>(std::min<I64>(size.cx, r.right - x + 1));
      POINT at{static_cast<LONG>(x), static_cast<LONG>(y)};
      const RECT part{0, 0, pw - 1, ph - 1};
      LxBlendBitmapRect(target, &at, tile, &part, opacity);
    }
  }
  return 1;
}

HBITMAP LxTileIntoNew(HBITMAP tile, int width, int height) {
  CLxDib out(LxCreateDib24(nullptr, width, height));
  if (out.IsNull() || !LxTileBitmap(out.GetHandle(), nullptr, tile, 255)) return nullptr;
  return out.Detach();
}

int LxTintBitmap(HBITMAP bitmap, COLORREF color) {
  LxDibView v;
  if (!LxQueryDib(bitmap, &v) || (v.bitsPerPixel != 24 && v.bitsPerPixel != 32)) return 0;
  WORD hue, lightness, saturation;
  // Only the hue and saturation of the colour are used; its lightness gives way to the luma of
  // each pixel.
  LxRgbToHls(color, &hue, &lightness, &saturation);
  const int bytes = v.bitsPerPixel / 8;
  for (LONG y = 0; y < v.height; ++y) {
    BYTE* p = v.Row(y);
    for (LONG x = 0; x < v.width; ++x, p += bytes) {
      // The largest product in the next line, 65025 * 65535, still fits in 32 unsigned bits. The
      // result spreads the luma over the full lightness range: grey 128 has the sum 32640 and
      // becomes 32896, and white becomes 65535.
      const unsigned sum = 76u * p[2] + 149u * p[1] + 30u * p[0];
      LxHlsToBgr(hue, static_cast<WORD>(sum * 0xFFFFu / 65025u), saturation, p);
      if (bytes == 4) p[3] = 255;
    }
  }
  return 1;
}

int LxThresholdByColor(HBITMAP bitmap, COLORREF a, COLORREF b, COLORREF c) {
  return LxThreshold(bitmap, a, b, LumaSum(c));
}

int LxBandByColors(HBITMAP bitmap, COLORREF a, COLORREF b, COLORREF c, COLORREF d) {
  // Sorting the two sums lets the caller pass the limit colours in either order.
  const int lc = LumaSum(c), ld = LumaSum(d);
  return LxThresholdBand(bitmap, a, b, std::min(lc, ld), std::max(lc, ld));
}

int LxDrawFrame(HBITMAP target, const RECT& rect, COLORREF fill, COLORREF first, COLORREF second,
                int thickness) {
  LxDibView v;
  if (!LxQueryDib(target, &v)) return 0;
  const I64 t = std::max(thickness, 0);
  const I64 l = rect.left, tp = rect.top, r = rect.right, b = rect.bottom;
  auto band = [&](I64 x0, I64 y0, I64 x1, I64 y1, COLORREF c) {
    const RECT area{ClampInt(x0), ClampInt(y0), ClampInt(x1), ClampInt(y1)};
    LxFillRect(target, &area, c);
  };
  // The order decides who owns the mixed corners: left comes after bottom, so the bottom left
  // corner has the first colour, and right comes last, so the top right corner has the second. For
  // edges 0 to 9 and thickness 2, the bands cover 0 to 1 and 8 to 9, leaving 2 to 7 for the fill.
  if (t > 0) {
    band(l, tp, r, tp + t - 1, first); // top
    band(l, b - t + 1, r, b, second);  // bottom
    band(l, tp, l + t - 1, b, first);  // left
    band(r - t + 1, tp, r, b, second); // right
  }
  if (fill != kLxNoColor) band(l + t, tp + t, r - t, b - t, fill);
  return 1;
}

int LxDrawFrameTiled(HBITMAP target, const RECT& rect, COLORREF fill, COLORREF first,
                     COLORREF second, int thickness, HBITMAP tile, int opacity) {
  if (!LxDrawFrame(target, rect, fill, first, second, thickness)) return 0;
  if (tile) {
    const I64 t = std::max(thickness, 0);
    const RECT inner{ClampInt(rect.left + t), ClampInt(rect.top + t), ClampInt(rect.right - t),
                     ClampInt(rect.bottom - t)};
    // A thick frame can leave no inside; the tile is then skipped. Otherwise it is blended over
    // the fill, which shows through at an opacity below 255.
    if (inner.left <= inner.right && inner.top <= inner.bottom)
      LxTileBitmap(target, &inner, tile, opacity);
  }
  return 1;
}

int LxNineGridTiled(HBITMAP target, const RECT& rect, HBITMAP skin) {
  auto piece = [&](const RECT& cell, LONG x, LONG y) {
    POINT at{x, y};
    LxCopyBitmapRect(target, &at, skin, &cell);
  };
  return NineGrid(
      target, rect, skin, piece, [](const RECT&) {}, true);
}

int LxNineGridFrame(HBITMAP target, const RECT& rect, HBITMAP skin) {
  auto piece = [&](const RECT& cell, LONG x, LONG y) {
    POINT at{x, y};
    LxCopyBitmapRect(target, &at, skin, &cell);
  };
  const COLORREF centre = CentrePixel(skin);
  auto middle = [&](const RECT& area) { LxFillRect(target, &area, centre); };
  return NineGrid(target, rect, skin, piece, middle, false);
}

int LxNineGridFrameBlend(HBITMAP target, const RECT& rect, HBITMAP skin, int opacity) {
  if (opacity == 255) return LxNineGridFrame(target, rect, skin);
  auto piece = [&](const RECT& cell, LONG x, LONG y) {
    POINT at{x, y};
    LxBlendBitmapRect(target, &at, skin, &cell, opacity);
  };
  const COLORREF centre = CentrePixel(skin);
  auto middle = [&](const RECT& area) {
    // LxFillRect takes no opacity, so the middle is first painted into a bitmap of its own size
    // and then blended like the other pieces. If that bitmap cannot be made, the middle stays as
    // it was.
    CLxDib colour(LxCreateDib24(nullptr, area.right - area.left + 1, area.bottom - area.top + 1));
    if (colour.IsNull()) return;
    LxFillRect(colour.GetHandle(), nullptr, centre);
    POINT at{area.left, area.top};
    LxBlendBitmapRect(target, &at, colour.GetHandle(), nullptr, opacity);
  };
  return NineGrid(target, rect, skin, piece, middle, false);
}

int LxBlendBitmapRectKeyed(HBITMAP target, POINT* point, HBITMAP source, const RECT* rect,
                           COLORREF key, int opacity) {
  return KeyedBlend(target, point, source, rect, key, 0, false, nullptr, opacity);
}

int LxBlendThroughMaskKeyed(HBITMAP target, POINT* point, HBITMAP source, const RECT* rect,
                            COLORREF key, HBITMAP mask, int opacity) {
  // KeyedBlend reads a null mask as no mask and would blend the whole area, so it is refused here.
  if (!mask) return 0;
  return KeyedBlend(target, point, source, rect, key, 0, false, mask, opacity);
}

// A tolerance of 1 matches just the exact key, as the difference has to be smaller than the
// tolerance; 0 or less keeps all pixels in the blend.
int LxBlendBitmapRectNearKey(HBITMAP target, POINT* point, HBITMAP source, const RECT* rect,
                             COLORREF key, int tolerance, int opacity) {
  return KeyedBlend(target, point, source, rect, key, tolerance, true, nullptr, opacity);
}

int LxBlendThroughMaskNearKey(HBITMAP target, POINT* point, HBITMAP source, const RECT* rect,
                              COLORREF key, int tolerance, HBITMAP mask, int opacity) {
  if (!mask) return 0;
  return KeyedBlend(target, point, source, rect, key, tolerance, true, mask, opacity);
}

// The angle is in radians, and a positive one turns counter-clockwise on the screen: at a quarter
// turn the direction (1, 0) goes to (0, -1), which is up because rows run down.
HBITMAP LxRotateBitmap(HBITMAP bitmap, float angle, POINT* point) {
  const double c = std::cos(static_cast<double>(angle)), s = std::sin(static_cast<double>(angle));
  return Rotate(bitmap, c, s, point, [&](LONG left, LONG top) {
    return FixedSampler{c, s, static_cast<double>(left), static_cast<double>(top)};
  });
}

HBITMAP LxRotateBitmapFloat(HBITMAP bitmap, float angle, POINT* point) {
  const float c = std::cos(angle), s = std::sin(angle);
  return Rotate(bitmap, c, s, point, [&](LONG left, LONG top) {
    return FloatSampler{c, s, static_cast<float>(left), static_cast<float>(top)};
  });
}

// Builds the outline of a width x height shape whose corners come from the bitmap: its four
// quarters are moved out to the corners, and two plain bands fill the space between them.
HRGN LxCornerRegion(HBITMAP bitmap, COLORREF key, int width, int height, COLORREF tolerance) {
  const SIZE size = LxGetBitmapSize(bitmap);
  if (size.cx <= 0 || size.cy <= 0) return nullptr;
  const CLxRegion whole(LxCreateRegionFromBitmap(bitmap, key, tolerance));
  if (whole.IsNull()) return nullptr;
  // CombineRgn needs an existing region to write to, so the union starts from an empty one.
  CLxRegion result(platform::CreateRectRgn(0, 0, 0, 0));
  const LONG qw = size.cx / 2, qh = size.cy / 2;
  struct Quadrant {
    LONG sx, sy, dx, dy;
  };
  // The right and lower quarters are measured from the far edge, so an odd size leaves out the
  // middle column or row. Example: 21 columns stretched to 100 have qw = 10; the right quarter
  // covers 11 to 20 and moves by 79 to 90 to 99.
  const Quadrant quadrants[4] = {{0, 0, 0, 0},
                                 {size.cx - qw, 0, width - size.cx, 0},
                                 {0, size.cy - qh, 0, height - size.cy},
                                 {size.cx - qw, size.cy - qh, width - size.cx, height - size.cy}};
  for (const Quadrant& q : quadrants) {
    const CLxRegion cell(platform::CreateRectRgn(q.sx, q.sy, q.sx + qw, q.sy + qh));
    platform::CombineRgn(cell.Get(), cell.Get(), whole.Get(), platform::RGN_AND);
    const CLxRegion moved(MovedRegion(cell.Get(), q.dx, q.dy));
    if (!moved.IsNull()) platform::CombineRgn(result.Get(), result.Get(), moved.Get(), RGN_OR);
  }
  // One band has the full height between the left and right quarters, the other the full width
  // between the upper and lower ones; together they form a cross. A shape no larger than two
  // quarters in a direction lacks that band.
  const LONG bands[2][4] = {{qw, 0, width - qw, height}, {0, qh, width, height - qh}};
  for (const auto& b : bands) {
    if (b[2] <= b[0] || b[3] <= b[1]) continue;
    const CLxRegion rect(platform::CreateRectRgn(b[0], b[1], b[2], b[3]));
    platform::CombineRgn(result.Get(), result.Get(), rect.Get(), RGN_OR);
  }
  return result.Release();
}

// The result has the fitted size, not the size of the box, and the margin is taken from inside it:
// 400 x 300 in 200 x 200 with margin 5 gives a bitmap of 200 x 150 with the picture drawn 190 x
// 140 at (5, 5).
HBITMAP LxFitIntoBox(HBITMAP bitmap, int boxWidth, int boxHeight, int margin) {
  const SIZE size = LxGetBitmapSize(bitmap);
  const SIZE fit = LxFitSize(size.cx, size.cy, boxWidth, boxHeight);
  CLxDib out(LxCreateDib24(nullptr, fit.cx, fit.cy));
  if (out.IsNull()) return nullptr;
  StretchOnto(out.GetHandle(), margin, margin, Inset(fit.cx, margin), Inset(fit.cy, margin), bitmap, HALFTONE);
  return out.Detach();
}

HBITMAP LxStretchIntoBox(HBITMAP bitmap, int width, int height, int margin) {
  CLxDib out(LxCreateDib24(nullptr, width, height));
  if (out.IsNull()) return nullptr;
  StretchOnto(out.GetHandle(), margin, margin, Inset(width, margin), Inset(height, margin), bitmap, HALFTONE);
  return out.Detach();
}

HBITMAP LxCropToFill(HBITMAP bitmap, int width, int height, int alignment, int margin,
                     int stretchMode) {
  const SIZE size = LxGetBitmapSize(bitmap);
  CLxDib out(LxCreateDib24(nullptr, width, height));
  if (out.IsNull()) return nullptr;
  const I64 iw = static_cast<I64>(width) - 2 * margin, ih = static_cast<I64>(height) - 2 * margin;
  // With no room inside the margins, or an empty source, the new bitmap is returned without a
  // picture; null is kept for a failed creation.
  if (iw <= 0 || ih <= 0 || size.cx <= 0 || size.cy <= 0) return out.Detach();
  I64 pw = size.cx, ph = size.cy;
  // Finds the largest part of the source with the proportions of the inner area. For 400 x 300
  // into 100 x 100 the width is cut to 300 and the height kept. The lower limit of 1 keeps an
  // extreme shape from reading an empty part.
  if (static_cast<I64>(size.cx) * ih > static_cast<I64>(size.cy) * iw)
    pw = std::clamp<I64>(MulDivRound(size.cy, iw, ih), 1, size.cx);
  else
    ph = std::clamp<I64>(MulDivRound(size.cx, ih, iw), 1, size.cy);
  // Alignment 4 keeps the right or lower end, 8 the centre, and any other value the left or upper
  // end. In the example above px is 100, 50 or 0.
  I64 px = 0, py = 0;
  if (alignment == 4) {
    px = size.cx - pw;
    py = size.cy - ph;
  } else if (alignment == 8) {
    px = (size.cx - pw) / 2;
    py = (size.cy - ph) / 2;
  }
  LxSelectedBitmap to(out.GetHandle());
  LxStretchBlt(to, margin, margin, static_cast<int>(iw), static_cast<int>(ih), bitmap,
               static_cast<int>(px), static_cast<int>(py), static_cast<int>(pw),
               static_cast<int>(ph), stretchMode);
  return out.Detach();
}

HBITMAP LxCropBitmap(HBITMAP bitmap, const RECT& rect) {
  CLxDib out(LxCreateDib24(nullptr, rect.right - rect.left, rect.bottom - rect.top));
  if (out.IsNull()) return nullptr;
  {
    LxSelectedBitmap to(out.GetHandle()), from(bitmap);
    platform::BitBlt(to, 0, 0, rect.right - rect.left, rect.bottom - rect.top, from, rect.left,
                     rect.top, SRCCOPY);
  }
  return out.Detach();
}

HBITMAP LxCropSameFormat(HBITMAP bitmap, const RECT& rect) {
  CLxDib out(
      LxCreateCompatibleDib(nullptr, bitmap, rect.right - rect.left, rect.bottom - rect.top));
  if (out.IsNull()) return nullptr;
  POINT origin{0, 0};
  // The rectangle passed in has exclusive edges, but the copy takes inclusive ones: 10 to 20
  // becomes 10 to 19, which is ten columns.
  const RECT area{rect.left, rect.top, rect.right - 1, rect.bottom - 1};
  LxCopyBitmapRect(out.GetHandle(), &origin, bitmap, &area);
  return out.Detach();
}

HBITMAP LxFitBitmap(HBITMAP bitmap, int boxWidth, int boxHeight, int margin, bool sameFormat) {
  const SIZE size = LxGetBitmapSize(bitmap);
  const SIZE fit = FitShrink(size.cx, size.cy, boxWidth, boxHeight);
  CLxDib out(sameFormat ? LxCreateCompatibleDib(nullptr, bitmap, fit.cx, fit.cy)
                        : LxCreateDib24(nullptr, fit.cx, fit.cy));
  if (out.IsNull()) return nullptr;
  StretchOnto(out.GetHandle(), margin, margin, Inset(fit.cx, margin), Inset(fit.cy, margin), bitmap, HALFTONE);
  return out.Detach();
}

// A picture that already fits is repeated at its own size; a larger one is first shrunk and then
// repeated along the side it does not fill.
HBITMAP LxFitAndTile(HBITMAP bitmap, int width, int height) {
  CLxDib fit(LxFitBitmap(bitmap, width, height, 0, false));
  if (fit.IsNull()) return nullptr;
  return LxTileIntoNew(fit.GetHandle(), width, height);
}

HBITMAP LxStretchSameFormat(HBITMAP bitmap, int width, int height, int stretchMode) {
  return LxStretchBitmap(bitmap, width, height, stretchMode, true);
}

HBITMAP LxThumbnailOnSysColor(HBITMAP bitmap, int width, int height, int sysColorIndex) {
  CLxDib out(LxCreateDib24(nullptr, width, height));
  if (out.IsNull()) return nullptr;
  LxFillRect(out.GetHandle(), nullptr, platform::GetSysColor(sysColorIndex));
  const SIZE size = LxGetBitmapSize(bitmap);
  const SIZE fit = FitShrink(size.cx, size.cy, width, height);
  // Nothing can be drawn at a size of 0, so the caller gets the plain background.
  if (fit.cx <= 0 || fit.cy <= 0) return out.Detach();
  const int x = (width - fit.cx) / 2, y = (height - fit.cy) / 2;
  if (LxGetBitsPerPixel(bitmap) == 32) {
    // A premultiplied copy: the caller's picture keeps its straight alpha.
    CLxDib copy(LxResizeColorOnColor(bitmap));
    LxPremultiplyAlpha(copy.GetHandle());
    LxSelectedBitmap to(out.GetHandle()), from(copy.GetHandle());
    BLENDFUNCTION blend;
    blend.AlphaFormat = AC_SRC_ALPHA;
    platform::AlphaBlend(to, x, y, fit.cx, fit.cy, from, 0, 0, size.cx, size.cy, blend);
  } else {
    StretchOnto(out.GetHandle(), x, y, fit.cx, fit.cy, bitmap, HALFTONE);
  }
  return out.Detach();
}

// The picture is only measured: the result is white with a one-pixel black outline where the
// fitted picture would be, centred.
HBITMAP LxPlaceholderFrame(HBITMAP bitmap, int width, int height) {
  CLxDib out(LxCreateDib24(nullptr, width, height));
  if (out.IsNull()) return nullptr;
  LxFillRect(out.GetHandle(), nullptr, RGB(255, 255, 255));
  const SIZE size = LxGetBitmapSize(bitmap);
  if (size.cx <= 0 || size.cy <= 0) return out.Detach();
  I64 fw = size.cx, fh = size.cy;
  if (fw > width || fh > height) {
    const I64 w = size.cx, h = size.cy;
    // Rounding up keeps the outline at least one pixel high or wide, unlike LxFitSize. Example:
    // 300 x 100 in 100 x 100 gives (10000 + 299) / 300 = 34, not 33.
    if (w * height >= h * width) { // the width decides; the other side rounded up
      fw = width;
      fh = std::min<I64>((h * width + w - 1) / w, height);
    } else {
      fh = height;
      fw = std::min<I64>((w * height + h - 1) / h, width);
    }
  }
  const I64 x = (width - fw) / 2, y = (height - fh) / 2;
  const RECT frame{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + fw - 1),
                   static_cast<LONG>(y + fh - 1)};
  LxDrawFrame(out.GetHandle(), frame, kLxNoColor, RGB(0, 0, 0), RGB(0, 0, 0), 1);
  return out.Detach();
}

HBITMAP LxBrightenCopy(HBITMAP bitmap, int percent) {
  const int bpp = LxGetBitsPerPixel(bitmap);
  if (bpp != 24 && bpp != 32) return nullptr;
  CLxDib copy(LxResizeColorOnColor(bitmap));
  LxDibView v;
  if (copy.IsNull() || !LxQueryDib(copy.GetHandle(), &v)) return nullptr;
  // The result depends only on the channel value, so 256 entries replace floating-point work per
  // pixel. At 20 percent 200 becomes 240 and 220 stops at 255; at -100 all become 0. Alpha is not
  // looked up and stays.
  BYTE table[256];
  for (int c = 0; c < 256; ++c)
    table[c] = static_cast<BYTE>(std::clamp<I64>(c + LxRound(c * (percent / 100.0)), 0, 255));
  const int bytes = bpp / 8;
  for (LONG y = 0; y < v.height; ++y) {
    BYTE* p = v.Row(y);
    for (LONG x = 0; x < v.width; ++x, p += bytes) {
      p[0] = table[p[0]];
      p[1] = table[p[1]];
      p[2] = table[p[2]];
    }
  }
  return copy.Detach();
}

std::unique_ptr<LxLogPalette> LxPaletteFromDib(HBITMAP bitmap) {
  DIBSECTION ds;
  // A return of the full DIBSECTION size shows that the bitmap is a DIB section; other bitmaps,
  // and those above 8 bpp, have no colour table to read here.
  if (platform::GetDibSection(bitmap, &ds) != static_cast<int>(sizeof(DIBSECTION)) ||
      ds.dsBm.bmBitsPixel > 8)
    return nullptr;
  RGBQUAD table[256];
  const UINT n = platform::GetBitmapColorTable(
      bitmap, 0, std::min<UINT>(LxColorTableSize(ds.dsBmih), 256), table);
  if (n == 0) return nullptr;
  auto palette = std::make_unique<LxLogPalette>();
  // Sized by the number of colours actually read, which may be below the number asked for.
  palette->entries.resize(n);
  for (UINT i = 0; i < n; ++i)
    palette->entries[i] =
        PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, PC_NOCOLLAPSE};
  return palette;
}

int LxStretchIntoRect(HBITMAP target, HBITMAP source, const RECT& first, const RECT& second) {
  // Both rectangles have inclusive edges, so touching in a single column or row still counts as
  // overlapping.
  if (std::max(first.left, second.left) > std::min(first.right, second.right) ||
      std::max(first.top, second.top) > std::min(first.bottom, second.bottom))
    return 0;
  const SIZE size = LxGetBitmapSize(source);
  // The target stands for the area of first, so second is placed relative to its corner: with
  // first.left 100 and second from 120 to 169, x is 20 and the width 50. An equal size is copied
  // without scaling.
  const I64 x = static_cast<I64>(second.left) - first.left;
  const I64 y = static_cast<I64>(second.top) - first.top;
  const I64 w = static_cast<I64>(second.right) - second.left + 1;
  const I64 h = static_cast<I64>(second.bottom) - second.top + 1;
  LxSelectedBitmap to(target), from(source);
  if (w == size.cx && h == size.cy)
    return platform::BitBlt(to, ClampInt(x), ClampInt(y), size.cx, size.cy, from, 0, 0, SRCCOPY);
  platform::SetStretchBltMode(to, COLORONCOLOR);
  return platform::StretchBlt(to, ClampInt(x), ClampInt(y), ClampInt(w), ClampInt(h), from, 0, 0,
                              size.cx, size.cy, SRCCOPY);
}

// --- CLxDib drawing and sizing ---------------------------------------------------------------

namespace {

// Draws the source block of the picture onto the block (x, y, w, h) of a context: a plain
// stretch for a picture without alpha at full opacity or before Windows 2000, else the alpha
// composition (per-pixel alpha for a 32-bpp picture, the constant opacity for any other).
BOOL DrawPicture(HBITMAP picture, HDC dc, int x, int y, int w, int h, const RECT& source,
                 int opacity, int stretchMode) {
  const int bpp = LxGetBitsPerPixel(picture);
  // The mode stays set on the caller's context after the call.
  if (bpp > 8) platform::SetStretchBltMode(dc, stretchMode);
  LxSelectedBitmap from(picture);
  const int sw = Width(source), sh = Height(source);
  // AlphaBlend expects 32-bpp colours already multiplied by their alpha, and nothing here does
  // that, so such a picture has to be premultiplied before it is drawn.
  if ((bpp != 32 && opacity > 254) || GetWindowsVersionCode() < 6)
    return platform::StretchBlt(dc, x, y, w, h, from, source.left, source.top, sw, sh, SRCCOPY);
  BLENDFUNCTION blend;
  // Without the clamp the cast would keep only the low byte, turning an opacity of 300 into 44.
  blend.SourceConstantAlpha = static_cast<BYTE>(std::clamp(opacity, 0, 255));
  blend.AlphaFormat = bpp == 32 ? AC_SRC_ALPHA : 0;
  return platform::AlphaBlend(dc, x, y, w, h, from, source.left, source.top, sw, sh, blend);
}

RECT WholeOrGiven(HBITMAP picture, const RECT* source) {
  RECT bounds;
  return source ? *source : *LxGetBitmapBounds(&bounds, picture);
}

} // namespace

BOOL CLxDib::DrawAt(HDC dc, int x, int y, int opacity, const RECT* source, int stretchMode) const {
  const RECT s = WholeOrGiven(bitmap_, source);
  return DrawPicture(bitmap_, dc, x, y, Width(s), Height(s), s, opacity, stretchMode);
}

BOOL CLxDib::DrawInRect(HDC dc, const RECT& rect, int opacity, const RECT* source,
                        int stretchMode) const {
  const RECT s = WholeOrGiven(bitmap_, source);
  return DrawPicture(bitmap_, dc, rect.left, rect.top, Width(rect), Height(rect), s, opacity,
                     stretchMode);
}

BOOL CLxDib::DrawInRectOnBitmap(HBITMAP target, const RECT& rect, int opacity, const RECT* source,
                                int stretchMode) const {
  LxSelectedBitmap to(target);
  if (!to.IsReady()) return platform::FALSE;
  return DrawInRect(to, rect, opacity, source, stretchMode);
}

BOOL CLxDib::DrawBadge(HDC dc, const RECT& rect, int opacity, double smallest,
                       double largest) const {
  const SIZE size = LxGetBitmapSize(bitmap_);
  if (size.cx <= 0 || size.cy <= 0) return platform::FALSE;
  const int rw = Width(rect), rh = Height(rect);
  // The gap to the right and lower edges is 1.5 percent of the width, the same on both sides.
  const int inset = LxRound(rw * 0.015);
  auto within = [](int side, double lo, double hi) {
    // std::clamp needs its limits in order, so the bounds are sorted in case the caller swaps
    // smallest and largest.
    const int a = LxRound(lo), b = LxRound(hi);
    return std::clamp(side, std::min(a, b), std::max(a, b));
  };
  // Limits each side to a share of the rectangle, then fits the picture into that box in
  // proportion. Example: 400 x 400 on 1000 x 800 with shares 0.1 and 0.25 gets a box of 250 x 200,
  // so 200 x 200; with a gap of 15 it covers 785 to 985 across.
  const int bw = within(size.cx, smallest * rw, largest * rw);
  const int bh = within(size.cy, smallest * rh, largest * rh);
  const SIZE fit = LxFitSize(size.cx, size.cy, bw, bh);
  if (fit.cx <= 0 || fit.cy <= 0) return platform::FALSE;
  const I64 right = static_cast<I64>(rect.right) - inset,
            bottom = static_cast<I64>(rect.bottom) - inset;
  const RECT place{ClampInt(right - fit.cx), ClampInt(bottom - fit.cy), ClampInt(right),
                   ClampInt(bottom)};
  return DrawInRect(dc, place, opacity, nullptr, HALFTONE);
}

BOOL CLxDib::DrawBadgeOnBitmap(HBITMAP target, int opacity, double smallest, double largest) const {
  RECT bounds;
  LxGetBitmapBounds(&bounds, target);
  LxSelectedBitmap to(target);
  if (!to.IsReady()) return platform::FALSE;
  return DrawBadge(to, bounds, opacity, smallest, largest);
}

namespace {

// The picture drawn into a new bitmap of width x height, inset by the margin.
HBITMAP Redrawn(HBITMAP picture, int width, int height, int stretchMode, int margin,
                bool sameFormat) {
  const SIZE size = LxGetBitmapSize(picture);
  CLxDib out(sameFormat ? LxCreateCompatibleDib(nullptr, picture, width, height)
                        : LxCreateDib24(nullptr, width, height));
  if (out.IsNull()) return nullptr;
  LxSelectedBitmap to(out.GetHandle());
  const int w = Inset(width, margin), h = Inset(height, margin);
  if (LxGetBitsPerPixel(picture) == 32 && GetWindowsVersionCode() >= 6) {
    // Changes the picture itself, not a copy. It comes after the new bitmap is known to exist, so
    // a failed creation leaves the picture untouched.
    LxPremultiplyAlpha(picture);
    LxSelectedBitmap from(picture);
    BLENDFUNCTION blend;
    blend.AlphaFormat = AC_SRC_ALPHA;
    platform::AlphaBlend(to, margin, margin, w, h, from, 0, 0, size.cx, size.cy, blend);
  } else {
    platform::SetStretchBltMode(to, stretchMode);
    LxSelectedBitmap from(picture);
    platform::StretchBlt(to, margin, margin, w, h, from, 0, 0, size.cx, size.cy, SRCCOPY);
  }
  return out.Detach();
}

} // namespace

int CLxDib::Scale(double factor, int stretchMode, int margin, bool sameFormat) {
  const SIZE size = LxGetBitmapSize(bitmap_);
  if (size.cx <= 0 || size.cy <= 0) return 0;
  const SIZE scaled = LxScaleSize(size.cx, size.cy, factor);
  HBITMAP out = Redrawn(bitmap_, scaled.cx, scaled.cy, stretchMode, margin, sameFormat);
  if (!out) return 0;
  // Replaces the picture only now; the failures above return 0 and keep the old one.
  Reset(out);
  return 1;
}

int CLxDib::Copy() {
  return Scale(1.0, HALFTONE, 0, true);
}

int CLxDib::FitInside(int width, int height, int stretchMode, int margin, bool sameFormat) {
  const SIZE size = LxGetBitmapSize(bitmap_);
  if (size.cx <= 0 || size.cy <= 0) return 0;
  // A picture that already fits is still redrawn at its own size, which applies the margin and the
  // chosen format.
  const SIZE fit = FitShrink(size.cx, size.cy, width, height);
  HBITMAP out = Redrawn(bitmap_, fit.cx, fit.cy, stretchMode, margin, sameFormat);
  if (!out) return 0;
  Reset(out);
  return 1;
}

int CLxDib::FitInsideIfLarger(int width, int height, int stretchMode, int margin, bool sameFormat) {
  const SIZE size = LxGetBitmapSize(bitmap_);
  if (size.cx <= 0 || size.cy <= 0) return 0;
  // Skips the redraw only if both sides are strictly smaller. A picture as wide as the box goes
  // through FitInside, which may keep its size but still applies margin and format.
  if (size.cx < width && size.cy < height) return 1;
  return FitInside(width, height, stretchMode, margin, sameFormat);
}

int CLxDib::ApplySizing(int width, int height, DWORD flags, int alignment, int borderThickness,
                        COLORREF borderColor) {
  const SIZE size = LxGetBitmapSize(bitmap_);
  if (size.cx <= 0 || size.cy <= 0) return 0;
  // Bit 0x20 switches sizing on. With both 0x01 and 0x02 the box is used, and the first of 0x04,
  // 0x08 and 0x10 that is set picks fitting, cropping or stretching; with just one of them, that
  // side is given and the other follows from the proportions.
  if (flags & 0x20) {
    HBITMAP result = nullptr;
    const bool fitBox = (flags & 0x40) != 0;
    if ((flags & 0x03) == 0x03) {
      if (flags & 0x04)
        result = fitBox ? LxFitIntoBox(bitmap_, width, height, 0)
                        : LxFitBitmap(bitmap_, width, height, 0, false);
      else if (flags & 0x08)
        result = LxCropToFill(bitmap_, width, height, alignment, 0, HALFTONE);
      else if (flags & 0x10)
        result = LxStretchIntoBox(bitmap_, width, height, 0);
    } else if (flags & 0x01) {
      // A picture of 400 x 300 with width 200 gets h = 150. The max keeps a negative width out of
      // MulDivRound.
      const int h = static_cast<int>(MulDivRound(std::max(width, 0), size.cy, size.cx));
      result =
          fitBox ? LxFitIntoBox(bitmap_, width, h, 0) : LxStretchIntoBox(bitmap_, width, h, 0);
    } else if (flags & 0x02) {
      const int w = static_cast<int>(MulDivRound(std::max(height, 0), size.cx, size.cy));
      result = fitBox ? LxFitIntoBox(bitmap_, w, height, 0)
                      : LxStretchIntoBox(bitmap_, w, height, 0);
    }
    // If no sizing matched or it failed, the old picture stays, the border is still drawn on it,
    // and the method returns 1.
    if (result) Reset(result);
  }
  if (borderThickness > 0) {
    RECT whole;
    GetRect(&whole);
    // An opaque border also on a picture with alpha.
    const COLORREF colour = (borderColor & 0xFFFFFF) | 0xFF000000;
    LxDrawFrame(bitmap_, whole, kLxNoColor, colour, colour, borderThickness);
  }
  return 1;
}
