#pragma once
// Gradient fills into the bitmap of a memory device context, as the system call of the same
// name draws them: rectangles shaded from one edge to the opposite one, and triangles shaded
// between their three corners. Vertex channels are 16 bits (a byte b is b << 8); a pixel gets the
// high byte of the interpolated value. A 32-bpp bitmap gets the interpolated alpha as well.
//
// Rectangles cover the columns left..right - 1 and rows top..bottom - 1 of the two vertices
// (either may be the upper left one). GRADIENT_FILL_RECT_H gives the first column the colour of
// the vertex with the smaller x and the last column the other one's, and interpolates linearly
// between them; GRADIENT_FILL_RECT_V does the same from the top row to the bottom row.
//
// Triangles cover the pixels whose integer coordinates lie inside, with the top-left rule for
// points on an edge: a point on a top edge (horizontal, the triangle below it) or on a left edge
// is drawn, one on a right or bottom edge is not. So triangles that share an edge draw each
// pixel of it exactly once, and a mesh leaves no gaps. The colour is the barycentric mix of the
// three vertex colours (exactly the vertex colour at a vertex), truncated.

#include "platform/gdi/dc.h"
#include "platform/base/types.h"

namespace platform {

using COLOR16 = unsigned short;

struct TRIVERTEX {
  LONG x = 0;
  LONG y = 0;
  COLOR16 Red = 0;
  COLOR16 Green = 0;
  COLOR16 Blue = 0;
  COLOR16 Alpha = 0;
};

struct GRADIENT_RECT {
  ULONG UpperLeft = 0;
  ULONG LowerRight = 0;
};

struct GRADIENT_TRIANGLE {
  ULONG Vertex1 = 0;
  ULONG Vertex2 = 0;
  ULONG Vertex3 = 0;
};

inline constexpr ULONG GRADIENT_FILL_RECT_H = 0;
inline constexpr ULONG GRADIENT_FILL_RECT_V = 1;
inline constexpr ULONG GRADIENT_FILL_TRIANGLE = 2;

// Draws nMesh rectangles (GRADIENT_RECT) or triangles (GRADIENT_TRIANGLE) over the vertices;
// everything is cut to the bitmap and the clip region. FALSE (and nothing drawn) when the context holds no bitmap
// with memory of 24 or 32 bpp, the mode is unknown, an array is null while its count is not 0,
// or a mesh names a vertex index at or past nVertex. Vertex coordinates beyond +-2^28 are held
// at that bound.
BOOL GradientFill(HDC dc, const TRIVERTEX* vertices, ULONG nVertex, const void* mesh, ULONG nMesh,
                  ULONG mode);

} // namespace platform

using platform::COLOR16;
using platform::GRADIENT_FILL_RECT_H;
using platform::GRADIENT_FILL_RECT_V;
using platform::GRADIENT_FILL_TRIANGLE;
using platform::GRADIENT_RECT;
using platform::GRADIENT_TRIANGLE;
using platform::TRIVERTEX;
