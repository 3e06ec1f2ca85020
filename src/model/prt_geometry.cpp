/*
 * Builds the records that place and shape a drawn object, and settles how a position is copied and
 * merged. CPrtPosition does most of the work: MergeMixed takes the records one at a time and
 * widens the rectangle through UnionRects, and the merged flag it sets is read again in CopyFrom
 * to decide whether the geometry may be replaced. The other drawing records differ here in the
 * state and values they start with. CPrtViewIV announces two mouse variables to a registry instead
 * of holding fields.
 */
#include "model/prt_geometry.h"

#include "model/inner_variable_id.h"
#include "model/object_type_id.h"
#include "model/property_factory.h"
#include "model/variable_value_type.h"

#include <algorithm>

// --- CPrtViewIV ---------------------------------------------------------------------------------

CPrtViewIV::CPrtViewIV() : CPropertyBase(PropertyTypeViewIV) {
  SetFlagWord1(0);
}

// The range tests compare numeric ids, so the order of the object type constants matters: a type
// placed between the two ends of a range gets the variables without being named here.
bool CPrtViewIV::ShowsMouseVariables(int ownerType) {
  return (ownerType >= ObjectTypePolyline && ownerType <= ObjectTypeText) ||
         ownerType == ObjectTypeHotArea || ownerType == ObjectTypeCoolText ||
         ownerType == ObjectTypeImage || ownerType == ObjectTypeEditCtrl ||
         (ownerType >= ObjectTypeButtonCtrl && ownerType <= ObjectTypeUnion) ||
         ownerType == ObjectTypeCoolButton ||
         (ownerType >= ObjectTypeSimpleText && ownerType <= ObjectTypeCurve);
}

void CPrtViewIV::RegisterVariables(IInnerVariableRegistry& registry, int ownerType) {
  if (!ShowsMouseVariables(ownerType)) return;
  for (int id : {InnerVariableMouseOver, InnerVariableMouseLBtnDown}) {
    InnerVariableInfo info;
    info.parent = this;
    info.id = id;
    info.valueType = VariableBoolean;
    info.propertyId = -1;
    info.accessFlags = 5;
    info.initialValue = u"0";
    registry.RegisterInnerVariable(info);
  }
}

std::unique_ptr<CPropertyBase> CPrtViewIV::Clone() const {
  return std::make_unique<CPrtViewIV>();
}

void CPrtViewIV::AssignFrom(const CPropertyBase& other) {
  CPropertyBase::CopyFrom(other);
}

// --- CPrtPosition -------------------------------------------------------------------------------

RECT UnionRects(const RECT& a, const RECT& b) {
  // The empty cases come first because an empty rectangle at 0,0 would otherwise pull the union to
  // the origin. For (10,10,20,20) and (15,5,40,18) the result is (10,5,40,20).
  if (a.IsEmpty()) return b.IsEmpty() ? RECT{} : b;
  if (b.IsEmpty()) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

CPrtPosition::CPrtPosition(int ownerType, int stateKind) : CFieldRecord(PropertyTypePosition) {
  (void)ownerType;
  // A position starts set, unlike transform, margins and ellipse form below, which start off.
  InitStateForKind(stateKind, PropertyStateSet);
}

void CPrtPosition::CopyFrom(const CPrtPosition& other) {
  CPropertyBase::CopyFrom(other);
  // The base data has been taken by now, so this return holds back the geometry alone.
  if (GetMaskFlag() != 0 && merged_ != 0) return;
  CopyListedFields(other);
}

// Call it with first nonzero for the record that opens a merge and with 0 for those after it;
// otherwise the union would include the rectangle this record held before.
void CPrtPosition::MergeMixed(const CPropertyBase* other, int first) {
  if (!other) return;
  merged_ = 1;
  if (first) {
    AssignFrom(*other);
    return;
  }
  MergeState(*other);
  // A record of another type still takes part in the state merge above but leaves the rectangle
  // alone.
  if (auto* position = dynamic_cast<const CPrtPosition*>(other)) {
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

CPrtTransform::CPrtTransform(int ownerType, int stateKind) : CFieldRecord(PropertyTypeTransform) {
  (void)ownerType;
  InitStateForKind(stateKind, PropertyStateOff);
}

// --- CPrtMargins --------------------------------------------------------------------------------

CPrtMargins::CPrtMargins(int ownerType, int stateKind) : CFieldRecord(PropertyTypeMargins) {
  (void)ownerType;
  InitStateForKind(stateKind, PropertyStateOff);
}

// --- CPrtRoundness ------------------------------------------------------------------------------

CPrtRoundness::CPrtRoundness(int ownerType, int stateKind) : CFieldRecord(PropertyTypeRoundness) {
  const bool shapedButton = ownerType == ObjectTypeCoolButton;
  // The percentage is stored even when the record starts off or inherits.
  roundness_ = shapedButton ? 25 : 50;
  InitStateForKind(stateKind, shapedButton ? PropertyStateSet : PropertyStateOff);
}

// --- CPrtEllipseForm ----------------------------------------------------------------------------

CPrtEllipseForm::CPrtEllipseForm(int ownerType, int stateKind)
    : CFieldRecord(PropertyTypeEllipseForm) {
  (void)ownerType;
  InitStateForKind(stateKind, PropertyStateOff);
}

// --- Registration -------------------------------------------------------------------------------

void RegisterGeometryRecords() {
  RegisterPropertyType(PropertyTypePosition, &MakePropertyRecord<CPrtPosition>);
  RegisterPropertyType(PropertyTypeTransform, &MakePropertyRecord<CPrtTransform>);
  RegisterPropertyType(PropertyTypeMargins, &MakePropertyRecord<CPrtMargins>);
  RegisterPropertyType(PropertyTypeRoundness, &MakePropertyRecord<CPrtRoundness>);
  RegisterPropertyType(PropertyTypeEllipseForm, &MakePropertyRecord<CPrtEllipseForm>);
}
