#include "model/prt_geometry.h"

#include "model/property_factory.h"

#include <algorithm>

// --- CPrtViewIV ---------------------------------------------------------------------------------

CPrtViewIV::CPrtViewIV() : CPropertyBase(PropertyTypeViewIV) {
  SetFlagWord1(0);
}

bool CPrtViewIV::ShowsMouseVariables(int ownerType) {
  return (ownerType >= 2 && ownerType <= 5) || ownerType == 11 || ownerType == 12 ||
         ownerType == 15 || ownerType == 22 || (ownerType >= 30 && ownerType <= 34) ||
         ownerType == 38 || (ownerType >= 41 && ownerType <= 45);
}

void CPrtViewIV::RegisterVariables(IInnerVariableRegistry& registry, int ownerType) {
  if (!ShowsMouseVariables(ownerType)) return;
  for (int id : {6, 7}) { // MouseOver, MouseLBtnDown
    InnerVariableInfo info;
    info.parent = this;
    info.id = id;
    info.valueType = 0;
    info.propertyId = -1;
    info.accessFlags = 5;
    info.initialValue = u"0";
    registry.RegisterInnerVariable(info);
  }
}

std::unique_ptr<CPropertyBase> CPrtViewIV::Clone() const {
  return std::make_unique<CPrtViewIV>();
}

void CPrtViewIV::AssignFrom(CPropertyBase& other) {
  CPropertyBase::CopyFrom(other);
}

// --- CPrtPosition -------------------------------------------------------------------------------

RECT UnionRects(const RECT& a, const RECT& b) {
  if (a.IsEmpty()) return b.IsEmpty() ? RECT{} : b;
  if (b.IsEmpty()) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

CPrtPosition::CPrtPosition(int ownerType, int stateKind) : CPropertyBase(PropertyTypePosition) {
  (void)ownerType;
  InitStateForKind(stateKind, PropertyStateSet);
}

std::unique_ptr<CPropertyBase> CPrtPosition::Clone() const {
  auto copy = std::make_unique<CPrtPosition>(0, 0);
  copy->CopyFrom(*this);
  return copy;
}

int CPrtPosition::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteInt32(top);
    record.SelectKey(2).WriteInt32(bottom);
    record.SelectKey(3).WriteInt32(left);
    record.SelectKey(4).WriteInt32(right);
    for (int i = 0; i < 4; ++i) record.SelectKey(5 + i).WriteDouble(doubles_[i]);
    // The flags share key 8 with the fourth double, as the stored files have it.
    record.SelectKey(8).WriteInt32(positionFlags_);
  } else {
    record.SelectKey(1).ReadInt32(top);
    record.SelectKey(2).ReadInt32(bottom);
    record.SelectKey(3).ReadInt32(left);
    record.SelectKey(4).ReadInt32(right);
    for (int i = 0; i < 4; ++i) record.SelectKey(5 + i).ReadDouble(doubles_[i]);
    record.SelectKey(8).ReadInt32(positionFlags_);
  }
  return 1;
}

void CPrtPosition::CopyFrom(const CPrtPosition& other) {
  CPropertyBase::CopyFrom(other);
  if (GetMaskFlag() != 0 && merged_ != 0) return;
  left = other.left;
  top = other.top;
  right = other.right;
  bottom = other.bottom;
  std::copy(std::begin(other.doubles_), std::end(other.doubles_), std::begin(doubles_));
  positionFlags_ = other.positionFlags_;
}

void CPrtPosition::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtPosition>(other);
}

void CPrtPosition::MergeMixed(CPropertyBase* other, int first) {
  if (!other) return;
  merged_ = 1;
  if (first) {
    AssignFrom(*other);
    return;
  }
  MergeState(*other);
  if (auto* position = dynamic_cast<CPrtPosition*>(other)) {
    SetRect(UnionRects(GetRect(), position->GetRect()));
  }
}

void CPrtPosition::SetRect(int l, int t, int r, int b) {
  left = l;
  top = t;
  right = r;
  bottom = b;
}

// --- CPrtTransform ------------------------------------------------------------------------------

CPrtTransform::CPrtTransform(int ownerType, int stateKind) : CPropertyBase(PropertyTypeTransform) {
  (void)ownerType;
  InitStateForKind(stateKind, PropertyStateOff);
}

std::unique_ptr<CPropertyBase> CPrtTransform::Clone() const {
  auto copy = std::make_unique<CPrtTransform>(0, 0);
  copy->CopyFrom(*this);
  return copy;
}

int CPrtTransform::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteDouble(scaleX_);
    record.SelectKey(2).WriteDouble(scaleY_);
    record.SelectKey(3).WriteInt32(slant_);
  } else {
    record.SelectKey(1).ReadDouble(scaleX_);
    record.SelectKey(2).ReadDouble(scaleY_);
    record.SelectKey(3).ReadInt32(slant_);
  }
  return 1;
}

bool CPrtTransform::IsDifferent(const CPrtTransform& other) const {
  return IsStateDifferent(other) || scaleX_ != other.scaleX_ || scaleY_ != other.scaleY_ ||
         slant_ != other.slant_;
}

