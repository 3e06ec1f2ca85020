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
    : CPropertyBase(PropertyTypeShape), path_(this, TextCategoryPath, 1) {
  (void)ownerType;
  InitStateForKind(stateKind, PropertyStateOff);
}

CPrtShape::~CPrtShape() = default;

std::unique_ptr<CPropertyBase> CPrtShape::Clone() const {
  auto copy = std::make_unique<CPrtShape>(0, 0);
  copy->CopyFrom(*this);
  return copy;
}

void CPrtShape::ApplyRunMode(int runMode) {
  if (!IsSet()) return;
  if (runMode == 0 || runMode == 4) {
    Release();
  } else {
    Load(path_.GetValue());
  }
}

int CPrtShape::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  record.SelectKey(1);
  if (save) {
    WriteExpressionString(record, path_);
  } else {
    ReadExpressionString(record, path_);
  }
  return 1;
}

bool CPrtShape::IsDifferent(const CPrtShape& other) const {
  return IsStateDifferent(other) || path_.GetStoredText() != other.path_.GetStoredText();
}

void CPrtShape::CopyFrom(const CPrtShape& other) {
  CPropertyBase::CopyFrom(other);
  CopyExpressionField(path_, other.path_);
}

void CPrtShape::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtShape>(other);
}

void CPrtShape::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* shape = dynamic_cast<CPrtShape*>(other);
  if (shape) MergeExpressionField(path_, shape->path_);
}

int CPrtShape::ApplyChanges(const CPropertyBase* oldRecord, const CPropertyBase* newRecord) {
  auto* before = dynamic_cast<const CPrtShape*>(oldRecord);
  auto* after = dynamic_cast<const CPrtShape*>(newRecord);
  if (!before || !after) return 0;
  int changed = 0;
  std::u16string path = path_.GetStoredText();
  ApplyField(path, before->path_.GetStoredText(), after->path_.GetStoredText(), changed);
  if (changed) path_.AssignText(path);
  return changed;
}

void CPrtShape::CollectLocalizable(CLocalizeList& list) {
  if (IsSet()) list.PushBack(&path_);
}

HBITMAP CPrtShape::MakeBitmap(CxImage& image) {
  image.ConvertTo24Bits();
  image.Flip();
  CLxDib dib(image.MakeBitmap());
  if (dib.IsNull()) return nullptr;
  return LxCopyToMask8(dib);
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
  CLxDib mask(LxCopyToMask8(stretched));
  if (mask.IsNull()) return 0;
  return LxMultiplyAlphaByMask(bitmap, mask) ? 1 : 0;
}

void RegisterShapeRecords() {
  RegisterPropertyType(PropertyTypeShape, &MakePropertyRecord<CPrtShape>);
}

namespace {
[[maybe_unused]] const bool kShapeRegistered = (RegisterShapeRecords(), true);
}
