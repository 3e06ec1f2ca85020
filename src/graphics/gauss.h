#pragma once
// Gaussian smoothing of 8-bpp masks with a separable kernel in 16-bit fixed point, and soft
// drop shadows drawn with it: the mask of the casting shape is copied onto a larger 8-bpp canvas
// with a margin on every side, the canvas is blurred, and a flat colour is painted through it.
//
// Kernel weights are g(x) = exp(-x^2 / (2 sigma^2)) / (sigma * 2.5066); n = 2 * round(2 sigma) + 1
// taps, each (g / sum) * 65535 truncated, so the taps sum to a few units below 65535 and a solid
// area comes out at 253 after both passes, never 255. Taps that fall outside the bitmap are
// skipped without renormalising, so pixels near an edge come out darker than the interior.
//
// A sigma that is negative or not a number counts as 0.

#include "platform/gdi/bitmap.h"
#include "platform/base/types.h"

#include <memory>

// The odd tap count 2 * LxRound(2 * sigma) + 1; 0 when the kernel would exceed kLxMaxGaussTaps.
int LxGaussKernelSize(double sigma);
inline constexpr int kLxMaxGaussTaps = 1 << 22;

class LxFilter_GaussSmoothing {
public:
  explicit LxFilter_GaussSmoothing(double sigma) : sigma_(sigma) {}
  virtual ~LxFilter_GaussSmoothing() = default;

  // Blurs an 8-bpp bitmap in place: a horizontal pass into a work buffer of width x height
  // bytes, a vertical pass back, each value (sum of value * tap) >> 16. False, and the bitmap
  // untouched, when it cannot be read, has no memory, is not 8 bpp, or the kernel or the work
  // buffer cannot be had.
  virtual bool Apply(HBITMAP bitmap);
  // Builds the kernel into a new array; answers the tap count (0 when it cannot be built).
  virtual unsigned BuildKernel(std::unique_ptr<int[]>* taps);
  // The Gaussian weight at distance x.
  virtual double KernelValue(double x);

  int GetKernelSize() const { return LxGaussKernelSize(sigma_); }
  double Sigma() const { return sigma_; }

private:
  double sigma_;
};

// Draws a shadow of the mask (8 bpp; a 24-bpp mask gives its luma, a 32-bpp picture its alpha)
// whose top-left corner lands at (x, y) of the target (24 or 32 bpp): a canvas with a margin of
// LxRound(2 sigma) + 1 pixels, blurred unless sigma is 0, painted with the colour at the opacity
// (LxPaintColorThroughMask) at (x - margin, y - margin). Answers 1 when painted, 0 (nothing
// painted) when the target or the mask cannot be read or has another depth, or the canvas or
// the blur fails.
int LxDrawShadow(HBITMAP target, int x, int y, HBITMAP mask, double sigma, int opacity,
                 COLORREF color);
// Blurs the 8-bpp mask itself in place (unless sigma is 0) and paints the colour through it at
// (x, y). 0 when the mask is not an 8-bpp bitmap, the blur fails or the paint does nothing.
int LxBlurMaskAndPaint(HBITMAP target, int x, int y, HBITMAP mask, double sigma, int opacity,
                       COLORREF color);
// The same with a kernel width n: sigma = (n - 1) / 4.0.
int LxBlurMaskAndPaintByWidth(HBITMAP target, int x, int y, HBITMAP mask, int kernelWidth,
                              int opacity, COLORREF color);
// LxDrawShadow with sigma = (n - 1) / 4.0.
int LxDrawShadowByWidth(HBITMAP target, int x, int y, HBITMAP mask, int kernelWidth, int opacity,
                        COLORREF color);

// A plain box blur of an 8-bpp bitmap in place, 2 * radius + 1 pixels wide in each direction
// with running sums (value = sum / (2 * radius + 1), pixels outside skipped as by the Gaussian):
// the cheapest separable blur, the yardstick of the Gaussian's speed. False as Apply is.
bool LxBoxBlur(HBITMAP bitmap, int radius);
