#pragma once
// Transparency for pictures: a 32-bpp picture with alpha from a mask bitmap, from a layer of
// alpha bytes or from a colour key, and an 8-bpp mask from a picture by colour or alpha. Every
// converter answers a new bitmap (owned by the caller) of the picture's size, or null, and leaves
// its inputs unchanged.

#include "platform/gdi/bitmap.h"
#include "platform/imaging/picture.h"
#include "platform/base/types.h"

#include <cstddef>

// Picture 24 or 32 bpp, mask 8 or 24 bpp (its blue byte is read) of the same size. Null when a
// bitmap cannot be read, the depths do not fit or the sizes differ.
[[nodiscard]] HBITMAP LxCombineImageAndMask(HBITMAP picture, HBITMAP mask);
// Picture 24 or 32 bpp; the layer holds one alpha byte per pixel, rows of exactly width bytes in
// the picture's row order. Null when the picture cannot be read or the layer holds fewer than
// width * height bytes.
[[nodiscard]] HBITMAP LxAddAlphaPlane(HBITMAP picture, const BYTE* layer, std::size_t layerSize);
// 24-bpp picture: alpha 0 where the pixel equals the key, 255 elsewhere.
[[nodiscard]] HBITMAP LxColorKeyToAlpha(HBITMAP picture, COLORREF key);
// 8-bpp mask: 24 bpp compares blue, green, red with the key's; 32 bpp compares only alpha with
// the key's top byte. Matching pixels get `match`, the others `other`.
[[nodiscard]] HBITMAP LxMaskFromColor(HBITMAP picture, BYTE other, BYTE match, DWORD key);

// The bitmap a decoded picture is drawn from: with an alpha layer a 32-bpp copy with that alpha;
// without one and without a transparent index the 24-bpp picture; with a transparent index a
// 32-bpp copy with alpha 0 on the transparent colour. Null for an invalid picture.
[[nodiscard]] HBITMAP LxBitmapFromPicture(const platform::Picture& picture);
