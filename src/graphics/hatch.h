#pragma once
// A rectangle drawn as a hatched frame, the look of objects that only the authoring views show.

#include "platform/gdi/bitmap.h"
#include "platform/base/types.h"

// Draws a rectangle (right and bottom exclusive) onto a 24- or 32-bpp bitmap: inside, a cross
// of diagonal lines every 8 pixels (a pixel is on a line when x mod 8 equals y mod 8 or
// 7 - y mod 8, with x and y the bitmap's own coordinates) in the hatch colour; around it, a
// one-pixel frame on the rectangle's outermost pixels in the frame colour. Pixels in between
// keep what they held; 32-bpp pixels that are painted become opaque. Cut to the bitmap; answers
// 0 when the bitmap cannot be read or has another depth.
int LxDrawHatchedFrame(HBITMAP bitmap, const RECT& rect, COLORREF hatch, COLORREF frame);
