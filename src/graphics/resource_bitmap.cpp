/*
 * Builds DIB section bitmaps from packed DIB bytes held in module resources, memory or bitmap
 * files, and writes 24- and 32-bpp bitmaps back to files. Each load ends in Decode, which checks
 * the header against the buffer's size, recolours the colour table if asked, copies the pixels
 * into a top-down bitmap and converts that when another depth is wanted. The split, pair and
 * thirds loaders work on 24-bpp results: they cut the pieces out or load them separately, and most
 * join a picture and its mask through LxCombineImageAndMask. Failures come back as null or 0, and
 * intermediate bitmaps stay in CLxDib holders until Detach hands the result to the caller.
 */
#include "graphics/resource_bitmap.h"

#include "graphics/alpha_blend.h"
#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/dib_view.h"
#include "graphics/hls.h"
#include "graphics/lx_dib.h"
#include "graphics/picture_alpha.h"
#include "platform/base/fs_path.h"
#include "platform/base/native_file.h"
#include "platform/gdi/sys_colors.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace {

constexpr DWORD kBiBitfields = 3;
// Files larger than this are not read as bitmaps.
constexpr std::uint64_t kMaxFileBytes = 0x7FFFFFFF;
// Where the pixels of a packed DIB start when no offset is given: right after its table.
constexpr std::size_t kPixelsAfterTable = std::numeric_limits<std::size_t>::max();

// Assembled byte by byte, so the fields may lie at unaligned addresses. The top byte is widened
// first, because shifting it as a signed int could reach the sign bit.
DWORD U32(const BYTE* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
}
WORD U16(const BYTE* p) {
  return static_cast<WORD>(p[0] | (p[1] << 8));
}

// A packed DIB whose every part has been checked against its size.
struct PackedDib {
  BITMAPINFOHEADER header; // the first 40 bytes
  LONG width = 0;
  LONG height = 0; // positive
  bool topDown = false;
  int bitsPerPixel = 0;
  bool bitfields = false;
  DWORD masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
  std::vector<RGBQUAD> table;    // the entries the header announces (at most 256 are kept)
  // Points into the caller's buffer, which must therefore outlive this struct; only the table is
  // copied out.
  const BYTE* pixels = nullptr;
  LONG stride = 0;
};

// A single run of set bits, shifted down to bit 0, has the form 2^n - 1, so adding one shares no
// bit with it: 0xF800 becomes 0x1F, and 0x1F & 0x20 is 0. A mask with a gap such as 5 gives 5 & 6
// = 4 and is refused. The full 32-bit mask wraps to 0 and passes.
bool ContiguousMask(DWORD mask) {
  if (mask == 0) return false;
  const DWORD shifted = mask >> std::countr_zero(mask);
  return (shifted & (shifted + 1)) == 0;
}

