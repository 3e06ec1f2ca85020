/*
 * Resolves context handles to objects, tracks which context holds which bitmap, and copies or
 * stretches pixels between two held bitmaps. A blit turns both handles into bitmaps with pixel
 * memory, cuts the block to the pixels it may touch, splits it by the destination's clip region
 * and hands each part to a copy, nearest-pixel or halftone routine. The held bitmap, stretch mode
 * and clip live in the context and are read at each blit, so they must be set before drawing.
 */
#include "platform/gdi/dc.h"
#include "platform/gdi/clipped_blocks_p.h"

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/converted_stretch_p.h"
#include "platform/gdi/halftone_stretch_p.h"
#include "platform/gdi/nearest_rows_p.h"
#include "platform/gdi/nearest_stretch_p.h"
#include "platform/gdi/qt_region.h"
#include "platform/gdi/stretch_area_p.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {

class DeviceContext final : public GdiObject {
public:
  explicit DeviceContext(bool memory) : memory_(memory) {}
  int Type() const override { return memory_ ? OBJ_MEMDC : OBJ_DC; }
  bool IsMemory() const { return memory_; }

  HBITMAP bitmap = nullptr;
  int stretchMode = BLACKONWHITE;
  // Drawing reaches only these pixels, when set.
  std::optional<QRegion> clip;

private:
  bool memory_;
};

namespace {

DeviceContext* LookupDc(HDC dc) {
  GdiObject* obj = LookupGdiObject(dc);
  // DeviceContext answers one of these two types, so the check must come before the static_cast.
  if (!obj || (obj->Type() != OBJ_DC && obj->Type() != OBJ_MEMDC)) return nullptr;
  return static_cast<DeviceContext*>(obj);
}

DeviceContext* LookupMemDc(HDC dc) {
  DeviceContext* obj = LookupDc(dc);
  return obj && obj->IsMemory() ? obj : nullptr;
}

// The bitmap with memory that a context holds, or null.
BitmapObject* TargetOf(HDC dc) {
  DeviceContext* obj = LookupMemDc(dc);
  if (!obj) return nullptr;
  BitmapObject* bmp = LookupBitmap(obj->bitmap);
  // The stock bitmap of a new context has no pixel memory, so blits fail until a bitmap with
  // memory is selected.
  return bmp && bmp->bits ? bmp : nullptr;
}

// True when pixel bytes can be moved unchanged between the two bitmaps.
bool SameFormat(const BitmapObject& a, const BitmapObject& b) {
  // Bytes at 8 bpp are indices, so equal bytes mean equal colours only when the tables match.
  // Below 8 bpp a pixel is not a whole number of bytes, and the byte offsets of the copy loops
  // would not work.
  return a.bitsPerPixel == b.bitsPerPixel && a.bitsPerPixel >= 8 && a.colors == b.colors;
}

} // namespace

HDC GetScreenDC() {
  // Built once, on the first call, and shared by all callers, so a stretch mode or clip set on it
  // stays for the others. It is not a memory context, so DeleteDC refuses it.
  static const HDC screen = [] {
    auto obj = std::make_unique<DeviceContext>(false);
    obj->MarkStock();
    return static_cast<HDC>(RegisterGdiObject(std::move(obj)));
  }();
  return screen;
}

int ReleaseScreenDC(HDC dc) {
  return dc == GetScreenDC() ? 1 : 0;
}

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !LookupDc(dc)) return nullptr;
  auto obj = std::make_unique<DeviceContext>(true);
  obj->bitmap = GetStockBitmap();
  return static_cast<HDC>(RegisterGdiObject(std::move(obj)));
}

BOOL DeleteDC(HDC dc) {
  DeviceContext* obj = LookupMemDc(dc);
  if (!obj) return FALSE;
  // The bitmap must forget this context before the context goes, or SelectObject would go on
  // refusing it to other contexts. The stock bitmap is never marked as held, so it passes by.
  if (GdiObject* held = LookupGdiObject(obj->bitmap); held && held->SelectedInto() == obj)
    held->SetSelectedInto(nullptr);
  return UnregisterGdiObject(dc);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* obj = LookupMemDc(dc);
  BitmapObject* bmp = LookupBitmap(static_cast<HBITMAP>(object));
  if (!obj || !bmp) return nullptr;
  // A bitmap sits in one context at a time, except the stock bitmap, which many share. Selecting
  // the bitmap already held is allowed: its mark is cleared, then set again, and the same handle
  // is returned.
  if (!bmp->IsStock() && bmp->SelectedInto() && bmp->SelectedInto() != obj) return nullptr;
  HBITMAP previous = obj->bitmap;
  if (GdiObject* held = LookupGdiObject(previous); held && held->SelectedInto() == obj)
    held->SetSelectedInto(nullptr);
  obj->bitmap = static_cast<HBITMAP>(object);
  if (!bmp->IsStock()) bmp->SetSelectedInto(obj);
  return previous;
}

