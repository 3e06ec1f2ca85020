#pragma once
// Painting a colour or a picture through an 8-bpp coverage mask, the text coverage table that
// thins the edges of dark text on light ground, and the alpha operations premultiply and
// multiply-by-mask.
//
// The mask paints place the mask's top-left pixel at (x, y) of the target; the target (24 or
// 32 bpp) is painted only where mask pixels lie, cut to the target. Opacity is 0..255.

#include "platform/gdi/bitmap.h"
#include "platform/base/types.h"

// Builds the table once: T[i] = 255 - trunc(sqrt(265^2 - i^2)), 0 where that root exceeds 255,
// and T[255] = 255. Its first byte is 255 until it is built.
void LxBuildTextCoverageTable();
// The table, built on first use.
const BYTE* LxTextCoverageTable();

// Paints the colour with weight mask * opacity / 255. The mask may be 8 bpp or 24 bpp (its blue
// byte is read); a mask of another depth up to 24 bpp paints nothing and answers 1.
int LxPaintColorThroughMask(HBITMAP target, int x, int y, COLORREF color, HBITMAP mask,
                            int opacity);
// Paints the colour through an 8-bpp mask with the text coverage rule: where a channel of the
// colour is darker than the target, the thinner coverage of the table is used.
int LxPaintTextColorThroughMask(HBITMAP target, int x, int y, COLORREF color, HBITMAP mask,
                                int opacity);
// Paints a picture (24 or 32 bpp; its top-left pixel also lands at (x, y)) through an 8-bpp mask
// with the text coverage rule; a 32-bpp picture's alpha scales the coverage. Only pixels that the
// mask and the picture both have are painted.
int LxPaintImageThroughMask(HBITMAP target, int x, int y, HBITMAP picture, HBITMAP mask,
                            int opacity);
// Every colour byte of a 32-bpp bitmap becomes c * alpha / 255.
int LxPremultiplyAlpha(HBITMAP bitmap);
// Every alpha of a 32-bpp bitmap becomes alpha * m / 255 with m the byte of an 8-bpp mask of the
// same size.
int LxMultiplyAlphaByMask(HBITMAP bitmap, HBITMAP mask);
