#include "model/prt_background.h"

#include "graphics/alpha_blend.h"
#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/picture_alpha.h"
#include "model/inner_variable_id.h"
#include "model/object_type_id.h"
#include "model/opacity.h"
#include "model/property_factory.h"
#include "model/variable_value_type.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_object.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

using Int64 = std::int64_t;

// A rectangle in 64 bits: sizes and offsets taken from stored records may reach far beyond the
// target, and the geometry must not overflow before it is cut to the target.
struct Rect64 {
  Int64 left = 0, top = 0, right = 0, bottom = 0;
};

// AlignRectInRect in 64 bits: the rectangle of size w x h placed in the frame by the code.
Rect64 Align(int alignment, const Rect64& frame, Int64 w, Int64 h) {
  const Int64 centreX = frame.left + (frame.right - frame.left - w) / 2;
  const Int64 middleY = frame.top + (frame.bottom - frame.top - h) / 2;
  Int64 x = frame.left, y = frame.top;
  switch (alignment) {
  case 0:
    x = centreX, y = middleY;
    break;
  case 2:
    y = middleY;
    break;
  case 3:
    y = frame.bottom - h;
    break;
  case 4:
    x = centreX;
    break;
  case 5:
    x = centreX, y = frame.bottom - h;
    break;
  case 6:
    x = frame.right - w;
    break;
  case 7:
    x = frame.right - w, y = middleY;
    break;
  case 8:
    x = frame.right - w, y = frame.bottom - h;
    break;
  default: // 1 and any other code: the frame's top left
    break;
  }
  return Rect64{x, y, x + w, y + h};
}

// A double truncated toward zero into 64 bits, kept within a range that no sum here overflows.
Int64 Trunc(double value) {
  constexpr double kLimit = 4.0e18;
  if (!(value > -kLimit)) return static_cast<Int64>(-kLimit);
  if (!(value < kLimit)) return static_cast<Int64>(kLimit);
  return static_cast<Int64>(value);
}

int ToInt(Int64 value) {
  return static_cast<int>(std::clamp<Int64>(value, INT32_MIN, INT32_MAX));
}

// Tiles w x h pictures over r from its top-left corner; draw(x, y, w, h, sx, sy, sw, sh) puts one
// block of the picture (fx, fy source pixels per target pixel) onto the target.
template <class Draw>
void Tile(HBITMAP target, HBITMAP picture, const Rect64& r, Int64 w, Int64 h, double fx, double fy,
          bool opaque, const Draw& draw) {
  const auto drawBand = [&](Int64 y) {
    const Int64 th = std::min(h, r.bottom - y);
    for (Int64 x = r.left; x < r.right; x += w) {
      const Int64 tw = std::min(w, r.right - x);
      draw(x, y, tw, th, 0, 0, Trunc(static_cast<double>(tw) * fx),
           Trunc(static_cast<double>(th) * fy));
    }
  };
  // An opaque picture drawn fully opaque leaves pixels that do not depend on what was under
  // them, so every whole band below the first is the first one again: copied rows.
  const SIZE targetSize = LxGetBitmapSize(target);
  const int depth = LxGetBitsPerPixel(target);
  const bool repeat = opaque && LxGetBitsPerPixel(picture) == 24 && (depth == 24 || depth == 32) &&
                      r.top >= 0 && h < r.bottom - r.top && r.top + h <= targetSize.cy;
  Int64 y = r.top;
  if (repeat) {
    drawBand(y);
    const Int64 whole = r.top + (r.bottom - r.top) / h * h;
    LxRepeatRowBand(target, ToInt(r.left), ToInt(r.right), ToInt(r.top), ToInt(h), ToInt(whole));
    y = whole;
  }
  for (; y < r.bottom; y += h) drawBand(y);
}

} // namespace

CPrtBackground::CPrtBackground(int ownerType, int stateKind)
    : CFieldRecord(PropertyTypeBackground), path_(this, TextCategoryPath, 1) {
  InitStateForKind(stateKind, ownerType == ObjectTypeImage ? PropertyStateSet : PropertyStateOff);
}

CPrtBackground::~CPrtBackground() = default;

void CPrtBackground::RegisterVariables(IInnerVariableRegistry& registry, int ownerType) {
  (void)ownerType;
  RegisterFieldVariable(registry, InnerVariableTexturePath, VariableMirroredText,
                        PropertyTypeBackground, 3);
  path_.SetLiteral(1);
}

void CPrtBackground::ApplyRunMode(int runMode) {
  if (!IsSet()) return;
  if (runMode == 0 || runMode == 4) {
    Release();
  } else {
    CImageManager::Load(path_.GetValue());
  }
}

void CPrtBackground::CollectLocalizable(CLocalizeList& list) {
  if (IsSet()) list.PushBack(&path_);
}

PropertyFieldLocator CPrtBackground::GetVariableFieldOffset(int variableId) {
  if (variableId == InnerVariableTexturePath) return PropertyFieldLocator::ForLocalizable(path_);
  return PropertyFieldLocator::None();
}

