/*
 * Blends a colour or a picture into a 24- or 32-bpp bitmap with a mask as coverage, and applies
 * alpha to whole bitmaps. Each paint queries its bitmaps, rejects unsuitable depths with 0, cuts
 * the mask's area to the target and walks the rows that remain; an area wholly outside counts as
 * success. The plain colour paint hands its rows to LxBlendRow, while the two text paints go
 * through TextPixel with two coverages per pixel, one from the shared table and one straight from
 * the mask.
 */
#include "graphics/mask.h"

#include "graphics/dib_view.h"
#include "graphics/div255.h"
#include "graphics/pixel_rows.h"

#include <algorithm>
#include <cmath>

namespace {

// T[0] = 255 marks the table as not built yet; once built T[0] is 0.
BYTE g_textCoverage[256] = {255};

// The target area a mask of w x h placed at (x, y) covers, cut to the target: target columns
// x0..x1 - 1 and rows y0..y1 - 1; mask pixel (X - x, Y - y) for target pixel (X, Y).
struct MaskArea {
  LONG x0, y0, x1, y1;
  bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
};

// Adds in 64 bits, so a position near the integer limit cannot wrap. With x = -3, w = 10 and a
// target 5 wide, columns 0..4 are painted and target column 0 takes mask column 3.
MaskArea PlaceMask(const LxDibView& target, int x, int y, LONG w, LONG h) {
  const std::int64_t x0 = std::max<std::int64_t>(x, 0), y0 = std::max<std::int64_t>(y, 0);
  const std::int64_t x1 = std::min<std::int64_t>(static_cast<std::int64_t>(x) + w, target.width);
  const std::int64_t y1 = std::min<std::int64_t>(static_cast<std::int64_t>(y) + h, target.height);
  if (x1 <= x0 || y1 <= y0) return MaskArea{0, 0, 0, 0};
  return MaskArea{static_cast<LONG>(x0), static_cast<LONG>(y0), static_cast<LONG>(x1),
                  static_cast<LONG>(y1)};
}

// Text coverage rule for one pixel: s the source colour (B, G, R), kt and kp the coverage from
// the table and the plain coverage.
inline void TextPixel(BYTE* dp, int targetBytes, const BYTE* s, unsigned kt, unsigned kp) {
  if (targetBytes == 3) {
    for (int c = 0; c < 3; ++c) {
      // Decided per channel. Black on white with kp 128 and kt 23 gives 255 * 232 / 255 = 232,
      // where plain coverage would give 127.
      const unsigned k = s[c] < dp[c] ? kt : kp;
      dp[c] = static_cast<BYTE>((s[c] * k + dp[c] * (255u - k)) / 255u);
    }
    return;
  }
  const unsigned a = dp[3];
  unsigned alphaSum = 0;
  for (int c = 0; c < 3; ++c) {
    const unsigned k = kp * s[c] < dp[c] * a ? kt : kp;
    // The target's colour is taken as not premultiplied. The result's alpha is k plus what remains
    // of the old alpha, and dividing by it gives a plain colour again. On a pixel with alpha 0 the
    // plain coverage applies: the colour becomes s and the alpha kp.
    const unsigned keep = a - a * k / 255u;
    const unsigned ach = k + keep;
    dp[c] = ach != 0 ? static_cast<BYTE>((s[c] * k + dp[c] * keep) / ach) : 0;
    alphaSum += ach;
  }
  // Channels may have used different coverages and so reached different alphas; the pixel stores
  // their mean.
  dp[3] = static_cast<BYTE>(alphaSum / 3);
}

} // namespace

void LxBuildTextCoverageTable() {
  for (int i = 0; i < 256; ++i) {
    const int r = static_cast<int>(std::sqrt(static_cast<double>(70225 - i * i)));
    // Entries 0..72 come out as 0, 128 gives 255 - 232 = 23 and 254 gives 180. Entry 0 becoming 0
    // also clears the not-built mark.
    g_textCoverage[i] = static_cast<BYTE>(r > 255 ? 0 : 255 - r);
  }
  // The formula would give 183 here; full coverage has to stay solid.
  g_textCoverage[255] = 255;
}

const BYTE* LxTextCoverageTable() {
  if (g_textCoverage[0] == 255) LxBuildTextCoverageTable();
  return g_textCoverage;
}

int LxPaintColorThroughMask(HBITMAP target, int x, int y, COLORREF color, HBITMAP mask,
                            int opacity) {
  LxDibView t, m;
  if (!LxQueryDib(target, &t) || !LxQueryDib(mask, &m)) return 0;
  if (m.bitsPerPixel > 24 || t.bitsPerPixel < 24 || t.bitsPerPixel > 32) return 0;
  if (m.bitsPerPixel != 8 && m.bitsPerPixel != 24) return 1;
  const MaskArea area = PlaceMask(t, x, y, m.width, m.height);
  if (area.IsEmpty()) return 1;
  LxBlendSpec plan;
  plan.destinationBytes = t.bitsPerPixel / 8;
  plan.sourceBytes = 0;
  plan.weight = LxWeight::Mask;
  // Only the low eight bits count, so an opacity of 256 paints as 0.
  plan.opacity = static_cast<unsigned>(opacity) & 0xFFu;
  plan.color[0] = GetBValue(color);
  plan.color[1] = GetGValue(color);
  plan.color[2] = GetRValue(color);
  plan.maskStep = m.bitsPerPixel / 8;
  const auto count = static_cast<std::size_t>(area.x1 - area.x0);
  for (LONG Y = area.y0; Y < area.y1; ++Y)
    LxBlendRow(plan, t.Row(Y) + static_cast<std::ptrdiff_t>(area.x0) * plan.destinationBytes,
               nullptr, m.Row(Y - y) + static_cast<std::ptrdiff_t>(area.x0 - x) * plan.maskStep,
               count);
  return 1;
}

