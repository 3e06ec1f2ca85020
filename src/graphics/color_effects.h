#pragma once
// In-place colour effects (hue, lightness and saturation shifts; clearing the alpha of a key
// colour) and the region of the pixels of a picture that lie outside a transparent colour range.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/region.h"
#include "platform/base/types.h"

// Shifts every pixel of a 24- or 32-bpp bitmap in HLS: hue modulo 0x10000, lightness and
// saturation clamped to 0..0xFFFF; a 32-bpp pixel keeps its alpha.
int LxAdjustHls(HBITMAP bitmap, int hueShift, int lightnessShift, int saturationShift);
// Alpha 0 for every pixel of a 32-bpp bitmap whose blue, green and red equal the colour's.
int LxClearAlphaForColor(HBITMAP bitmap, COLORREF color);
// Alpha 0 for every pixel whose three channels each differ from the colour's by less than the
// tolerance (so 0 clears nothing and 1 is the exact test).
int LxClearAlphaNearColor(HBITMAP bitmap, COLORREF color, BYTE tolerance);
// A new region (owned by the caller) of every pixel that is not transparent; a pixel is
// transparent when each channel lies in key .. min(key + tolerance, 255), per channel from the
// two COLORREFs. Null when the bitmap cannot be read or a work bitmap cannot be made; a wholly
// transparent bitmap gives an empty region.
[[nodiscard]] HRGN LxCreateRegionFromBitmap(HBITMAP bitmap, COLORREF key, COLORREF tolerance);