HBITMAP CPrtBackground::MakeBitmap(CxImage& image) {
  if (image.HasAlpha()) {
    image.ConvertTo24Bits();
    image.Flip();
    HBITMAP dib = image.MakeBitmap();
    if (!dib) return nullptr;
    const std::size_t layer =
        static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height());
    HBITMAP out = LxAddAlphaPlane(dib, image.AlphaPointer(), layer);
    platform::DeleteObject(dib);
    return out;
  }
  image.ConvertTo24Bits();
  if (image.TransparentIndex() < 0) return image.MakeBitmap();
  image.Flip();
  HBITMAP dib = image.MakeBitmap();
  if (!dib) return nullptr;
  const RGBQUAD key = image.TransparentColor();
  HBITMAP out = LxColorKeyToAlpha(dib, RGB(key.rgbRed, key.rgbGreen, key.rgbBlue));
  platform::DeleteObject(dib);
  return out;
}

void CPrtBackground::SharePicture(const CPrtBackground& other) {
  Select(other.GetId());
}

void CPrtBackground::Paint(HBITMAP target, const RECT* rect) const {
  if (!IsSet() || GetId() == -1) return;
  HBITMAP picture = GetBitmap();
  if (!picture) return;
  const SIZE pictureSize = LxScaledBitmapSize(picture, 1.0f);
  const Int64 pw = pictureSize.cx, ph = pictureSize.cy;
  RECT frame{};
  if (rect) {
    frame = *rect;
  } else {
    LxGetBitmapBounds(&frame, target);
  }
  const Rect64 r{frame.left, frame.top, frame.right, frame.bottom};
  const Int64 rw = r.right - r.left, rh = r.bottom - r.top;
  if (rw <= 0 || rh <= 0 || pw <= 0 || ph <= 0) return;
  const int alpha = OpacityToAlpha(opacity);
  auto draw = [&](Int64 x, Int64 y, Int64 w, Int64 h, Int64 sx, Int64 sy, Int64 sw, Int64 sh) {
    LxAlphaBlendBitmap(target, ToInt(x), ToInt(y), ToInt(w), ToInt(h), picture, ToInt(sx),
                       ToInt(sy), ToInt(sw), ToInt(sh), HALFTONE, alpha);
  };

  if (mode == BackgroundStretch) {
    draw(r.left, r.top, rw, rh, 0, 0, pw, ph);
    return;
  }
  if (mode == BackgroundFit) {
    const double f = std::min(static_cast<double>(rw) / static_cast<double>(pw),
                              static_cast<double>(rh) / static_cast<double>(ph));
    const Int64 w = LxRound(f * static_cast<double>(pw));
    const Int64 h = LxRound(f * static_cast<double>(ph));
    draw(r.left + (r.right - w - r.left) / 2, r.top + (r.bottom - h - r.top) / 2, w, h, 0, 0, pw,
         ph);
    return;
  }
  if (mode != BackgroundSized && mode != BackgroundOwnSize) return;

  // The size of one picture on the target and the source pixels per target pixel.
  Int64 w = pw, h = ph;
  if (mode == BackgroundSized) {
    w = widthInPercent ? Trunc(width * static_cast<double>(rw) / 100.0) : width;
    h = heightInPercent ? Trunc(height * static_cast<double>(rh) / 100.0) : height;
  }
  // A size of 0 or less draws nothing (and could never step a tiling forward).
  if (w <= 0 || h <= 0) return;
  const double fx = mode == BackgroundSized ? static_cast<double>(pw) / static_cast<double>(w) : 1;
  const double fy = mode == BackgroundSized ? static_cast<double>(ph) / static_cast<double>(h) : 1;

  if (tile) {
    Tile(target, picture, r, w, h, fx, fy, alpha == 255, draw);
    return;
  }

  Rect64 d = Align(alignment, r, w, h);
  const Int64 dx = offsetXInPercent ? rw * offsetX / 100 : offsetX;
  const Int64 dy = offsetYInPercent ? rh * offsetY / 100 : offsetY;
  d.left += dx, d.right += dx, d.top += dy, d.bottom += dy;
  const Rect64 i{std::max(d.left, r.left), std::max(d.top, r.top), std::min(d.right, r.right),
                 std::min(d.bottom, r.bottom)};
  if (i.right <= i.left || i.bottom <= i.top) return;
  const Int64 iw = i.right - i.left, ih = i.bottom - i.top;
  const Int64 sx = std::max<Int64>(0, -Trunc(static_cast<double>(d.left - r.left) * fx));
  const Int64 sy = std::max<Int64>(0, -Trunc(static_cast<double>(d.top - r.top) * fy));
  const Int64 sw = Trunc(fx * static_cast<double>(std::min(iw, w)));
  const Int64 sh = Trunc(fy * static_cast<double>(std::min(ih, h)));
  draw(i.left, i.top, iw, ih, sx, sy, sw, sh);
}

void RegisterBackgroundRecords() {
  RegisterPropertyType(PropertyTypeBackground, &MakePropertyRecord<CPrtBackground>);
}
