#pragma once
// Device contexts over our own bitmap memory: a memory device context holds one bitmap at a
// time (a new one holds the stock 1 x 1 device bitmap), and the blits copy and stretch pixels
// between the bitmaps of two contexts with our own code. The screen context stands for the
// desktop window's context: it can make memory contexts, and nothing draws into it.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"
#include "platform/base/types.h"

namespace platform {

inline constexpr DWORD SRCCOPY = 0x00CC0020;

inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;
inline constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
inline constexpr int STRETCH_ORSCANS = WHITEONBLACK;
inline constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
inline constexpr int STRETCH_HALFTONE = HALFTONE;

// The context of the desktop window; release it with ReleaseScreenDC.
HDC GetScreenDC();
int ReleaseScreenDC(HDC dc);

// A new memory context (the argument may be null or any live context); it holds the stock
// bitmap. Delete it with DeleteDC.
HDC CreateCompatibleDC(HDC dc);
// Deletes a memory context; the bitmap it holds is let go (not deleted). FALSE for a handle that
// is not a memory context.
BOOL DeleteDC(HDC dc);

// Selects a bitmap into a memory context and answers the bitmap it held. Null (and nothing
// changes) for a dead handle, an object that is not a bitmap, or a bitmap that another context
// holds.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// The bitmap a memory context holds, or null.
HBITMAP GetCurrentBitmap(HDC dc);

// Answers the previous mode, 0 for a dead handle or a mode outside 1..4.
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);

// Copies a w x h block (SRCCOPY only) from (sx, sy) of the source context's bitmap to (x, y) of
// the destination's, converting between depths; both areas are cut to their bitmaps and to the
// destination's clip region. Answers
// FALSE when a context holds no bitmap with memory, or another raster operation is asked.
// Depth conversion: colours go through the colour table of 1, 4 and 8 bpp and the nearest table
// entry is written; a 32 bpp destination gets alpha 0 from any other depth.
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
// Stretches the source block (sw x sh at sx, sy) onto the destination block (w x h at x, y).
// HALFTONE averages the source area under each destination pixel; the other modes take the
// nearest source pixel. Sizes must be positive. Destination pixels whose source lies outside the
// source bitmap stay unchanged.
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop);

// The clip region of a context: drawing into it reaches only the region's pixels. A copy of the
// region is kept (null removes the clip). Answers the kind of the new clip, RGN_ERROR for a dead
// context or region.
int SelectClipRgn(HDC dc, HRGN region);
// Copies the clip region into region: 1, or 0 when the context has none, -1 on failure.
int GetClipRgn(HDC dc, HRGN region);
// The part of the held bitmap that drawing can reach, as a bounding box; the region kind.
int GetClipBox(HDC dc, RECT* box);

// The colour table of the bitmap the context holds (see GetBitmapColorTable).
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* out);

} // namespace platform

using platform::BitBlt;
using platform::COLORONCOLOR;
using platform::CreateCompatibleDC;
using platform::DeleteDC;
using platform::GetClipBox;
using platform::HALFTONE;
using platform::SelectClipRgn;
using platform::SelectObject;
using platform::SetStretchBltMode;
using platform::SRCCOPY;
using platform::StretchBlt;
