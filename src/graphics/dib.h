#pragma once
// Creating bitmaps in the three raster formats and the geometry questions every raster routine
// asks. Rectangles of pixels are inclusive ({0, 0, w - 1, h - 1} is a whole w x h bitmap);
// bounds are exclusive ({0, 0, w, h}). Colours are COLORREF (red in the low byte); pixels in
// memory are blue, green, red (, alpha).

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/base/types.h"

// Width times bytes per pixel rounded up to a multiple of 4: (((bpp / 8) * width - 1) with its
// two low bits cleared) + 4. Meant for 8, 24 and 32 bpp; a width of 0 gives 0.
LONG LxRowStride(const BITMAP& bm);
// ceil(width * bpp / 32) * 4 * |height| bytes.
DWORD LxDibImageSize(LONG width, LONG height, WORD bitsPerPixel);

// A top-down bitmap of bpp bits per pixel with the colour table (may be null); bits (may be
// null) receives its memory; null on failure.
[[nodiscard]] HBITMAP LxCreateTopDownDib(int width, int height, int bpp, const RGBQUAD* colors,
                                         void** bits);
// Top-down bitmaps; null on failure; the dc may be null and is not used.
// 8 bpp with the grey table; its bytes are copied from the first LxDibImageSize(w, h, 8) bytes of
// source (rows padded to 4 bytes, as in the bitmap), or zero when source is null.
[[nodiscard]] HBITMAP LxCreateDib8Gray(HDC dc, int width, int height, const void* source);
// 24 bpp, black.
[[nodiscard]] HBITMAP LxCreateDib24(HDC dc, int width, int height);
// 32 bpp with every byte set to value (0 is transparent black, 255 opaque white).
[[nodiscard]] HBITMAP LxCreateDib32(HDC dc, int width, int height, BYTE value);
// 32 bpp with every pixel set to the dword value (blue in the low byte, alpha in the high one).
[[nodiscard]] HBITMAP LxCreateDib32Filled(HDC dc, int width, int height, DWORD pixel);

// Depth of the bitmap, 0 when the query fails.
int LxGetBitsPerPixel(HBITMAP bitmap);
// (width, height); (0, 0) for a null handle or a failed query.
SIZE LxGetBitmapSize(HBITMAP bitmap);
// {0, 0, width - 1, height - 1}; all zero when the query fails.
RECT LxGetBitmapRect(HBITMAP bitmap);
void LxQueryBitmapRect(HBITMAP bitmap, RECT* out);
// {0, 0, width, height}, written to out and returned; all zero for a null or unreadable bitmap.
RECT* LxGetBitmapBounds(RECT* out, HBITMAP bitmap);
// (LxRound(width * factor), LxRound(height * factor)); (0, 0) for a null or unreadable bitmap.
SIZE LxScaledBitmapSize(HBITMAP bitmap, float factor);
// Number of colour-table entries the header announces: biClrUsed when not 0, else 2, 16, 256
// for 1, 4, 8 bpp and 0 for other depths.
UINT LxColorTableSize(const BITMAPINFOHEADER& header);
// The pixel as BGRA (blue in the low byte; a 24-bpp pixel gets alpha 255); 0 when the query
// fails, there is no memory, (x, y) lies outside or the depth is not 24 or 32.
DWORD LxGetPixel(HBITMAP bitmap, int x, int y);
// Zeroes every byte of the pixel memory.
void LxClearBits(HBITMAP bitmap);
// The colour in pixel order (blue low); alpha = the colour's top byte when useAlpha, else 255.
DWORD LxColorToBgra(COLORREF color, bool useAlpha);
// Writes blue, green, red of the colour to out[0..2]; returns out.
BYTE* LxColorToBytes(BYTE* out, COLORREF color);
// Rounds half away from zero.
int LxRound(double value);
