/*
 * Turns a shadow's colour, angle, blur, distance and opacity into geometry and bitmaps, and
 * stores, copies, merges and compares those values. The clamped blur gives a radius, and the angle
 * and distance give an offset; GetShadowRect joins the two, and Render sizes its output to the
 * union of the picture and that rectangle. MakeShadowDib yields the shadow alone and leaves the
 * offset out. The caption variant reuses this drawing code with other defaults.
 */
#include "model/prt_shadow.h"

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/gauss.h"
#include "graphics/lx_dib.h"
#include "graphics/picture_alpha.h"
#include "model/opacity.h"
#include "model/property_factory.h"
#include "platform/gdi/gdi_object.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using Int64 = std::int64_t;

// Edge sums are formed in 64 bits and pinned to the LONG range here, so an edge of 2147483640
// moved by 20 becomes 2147483647 instead of wrapping to a negative value.
LONG Saturate(Int64 value) {
  return static_cast<LONG>(std::clamp<Int64>(value, INT32_MIN, INT32_MAX));
}

} // namespace

CPrtShadow::CPrtShadow(int ownerType, int stateKind) : CPropertyBase(PropertyTypeShadow) {
  int state = PropertyStateOff;
  if (ownerType == 5) {
    blur = 15;
  } else if (ownerType == 12) {
    state = PropertyStateSet;
    blur = 20;
  }
  InitStateForKind(stateKind, state);
}

std::unique_ptr<CPropertyBase> CPrtShadow::Clone() const {
  auto copy = std::make_unique<CPrtShadow>(0, 0);
  copy->CopyFrom(*this);
  return copy;
}

// The keys repeat the numbers of the header's field list and must stay in step with it, in both
// branches. The flags reach the base call only; the five values are written or read without regard
// to them.
int CPrtShadow::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteColor(color);
    record.SelectKey(2).WriteInt32(angle);
    record.SelectKey(3).WriteInt32(blur);
    record.SelectKey(4).WriteInt32(distance);
    record.SelectKey(5).WriteInt32(opacity);
  } else {
    record.SelectKey(1).ReadColor(color);
    record.SelectKey(2).ReadInt32(angle);
    record.SelectKey(3).ReadInt32(blur);
    record.SelectKey(4).ReadInt32(distance);
    record.SelectKey(5).ReadInt32(opacity);
  }
  return 1;
}

bool CPrtShadow::IsDifferent(const CPrtShadow& other) const {
  return IsStateDifferent(other) || color != other.color || angle != other.angle ||
         blur != other.blur || distance != other.distance || opacity != other.opacity;
}

// A null or foreign record fails the cast and counts as unequal. A CPrtTextShadow passes the cast,
// so it is compared by state and values like a plain shadow.
int CPrtShadow::IsEqual(const CPropertyBase* other) const {
  auto* shadow = dynamic_cast<const CPrtShadow*>(other);
  return shadow && !IsDifferent(*shadow) ? 1 : 0;
}

void CPrtShadow::CopyFrom(const CPrtShadow& other) {
  CPropertyBase::CopyFrom(other);
  CopyField(color, other.color, static_cast<COLORREF>(PropertyUnsetMarker::kInt));
  CopyField(angle, other.angle, PropertyUnsetMarker::kInt);
  CopyField(blur, other.blur, PropertyUnsetMarker::kInt);
  // Distance has an unset marker of its own, while the other fields use kInt. The header's field
  // list and MergeMixed name the same marker, and the three places have to agree.
  CopyField(distance, other.distance, PropertyUnsetMarker::kOffset);
  CopyField(opacity, other.opacity, PropertyUnsetMarker::kInt);
}

void CPrtShadow::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtShadow>(other);
}

void CPrtShadow::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* shadow = dynamic_cast<CPrtShadow*>(other);
  if (!shadow) return;
  MergeField(color, shadow->color, static_cast<COLORREF>(PropertyUnsetMarker::kInt));
  MergeField(angle, shadow->angle, PropertyUnsetMarker::kInt);
  MergeField(blur, shadow->blur, PropertyUnsetMarker::kInt);
  MergeField(distance, shadow->distance, PropertyUnsetMarker::kOffset);
  MergeField(opacity, shadow->opacity, PropertyUnsetMarker::kInt);
}

// Both records must be shadows; if either is null or of another type, nothing is applied and 0 is
// answered. The five calls share one result flag.
int CPrtShadow::ApplyChanges(const CPropertyBase* oldRecord, const CPropertyBase* newRecord) {
  auto* before = dynamic_cast<const CPrtShadow*>(oldRecord);
  auto* after = dynamic_cast<const CPrtShadow*>(newRecord);
  if (!before || !after) return 0;
  int changed = 0;
  ApplyField(color, before->color, after->color, changed);
  ApplyField(angle, before->angle, after->angle, changed);
  ApplyField(blur, before->blur, after->blur, changed);
  ApplyField(distance, before->distance, after->distance, changed);
  ApplyField(opacity, before->opacity, after->opacity, changed);
  return changed;
}

int CPrtShadow::GetUsableBlur() const {
  return std::clamp(blur, 0, kMaxBlur);
}

// Dividing by 10.0 keeps the fraction, so blur 15 means sigma 1.5. Adding 1 before halving rounds
// an odd kernel size up: 19 gives 10.
int CPrtShadow::GetBlurRadius() const {
  return (LxGaussKernelSize(GetUsableBlur() / 10.0) + 1) / 2;
}

