#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/alpha_blend_p.h"

#include "platform/gdi/alpha_blend_rows_p.h"
#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/clipped_blocks_p.h"
#include "platform/gdi/format_rows_p.h"
#include "platform/gdi/nearest_rows_p.h"
#include "platform/gdi/pixel_writer_p.h"
#include "platform/gdi/source_row_reader_p.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

BitmapObject* HeldBitmap(HDC dc) {
  BitmapObject* bmp = LookupBitmap(GetCurrentBitmap(dc));
  return bmp && bmp->bits ? bmp : nullptr;
}

// One source pixel as blue, green, red, alpha.
struct Bgra {
  unsigned b, g, r, a;
};

Bgra ReadSource(const BitmapObject& s, const BYTE* row, LONG x) {
  switch (s.bitsPerPixel) {
  case 8: {
    const BYTE i = row[x];
    if (i >= s.colors.size()) return {0, 0, 0, 0};
    const RGBQUAD& q = s.colors[i];
    return {q.rgbBlue, q.rgbGreen, q.rgbRed, 0};
  }
  case 16: {
    const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
    auto expand = [](unsigned c) { return (c << 3) | (c >> 2); };
    return {expand(v & 31), expand((v >> 5) & 31), expand((v >> 10) & 31), 0};
  }
  case 24:
    return {row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
  default: // 32
    return {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
  }
}

// One AlphaBlend call: its bitmaps, block and blend function.
struct BlendBlock {
  BitmapObject& d;
  const BitmapObject& s;
  int x, y, w, h, sx, sy, sw, sh;
  BLENDFUNCTION blend;
  // 8-bpp targets and 8- and 16-bpp sources pixel by pixel, as the reference of their row forms.
  bool plain = false;

  // Blends the target offsets [i0, i1) x [j0, j1).
  void Blend(std::int64_t i0, std::int64_t i1, std::int64_t j0, std::int64_t j1) const;

private:
  bool PerPixel() const { return (blend.AlphaFormat & AC_SRC_ALPHA) != 0; }
  AlphaBlendRowSpec RowPlan() const;
  // Between 3- and 4-byte pixels, one source pixel per target pixel: whole rows.
  void BlendRows(std::int64_t i0, std::int64_t i1, std::int64_t j0, std::int64_t j1) const;
  // Between 3- and 4-byte pixels, stretched.
  void BlendStretchedRows(std::int64_t i0, std::int64_t i1, std::int64_t j0,
                          std::int64_t j1) const;
  // 8-bit targets (of at most 256 colours), whole rows.
  void BlendIndexedRows(std::int64_t i0, std::int64_t i1, std::int64_t j0, std::int64_t j1) const;
  // 8- and 16-bit sources onto 3- and 4-byte pixels, whole rows.
  void BlendReadRows(std::int64_t i0, std::int64_t i1, std::int64_t j0, std::int64_t j1) const;
  // Every other pair of depths (and, for the reference, 8-bit targets and 8- and 16-bit sources),
  // pixel by pixel.
  void BlendPixels(std::int64_t i0, std::int64_t i1, std::int64_t j0, std::int64_t j1) const;
};

void BlendBlock::Blend(std::int64_t i0, std::int64_t i1, std::int64_t j0, std::int64_t j1) const {
  const bool rows = d.bitsPerPixel >= 24 && s.bitsPerPixel >= 24;
  if (rows && sw == w) {
    BlendRows(i0, i1, j0, j1);
  } else if (rows) {
    BlendStretchedRows(i0, i1, j0, j1);
  } else if (d.bitsPerPixel == 8 && !plain && d.colors.size() <= 256) {
    BlendIndexedRows(i0, i1, j0, j1);
  } else if (d.bitsPerPixel >= 24 && !plain) {
    BlendReadRows(i0, i1, j0, j1);
  } else {
    BlendPixels(i0, i1, j0, j1);
  }
}

AlphaBlendRowSpec BlendBlock::RowPlan() const {
  AlphaBlendRowSpec plan;
  plan.destinationBytes = d.bitsPerPixel / 8;
  plan.sourceBytes = s.bitsPerPixel / 8;
  plan.perPixel = PerPixel();
  plan.constantAlpha = blend.SourceConstantAlpha;
  return plan;
}

void BlendBlock::BlendRows(std::int64_t i0, std::int64_t i1, std::int64_t j0,
                           std::int64_t j1) const {
  const AlphaBlendRowSpec plan = RowPlan();
  const int db = plan.destinationBytes;
  for (std::int64_t j = j0; j < j1; ++j) {
    const LONG srcY =
        static_cast<LONG>(sy + ((2 * j + 1) * sh) / (2 * static_cast<std::int64_t>(h)));
    AlphaBlendRow(plan, d.Row(static_cast<LONG>(y + j)) + (x + i0) * db,
                  s.Row(srcY) + (sx + i0) * plan.sourceBytes, static_cast<std::size_t>(i1 - i0));
  }
}

// The source pixels of a row are gathered into one row (again only when the source row
// changes), then composed whole.
void BlendBlock::BlendStretchedRows(std::int64_t i0, std::int64_t i1, std::int64_t j0,
                                    std::int64_t j1) const {
  const AlphaBlendRowSpec plan = RowPlan();
  const int db = plan.destinationBytes;
  const auto n = static_cast<std::size_t>(i1 - i0);
  std::vector<std::int32_t> sourceColumns(n);
  for (std::int64_t i = i0; i < i1; ++i)
    sourceColumns[static_cast<std::size_t>(i - i0)] =
        static_cast<std::int32_t>(sx + ((2 * i + 1) * sw) / (2 * static_cast<std::int64_t>(w)));
  std::vector<BYTE> row(n * static_cast<std::size_t>(plan.sourceBytes));
  LONG gathered = -1;
  for (std::int64_t j = j0; j < j1; ++j) {
    const LONG srcY =
        static_cast<LONG>(sy + ((2 * j + 1) * sh) / (2 * static_cast<std::int64_t>(h)));
    if (srcY != gathered) {
      NearestRow(row.data(), s.Row(srcY), sourceColumns.data(), n, plan.sourceBytes);
      gathered = srcY;
    }
    AlphaBlendRow(plan, d.Row(static_cast<LONG>(y + j)) + (x + i0) * db, row.data(), n);
  }
}

// The source pixels of a block's rows as dwords, read again only when the source row changes; a
// 32-bpp source one to one is read in place.
class SourceDwords {
public:
  SourceDwords(const BitmapObject& s, std::int64_t sx, std::int64_t sw, std::int64_t w,
               std::int64_t i0, std::int64_t i1)
      : s_(s), first_(sx + i0), n_(static_cast<std::size_t>(i1 - i0)), reader_(s, n_),
        row_(n_ * 4) {
    if (sw != w)
      for (std::int64_t i = i0; i < i1; ++i)
        columns_.push_back(static_cast<std::int32_t>(sx + ((2 * i + 1) * sw) / (2 * w)));
  }

  const BYTE* Row(LONG srcY) {
    const int sb = s_.bitsPerPixel / 8;
    if (sb == 4 && columns_.empty()) return s_.Row(srcY) + first_ * 4;
    if (srcY != read_) {
      if (columns_.empty())
        reader_.Read(row_.data(), s_.Row(srcY) + first_ * sb, nullptr);
      else
        reader_.Read(row_.data(), s_.Row(srcY), columns_.data());
      read_ = srcY;
    }
    return row_.data();
  }

private:
  const BitmapObject& s_;
  std::int64_t first_;
  std::size_t n_;
  std::vector<std::int32_t> columns_;
  SourceRowReader reader_;
  std::vector<BYTE> row_;
  LONG read_ = -1;
};

// Onto a grey ramp the dwords are composed straight; onto another colour table through the
// dwords of the target's colours, whose nearest entries are searched for.
void BlendBlock::BlendIndexedRows(std::int64_t i0, std::int64_t i1, std::int64_t j0,
                                  std::int64_t j1) const {
  const AlphaBlendRowSpec plan = RowPlan();
  const auto n = static_cast<std::size_t>(i1 - i0);
  SourceDwords source(s, sx, sw, w, i0, i1);
  const bool grey = IsGreyRamp(d.colors);
  AlphaBlendRowSpec wide = plan;
  wide.destinationBytes = 4;
  wide.sourceBytes = 4;
  SourceRowReader targetColours(d, grey ? 0 : n);
  std::vector<BYTE> composed(grey ? 0 : n * 4);
  for (std::int64_t j = j0; j < j1; ++j) {
    const LONG srcY =
        static_cast<LONG>(sy + ((2 * j + 1) * sh) / (2 * static_cast<std::int64_t>(h)));
    const BYTE* dwords = source.Row(srcY);
    BYTE* out = d.Row(static_cast<LONG>(y + j)) + x + i0;
    if (grey) {
      AlphaBlendGreyRow(plan, out, dwords, n);
      continue;
    }
    targetColours.Read(composed.data(), out, nullptr);
    AlphaBlendRow(wide, composed.data(), dwords, n);
    NearestEntryRow(out, composed.data(), n, d.colors.data(), d.colors.size());
  }
}

// The dwords (with alpha 0, as such sources have no alpha) composed as a 32-bpp source would be.
void BlendBlock::BlendReadRows(std::int64_t i0, std::int64_t i1, std::int64_t j0,
                               std::int64_t j1) const {
  AlphaBlendRowSpec plan = RowPlan();
  plan.sourceBytes = 4;
  const int db = plan.destinationBytes;
  const auto n = static_cast<std::size_t>(i1 - i0);
  SourceDwords source(s, sx, sw, w, i0, i1);
  for (std::int64_t j = j0; j < j1; ++j) {
    const LONG srcY =
        static_cast<LONG>(sy + ((2 * j + 1) * sh) / (2 * static_cast<std::int64_t>(h)));
    AlphaBlendRow(plan, d.Row(static_cast<LONG>(y + j)) + (x + i0) * db, source.Row(srcY), n);
  }
}

void BlendBlock::BlendPixels(std::int64_t i0, std::int64_t i1, std::int64_t j0,
                             std::int64_t j1) const {
  const bool perPixel = PerPixel();
  const unsigned k = blend.SourceConstantAlpha;
  const int db = d.bitsPerPixel / 8;
  // Nearest source column and row of each destination column and row of the block.
  std::vector<LONG> columns(static_cast<std::size_t>(i1 - i0));
  for (std::int64_t i = i0; i < i1; ++i)
    columns[static_cast<std::size_t>(i - i0)] =
        static_cast<LONG>(sx + ((2 * i + 1) * sw) / (2 * static_cast<std::int64_t>(w)));

  const bool grey = IsGreyRamp(d.colors);
  for (std::int64_t j = j0; j < j1; ++j) {
    const LONG srcY =
        static_cast<LONG>(sy + ((2 * j + 1) * sh) / (2 * static_cast<std::int64_t>(h)));
    const BYTE* srow = s.Row(srcY);
    BYTE* drow = d.Row(static_cast<LONG>(y + j));
    for (std::int64_t i = i0; i < i1; ++i) {
      Bgra p = ReadSource(s, srow, columns[static_cast<std::size_t>(i - i0)]);
      BYTE* dp = drow + (x + i) * db;
      unsigned dc[4];
      if (db == 1) {
        const BYTE index = *dp;
        const RGBQUAD q = index < d.colors.size() ? d.colors[index] : RGBQUAD{};
        dc[0] = q.rgbBlue;
        dc[1] = q.rgbGreen;
        dc[2] = q.rgbRed;
        dc[3] = 0;
      } else {
        for (int c = 0; c < db; ++c) dc[c] = dp[c];
        if (db == 3) dc[3] = 0;
      }
      unsigned source[4] = {p.b, p.g, p.r, p.a};
      unsigned out[4];
      ComposePixel(source, dc, perPixel, k, out);
      if (db == 1) {
        *dp = static_cast<BYTE>(grey ? GreyEntry(out[0], out[1], out[2])
                                     : NearestTableEntry(d.colors.data(), d.colors.size(),
                                                         static_cast<int>(out[0]),
                                                         static_cast<int>(out[1]),
                                                         static_cast<int>(out[2])));
      } else {
        for (int c = 0; c < db; ++c) dp[c] = static_cast<BYTE>(out[c]);
      }
    }
  }
}

BOOL Compose(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
             BLENDFUNCTION blend, bool plain) {
  BitmapObject* d = HeldBitmap(dst);
  const BitmapObject* s = HeldBitmap(src);
  if (!d || !s || d == s) return FALSE;
  if (blend.BlendOp != AC_SRC_OVER || blend.BlendFlags != 0) return FALSE;
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return FALSE;
  if (d->bitsPerPixel != 8 && d->bitsPerPixel != 24 && d->bitsPerPixel != 32) return FALSE;
  if (s->bitsPerPixel < 8) return FALSE;
  const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
  if (perPixel && s->bitsPerPixel != 32) return FALSE;
  if (sx < 0 || sy < 0 || static_cast<std::int64_t>(sx) + sw > s->width ||
      static_cast<std::int64_t>(sy) + sh > s->height)
    return FALSE;

  const std::int64_t i0 = std::max<std::int64_t>(0, -static_cast<std::int64_t>(x));
  const std::int64_t j0 = std::max<std::int64_t>(0, -static_cast<std::int64_t>(y));
  const std::int64_t i1 = std::min<std::int64_t>(w, static_cast<std::int64_t>(d->width) - x);
  const std::int64_t j1 = std::min<std::int64_t>(h, static_cast<std::int64_t>(d->height) - y);
  if (i1 <= i0 || j1 <= j0) return TRUE;

  // Every target pixel is worked out from its own offset, so each part of the clip region gets
  // the pixels the whole block would have there.
  const BlendBlock block{*d, *s, x, y, w, h, sx, sy, sw, sh, blend, plain};
  ForEachClippedBlock(dst, x, y, i0, i1, j0, j1,
                      [&](std::int64_t ci0, std::int64_t ci1, std::int64_t cj0, std::int64_t cj1) {
                        block.Blend(ci0, ci1, cj0, cj1);
                      });
  return TRUE;
}

} // namespace

BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                BLENDFUNCTION blend) {
  return Compose(dst, x, y, w, h, src, sx, sy, sw, sh, blend, false);
}

BOOL AlphaBlendScalar(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw,
                      int sh, BLENDFUNCTION blend) {
  return Compose(dst, x, y, w, h, src, sx, sy, sw, sh, blend, true);
}

} // namespace platform