HBITMAP GetCurrentBitmap(HDC dc) {
  DeviceContext* obj = LookupMemDc(dc);
  return obj ? obj->bitmap : nullptr;
}

int SetStretchBltMode(HDC dc, int mode) {
  DeviceContext* obj = LookupDc(dc);
  if (!obj || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  const int previous = obj->stretchMode;
  obj->stretchMode = mode;
  return previous;
}

int GetStretchBltMode(HDC dc) {
  DeviceContext* obj = LookupDc(dc);
  return obj ? obj->stretchMode : 0;
}

namespace {

// Copies the rows j0..j1 and columns i0..i1 of the block at (x, y) from (sx, sy).
void CopyBlock(BitmapObject& d, const BitmapObject& s, int x, int y, int sx, int sy,
               std::int64_t i0, std::int64_t i1, std::int64_t j0, std::int64_t j1) {
  if (!SameFormat(d, s)) {
    CopyConverted(d, s, x, y, sx, sy, i0, i1, j0, j1);
    return;
  }
  const int bytes = d.bitsPerPixel / 8;
  for (std::int64_t j = j0; j < j1; ++j) {
    std::memmove(d.Row(static_cast<LONG>(y + j)) + (x + i0) * bytes,
                 s.Row(static_cast<LONG>(sy + j)) + (sx + i0) * bytes,
                 static_cast<std::size_t>((i1 - i0) * bytes));
  }
}

} // namespace

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  BitmapObject* d = TargetOf(dst);
  BitmapObject* s = TargetOf(src);
  if (!d || !s || rop != SRCCOPY) return FALSE;
  // Offsets i, j into the block for which both the source and the destination pixel exist.
  const std::int64_t i0 =
      std::max<std::int64_t>({0, -static_cast<std::int64_t>(x), -static_cast<std::int64_t>(sx)});
  const std::int64_t j0 =
      std::max<std::int64_t>({0, -static_cast<std::int64_t>(y), -static_cast<std::int64_t>(sy)});
  // Worked in 64 bits so that size minus position cannot overflow. With w = 10, x = 95 and a
  // destination 100 wide, i1 is 5. With x = -3 and sx = 0, i0 is 3 and the source also starts at
  // column 3, which keeps both sides in step.
  const std::int64_t i1 = std::min<std::int64_t>(
      {w, static_cast<std::int64_t>(d->width) - x, static_cast<std::int64_t>(s->width) - sx});
  const std::int64_t j1 = std::min<std::int64_t>(
      {h, static_cast<std::int64_t>(d->height) - y, static_cast<std::int64_t>(s->height) - sy});
  // An empty overlap, also from a zero or negative w or h, counts as success and draws nothing.
  if (i1 <= i0 || j1 <= j0) return TRUE;
  ForEachClippedBlock(dst, x, y, i0, i1, j0, j1,
                      [&](std::int64_t ci0, std::int64_t ci1, std::int64_t cj0, std::int64_t cj1) {
                        CopyBlock(*d, *s, x, y, sx, sy, ci0, ci1, cj0, cj1);
                      });
  return TRUE;
}

