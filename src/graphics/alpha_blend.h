#pragma once
// Putting one bitmap onto another, optionally stretched, with the source's own alpha and a
// constant opacity, and the stretching and sizing operations that go with it.
//
// From Windows 2000 on (version code 6 and above) a 32-bpp source onto a target of another
// depth goes through the system's alpha composition (platform::AlphaBlend) with a premultiplied
// copy of the source; every other case is composed by the software blends of blend.h. Bitmaps
// passed in stay the caller's; bitmaps returned are new and the caller's to delete. Device
// contexts are memory contexts compatible with the screen's, deleted before returning.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/base/types.h"

// Composes the sw x sh block at (sx, sy) of the source onto the dw x dh block at (dx, dy) of
// the target:
//  1. 32-bpp source, target not 32 bpp, version code >= 6: a premultiplied same-size copy of
//     the source through platform::AlphaBlend with SourceConstantAlpha = opacity and
//     AC_SRC_ALPHA; the stretch mode is set on the target's context (the composition itself
//     takes the nearest source pixel). Answers AlphaBlend's result.
//  2. Other 32-bpp cases: the same size is LxBlendBitmapRect at the opacity; another size
//     stretches colour and alpha apart with HALFTONE and blends the colour through the alpha.
//     Answers 0.
//  3. Any other source: stretched with HALFTONE into a 24-bpp copy blended at the opacity when
//     the target is 32 bpp or the opacity is not 255, else stretched straight onto the target.
//     Answers the stretch's result.
int LxAlphaBlendBitmap(HBITMAP target, int dx, int dy, int dw, int dh, HBITMAP source, int sx,
                       int sy, int sw, int sh, int stretchMode, int opacity);

// A new bitmap of width x height holding the whole source stretched: in the source's format
// (LxCreateCompatibleDib) when sameFormat is set, else 24 bpp. The mode is used for a source of
// more than 8 bpp. Null when it cannot be made.
[[nodiscard]] HBITMAP LxStretchBitmap(HBITMAP source, int width, int height, int stretchMode,
                                      bool sameFormat);
// A same-size copy in the source's format (LxStretchBitmap with COLORONCOLOR); null when the
// source cannot be read.
[[nodiscard]] HBITMAP LxResizeColorOnColor(HBITMAP source);
// A new zeroed bitmap of width x height in the template's format: 8 bpp with the template's
// colour table, 32 bpp, or 24 bpp for any other depth. Null when the template cannot be read or
// has no memory. The dc may be null.
[[nodiscard]] HBITMAP LxCreateCompatibleDib(HDC dc, HBITMAP templ, int width, int height);
// A new 8-bpp top-down bitmap with the colour table of a template of at most 8 bpp (all the
// entries its header announces); its bytes are copied from bits (LxDibImageSize(width, height,
// 8) bytes) or zeroed. Null when the template cannot be read, has no memory or is deeper.
[[nodiscard]] HBITMAP LxCreateDib8WithTable(HDC dc, int width, int height, HBITMAP templ,
                                            const void* bits);
// Copies the inclusive source rectangle (null is the whole source) to the point of the target.
// Answers 1.
int LxBitBltRect(HBITMAP target, const POINT& point, HBITMAP source, const RECT* sourceRect);