int LxPaintTextColorThroughMask(HBITMAP target, int x, int y, COLORREF color, HBITMAP mask,
                                int opacity) {
  LxDibView t, m;
  if (!LxQueryDib(target, &t) || !LxQueryDib(mask, &m)) return 0;
  if (m.bitsPerPixel != 8 || t.bitsPerPixel < 24 || t.bitsPerPixel > 32) return 0;
  const BYTE* table = LxTextCoverageTable();
  const MaskArea area = PlaceMask(t, x, y, m.width, m.height);
  if (area.IsEmpty()) return 1;
  const unsigned o = static_cast<unsigned>(opacity) & 0xFFu;
  const BYTE cs[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
  const int tb = t.bitsPerPixel / 8;
  for (LONG Y = area.y0; Y < area.y1; ++Y) {
    BYTE* dp = t.Row(Y) + static_cast<std::ptrdiff_t>(area.x0) * tb;
    const BYTE* mp = m.Row(Y - y) + (area.x0 - x);
    for (LONG X = area.x0; X < area.x1; ++X, dp += tb, ++mp)
      TextPixel(dp, tb, cs, o * table[*mp] / 255u, o * *mp / 255u);
  }
  return 1;
}

int LxPaintImageThroughMask(HBITMAP target, int x, int y, HBITMAP picture, HBITMAP mask,
                            int opacity) {
  LxDibView t, p, m;
  if (!LxQueryDib(target, &t) || !LxQueryDib(picture, &p) || !LxQueryDib(mask, &m)) return 0;
  if (m.bitsPerPixel != 8 || t.bitsPerPixel < 24 || t.bitsPerPixel > 32 || p.bitsPerPixel < 24 ||
      p.bitsPerPixel > 32)
    return 0;
  const BYTE* table = LxTextCoverageTable();
  // The picture is read at the mask's coordinates: only pixels that both have are painted.
  const MaskArea area =
      PlaceMask(t, x, y, std::min(m.width, p.width), std::min(m.height, p.height));
  if (area.IsEmpty()) return 1;
  const unsigned o = static_cast<unsigned>(opacity) & 0xFFu;
  const int tb = t.bitsPerPixel / 8, pb = p.bitsPerPixel / 8;
  for (LONG Y = area.y0; Y < area.y1; ++Y) {
    BYTE* dp = t.Row(Y) + static_cast<std::ptrdiff_t>(area.x0) * tb;
    const BYTE* mp = m.Row(Y - y) + (area.x0 - x);
    const BYTE* sp = p.Row(Y - y) + static_cast<std::ptrdiff_t>(area.x0 - x) * pb;
    for (LONG X = area.x0; X < area.x1; ++X, dp += tb, ++mp, sp += pb) {
      unsigned kt, kp;
      if (pb == 4) {
        // The picture's alpha enters the coverage, so its colours must not be premultiplied or
        // alpha would count twice. One division by 255 * 255 truncates once: mask 128, opacity 255
        // and alpha 128 give kt 11 and kp 64.
        kt = table[*mp] * o * sp[3] / 65025u;
        kp = *mp * o * sp[3] / 65025u;
      } else {
        kt = o * table[*mp] / 255u;
        kp = o * *mp / 255u;
      }
      TextPixel(dp, tb, sp, kt, kp);
    }
  }
  return 1;
}

// Not to be repeated on the same bitmap: with alpha 128, a colour byte of 200 becomes 100, and a
// second call would make it 50.
int LxPremultiplyAlpha(HBITMAP bitmap) {
  LxDibView v;
  if (!LxQueryDib(bitmap, &v) || v.bitsPerPixel != 32) return 0;
  for (LONG y = 0; y < v.height; ++y) LxPremultiplyRow(v.Row(y), static_cast<std::size_t>(v.width));
  return 1;
}

int LxMultiplyAlphaByMask(HBITMAP bitmap, HBITMAP mask) {
  if (!bitmap || !mask) return 0;
  LxDibView v, m;
  if (!LxQueryDib(bitmap, &v) || !LxQueryDib(mask, &m)) return 0;
  if (v.bitsPerPixel != 32 || m.bitsPerPixel != 8 || v.width != m.width || v.height != m.height)
    return 0;
  for (LONG y = 0; y < v.height; ++y)
    LxMultiplyAlphaRow(v.Row(y), m.Row(y), static_cast<std::size_t>(v.width));
  return 1;
}