// Reads a packed DIB of `size` bytes; the pixels lie at pixelOffset from its start, or right
// after the header, the masks and the table.
bool ParsePackedDib(const BYTE* data, std::size_t size, std::size_t pixelOffset, PackedDib* out) {
  if (!data || size < 40) return false;
  const DWORD headerSize = U32(data);
  if (headerSize != 40 && headerSize != 108 && headerSize != 124) return false;
  if (size < headerSize) return false;
  BITMAPINFOHEADER& h = out->header;
  // The fields common to all three header sizes are kept under the size of the short one, whatever
  // size was read.
  h.biSize = 40;
  h.biWidth = static_cast<LONG>(U32(data + 4));
  h.biHeight = static_cast<LONG>(U32(data + 8));
  h.biPlanes = U16(data + 12);
  h.biBitCount = U16(data + 14);
  h.biCompression = U32(data + 16);
  h.biSizeImage = U32(data + 20);
  h.biXPelsPerMeter = static_cast<LONG>(U32(data + 24));
  h.biYPelsPerMeter = static_cast<LONG>(U32(data + 28));
  h.biClrUsed = U32(data + 32);
  h.biClrImportant = U32(data + 36);
  const int bpp = h.biBitCount;
  // The lowest LONG is refused because a negative height is negated below, and that value has no
  // positive counterpart.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == std::numeric_limits<LONG>::min() ||
      h.biPlanes != 1)
    return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  out->bitfields = h.biCompression == kBiBitfields;
  // Run-length and other compressed images end here; bit fields are accepted at 16 and 32 bpp
  // only.
  if (h.biCompression != BI_RGB && !(out->bitfields && (bpp == 16 || bpp == 32))) return false;

  // Kept in 64 bits so that adding four bytes for each announced entry cannot wrap, even with a
  // huge biClrUsed.
  std::uint64_t offset = headerSize;
  if (out->bitfields) {
    // After a 40-byte header the three masks are 12 separate bytes, which moves the table to
    // offset 52. The longer headers hold their masks inside, at the same offset 40, so the loop
    // below serves both layouts.
    if (headerSize == 40) {
      if (size < 52) return false;
      offset = 52;
    }
    for (int i = 0; i < 3; ++i) out->masks[i] = U32(data + 40 + 4 * i);
    // Offset 52 is an alpha mask only inside a longer header; after a short one the table or the
    // pixels begin there.
    out->masks[3] = headerSize >= 108 ? U32(data + 52) : 0;
    for (int i = 0; i < 3; ++i)
      if (!ContiguousMask(out->masks[i])) return false;
    if (out->masks[3] != 0 && !ContiguousMask(out->masks[3])) return false;
  }
  const std::uint64_t entries = LxColorTableSize(h);
  const std::uint64_t tableEnd = offset + 4 * entries;
  if (tableEnd > size) return false;
  const std::uint64_t start = pixelOffset == kPixelsAfterTable ? tableEnd : pixelOffset;
  // An explicit offset may leave a gap after the table, but may not point back into the header or
  // the table.
  if (start < tableEnd) return false;

  out->width = h.biWidth;
  out->topDown = h.biHeight < 0;
  out->height = out->topDown ? -h.biHeight : h.biHeight;
  out->bitsPerPixel = bpp;
  out->stride = platform::DibStride(out->width, bpp);
  if (out->stride == 0) return false;
  const std::uint64_t imageBytes =
      static_cast<std::uint64_t>(out->stride) * static_cast<std::uint64_t>(out->height);
  // Testing the start first keeps size - start from wrapping below zero.
  if (start > size || imageBytes > size - start) return false;
  // The announced length has already moved the pixel start past the whole table; capping the copy
  // at 256 keeps the allocation small however many entries are claimed.
  const std::uint64_t kept = std::min<std::uint64_t>(entries, 256);
  out->table.resize(static_cast<std::size_t>(kept));
  for (std::uint64_t i = 0; i < kept; ++i) {
    const BYTE* q = data + offset + 4 * i;
    out->table[static_cast<std::size_t>(i)] = RGBQUAD{q[0], q[1], q[2], 0};
  }
  out->pixels = data + start;
  return true;
}

// A COLORREF has red in its lowest byte while RGBQUAD starts with blue, so the channels are placed
// by name rather than copied as they lie.
RGBQUAD ToQuad(COLORREF c) {
  return RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
}

// Mode 1 swaps four exact greys for button colours; mode 2 gives every grey entry the hue and
// saturation of the button highlight. Only the table changes, so images whose pixels hold their
// colours directly look the same afterwards.
void Remap(std::vector<RGBQUAD>& table, int mode) {
  if (mode == 1) {
    struct Row {
      DWORD value;
      int index;
    };
    static constexpr Row kRows[] = {{0x000000, platform::COLOR_BTNTEXT},
                                    {0x808080, platform::COLOR_BTNSHADOW},
                                    {0xC0C0C0, platform::COLOR_BTNFACE},
                                    {0xFFFFFF, platform::COLOR_BTNHIGHLIGHT}};
    for (RGBQUAD& q : table) {
      const DWORD value = q.rgbBlue | (q.rgbGreen << 8) | (static_cast<DWORD>(q.rgbRed) << 16);
      for (const Row& row : kRows)
        if (value == row.value) {
          q = ToQuad(platform::GetSysColor(row.index));
          // Stopping at the first match keeps a colour just put in from being matched against the
          // later rows.
          break;
        }
    }
  } else if (mode == 2) {
    WORD hue, lightness, saturation;
    LxRgbToHls(platform::GetSysColor(platform::COLOR_BTNHIGHLIGHT), &hue, &lightness, &saturation);
    // The factor 257 spreads a byte over the full 16-bit lightness range: 255 * 257 = 65535 and
    // 128 * 257 = 32896. Entries with unequal channels are left alone.
    for (RGBQUAD& q : table)
      if (q.rgbBlue == q.rgbGreen && q.rgbGreen == q.rgbRed)
        q = ToQuad(LxHlsToRgb(hue, static_cast<WORD>(q.rgbRed * 257), saturation));
  }
}