POINT CPrtShadow::GetOffset() const {
  constexpr double kPi = 3.1415927410125732; // single precision
  const double a = angle * kPi / 180;
  POINT offset;
  offset.x = LxRound(std::cos(a) * distance);
  // Angles run counter-clockwise while bitmap rows grow downward, hence the minus sign. The
  // defaults, angle 315 and distance 2, give 1.41 both ways and round to (1, 1), a shadow to the
  // lower right.
  offset.y = -LxRound(std::sin(a) * distance);
  return offset;
}

RECT CPrtShadow::GetShadowRect(const RECT& rect) const {
  if (!IsSet()) return rect;
  const POINT offset = GetOffset();
  const Int64 r = GetBlurRadius();
  // With offset (1, 1) and radius 10, a rectangle from (0, 0) to (100, 50) becomes (-9, -9) to
  // (111, 61).
  return RECT{Saturate(Int64{rect.left} + offset.x - r), Saturate(Int64{rect.top} + offset.y - r),
              Saturate(Int64{rect.right} + offset.x + r),
              Saturate(Int64{rect.bottom} + offset.y + r)};
}

HBITMAP CPrtShadow::MakeShadowDib(HBITMAP bitmap) const {
  if (!bitmap || !IsSet()) return nullptr;
  const int r = GetBlurRadius();
  const SIZE size = LxGetBitmapSize(bitmap);
  HBITMAP shadow = LxCreateDib32(nullptr, size.cx + 2 * r, size.cy + 2 * r, 0);
  if (!shadow) return nullptr;
  // Placing the picture at (r, r) leaves an equal margin on all four sides for the blur. Angle and
  // distance play no part, so a caller that wants the shadow displaced has to add GetOffset.
  LxDrawShadow(shadow, r, r, bitmap, GetUsableBlur() / 10.0, OpacityToAlpha(opacity), color);
  return shadow;
}

HBITMAP CPrtShadow::Render(HBITMAP bitmap, int combine) const {
  if (!IsSet() || !bitmap) return combine ? bitmap : nullptr;
  const SIZE size = LxGetBitmapSize(bitmap);
  const RECT q{0, 0, size.cx, size.cy};
  const RECT s = GetShadowRect(q);
  const Int64 uLeft = std::min(q.left, s.left), uTop = std::min(q.top, s.top);
  const Int64 uWidth = Int64{std::max(q.right, s.right)} - uLeft;
  const Int64 uHeight = Int64{std::max(q.bottom, s.bottom)} - uTop;
  HBITMAP out = nullptr;
  // The bitmap sizes are int, so a union too large for that is not cast but leaves out null and
  // takes the same exit as a failed creation.
  if (uWidth > 0 && uHeight > 0 && uWidth <= INT32_MAX && uHeight <= INT32_MAX) {
    out = LxCreateDib32(nullptr, static_cast<int>(uWidth), static_cast<int>(uHeight), 0);
  }
  // Without a bitmap to draw into, the caller keeps its own.
  if (!out) return combine ? bitmap : nullptr;

  CLxDib mask(LxMaskFromColor(bitmap, 255, 0, 0));
  // Half the shadow rectangle's growth over the picture is the blur margin again: widths 120 and
  // 100 give 10. LxDrawShadow takes the corner of the unblurred shape, so the margin is added to
  // the corner of the blurred area.
  const int d = ((s.right - s.left) - (q.right - q.left)) / 2;
  LxDrawShadow(out, static_cast<int>(s.left - uLeft + d), static_cast<int>(s.top - uTop + d), mask,
               GetUsableBlur() / 10.0, OpacityToAlpha(opacity), color);
  if (combine) {
    // A shadow reaching past the left or top edge pushes the picture inward: with the union
    // starting at -9, the picture is drawn at 9.
    POINT at{static_cast<LONG>(q.left - uLeft), static_cast<LONG>(q.top - uTop)};
    LxBlendBitmapRect(out, &at, bitmap, nullptr, 255);
    // The caller's bitmap is deleted only here, after it has been blended in. With combine, the
    // caller must go on with the returned handle alone.
    platform::DeleteObject(bitmap);
  }
  return out;
}

// --- CPrtTextShadow -----------------------------------------------------------------------------

CPrtTextShadow::CPrtTextShadow(int ownerType, int stateKind) : CPrtShadow(ownerType, stateKind) {
  // The base constructor has already set the plain shadow's type and owner defaults, and these
  // lines replace them. Owner type 12 therefore ends with blur 15, not 20, and the state is
  // initialised again from off.
  Init(PropertyTypeTextShadow);
  blur = 15;
  distance = 2;
  InitStateForKind(stateKind, PropertyStateOff);
}

// Without this override the inherited Clone would build a plain CPrtShadow from a caption's
// shadow.
std::unique_ptr<CPropertyBase> CPrtTextShadow::Clone() const {
  auto copy = std::make_unique<CPrtTextShadow>(0, 0);
  copy->CopyFrom(*this);
  return copy;
}

void RegisterShadowRecords() {
  RegisterPropertyType(PropertyTypeShadow, &MakePropertyRecord<CPrtShadow>);
  RegisterPropertyType(PropertyTypeTextShadow, &MakePropertyRecord<CPrtTextShadow>);
}

namespace {
[[maybe_unused]] const bool kShadowRegistered = (RegisterShadowRecords(), true);
}
