#pragma once
// Format-converting copies and blends between bitmaps of 8 bpp (grey), 24 bpp (blue, green,
// red) and 32 bpp (blue, green, red, straight alpha).
//
// The copies and blends take a destination point (null is (0, 0)) where the top-left pixel of
// the inclusive source rectangle (null is the whole source) lands. When the rectangle starts left
// of or above the source, the point moved by that cut is written back to the caller's point. The
// area is cut to the source (and the mask) and to the destination; the routines answer 1 when
// done (also when nothing was left to do) and 0 when a bitmap cannot be read, a depth does not
// fit or the area misses the destination.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/base/types.h"

// Copies with depth conversion. Onto 8 bpp: values copied, the luma (76 r + 149 g + 30 b) / 255
// of 24 bpp, the alpha of 32 bpp. Onto 24 bpp: grey from 8 bpp, bytes copied, a 32-bpp source
// composed over the destination by its own alpha. Onto 32 bpp: grey or colour with alpha 255,
// all four bytes from 32 bpp. Both need at least 8 bpp; other pairs (16 bpp) copy nothing.
int LxCopyBitmapRect(HBITMAP destination, POINT* point, HBITMAP source, const RECT* sourceRect);
// Blends with a constant opacity 0..255 (low byte used); both bitmaps 24 or 32 bpp.
int LxBlendBitmapRect(HBITMAP destination, POINT* point, HBITMAP source, const RECT* sourceRect,
                      int opacity);
// Blends with a per-pixel weight from an 8-bpp mask read at the source coordinates; the point is
// required. The area is also cut to the mask.
int LxBlendThroughMaskBitmap(HBITMAP destination, POINT* point, HBITMAP source,
                             const RECT* sourceRect, HBITMAP mask, int opacity);
// A new 8-bpp grey bitmap of the same size: the alpha (32 bpp), luma (24 bpp) or values (8 bpp).
[[nodiscard]] HBITMAP LxCopyToMask8(HBITMAP source);
// A new 8-bpp grey bitmap of the source's size whose top-left part holds the alpha of the
// rectangle (null is whole); null for a depth other than 32 or a rectangle with a negative left
// or top or a right more than one column left of its left.
[[nodiscard]] HBITMAP LxExtractAlpha(HBITMAP source, const RECT* rect);
// Fills the inclusive rectangle (null is whole, cut to the bitmap) with the colour; 32 bpp gets
// the colour's top byte as alpha, 8 bpp its HLS lightness / 257.
int LxFillRect(HBITMAP bitmap, const RECT* rect, COLORREF color);
// Repeats the band of rows top .. top + height - 1 down to the row before bottom: row y gets row
// top + (y - top) % height, in the columns left .. right - 1 cut to the bitmap. The band must lie
// inside the bitmap; answers 0 when it does not or the bitmap cannot be read, else 1.
int LxRepeatRowBand(HBITMAP bitmap, LONG left, LONG right, LONG top, LONG height, LONG bottom);
// Stretches the bitmap onto a device context with SRCCOPY; the mode is set on the destination
// only for a bitmap of more than 8 bpp.
BOOL LxStretchBlt(HDC destination, int x, int y, int width, int height, HBITMAP source, int sx,
                  int sy, int sw, int sh, int stretchMode);