// 8-bit value of one bit-field channel.
inline BYTE Channel(DWORD pixel, DWORD mask) {
  // Covers images without an alpha mask, whose alpha becomes 0, and keeps the division below from
  // meeting a zero maximum.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint64_t max = static_cast<std::uint64_t>(mask) >> shift;
  const std::uint64_t v = (pixel & mask) >> shift;
  // Scales to 0..255 with rounding: a 5-bit 16 gives (16 * 255 + 15) / 31 = 132, and the channel's
  // maximum gives exactly 255.
  return static_cast<BYTE>((v * 255 + max / 2) / max);
}

// The packed DIB as a top-down bitmap of its own depth (a bit-field image becomes 32 bpp).
HBITMAP SourceBitmap(const PackedDib& dib) {
  void* memory = nullptr;
  if (dib.bitfields) {
    CLxDib out(LxCreateTopDownDib(dib.width, dib.height, 32, nullptr, &memory));
    LxDibView v;
    if (out.IsNull() || !LxQueryDib(out.GetHandle(), &v)) return nullptr;
    for (LONG y = 0; y < dib.height; ++y) {
      // Bottom-up images store their last row first, so with a height of 10 output row 0 is read
      // from stored row 9.
      const BYTE* in = dib.pixels + static_cast<std::size_t>(dib.topDown ? y : dib.height - 1 - y) *
                                        static_cast<std::size_t>(dib.stride);
      BYTE* p = v.Row(y);
      for (LONG x = 0; x < dib.width; ++x, p += 4) {
        const DWORD pixel = dib.bitsPerPixel == 16 ? U16(in + 2 * x) : U32(in + 4 * x);
        // Pixels lie in memory as blue, green, red, alpha, whereas the masks are kept red first,
        // hence the crossed indexes.
        p[0] = Channel(pixel, dib.masks[2]);
        p[1] = Channel(pixel, dib.masks[1]);
        p[2] = Channel(pixel, dib.masks[0]);
        p[3] = Channel(pixel, dib.masks[3]);
      }
    }
    return out.Detach();
  }
  // Indexes past the table's end show black, as the table holds every index of the depth.
  std::vector<RGBQUAD> table;
  if (dib.bitsPerPixel <= 8) {
    table.assign(static_cast<std::size_t>(1) << dib.bitsPerPixel, RGBQUAD{});
    std::copy_n(dib.table.begin(), std::min(dib.table.size(), table.size()), table.begin());
  }
  CLxDib out(LxCreateTopDownDib(dib.width, dib.height, dib.bitsPerPixel,
                                table.empty() ? nullptr : table.data(), &memory));
  LxDibView v;
  // The strides must agree because whole rows, padding included, are copied with the source's
  // stride.
  if (out.IsNull() || !LxQueryDib(out.GetHandle(), &v) || v.stride != dib.stride) return nullptr;
  for (LONG y = 0; y < dib.height; ++y)
    std::memcpy(v.Row(y),
                dib.pixels + static_cast<std::size_t>(dib.topDown ? y : dib.height - 1 - y) *
                                 static_cast<std::size_t>(dib.stride),
                static_cast<std::size_t>(dib.stride));
  return out.Detach();
}

