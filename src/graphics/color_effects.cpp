/*
 * Changes colours or alpha in place and turns the pixels outside a key colour range into a window
 * region. The in-place routines open the bitmap as LxDibView, refuse depths they cannot handle
 * with 0, and walk every row. The region routine first brings the bitmap into a 32-bpp copy, then
 * scans each row for runs of opaque pixels and gives each run to RegionBuilder as a rectangle one
 * row high. The builder turns full batches into regions and joins them, so a last Flush is needed
 * before the result is taken.
 */
#include "graphics/color_effects.h"

#include "graphics/dib.h"
#include "graphics/dib_view.h"
#include "graphics/lx_dib.h"
#include "graphics/lx_region.h"
#include "graphics/mem_dc.h"
#include "graphics/pixel_rows.h"
#include "platform/gdi/dc.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Region data being built: the header followed by room for rectangles, in the standard layout.
class RegionBuilder {
public:
  // Room grows from 100 to at most 2000 rectangles, since a batch is flushed on reaching kBatch.
  // The buffer keeps its size for the next batch.
  static constexpr DWORD kGrowBy = 100;
  static constexpr DWORD kBatch = 2000;

  RegionBuilder() {
    Reset();
    data_.resize(Bytes(room_));
  }

  // Adds {x0, y, x1, y + 1}; a full batch becomes a region OR-ed into the result.
  bool Add(LONG x0, LONG y, LONG x1) {
    // The buffer is enlarged before the write, so the copy below stays inside it.
    if (header_.nCount >= room_) {
      room_ += kGrowBy;
      data_.resize(Bytes(room_));
    }
    const RECT r{x0, y, x1, y + 1};
    std::memcpy(data_.data() + sizeof(RGNDATAHEADER) + header_.nCount * sizeof(RECT), &r,
                sizeof(RECT));
    // The right and bottom edges are exclusive: a run over columns 0 and 1 of row 7 is held as {0,
    // 7, 2, 8}.
    header_.rcBound.left = std::min(header_.rcBound.left, r.left);
    header_.rcBound.top = std::min(header_.rcBound.top, r.top);
    header_.rcBound.right = std::max(header_.rcBound.right, r.right);
    header_.rcBound.bottom = std::max(header_.rcBound.bottom, r.bottom);
    ++header_.nCount;
    if (header_.nCount == kBatch) return Flush();
    return true;
  }

  // Makes a region of what is held (also when nothing is) and OR-s it into the result.
  bool Flush() {
    // The header goes in last, because its count and bounds are final only now. The data passed on
    // may have spare room behind the last rectangle; nCount says how many are valid.
    std::memcpy(data_.data(), &header_, sizeof(header_));
    CLxRegion part(
        platform::ExtCreateRegion(nullptr, static_cast<DWORD>(data_.size()), data_.data()));
    if (part.IsNull()) return false;
    ++batches_;
    // The first batch becomes the result itself, and later ones are joined to it.
    if (result_.IsNull()) {
      result_ = std::move(part);
    } else {
      platform::CombineRgn(result_.Get(), result_.Get(), part.Get(), platform::RGN_OR);
    }
    Reset();
    return true;
  }

  // Ownership passes to the caller, and the builder no longer holds the region.
  [[nodiscard]] HRGN TakeResult() { return result_.Release(); }
  int Batches() const { return batches_; }

private:
  static std::size_t Bytes(DWORD room) { return sizeof(RGNDATAHEADER) + room * sizeof(RECT); }
  void Reset() {
    header_ = RGNDATAHEADER{};
    // The bounds start inverted, so the first rectangle replaces all four through min and max.
    // Starting right and bottom at 0 suits bitmap coordinates, which are not negative.
    header_.rcBound =
        RECT{std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max(), 0, 0};
  }

  RGNDATAHEADER header_;
  DWORD room_ = kGrowBy;
  std::vector<BYTE> data_;
  CLxRegion result_;
  int batches_ = 0;
};

} // namespace

int LxAdjustHls(HBITMAP bitmap, int hueShift, int lightnessShift, int saturationShift) {
  LxDibView v;
  if (!LxQueryDib(bitmap, &v) || v.bitsPerPixel < 24 || v.bitsPerPixel > 32) return 0;
  const int bytes = v.bitsPerPixel / 8;
  for (LONG y = 0; y < v.height; ++y)
    LxAdjustHlsRow(v.Row(y), static_cast<std::size_t>(v.width), bytes, hueShift, lightnessShift,
                   saturationShift);
  return 1;
}

