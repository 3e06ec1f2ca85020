/*
 * Creates bitmaps with their own pixel memory and answers queries about their size, header and
 * colour table. CreateDIBSection checks the header, takes zeroed memory from AcquirePixelMemory
 * and registers the finished object, whose handle the query functions look up again. Large blocks
 * passed to ReleasePixelMemory go into a process-wide store, from which a later request of exactly
 * the same size is served before the heap is asked.
 */
#include "platform/gdi/bitmap.h"

#include "platform/gdi/bitmap_object.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace platform {
namespace {

// Largest pixel memory one bitmap may have; keeps every offset within a signed 32-bit value.
constexpr std::int64_t kMaxImageBytes = 0x7FFFFFFF;

bool IsSupportedDepth(int bpp) {
  return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// Blocks of at least this size are kept when given back, up to the count and the bytes below;
// beyond them the oldest block is freed.
constexpr std::size_t kKeptBlockMin = std::size_t{256} << 10;
constexpr std::size_t kKeptBlocks = 16;
constexpr std::size_t kKeptBytes = std::size_t{96} << 20;

struct KeptBlock {
  BYTE* memory;
  std::size_t size;
};

// The store owns its blocks, and bytes must equal the sum of their sizes, since the eviction in
// ReleasePixelMemory relies on it.
struct KeptMemory {
  std::vector<KeptBlock> blocks; // oldest first
  std::size_t bytes = 0;
};

// Never destroyed: bitmaps deleted while the program ends still give their memory back here.
KeptMemory& Kept() {
  static KeptMemory* kept = new KeptMemory;
  return *kept;
}

} // namespace

BYTE* AcquirePixelMemory(std::size_t size) {
  KeptMemory& kept = Kept();
  // Searches from the newest block back. Only an exact size matches, so a block keeps one size for
  // as long as it is kept.
  for (std::size_t i = kept.blocks.size(); i-- > 0;) {
    if (kept.blocks[i].size != size) continue;
    BYTE* memory = kept.blocks[i].memory;
    kept.blocks.erase(kept.blocks.begin() + static_cast<std::ptrdiff_t>(i));
    kept.bytes -= size;
    // A kept block still holds old pixels, while callers expect zeros as from calloc.
    std::memset(memory, 0, size);
    return memory;
  }
  // Asking for at least one byte makes null mean failure, even for size 0.
  return static_cast<BYTE*>(std::calloc(size == 0 ? 1 : size, 1));
}

// The size must be the one the block was acquired with, because it is what later requests are
// matched against and what the byte total counts.
void ReleasePixelMemory(BYTE* memory, std::size_t size) {
  if (!memory) return;
  KeptMemory& kept = Kept();
  // A block above the whole byte limit is freed at once; otherwise the loop below would empty the
  // store and still not make room for it.
  if (size < kKeptBlockMin || size > kKeptBytes) {
    std::free(memory);
    return;
  }
  // Frees the oldest blocks until the new one fits both limits: with 90 MiB kept, a 10 MiB block
  // needs the total brought down to 86 MiB or less.
  while (!kept.blocks.empty() &&
         (kept.blocks.size() >= kKeptBlocks || kept.bytes + size > kKeptBytes)) {
    std::free(kept.blocks.front().memory);
    kept.bytes -= kept.blocks.front().size;
    kept.blocks.erase(kept.blocks.begin());
  }
  kept.blocks.push_back(KeptBlock{memory, size});
  kept.bytes += size;
}

// Bytes per row, rounded up to whole 32-bit units: 5 pixels of 24 bpp are 120 bits, and (120 + 31)
// / 32 * 4 = 16 bytes. Returns 0 for a width or depth that is not positive and for a row above the
// memory limit.
LONG DibStride(LONG width, int bitsPerPixel) {
  if (width <= 0 || bitsPerPixel <= 0) return 0;
  const std::int64_t stride = (static_cast<std::int64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  return stride > kMaxImageBytes ? 0 : static_cast<LONG>(stride);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFOHEADER* header, const RGBQUAD* colors, void** bits) {
  // Cleared first, so every failure below leaves the caller with null.
  if (bits) *bits = nullptr;
  if (!header || header->biCompression != BI_RGB || header->biSize < 40) return nullptr;
  const int bpp = header->biBitCount;
  const std::int64_t width = header->biWidth;
  // Widened before abs, as the most negative 32-bit height has no positive 32-bit counterpart.
  // Such a height then fails the size limit below.
  const std::int64_t height = std::abs(static_cast<std::int64_t>(header->biHeight));
  if (!IsSupportedDepth(bpp) || width <= 0 || height <= 0) return nullptr;
  const LONG stride = DibStride(static_cast<LONG>(width), bpp);
  if (stride == 0 || stride * height > kMaxImageBytes) return nullptr;

  auto obj = std::make_unique<BitmapObject>();
  obj->width = static_cast<LONG>(width);
  obj->height = static_cast<LONG>(height);
  obj->bitsPerPixel = bpp;
  obj->stride = stride;
  obj->header = *header;
  obj->header.biSize = 40;
  // The stored header gives a top-down bitmap whichever sign the caller's height had.
  obj->header.biHeight = -static_cast<LONG>(height);
  obj->header.biPlanes = 1;
  obj->header.biSizeImage = static_cast<DWORD>(stride * height);
  if (bpp <= 8) {
    const DWORD full = 1u << bpp;
    const DWORD count = header->biClrUsed != 0 ? std::min(header->biClrUsed, full) : full;
    obj->colors.resize(full);
    for (DWORD i = 0; i < full; ++i) {
      // Starts as an even grey ramp, so entries the caller does not supply are defined: at 4 bpp
      // entry 5 is 5 * 255 / 15 = 85.
      const BYTE v = static_cast<BYTE>(full == 1 ? 0 : i * 255 / (full - 1));
      obj->colors[i] = RGBQUAD{v, v, v, 0};
    }
    // The caller's table must hold count entries: biClrUsed cut to the table size, or the full
    // table when it is 0.
    if (colors) std::copy(colors, colors + count, obj->colors.begin());
    obj->header.biClrUsed = header->biClrUsed != 0 ? count : 0;
  } else {
    obj->header.biClrUsed = 0;
  }
  const auto size = static_cast<std::size_t>(stride * height);
  obj->bits = PixelMemory(AcquirePixelMemory(size), PixelMemoryDeleter{size});
  if (!obj->bits) return nullptr;
  // Taken before the move below, which leaves obj empty.
  BYTE* memory = obj->bits.get();
  HBITMAP handle = static_cast<HBITMAP>(RegisterGdiObject(std::move(obj)));
  if (handle && bits) *bits = memory;
  return handle;
}

int GetBitmapObject(HBITMAP bitmap, BITMAP* out) {
  const BitmapObject* obj = LookupBitmap(bitmap);
  if (!obj || !out) return 0;
  out->bmType = 0;
  out->bmWidth = obj->width;
  out->bmHeight = obj->height;
  out->bmWidthBytes = obj->stride;
  out->bmPlanes = 1;
  out->bmBitsPixel = static_cast<WORD>(obj->bitsPerPixel);
  out->bmBits = obj->bits.get();
  return static_cast<int>(sizeof(BITMAP));
}

// The return value tells how much was filled: for a bitmap without pixel memory only dsBm is
// written and dsBmih stays as it was.
int GetDibSection(HBITMAP bitmap, DIBSECTION* out) {
  const BitmapObject* obj = LookupBitmap(bitmap);
  if (!obj || !out) return 0;
  GetBitmapObject(bitmap, &out->dsBm);
  if (!obj->bits) return static_cast<int>(sizeof(BITMAP));
  out->dsBmih = obj->header;
  return static_cast<int>(sizeof(DIBSECTION));
}

UINT GetBitmapColorTable(HBITMAP bitmap, UINT start, UINT count, RGBQUAD* out) {
  const BitmapObject* obj = LookupBitmap(bitmap);
  // The check on start also covers bitmaps without a colour table and keeps the subtraction below
  // from wrapping. With 256 entries, start 250 and count 10 copy 6.
  if (!obj || !out || start >= obj->colors.size()) return 0;
  const UINT n = std::min<UINT>(count, static_cast<UINT>(obj->colors.size()) - start);
  std::copy(obj->colors.begin() + start, obj->colors.begin() + start + n, out);
  return n;
}

// One shared 1 x 1 bitmap, registered on the first call. It has no pixel memory, so AlphaBlend
// returns FALSE for a context that holds it.
HBITMAP GetStockBitmap() {
  static const HBITMAP stock = [] {
    auto obj = std::make_unique<BitmapObject>();
    obj->width = 1;
    obj->height = 1;
    obj->bitsPerPixel = 1;
    obj->stride = 2;
    obj->MarkStock();
    return static_cast<HBITMAP>(RegisterGdiObject(std::move(obj)));
  }();
  return stock;
}

} // namespace platform