bool IsDepth(int bpp) {
  return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// The packed DIB remapped and converted to the new depth (0 keeps its own).
HBITMAP Decode(const BYTE* data, std::size_t size, std::size_t pixelOffset, int bitsPerPixel,
               int remap) {
  PackedDib dib;
  // Parsing allocates the colour table; running out of memory there is turned into the null result
  // used for other failures.
  try {
    if (!ParsePackedDib(data, size, pixelOffset, &dib)) return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (bitsPerPixel != 0 && !IsDepth(bitsPerPixel)) return nullptr;
  // The table has to be recoloured before SourceBitmap copies it into the new bitmap. Other mode
  // values change nothing.
  if (remap == 1 || remap == 2) Remap(dib.table, remap);
  CLxDib source(SourceBitmap(dib));
  if (source.IsNull()) return nullptr;
  // Depth 0 means the depth stored in the header, not that of the intermediate bitmap: a 16-bpp
  // bit-field image is expanded to 32 bpp first and then converted back to 16.
  const int depth = bitsPerPixel != 0 ? bitsPerPixel : dib.bitsPerPixel;
  if (depth == source.GetBitsPerPixel()) return source.Detach();
  // A shallow result keeps the source's colour table (a deeper source: the grey ramp).
  RGBQUAD table[256] = {};
  const RGBQUAD* colors = nullptr;
  // The entries copied here are already remapped, so a conversion between shallow depths keeps the
  // new colours.
  if (depth <= 8 && dib.bitsPerPixel <= 8) {
    std::copy_n(dib.table.begin(), std::min<std::size_t>(dib.table.size(), 256), table);
    colors = table;
  }
  CLxDib out(LxCreateTopDownDib(dib.width, dib.height, depth, colors, nullptr));
  if (out.IsNull()) return nullptr;
  LxBitBltRect(out.GetHandle(), POINT{0, 0}, source.GetHandle(), nullptr);
  return out.Detach();
}

bool ReadWholeFile(std::u16string_view path, std::vector<BYTE>& out) {
  platform::NativeFile file;
  if (!file.Open(platform::ResolveFsPath(path), platform::kFileRead,
                 platform::FileDisposition::OpenExisting))
    return false;
  UINT64 size = 0;
  // The size is limited before the buffer is allocated.
  if (!file.GetSize(size) || size > kMaxFileBytes) return false;
  try {
    out.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // A read that returns fewer bytes than the reported size counts as a failure, so no partly
  // filled buffer reaches the parser.
  return file.ReadAt(0, out.data(), out.size()) == out.size();
}

// A null or closed module and an exhausted memory all give false, which lets the loaders return
// null instead of throwing.
bool LoadResourceBytes(const platform::ModuleResources* module, const platform::ResourceId& name,
                       std::vector<BYTE>& out) {
  if (!module || !module->IsOpen()) return false;
  try {
    return module->Load(platform::RT_BITMAP, name, out);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Copies rows top..top + height - 1 (or columns) of a bitmap into a new bitmap of the depth.
HBITMAP CutPart(HBITMAP source, const RECT& area, int bpp) {
  // The bounds are inclusive, so columns 0 to 9 make a width of 10.
  const int w = area.right - area.left + 1, h = area.bottom - area.top + 1;
  // Depth 8 makes a grey bitmap, as used for a mask; any other value makes 24 bpp.
  CLxDib out(bpp == 8 ? LxCreateDib8Gray(nullptr, w, h, nullptr) : LxCreateDib24(nullptr, w, h));
  if (out.IsNull()) return nullptr;
  POINT origin{0, 0};
  LxCopyBitmapRect(out.GetHandle(), &origin, source, &area);
  return out.Detach();
}

} // namespace

HBITMAP LxLoadBitmapResource(const platform::ModuleResources* module,
                             const platform::ResourceId& name, int bitsPerPixel, int remap) {
  std::vector<BYTE> bytes;
  if (!LoadResourceBytes(module, name, bytes)) return nullptr;
  return LxDibFromResourceBytes(bytes.data(), bytes.size(), bitsPerPixel, remap);
}

// Resource data has no file header and so no pixel offset; the pixels are taken to follow the
// table directly.
HBITMAP LxDibFromResourceBytes(const void* data, std::size_t size, int bitsPerPixel, int remap) {
  return Decode(static_cast<const BYTE*>(data), size, kPixelsAfterTable, bitsPerPixel, remap);
}

// The left half is the picture and the right half its mask. With an odd width the last column is
// dropped: 33 columns give 0 to 15 and 16 to 31.
HBITMAP LxLoadBitmapSplitH(const platform::ModuleResources* module, const platform::ResourceId& id,
                           int remap) {
  CLxDib whole(LxLoadBitmapResource(module, id, 24, remap));
  const SIZE size = LxGetBitmapSize(whole.GetHandle());
  const LONG half = size.cx / 2;
  if (whole.IsNull() || half <= 0) return nullptr;
  CLxDib colour(CutPart(whole.GetHandle(), RECT{0, 0, half - 1, size.cy - 1}, 24));
  CLxDib mask(CutPart(whole.GetHandle(), RECT{half, 0, 2 * half - 1, size.cy - 1}, 8));
  return LxCombineImageAndMask(colour.GetHandle(), mask.GetHandle());
}

// The upper half is the picture and the lower half the mask; a height of 21 uses rows 0 to 9 and
// 10 to 19 and ignores row 20. The bitmap passed in is only read and stays the caller's.
HBITMAP LxSplitBitmapV(HBITMAP bitmap) {
  const SIZE size = LxGetBitmapSize(bitmap);
  const LONG half = size.cy / 2;
  if (half <= 0 || size.cx <= 0) return nullptr;
  CLxDib top(CutPart(bitmap, RECT{0, 0, size.cx - 1, half - 1}, 24));
  CLxDib bottom(CutPart(bitmap, RECT{0, half, size.cx - 1, 2 * half - 1}, 24));
  return LxCombineImageAndMask(top.GetHandle(), bottom.GetHandle());
}

HBITMAP LxLoadBitmapSplitV(const platform::ModuleResources* module, const platform::ResourceId& id,
                           int remap) {
  CLxDib whole(LxLoadBitmapResource(module, id, 24, remap));
  return whole.IsNull() ? nullptr : LxSplitBitmapV(whole.GetHandle());
}

// Restricts the stored depth to 24 or 32 bpp, while bitsPerPixel still selects the result's depth.
// The minimum of 16 bytes only covers reading the depth field; Decode makes the full size checks.
HBITMAP LxDibFromPackedDib(const void* data, std::size_t size, int bitsPerPixel) {
  const BYTE* bytes = static_cast<const BYTE*>(data);
  if (!bytes || size < 16) return nullptr;
  const WORD bpp = U16(bytes + 14);
  if (bpp != 24 && bpp != 32) return nullptr;
  return Decode(bytes, size, kPixelsAfterTable, bitsPerPixel, 0);
}

HBITMAP LxLoadBitmapFile(std::u16string_view path, int remap, int bitsPerPixel) {
  std::vector<BYTE> bytes;
  if (!ReadWholeFile(path, bytes) || bytes.size() < 14 + 40) return nullptr;
  // The two bytes are the letters BM that open a bitmap file.
  if (U16(bytes.data()) != 0x4D42) return nullptr;
  const DWORD pixelOffset = U32(bytes.data() + 10);
  // An offset below 14 would wrap when the file header's length is subtracted.
  if (pixelOffset < 14 || pixelOffset > bytes.size()) return nullptr;
  // The file counts its offset from its own start and Decode from the info header, so a stored 54
  // is passed on as 40.
  return Decode(bytes.data() + 14, bytes.size() - 14, pixelOffset - 14, bitsPerPixel, remap);
}

int LxSaveBitmapFile(HBITMAP bitmap, std::u16string_view path) {
  LxDibView v;
  if (!LxQueryDib(bitmap, &v) || (v.bitsPerPixel != 24 && v.bitsPerPixel != 32)) return 0;
  const std::uint64_t image = static_cast<std::uint64_t>(v.stride) * v.height;
  // The file's size field has 32 bits and must hold the 54 header bytes as well as the pixels.
  if (image + 54 > 0xFFFFFFFFu) return 0;
  BYTE head[54] = {};
  auto put16 = [&](int at, WORD value) {
    head[at] = static_cast<BYTE>(value);
    head[at + 1] = static_cast<BYTE>(value >> 8);
  };
  auto put32 = [&](int at, DWORD value) {
    for (int i = 0; i < 4; ++i) head[at + i] = static_cast<BYTE>(value >> (8 * i));
  };
  put16(0, 0x4D42);
  // For a 3 x 2 bitmap at 24 bpp each row is padded from 9 to 12 bytes, so the image takes 24
  // bytes and the file 78.
  put32(2, static_cast<DWORD>(image + 54));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<DWORD>(v.width));
  // A negative height declares rows running from the top down; ParsePackedDib reads the sign back
  // as topDown.
  put32(22, static_cast<DWORD>(-v.height));
  put16(26, 1);
  put16(28, static_cast<WORD>(v.bitsPerPixel));
  put32(30, BI_RGB);
  put32(34, static_cast<DWORD>(image));
  // Opened only after the checks have passed, because CreateAlways discards an existing file's
  // contents. A write that fails later does not bring them back.
  platform::NativeFile file;
  if (!file.Open(platform::ResolveFsPath(path), platform::kFileWrite,
                 platform::FileDisposition::CreateAlways))
    return 0;
  if (file.Write(head, sizeof head) != sizeof head) return 0;
  if (file.Write(v.bits, static_cast<std::size_t>(image)) != image) return 0;
  // The save counts as done only if closing succeeds too.
  return file.Close() ? 1 : 0;
}

HBITMAP LxLoadBitmapPair(const platform::ModuleResources* module,
                         const platform::ResourceId& pictureId, const platform::ResourceId& maskId,
                         int remap) {
  CLxDib picture(LxLoadBitmapResource(module, pictureId, 24, remap));
  // The mask is loaded without remapping so that its grey values are not replaced by system
  // colours.
  CLxDib mask(LxLoadBitmapResource(module, maskId, 24, 0));
  return LxCombineImageAndMask(picture.GetHandle(), mask.GetHandle());
}

// Both files are brought to 24 bpp, so their own depths need not match. The remap applies to the
// picture alone.
HBITMAP LxLoadBitmapFilesWithMask(std::u16string_view picturePath, std::u16string_view maskPath,
                                  int remap) {
  CLxDib picture(LxLoadBitmapFile(picturePath, remap, 24));
  CLxDib mask(LxLoadBitmapFile(maskPath, 0, 24));
  return LxCombineImageAndMask(picture.GetHandle(), mask.GetHandle());
}

HBITMAP LxLoadBitmapFileThirds(std::u16string_view path, HBITMAP* second, HBITMAP* third,
                               int remap) {
  // Cleared before anything can fail, so a null return leaves both outputs null.
  if (second) *second = nullptr;
  if (third) *third = nullptr;
  CLxDib whole(LxLoadBitmapFile(path, remap, 24));
  const SIZE size = LxGetBitmapSize(whole.GetHandle());
  // Rows left over by the division are dropped: a height of 32 gives parts of 10 rows, and rows 30
  // and 31 go unused.
  const LONG part = size.cy / 3;
  if (whole.IsNull() || part <= 0) return nullptr;
  CLxDib top(CutPart(whole.GetHandle(), RECT{0, 0, size.cx - 1, part - 1}, 24));
  CLxDib middle(CutPart(whole.GetHandle(), RECT{0, part, size.cx - 1, 2 * part - 1}, 24));
  CLxDib bottom(CutPart(whole.GetHandle(), RECT{0, 2 * part, size.cx - 1, 3 * part - 1}, 24));
  // All three parts must exist before any is handed out, so the caller gets the full set or
  // nothing. Each bitmap handed out is then the caller's; a part whose output pointer is null
  // stays with its holder.
  if (top.IsNull() || middle.IsNull() || bottom.IsNull()) return nullptr;
  if (second) *second = middle.Detach();
  if (third) *third = bottom.Detach();
  return top.Detach();
}

HBITMAP LxLoadButtonFaceBitmap(const platform::ModuleResources* module,
                               const platform::ResourceId& id, bool grey) {
  CLxDib picture(LxLoadBitmapSplitH(module, id, 0));
  if (picture.IsNull()) return nullptr;
  // Brightness 0 and no key: every pixel becomes its plain grey.
  if (grey) picture.Reset(LxGreyBitmap(picture.GetHandle(), 0, kLxNoKey));
  const SIZE size = LxGetBitmapSize(picture.GetHandle());
  CLxDib face(LxCreateDib24(nullptr, size.cx, size.cy));
  if (face.IsNull()) return nullptr;
  // The fill has to come before the copy, since it would otherwise cover the picture.
  LxFillRect(face.GetHandle(), nullptr, platform::GetSysColor(platform::COLOR_BTNFACE));
  POINT origin{0, 0};
  LxCopyBitmapRect(face.GetHandle(), &origin, picture.GetHandle(), nullptr);
  return face.Detach();
}

HBITMAP LxGreyBitmap(HBITMAP bitmap, int brightnessPercent, COLORREF key) {
  LxDibView s;
  if (!LxQueryDib(bitmap, &s) || (s.bitsPerPixel != 24 && s.bitsPerPixel != 32)) return nullptr;
  // The result has the source's depth, so one pixel step in bytes serves both bitmaps in the loop.
  CLxDib out(s.bitsPerPixel == 32 ? LxCreateDib32(nullptr, s.width, s.height, 0)
                                  : LxCreateDib24(nullptr, s.width, s.height));
  LxDibView d;
  if (out.IsNull() || !LxQueryDib(out.GetHandle(), &d)) return nullptr;
  const int bytes = s.bitsPerPixel / 8;
  const bool keyed = key != kLxNoKey;
  const BYTE kb = GetBValue(key), kg = GetGValue(key), kr = GetRValue(key);
  // Widened to 64 bits so that an extreme percentage cannot overflow the products below.
  const std::int64_t p = brightnessPercent;
  for (LONG y = 0; y < s.height; ++y) {
    const BYTE* sp = s.Row(y);
    BYTE* dp = d.Row(y);
    for (LONG x = 0; x < s.width; ++x, sp += bytes, dp += bytes) {
      // The whole pixel is copied first, which preserves alpha at 32 bpp and leaves key-coloured
      // pixels unchanged when the loop skips them. The key test ignores alpha.
      std::memcpy(dp, sp, static_cast<std::size_t>(bytes));
      if (keyed && sp[0] == kb && sp[1] == kg && sp[2] == kr) continue;
      // The weights add up to 255, so white stays 255 and any grey keeps its value.
      const std::int64_t g = (149 * sp[1] + 30 * sp[0] + 76 * sp[2]) / 255;
      // A positive percentage moves the grey that share of the way to white, a negative one scales
      // it towards black: grey 100 becomes 177 at 50 and 50 at -50. Values beyond 100 in either
      // direction are caught by the clamp.
      const std::int64_t moved = p > 0 ? g + p * (255 - g) / 100 : g + p * g / 100;
      dp[0] = dp[1] = dp[2] = static_cast<BYTE>(std::clamp<std::int64_t>(moved, 0, 255));
    }
  }
  return out.Detach();
}

// Measures the vertical edges from the other end of the bitmap and swaps them, so top stays above
// bottom: with a height of 100, top 10 and bottom 30 become 70 and 90. Left and right pass through
// unchanged, and out must point to a RECT.
RECT* LxRectFromBottomUp(RECT* out, HBITMAP bitmap, int left, int top, int right, int bottom) {
  const LONG height = LxGetBitmapSize(bitmap).cy;
  *out = RECT{left, height - bottom, right, height - top};
  return out;
}