namespace {

// Each target pixel takes the source pixel nearest to its centre.
void StretchNearest(BitmapObject& d, const BitmapObject& s, const StretchArea& a) {
  const bool same = SameFormat(d, s);
  if (!same) {
    StretchNearestConverted(d, s, a);
    return;
  }
  const int bytes = d.bitsPerPixel / 8;
  if (&d != &s) {
    // Between two bitmaps of one format: a row is a gather of the source columns.
    std::int64_t first = 0;
    const std::vector<std::int32_t> columns = NearestColumns(a, s.width, &first);
    if (columns.empty()) return;
    ForEachNearestRow(d, s, a, first, columns.size(), [&](BYTE* out, const BYTE* srow) {
      NearestRow(out, srow, columns.data(), columns.size(), bytes);
    });
    return;
  }
  // Within one bitmap, pixel by pixel.
  ForEachNearestPixel(d, s, a, [&](BYTE* drow, std::int64_t x, const BYTE* srow, std::int64_t sx) {
    std::memcpy(drow + x * bytes, srow + sx * bytes, static_cast<std::size_t>(bytes));
  });
}

} // namespace

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop) {
  BitmapObject* d = TargetOf(dst);
  BitmapObject* s = TargetOf(src);
  if (!d || !s || rop != SRCCOPY || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return FALSE;
  StretchArea a{x, y, w, h, sx, sy, sw, sh, 0, 0, 0, 0};
  // Only the offsets are cut; x, w, sx and sw stay whole, so the scale does not change. With x =
  // -3, w = 10 and a wide bitmap, i0 is 3 and i1 is 10.
  a.i0 = std::max<std::int64_t>(0, -a.x);
  a.j0 = std::max<std::int64_t>(0, -a.y);
  a.i1 = std::min<std::int64_t>(a.w, d->width - a.x);
  a.j1 = std::min<std::int64_t>(a.h, d->height - a.y);
  if (a.i1 <= a.i0 || a.j1 <= a.j0) return TRUE;
  // The mode is the destination's; the source context's mode is not consulted.
  const bool halftone = GetStretchBltMode(dst) == HALFTONE;
  // Every target pixel is worked out from its own offset, so each part of the clip region gets
  // the pixels the whole block would have there.
  ForEachClippedBlock(dst, x, y, a.i0, a.i1, a.j0, a.j1,
                      [&](std::int64_t ci0, std::int64_t ci1, std::int64_t cj0, std::int64_t cj1) {
                        StretchArea part = a;
                        part.i0 = ci0;
                        part.i1 = ci1;
                        part.j0 = cj0;
                        part.j1 = cj1;
                        if (halftone) {
                          StretchHalftone(*d, *s, part);
                        } else {
                          StretchNearest(*d, *s, part);
                        }
                      });
  return TRUE;
}

int SelectClipRgn(HDC dc, HRGN region) {
  DeviceContext* obj = LookupDc(dc);
  if (!obj) return RGN_ERROR;
  if (!region) {
    obj->clip.reset();
    return SIMPLEREGION;
  }
  RECT box{};
  // The box itself is not used: the call tells whether the region is usable, and it comes before
  // the assignment so that a refused region leaves the old clip in place.
  if (GetRgnBox(region, &box) == RGN_ERROR) return RGN_ERROR;
  obj->clip = ToQRegion(region);
  return obj->clip->isEmpty() ? NULLREGION : obj->clip->rectCount() == 1 ? SIMPLEREGION
                                                                          : COMPLEXREGION;
}

int GetClipRgn(HDC dc, HRGN region) {
  const DeviceContext* obj = LookupDc(dc);
  if (!obj) return -1;
  if (!obj->clip) return 0;
  // A separate handle made for this call, so it is deleted below whether or not the combine
  // succeeds.
  HRGN copy = FromQRegion(*obj->clip);
  const int kind = CombineRgn(region, copy, nullptr, RGN_COPY);
  DeleteObject(copy);
  return kind == RGN_ERROR ? -1 : 1;
}

int GetClipBox(HDC dc, RECT* box) {
  const DeviceContext* obj = LookupDc(dc);
  if (!obj || !box) return RGN_ERROR;
  QRect area;
  // Without pixel memory the area stays a null rectangle, and the answer is NULLREGION even if a
  // clip is set.
  if (const BitmapObject* bmp = TargetOf(dc)) area = QRect(0, 0, bmp->width, bmp->height);
  if (obj->clip) area = obj->clip->boundingRect() & area;
  *box = area.isEmpty() ? RECT{} : RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
  if (area.isEmpty()) return NULLREGION;
  return obj->clip && obj->clip->rectCount() > 1 ? COMPLEXREGION : SIMPLEREGION;
}

std::optional<QRegion> DcClipRegion(HDC dc) {
  const DeviceContext* obj = LookupDc(dc);
  // A dead handle and a context without a clip both give nullopt, which ForEachClippedBlock takes
  // as no limit; the blits check the handle before they get there.
  return obj ? obj->clip : std::nullopt;
}

UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* out) {
  return GetBitmapColorTable(GetCurrentBitmap(dc), start, count, out);
}

} // namespace platform
