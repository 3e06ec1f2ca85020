#pragma once
// Bitmaps from the RT_BITMAP resources of a module and from BMP files: packed DIBs turned into
// top-down bitmaps of a chosen depth, optionally with colours of their colour table replaced by
// system colours first, and picture-and-mask strips split into 32-bpp pictures with alpha.
//
// A packed DIB is read only when its header holds together with its size: a header of 40, 108
// or 124 bytes, a positive width, a height that is not 0, one plane, 1, 4, 8, 16, 24 or 32 bits
// per pixel, BI_RGB or (16 and 32 bpp) BI_BITFIELDS with three non-empty colour masks, which a
// 40-byte header is followed by; then the colour table it announces (LxColorTableSize) and every
// pixel byte. Pixels start after the header, the masks and the table. Run-length encoded and
// embedded JPEG or PNG bitmaps are not read. Anything else gives null.
//
// Remap modes: 0 none; 1 table entries black, dark grey 0x808080, light grey 0xC0C0C0 and white
// become COLOR_BTNTEXT, COLOR_BTNSHADOW, COLOR_BTNFACE and COLOR_BTNHIGHLIGHT; 2 every grey entry
// v becomes the hue and saturation of COLOR_BTNHIGHLIGHT with lightness v * 257. Only colour
// tables are remapped, so only bitmaps of 8 bpp or less change.
//
// Every loader answers a new bitmap (the caller's), or null; temporaries are deleted on every
// path.

#include "platform/gdi/bitmap.h"
#include "platform/base/module_resources.h"
#include "platform/base/types.h"

#include <cstddef>
#include <string_view>

// Key value meaning "no key colour".
inline constexpr COLORREF kLxNoKey = 0xFFFFFFFF;

// The bitmap resource `name` of the module (null gives null) at the new depth (0 keeps the
// resource's; otherwise 1, 4, 8, 16, 24 or 32), with the remap applied. A depth of 8 bpp or less
// keeps the resource's colour table (a deeper resource gets a grey table). Null when the module
// has no such resource or it does not read whole.
[[nodiscard]] HBITMAP LxLoadBitmapResource(const platform::ModuleResources* module,
                                           const platform::ResourceId& name, int bitsPerPixel,
                                           int remap);
// The resource loaded at 24 bpp and split: a 32-bpp bitmap of half its width (an odd last column
// is not used) with the colour of the left half and, as alpha, the luma of the right half.
[[nodiscard]] HBITMAP LxLoadBitmapSplitH(const platform::ModuleResources* module,
                                         const platform::ResourceId& id, int remap);
// A 32-bpp bitmap of half the bitmap's height: colour from the top half, alpha from the blue
// byte of the bottom half.
[[nodiscard]] HBITMAP LxSplitBitmapV(HBITMAP bitmap);
// LxSplitBitmapV of the resource loaded at 24 bpp.
[[nodiscard]] HBITMAP LxLoadBitmapSplitV(const platform::ModuleResources* module,
                                         const platform::ResourceId& id, int remap);

// The bytes of a bitmap resource (a packed DIB of any depth, pixels right after its table) at
// the new depth, remapped: what LxLoadBitmapResource makes of the resource it reads.
[[nodiscard]] HBITMAP LxDibFromResourceBytes(const void* data, std::size_t size, int bitsPerPixel,
                                             int remap);
// A bitmap from a 24- or 32-bpp packed DIB in memory, at the new depth as above.
[[nodiscard]] HBITMAP LxDibFromPackedDib(const void* data, std::size_t size, int bitsPerPixel);
// A BMP file: a 14-byte file header whose type is "BM", the packed DIB's header and table, the
// pixels at the header's pixel offset; remapped and converted as a resource.
[[nodiscard]] HBITMAP LxLoadBitmapFile(std::u16string_view path, int remap, int bitsPerPixel);
// Writes a 24- or 32-bpp bitmap as a BMP file (54-byte headers, top-down rows as they lie in
// memory). 1 when written, 0 otherwise.
int LxSaveBitmapFile(HBITMAP bitmap, std::u16string_view path);
// Picture and mask resources loaded at 24 bpp (only the picture remapped), combined: alpha =
// the blue byte of the mask.
[[nodiscard]] HBITMAP LxLoadBitmapPair(const platform::ModuleResources* module,
                                       const platform::ResourceId& pictureId,
                                       const platform::ResourceId& maskId, int remap);
// The same from two BMP files.
[[nodiscard]] HBITMAP LxLoadBitmapFilesWithMask(std::u16string_view picturePath,
                                                std::u16string_view maskPath, int remap);
// A BMP file at 24 bpp cut into three stacked parts of height / 3: answers the top part and
// puts the middle and bottom ones into the outputs (which may be null; they get null on
// failure).
[[nodiscard]] HBITMAP LxLoadBitmapFileThirds(std::u16string_view path, HBITMAP* second,
                                             HBITMAP* third, int remap);
// LxLoadBitmapSplitH, made grey (LxGreyBitmap, brightness 0) when asked, composed by its alpha
// onto a 24-bpp bitmap filled with COLOR_BTNFACE.
[[nodiscard]] HBITMAP LxLoadButtonFaceBitmap(const platform::ModuleResources* module,
                                             const platform::ResourceId& id, bool grey);
// A copy of a 24- or 32-bpp bitmap (alpha kept) whose pixels other than the key (blue, green,
// red compared; kLxNoKey for none) become grey g = (149 G + 30 B + 76 R) / 255 moved toward white
// (g + p * (255 - g) / 100 for p > 0) or black (g + p * g / 100 for p <= 0). Null for other
// depths.
[[nodiscard]] HBITMAP LxGreyBitmap(HBITMAP bitmap, int brightnessPercent, COLORREF key);
// A rectangle given with y counted from the bottom in top-down coordinates of the bitmap's
// height: {left, height - bottom, right, height - top}.
RECT* LxRectFromBottomUp(RECT* out, HBITMAP bitmap, int left, int top, int right, int bottom);
