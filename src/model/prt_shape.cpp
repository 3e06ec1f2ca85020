/*
 * Loads a mask picture through the picture cache and cuts 32-bpp bitmaps to it by scaling their
 * alpha. MakeBitmap turns a decoded file into the 8-bpp mask, ApplyRunMode loads or releases it,
 * and CutToShape changes nothing until a mask is held.
 */
#include "model/prt_shape.h"

#include "graphics/alpha_blend.h"
#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/lx_dib.h"
#include "graphics/mask.h"
#include "model/property_factory.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_object.h"

CPrtShape::CPrtShape(int ownerType, int stateKind)
    : CFieldRecord(PropertyTypeShape), path_(this, TextCategoryPath, 1) {
  (void)ownerType;
  InitStateForKind(stateKind, PropertyStateOff);
}

CPrtShape::~CPrtShape() = default;

void CPrtShape::ApplyRunMode(int runMode) {
  if (!IsSet()) return;
  if (runMode == 0 || runMode == 4) {
    Release();
  } else {
    CImageManager::Load(path_.GetValue());
  }
}

void CPrtShape::CollectLocalizable(CLocalizeList& list) {
  if (IsSet()) list.PushBack(&path_);
}

HBITMAP CPrtShape::MakeBitmap(CxImage& image) {
  image.ConvertTo24Bits();
  image.Flip();
  CLxDib dib(image.MakeBitmap());
  if (dib.IsNull()) return nullptr;
  return LxCopyToMask8(dib.GetHandle());
}

void CPrtShape::SharePicture(const CPrtShape& other) {
  Select(other.GetId());
}

int CPrtShape::CutToShape(HBITMAP bitmap) const {
  if (!IsSet()) return 0;
  HBITMAP picture = GetBitmap();
  if (!picture || !bitmap) return 0;
  const SIZE size = LxGetBitmapSize(bitmap);
  if (size.cx <= 0 || size.cy <= 0) return 0;
  CLxDib stretched(LxStretchBitmap(picture, size.cx, size.cy, COLORONCOLOR, true));
  if (stretched.IsNull()) return 0;
  CLxDib mask(LxCopyToMask8(stretched.GetHandle()));
  if (mask.IsNull()) return 0;
  // This is the only call that writes to the caller's bitmap, so each earlier exit leaves it as it
  // was. The mask has been brought to the bitmap's size and to 8 bpp first; a mask value of 128
  // turns alpha 200 into 100.
  return LxMultiplyAlphaByMask(bitmap, mask.GetHandle()) ? 1 : 0;
}

void RegisterShapeRecords() {
  RegisterPropertyType(PropertyTypeShape, &MakePropertyRecord<CPrtShape>);
}