int CPrtTransform::IsEqual(const CPropertyBase* other) const {
  auto* transform = dynamic_cast<const CPrtTransform*>(other);
  return transform && !IsDifferent(*transform) ? 1 : 0;
}

void CPrtTransform::CopyFrom(const CPrtTransform& other) {
  CPropertyBase::CopyFrom(other);
  CopyDoubleField(scaleX_, other.scaleX_);
  CopyDoubleField(scaleY_, other.scaleY_);
  CopyField(slant_, other.slant_, PropertyUnsetMarker::kEffectAmount);
}

void CPrtTransform::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtTransform>(other);
}

void CPrtTransform::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* transform = dynamic_cast<CPrtTransform*>(other);
  if (!transform) return;
  MergeDoubleField(scaleX_, transform->scaleX_);
  MergeDoubleField(scaleY_, transform->scaleY_);
  MergeField(slant_, transform->slant_, PropertyUnsetMarker::kEffectAmount);
}

int CPrtTransform::ApplyChanges(const CPropertyBase* oldRecord, const CPropertyBase* newRecord) {
  auto* before = dynamic_cast<const CPrtTransform*>(oldRecord);
  auto* after = dynamic_cast<const CPrtTransform*>(newRecord);
  if (!before || !after) return 0;
  int changed = 0;
  ApplyField(scaleX_, before->scaleX_, after->scaleX_, changed);
  ApplyField(scaleY_, before->scaleY_, after->scaleY_, changed);
  ApplyField(slant_, before->slant_, after->slant_, changed);
  return changed;
}

// --- CPrtMargins --------------------------------------------------------------------------------

CPrtMargins::CPrtMargins(int ownerType, int stateKind) : CPropertyBase(PropertyTypeMargins) {
  (void)ownerType;
  InitStateForKind(stateKind, PropertyStateOff);
}

std::unique_ptr<CPropertyBase> CPrtMargins::Clone() const {
  auto copy = std::make_unique<CPrtMargins>(0, 0);
  copy->CopyFrom(*this);
  return copy;
}

int CPrtMargins::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  int* fields[] = {&left, &top, &right, &bottom};
  for (int i = 0; i < 4; ++i) {
    record.SelectKey(1 + i);
    if (save) {
      record.WriteInt32(*fields[i]);
    } else {
      record.ReadInt32(*fields[i]);
    }
  }
  return 1;
}

bool CPrtMargins::IsDifferent(const CPrtMargins& other) const {
  return IsStateDifferent(other) || left != other.left || top != other.top ||
         right != other.right || bottom != other.bottom;
}

int CPrtMargins::IsEqual(const CPropertyBase* other) const {
  auto* margins = dynamic_cast<const CPrtMargins*>(other);
  return margins && !IsDifferent(*margins) ? 1 : 0;
}

void CPrtMargins::CopyFrom(const CPrtMargins& other) {
  CPropertyBase::CopyFrom(other);
  CopyField(left, other.left, PropertyUnsetMarker::kInt);
  CopyField(top, other.top, PropertyUnsetMarker::kInt);
  CopyField(right, other.right, PropertyUnsetMarker::kInt);
  CopyField(bottom, other.bottom, PropertyUnsetMarker::kInt);
}

void CPrtMargins::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtMargins>(other);
}

void CPrtMargins::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* margins = dynamic_cast<CPrtMargins*>(other);
  if (!margins) return;
  MergeField(left, margins->left, PropertyUnsetMarker::kInt);
  MergeField(top, margins->top, PropertyUnsetMarker::kInt);
  MergeField(right, margins->right, PropertyUnsetMarker::kInt);
  MergeField(bottom, margins->bottom, PropertyUnsetMarker::kInt);
}

int CPrtMargins::ApplyChanges(const CPropertyBase* oldRecord, const CPropertyBase* newRecord) {
  auto* before = dynamic_cast<const CPrtMargins*>(oldRecord);
  auto* after = dynamic_cast<const CPrtMargins*>(newRecord);
  if (!before || !after) return 0;
  int changed = 0;
  ApplyField(left, before->left, after->left, changed);
  ApplyField(top, before->top, after->top, changed);
  ApplyField(right, before->right, after->right, changed);
  ApplyField(bottom, before->bottom, after->bottom, changed);
  return changed;
}

// --- CPrtRoundness ------------------------------------------------------------------------------

CPrtRoundness::CPrtRoundness(int ownerType, int stateKind) : CPropertyBase(PropertyTypeRoundness) {
  const bool shapedButton = ownerType == 38;
  roundness_ = shapedButton ? 25 : 50;
  InitStateForKind(stateKind, shapedButton ? PropertyStateSet : PropertyStateOff);
}

std::unique_ptr<CPropertyBase> CPrtRoundness::Clone() const {
  auto copy = std::make_unique<CPrtRoundness>(0, 0);
  copy->CopyFrom(*this);
  return copy;
}

int CPrtRoundness::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteInt32(roundness_);
  } else {
    record.SelectKey(1).ReadInt32(roundness_);
  }
  return 1;
}

