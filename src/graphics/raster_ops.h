#pragma once
// Further raster operations of the toolkit: sizing, tiling and framing, nine-grid skins,
// colour-keyed blends, rotation, corner regions, fitting and cropping, brightness and tinting.
// (The drawing and sizing operations of CLxDib itself are declared with the class.)
//
// Bitmaps are DIB sections; returned bitmaps are new and the caller's; bitmaps passed in are
// left as they are unless an operation says it works in place. RECT arguments are inclusive
// unless stated. "Fit" scales with the aspect ratio kept, each side rounded half away from zero
// and capped at the box.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/region.h"
#include "platform/base/types.h"

#include <memory>
#include <vector>

// Colour value meaning "none" (no fill, no key).
inline constexpr COLORREF kLxNoColor = 0xFFFFFFFF;

// (LxRound(width * factor), LxRound(height * factor)).
SIZE LxScaleSize(int width, int height, double factor);
// Each coordinate times the factor, rounded half away from zero.
RECT* LxScaleRect(RECT* out, int left, int top, int right, int bottom, double factor);
// The fitted size of width x height in a box (growing allowed); (0, 0) for an empty size.
SIZE LxFitSize(int width, int height, int boxWidth, int boxHeight);

// Copies of the bitmap in rows and columns from the context's origin (0, 0) until the
// rectangle's width and height are covered. 0 for an empty or unreadable bitmap, else 1.
int LxTileOnDc(HDC dc, const RECT& rect, HBITMAP bitmap);
// The tile blended (LxBlendBitmapRect) again and again over the rectangle (null is the whole
// target; cut to the target) from its top-left corner, row by row, with partial tiles at the
// right and bottom. 0 when the tile is empty or unreadable, else 1.
int LxTileBitmap(HBITMAP target, const RECT* rect, HBITMAP tile, int opacity);
// A new 24-bpp bitmap of width x height covered by the tile at opacity 255.
[[nodiscard]] HBITMAP LxTileIntoNew(HBITMAP tile, int width, int height);

// In place (24 or 32 bpp): every pixel takes the hue and saturation of the colour and the
// lightness sum * 0xFFFF / 65025 of its luma sum 76 R + 149 G + 30 B (white stays white, black
// black); 32-bpp pixels get alpha 255.
int LxTintBitmap(HBITMAP bitmap, COLORREF color);
// In place: pixels whose luma sum is below that of colour c become a, the others b.
int LxThresholdByColor(HBITMAP bitmap, COLORREF a, COLORREF b, COLORREF c);
// In place: pixels whose luma sum lies outside the range between the luma sums of c and d
// become a, the others b.
int LxBandByColors(HBITMAP bitmap, COLORREF a, COLORREF b, COLORREF c, COLORREF d);

// Bands `thickness` pixels wide inside the rectangle: top and left in the first colour, bottom
// and right in the second (painted top, bottom, left, right); then, unless the fill is
// kLxNoColor, the rectangle inset by the thickness filled with it. 0 when the target cannot be
// read.
int LxDrawFrame(HBITMAP target, const RECT& rect, COLORREF fill, COLORREF first, COLORREF second,
                int thickness);
// LxDrawFrame, then the inner rectangle covered with the tile (when given) by LxTileBitmap.
int LxDrawFrameTiled(HBITMAP target, const RECT& rect, COLORREF fill, COLORREF first,
                     COLORREF second, int thickness, HBITMAP tile, int opacity);

// Nine-grid skins: the skin is cut into 3 x 3 cells of a third of its width and height; corner
// cells go to the rectangle's corners, edge cells repeat along its edges (the last piece
// shortened), the centre cell is tiled over the middle. 0 when the rectangle is smaller than two
// cells in either direction or a bitmap cannot be read.
int LxNineGridTiled(HBITMAP target, const RECT& rect, HBITMAP skin);
// The same with the middle filled with the colour of the skin's centre pixel.
int LxNineGridFrame(HBITMAP target, const RECT& rect, HBITMAP skin);
// LxNineGridFrame at opacity 255; otherwise every piece (and the middle) blended at the opacity.
int LxNineGridFrameBlend(HBITMAP target, const RECT& rect, HBITMAP skin, int opacity);

// LxBlendBitmapRect that leaves the target as it is where the source pixel equals the key
// (blue, green, red; for a 32-bpp source also alpha 255); kLxNoColor means no key.
int LxBlendBitmapRectKeyed(HBITMAP target, POINT* point, HBITMAP source, const RECT* rect,
                           COLORREF key, int opacity);
// The same through an 8-bpp mask, as LxBlendThroughMaskBitmap.
int LxBlendThroughMaskKeyed(HBITMAP target, POINT* point, HBITMAP source, const RECT* rect,
                            COLORREF key, HBITMAP mask, int opacity);
// Like LxBlendBitmapRectKeyed, but a pixel counts as the key when every channel (three for
// 24 bpp; four for 32 bpp, the key's alpha being 255) differs from the key's by less than the
// tolerance.
int LxBlendBitmapRectNearKey(HBITMAP target, POINT* point, HBITMAP source, const RECT* rect,
                             COLORREF key, int tolerance, int opacity);
int LxBlendThroughMaskNearKey(HBITMAP target, POINT* point, HBITMAP source, const RECT* rect,
                              COLORREF key, int tolerance, HBITMAP mask, int opacity);