int LxClearAlphaForColor(HBITMAP bitmap, COLORREF color) {
  LxDibView v;
  if (!LxQueryDib(bitmap, &v) || v.bitsPerPixel != 32) return 0;
  const BYTE b = GetBValue(color), g = GetGValue(color), r = GetRValue(color);
  for (LONG y = 0; y < v.height; ++y) {
    BYTE* p = v.Row(y);
    // The alpha alone is cleared; the colour bytes stay, so a matching pixel keeps its colour
    // under alpha 0.
    for (LONG x = 0; x < v.width; ++x, p += 4)
      if (p[0] == b && p[1] == g && p[2] == r) p[3] = 0;
  }
  return 1;
}

int LxClearAlphaNearColor(HBITMAP bitmap, COLORREF color, BYTE tolerance) {
  LxDibView v;
  if (!LxQueryDib(bitmap, &v) || v.bitsPerPixel != 32) return 0;
  const int b = GetBValue(color), g = GetGValue(color), r = GetRValue(color);
  const int t = tolerance;
  for (LONG y = 0; y < v.height; ++y) {
    BYTE* p = v.Row(y);
    // The comparison is strict: tolerance 0 matches nothing, 1 matches the exact colour, and 10
    // allows a difference of up to 9 in each channel.
    for (LONG x = 0; x < v.width; ++x, p += 4)
      if (std::abs(p[0] - b) < t && std::abs(p[1] - g) < t && std::abs(p[2] - r) < t) p[3] = 0;
  }
  return 1;
}

HRGN LxCreateRegionFromBitmap(HBITMAP bitmap, COLORREF key, COLORREF tolerance) {
  if (!bitmap) return nullptr;
  HDC screen = platform::GetScreenDC();
  CMemDC work(platform::CreateCompatibleDC(screen));
  CMemDC from(platform::CreateCompatibleDC(screen));
  if (!work.dc_ || !from.dc_) return nullptr;
  const SIZE size = LxGetBitmapSize(bitmap);
  // Any source format is read through a 32-bpp copy as blue, green, red bytes.
  CLxDib copy(LxCreateDib32(screen, size.cx, size.cy, 0));
  LxDibView v;
  if (copy.IsNull() || !LxQueryDib(copy.GetHandle(), &v)) return nullptr;
  work.SelectBitmap(copy.GetHandle());
  from.SelectBitmap(bitmap);
  platform::BitBlt(work, 0, 0, size.cx, size.cy, from, 0, 0, SRCCOPY);
  // Both bitmaps leave their contexts before the copy's pixels are read and before the copy is
  // deleted.
  from.RestoreBitmap();
  work.RestoreBitmap();

  const int lo[3] = {GetBValue(key), GetGValue(key), GetRValue(key)};
  // The tolerance reaches upward only, from the key to key plus tolerance: a blue of 250 with
  // tolerance 10 matches 250 to 255. Tolerance 0 matches the key exactly.
  const int hi[3] = {std::min(lo[0] + GetBValue(tolerance), 255),
                     std::min(lo[1] + GetGValue(tolerance), 255),
                     std::min(lo[2] + GetRValue(tolerance), 255)};
  auto transparent = [&](const BYTE* p) {
    return p[0] >= lo[0] && p[0] <= hi[0] && p[1] >= lo[1] && p[1] <= hi[1] && p[2] >= lo[2] &&
           p[2] <= hi[2];
  };
  RegionBuilder builder;
  for (LONG y = 0; y < v.height; ++y) {
    const BYTE* row = v.Row(y);
    LONG x = 0;
    // Each pass collects one opaque run, which may be empty. In a row 6 wide with columns 2 and 3
    // transparent, it adds 0 to 2, then nothing, then 4 to 6, the ends being exclusive.
    while (x < v.width) {
      const LONG x0 = x;
      while (x < v.width && !transparent(row + 4 * x)) ++x;
      if (x > x0 && !builder.Add(x0, y, x)) return nullptr;
      ++x; // past the transparent pixel that ended the run
    }
  }
  // Hands over the rectangles left since the last full batch. It runs even when there are none, so
  // a wholly transparent bitmap also goes through region creation.
  if (!builder.Flush()) return nullptr;
  return builder.TakeResult();
}