bool CPrtRoundness::IsDifferent(const CPrtRoundness& other) const {
  return IsStateDifferent(other) || roundness_ != other.roundness_;
}

int CPrtRoundness::IsEqual(const CPropertyBase* other) const {
  auto* roundness = dynamic_cast<const CPrtRoundness*>(other);
  return roundness && !IsDifferent(*roundness) ? 1 : 0;
}

void CPrtRoundness::CopyFrom(const CPrtRoundness& other) {
  CPropertyBase::CopyFrom(other);
  CopyField(roundness_, other.roundness_, PropertyUnsetMarker::kInt);
}

void CPrtRoundness::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtRoundness>(other);
}

void CPrtRoundness::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  if (auto* roundness = dynamic_cast<CPrtRoundness*>(other)) {
    MergeField(roundness_, roundness->roundness_, PropertyUnsetMarker::kInt);
  }
}

int CPrtRoundness::ApplyChanges(const CPropertyBase* oldRecord, const CPropertyBase* newRecord) {
  auto* before = dynamic_cast<const CPrtRoundness*>(oldRecord);
  auto* after = dynamic_cast<const CPrtRoundness*>(newRecord);
  if (!before || !after) return 0;
  int changed = 0;
  ApplyField(roundness_, before->roundness_, after->roundness_, changed);
  return changed;
}

// --- CPrtEllipseForm ----------------------------------------------------------------------------

CPrtEllipseForm::CPrtEllipseForm(int ownerType, int stateKind)
    : CPropertyBase(PropertyTypeEllipseForm) {
  (void)ownerType;
  InitStateForKind(stateKind, PropertyStateOff);
}

std::unique_ptr<CPropertyBase> CPrtEllipseForm::Clone() const {
  auto copy = std::make_unique<CPrtEllipseForm>(0, 0);
  copy->CopyFrom(*this);
  return copy;
}

int CPrtEllipseForm::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteInt32(form_);
    record.SelectKey(2).WriteInt32(startAngle_);
    record.SelectKey(3).WriteInt32(endAngle_);
  } else {
    record.SelectKey(1).ReadInt32(form_);
    record.SelectKey(2).ReadInt32(startAngle_);
    record.SelectKey(3).ReadInt32(endAngle_);
  }
  return 1;
}

bool CPrtEllipseForm::IsDifferent(const CPrtEllipseForm& other) const {
  return IsStateDifferent(other) || form_ != other.form_ || startAngle_ != other.startAngle_ ||
         endAngle_ != other.endAngle_;
}

int CPrtEllipseForm::IsEqual(const CPropertyBase* other) const {
  auto* form = dynamic_cast<const CPrtEllipseForm*>(other);
  return form && !IsDifferent(*form) ? 1 : 0;
}

void CPrtEllipseForm::CopyFrom(const CPrtEllipseForm& other) {
  CPropertyBase::CopyFrom(other);
  CopyField(form_, other.form_, PropertyUnsetMarker::kInt);
  CopyField(startAngle_, other.startAngle_, PropertyUnsetMarker::kInt);
  CopyField(endAngle_, other.endAngle_, PropertyUnsetMarker::kInt);
}

void CPrtEllipseForm::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtEllipseForm>(other);
}

void CPrtEllipseForm::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* form = dynamic_cast<CPrtEllipseForm*>(other);
  if (!form) return;
  MergeField(form_, form->form_, PropertyUnsetMarker::kInt);
  MergeField(startAngle_, form->startAngle_, PropertyUnsetMarker::kInt);
  MergeField(endAngle_, form->endAngle_, PropertyUnsetMarker::kInt);
}

int CPrtEllipseForm::ApplyChanges(const CPropertyBase* oldRecord, const CPropertyBase* newRecord) {
  auto* before = dynamic_cast<const CPrtEllipseForm*>(oldRecord);
  auto* after = dynamic_cast<const CPrtEllipseForm*>(newRecord);
  if (!before || !after) return 0;
  int changed = 0;
  ApplyField(form_, before->form_, after->form_, changed);
  ApplyField(startAngle_, before->startAngle_, after->startAngle_, changed);
  ApplyField(endAngle_, before->endAngle_, after->endAngle_, changed);
  return changed;
}

// --- Registration -------------------------------------------------------------------------------

void RegisterGeometryRecords() {
  RegisterPropertyType(PropertyTypePosition, &MakePropertyRecord<CPrtPosition>);
  RegisterPropertyType(PropertyTypeTransform, &MakePropertyRecord<CPrtTransform>);
  RegisterPropertyType(PropertyTypeMargins, &MakePropertyRecord<CPrtMargins>);
  RegisterPropertyType(PropertyTypeRoundness, &MakePropertyRecord<CPrtRoundness>);
  RegisterPropertyType(PropertyTypeEllipseForm, &MakePropertyRecord<CPrtEllipseForm>);
}

namespace {
[[maybe_unused]] const bool kGeometryRegistered = (RegisterGeometryRecords(), true);
}
