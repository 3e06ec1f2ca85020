#pragma once
// Two-colour gradient fills of a whole 24-bpp bitmap in five shapes:
//   1 radial: colour 2 at the centre, the average colour at the mid radius, colour 1 outside;
//   2 linear at any angle: colour 1 at the tail of the direction, colour 2 at its head;
//   3 angular around the centre: colour 1 opposite the angle, colour 2 in its direction;
//   4 a square mesh turned by the angle, 5 an axis-aligned rectangle mesh (colour 1 outside,
//     the average colour on an inner box, colour 2 at the centre).
// Radial, angular and linear fills at angles that are not multiples of 90 are computed per
// pixel; linear fills at 0, 90, 180 and 270 degrees and both meshes are drawn as rectangles and
// triangles by platform::GradientFill.
//
// Parameters: mid (percent) is where the average colour lies from the colour-1 end, centre x
// and y (percent of the width and height) move the centre from the middle, angle in degrees
// counter-clockwise from the right (90 is the top row), size (percent) the solid colour-1 part
// (radial), the solid end bands (linear) or how much a mesh shrinks. The average colour is
// c1 + (c2 - c1) / 2 per channel, truncated toward zero. A value that would divide by zero (the
// centre of a radial fill whose mid radius is 0, an angular fill with mid 0, a linear fill with
// a zero-length part) takes the colour at the start of its part exactly.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gradient_fill.h"
#include "platform/base/types.h"

// Fills the whole target. 0 (and nothing painted) when the target cannot be read, has no memory
// or is not 24 bpp; otherwise 1, also for a mode outside 1 to 5, which paints nothing. Modes 4,
// 5 and mode 2 at a multiple of 90 degrees go to LxGradientFillGdi.
int LxGradientFill(HBITMAP target, int mode, COLORREF color1, COLORREF color2, int mid, int centerX,
                   int centerY, int angle, int size);
// The rectangle and mesh forms through a memory context holding the target: 1 for modes 2, 4
// and 5, 0 for any other mode or a target that is not a 24-bpp bitmap with memory. Mode 2
// paints only at the angles 0, 90, 180 and 270.
int LxGradientFillGdi(HBITMAP target, int mode, COLORREF color1, COLORREF color2, int mid,
                      int centerX, int centerY, int angle, int size);

// Rectangle and mesh gradients into a device context through a kept entry point (our own
// platform::GradientFill). One instance is kept for the process (LxGetGradientFill).
class MyGradientFill {
public:
  using Entry = BOOL (*)(HDC, const TRIVERTEX*, ULONG, const void*, ULONG, ULONG);
  MyGradientFill();
  virtual ~MyGradientFill() = default;

  // Fills the rectangle (right and bottom exclusive). Type 0: colour 1 at the left edge, the
  // average colour at `percent` of the width (rounded), colour 2 at the right edge; type 1 the
  // same from top to bottom; type 2: a 13-vertex, 16-triangle mesh with colour 1 on the
  // rectangle's corners, the average colour on an inner box inset by percent / 200 of the width
  // and height, colour 2 at the centre; type 3 the same mesh with the colours swapped. Other
  // types draw nothing. 0 when there is no entry point, else 1.
  int Fill(HDC dc, const RECT& rect, COLORREF color1, COLORREF color2, int type, int percent);

  Entry entry_ = nullptr;
};
MyGradientFill& LxGetGradientFill();

// One rectangle (right and bottom exclusive) shaded from colour 1 at the top-left to colour 2
// at the bottom-right, horizontally or vertically; equal colours fill it solid. 1 when drawn.
int LxGradientRectOnDc(HDC dc, const RECT& rect, COLORREF color1, COLORREF color2, bool horizontal);
// Four vertical bands: l = (bottom - top) * 2 / 7, m = LxMixColors(c1, c2, 60): colour 1 to m
// over l rows, m down to bottom - l - 3, m to colour 2, then colour 2 to the bottom.
void LxBandedGradient(HDC dc, int left, int top, int right, int bottom, COLORREF color1,
                      COLORREF color2);
// Four vertical bands: g = (bottom - top) * percent / 100; a lighter colour (lightness x 1.07)
// to the colour over g rows, the colour down to bottom - g - 3, to a deeper colour (saturation
// x 1.4, lightness x 0.91) over 3 rows, the deeper colour to the bottom.
void LxGlassGradient(HDC dc, int left, int top, int right, int bottom, COLORREF color, int percent);
