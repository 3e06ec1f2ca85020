#pragma once
// Further pixel, rectangle and colour operations of the raster toolkit.
//
// Rectangles are inclusive, null means the whole bitmap, and a rectangle is cut to the bitmap.
// Unless stated otherwise an operation on a bitmap answers 1 when done and 0 when the bitmap
// cannot be read, has no memory or has fewer than 24 bpp. The luma sum is
// 76 * red + 149 * green + 30 * blue (not divided). HLS values are on the 0..0xFFFF scale and
// thousandths map to it as value * 0xFFFF / 1000.

#include "platform/gdi/bitmap.h"
#include "platform/base/types.h"

#include <functional>

// Colour values.
COLORREF LxInvertColor(COLORREF color);                      // XOR 0xFFFFFF
int LxColorLuma(COLORREF color);                             // luma sum / 255
COLORREF LxGreyColor(COLORREF color);                        // grey of the luma
COLORREF LxSwapRedBlue(COLORREF color);                      // top byte 0
COLORREF LxMixColors(COLORREF c1, COLORREF c2, int percent); // c1 + (c2 - c1) * percent / 100
COLORREF LxContrastColor(COLORREF color);                    // black on light colours, else white
COLORREF LxSetSaturation(COLORREF color, int thousandths);
// L + change (clamped); the saturation is capped at 0x7FFF.
COLORREF LxAddLightness(int thousandths, COLORREF color);
// Colour 1 - colour 2 in H, L and S; answers dS.
int LxHlsDifference(COLORREF c1, COLORREF c2, int* dH, int* dL, int* dS);
// H + dH (modulo 0x10000), L + dL and S + dS clamped.
COLORREF LxShiftHls(COLORREF color, int dH, int dL, int dS);
// Each given value (thousandths; -1 keeps the colour's own) replaces the colour's.
COLORREF LxSetHls(COLORREF color, int lightness, int hue, int saturation);
COLORREF LxQuarterLightness(COLORREF color);

// A colour held as hue, lightness and saturation.
class LxHls {
public:
  LxHls() = default;
  explicit LxHls(COLORREF color);
  void SetHue(WORD hue) { hue_ = hue; }
  void SetLightness(WORD lightness) { lightness_ = lightness; }
  void SetSaturation(WORD saturation) { saturation_ = saturation; }
  WORD Hue() const { return hue_; }
  WORD Lightness() const { return lightness_; }
  WORD Saturation() const { return saturation_; }
  COLORREF ToColor() const;

private:
  WORD hue_ = 0;
  WORD lightness_ = 0;
  WORD saturation_ = 0;
};

// Pixel comparisons: all four bytes, or blue, green and red; "near" means every compared byte
// differs by less than the tolerance.
bool LxPixelEquals4(const BYTE* a, const BYTE* b);
bool LxPixelEquals3(const BYTE* a, const BYTE* b);
bool LxPixelNear4(const BYTE* a, const BYTE* b, BYTE tolerance);
bool LxPixelNear3(const BYTE* a, const BYTE* b, BYTE tolerance);
int LxPixelNear3Int(const BYTE* a, const BYTE* b, BYTE tolerance);

// Geometry and sizes.
int LxBitmapInfoSize(int colorEntries); // 40 + 4 * n
double LxGaussSigmaFromTaps(int taps);  // (n - 1) / 4.0
// Bounds of a w x h block scaled by s and rotated by (cos, sin): each edge truncated toward zero
// and moved one unit outward when not a whole number.
void LxRotatedBounds(int w, int h, int s, double cosine, double sine, RECT* out);
// The same bounds as floats without rounding: left, right, top, bottom.
void LxRotatedBoundsF(int w, int h, int s, float cosine, float sine, float out[4]);

// Bitmap operations.
// BGRA average of a 4 x 4 block of 32-bpp pixels; advances each row pointer by 4 pixels.
DWORD LxAverage4x4(const BYTE* rows[4]);
// 24 bpp: colour bytes XOR the colour's; 32 bpp: also alpha XOR 255.
int LxXorRect(HBITMAP bitmap, const RECT* rect, COLORREF color);
// 24 bpp: every byte inverted; a 32-bpp bitmap is left as it is.
int LxInvertRect(HBITMAP bitmap, const RECT* rect);
// Rows from colour 1 at the left to colour 2 at the right (per channel a float that grows by
// (c2 - c1) / (right - left) per column, written truncated); 32 bpp gets alpha 255. A one-column
// rectangle gets colour 1.
int LxGradientRectH(HBITMAP bitmap, const RECT* rect, COLORREF c1, COLORREF c2);
// The same gradient g composed onto the pixels: c = ((255 - opacity) * c + opacity * g) / 255.
int LxBlendGradientRectH(HBITMAP bitmap, const RECT* rect, COLORREF c1, COLORREF c2, int opacity);
// Top to bottom; a one-row rectangle gets colour 1.
int LxGradientRectV(HBITMAP bitmap, const RECT* rect, COLORREF c1, COLORREF c2);
// 32 bpp, rectangle required: alpha = alpha * f, f from start / 255 growing by
// (end - start) / (255 * (right - left)) per column (start alone for one column).
int LxFadeAlphaRectH(HBITMAP bitmap, const RECT* rect, BYTE start, BYTE end);
// 32 bpp, rectangle required: alpha = alpha * (k / 255.0), truncated.
int LxScaleAlphaRect(HBITMAP bitmap, const RECT* rect, BYTE k);
// Each colour channel c - k when k < c, else 0; alpha kept.
int LxSubtractColorRect(HBITMAP bitmap, const RECT* rect, COLORREF color);
// Every pixel: colour 1 when its luma sum < threshold, else colour 2 (32 bpp: alpha 255).
int LxThreshold(HBITMAP bitmap, COLORREF c1, COLORREF c2, int threshold);
// Every pixel: colour 1 when its luma sum < low or > high, else colour 2 (alpha kept).
int LxThresholdBand(HBITMAP bitmap, COLORREF c1, COLORREF c2, int low, int high);
// Pixels of the old colour become the new one (32 bpp: alpha 255); with an amount, every other
// pixel moves by (new - old) * amount / 255 per channel, clamped.
int LxReplaceColor(HBITMAP bitmap, BYTE amount, COLORREF oldColor, COLORREF newColor);
// The top-left pixel becomes the colour (32 bpp: alpha 255).
int LxSetFirstPixel(HBITMAP bitmap, COLORREF color);
// 8 bpp: every value 0; 32 bpp: every alpha 0. False for other depths and unreadable bitmaps.
bool LxIsFullyTransparent(HBITMAP bitmap);
// Over the area the three bitmaps share (24-bpp target and picture, 8- or 24-bpp mask whose red
// byte is read), t = mask - low: flag 1: where 0 < t < width the two mix by t; flag 2: the
// picture is copied; both: the picture where t < 0, mixed where 0 <= t < width.
int LxBlendByMaskRamp(HBITMAP target, HBITMAP picture, HBITMAP mask, int low, int width, int flags);
// Calls the callback for every source pixel of the source rectangle, after the clipping of the
// copies (blend.h), with (source pixel, target pixel, x, y, source width, source height).
using LxPixelCallback = std::function<void(BYTE* source, BYTE* target, int x, int y,
                                           int sourceWidth, int sourceHeight)>;
int LxForEachPixel(HBITMAP target, POINT* point, HBITMAP source, const RECT* sourceRect,
                   const LxPixelCallback& callback);