// A new 32-bpp bitmap holding the 24- or 32-bpp bitmap turned counter-clockwise (as seen on
// the screen) by the angle about its top-left corner: the turned bounding box is sampled at four
// times the resolution (the nearest source pixel to each sample's centre, stepped in 16.16 fixed
// point; uncovered samples are 0, covered 24-bpp samples get alpha 255) and every 4 x 4 block
// averaged. A given point is turned along into the new bitmap's coordinates, rounded half away
// from zero. Null for other depths.
[[nodiscard]] HBITMAP LxRotateBitmap(HBITMAP bitmap, float angle, POINT* point);
// The same stepped in single-precision floating point, source pixels found with floor.
[[nodiscard]] HBITMAP LxRotateBitmapFloat(HBITMAP bitmap, float angle, POINT* point);

// The region (right and bottom exclusive) of a width x height shape whose corners are the
// bitmap's four quadrants (each half its width and height; a quadrant's region is that of its
// pixels outside the key range, LxCreateRegionFromBitmap), with the bands between the corners
// added. Null when the bitmap cannot be read.
[[nodiscard]] HRGN LxCornerRegion(HBITMAP bitmap, COLORREF key, int width, int height,
                                  COLORREF tolerance);

// A new 24-bpp bitmap of the fitted size (growing allowed) with the bitmap stretched into it
// inset by the margin, HALFTONE when it has more than 8 bpp.
[[nodiscard]] HBITMAP LxFitIntoBox(HBITMAP bitmap, int boxWidth, int boxHeight, int margin);
// A new 24-bpp bitmap of width x height with the bitmap stretched into it inset by the margin.
[[nodiscard]] HBITMAP LxStretchIntoBox(HBITMAP bitmap, int width, int height, int margin);
// A new 24-bpp bitmap of width x height: the largest part of the bitmap with the aspect ratio
// of the area inset by the margin, stretched over that area. Alignment 4 takes the part from
// the bottom-right, 8 from the centre, any other value from the top-left.
[[nodiscard]] HBITMAP LxCropToFill(HBITMAP bitmap, int width, int height, int alignment, int margin,
                                   int stretchMode);
// A new 24-bpp bitmap holding the part (right and bottom exclusive) of the bitmap.
[[nodiscard]] HBITMAP LxCropBitmap(HBITMAP bitmap, const RECT& rect);
// The same in the bitmap's own format.
[[nodiscard]] HBITMAP LxCropSameFormat(HBITMAP bitmap, const RECT& rect);
// A new bitmap of the fitted size, shrinking only (a bitmap that fits keeps its size), in the
// bitmap's format or 24 bpp, with the bitmap stretched into it inset by the margin.
[[nodiscard]] HBITMAP LxFitBitmap(HBITMAP bitmap, int boxWidth, int boxHeight, int margin,
                                  bool sameFormat);
// LxFitBitmap (no margin, 24 bpp) tiled over a new 24-bpp bitmap of width x height.
[[nodiscard]] HBITMAP LxFitAndTile(HBITMAP bitmap, int width, int height);
// A new bitmap in the bitmap's format with all of it stretched over all of the new one.
[[nodiscard]] HBITMAP LxStretchSameFormat(HBITMAP bitmap, int width, int height, int stretchMode);
// A new 24-bpp bitmap of width x height filled with the system colour, the bitmap shrunk to fit
// (never enlarged) and centred with HALFTONE; a 32-bpp bitmap is composed by its alpha (a
// premultiplied copy through platform::AlphaBlend). The bitmap itself is left as it is.
[[nodiscard]] HBITMAP LxThumbnailOnSysColor(HBITMAP bitmap, int width, int height,
                                            int sysColorIndex);
// A new 24-bpp bitmap of width x height filled white with a one-pixel black frame of the
// bitmap's fitted size (shrinking only, sides rounded up) centred in it.
[[nodiscard]] HBITMAP LxPlaceholderFrame(HBITMAP bitmap, int width, int height);
// A same-size copy of a 24- or 32-bpp bitmap whose colour channels c become
// c + LxRound(c * percent / 100), kept within 0 to 255. Null for other depths.
[[nodiscard]] HBITMAP LxBrightenCopy(HBITMAP bitmap, int percent);

// A logical palette: version 0x300 and the entries.
struct PALETTEENTRY {
  BYTE peRed = 0;
  BYTE peGreen = 0;
  BYTE peBlue = 0;
  BYTE peFlags = 0;
};
inline constexpr BYTE PC_NOCOLLAPSE = 0x04;
struct LxLogPalette {
  WORD palVersion = 0x300;
  std::vector<PALETTEENTRY> entries;
};
// The colour table of a bitmap of at most 8 bpp as a palette, each entry PC_NOCOLLAPSE; null
// when the bitmap has no table.
std::unique_ptr<LxLogPalette> LxPaletteFromDib(HBITMAP bitmap);

// The target shows the area of the first rectangle: the whole source is stretched
// (COLORONCOLOR; a plain copy when the sizes match) onto the second rectangle, placed relative
// to the first one's top-left corner. 0 when the rectangles do not meet, else the blit's result.
int LxStretchIntoRect(HBITMAP target, HBITMAP source, const RECT& first, const RECT& second);
