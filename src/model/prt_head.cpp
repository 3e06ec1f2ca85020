/*
 * Keeps an object's name and style flags and exposes two of the flag bits as the inner variables
 * Visible and Disable. RegisterVariables announces them for suitable object types, and
 * GetVariableFieldOffset then tells which bit of flags_ backs each id, so the two must agree on
 * ids and polarity.
 */
#include "model/prt_head.h"

#include "model/inner_variable_id.h"
#include "model/object_type_id.h"
#include "model/variable_value_type.h"
#include "platform/base/encoding.h"
#include "storage/string_utils.h"

CPrtHead::CPrtHead() : CFieldRecord(kPropertyTypeHead) {
  SetFlagWord1(0);
}

CPrtHead::CPrtHead(const CPrtHead& other) : CFieldRecord(kPropertyTypeHead) {
  SetFlagWord1(0);
  // The base is built afresh with the head type id, so the contents of the other record arrive
  // solely through this call.
  CopyFrom(other);
}

CPrtHead& CPrtHead::operator=(const CPrtHead& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

bool CPrtHead::ShowsStateVariables(int ownerType) {
  return (ownerType >= ObjectTypePolyline && ownerType <= ObjectTypeText) ||
         (ownerType >= ObjectTypeFlash && ownerType <= ObjectTypeMedia) ||
         ownerType == ObjectTypeImage || ownerType == ObjectTypeEditCtrl ||
         (ownerType >= ObjectTypeButtonCtrl && ownerType <= ObjectTypeUnion) ||
         ownerType == ObjectTypePlugin || ownerType == ObjectTypeCoolButton ||
         (ownerType >= ObjectTypeSimpleText && ownerType <= ObjectTypeCurve);
}

void CPrtHead::RegisterVariables(IInnerVariableRegistry& registry, int ownerType) {
  if (!ShowsStateVariables(ownerType)) return;
  // Disable: a flag bit set while the value is not 0; Visible: one set while it is 0.
  RegisterFieldVariable(registry, InnerVariableDisable, VariableFlagBit, kPropertyTypeHead);
  RegisterFieldVariable(registry, InnerVariableVisible, VariableInvertedFlagBit, kPropertyTypeHead);
}

int CPrtHead::Load(int flags, unfs::Settings& record) {
  CFieldRecord::Load(flags, record);
  // This runs after the listed fields are loaded, so an old name under key 0 overrides whatever
  // key 2 gave.
  if (record.SelectKey(0).HasKey()) {
    std::string legacy;
    record.ReadString(legacy);
    name_ = MultiByteToWString(legacy, platform::CP_ACP);
  }
  return 1;
}

PropertyFieldLocator CPrtHead::GetVariableFieldOffset(int variableId) {
  // Bit 0 means hidden, hence the inverted variable type at registration: flags 2 reads as visible
  // and disabled, flags 1 as hidden and enabled.
  if (variableId == InnerVariableVisible) return PropertyFieldLocator::ForBit(flags_, 0);
  if (variableId == InnerVariableDisable) return PropertyFieldLocator::ForBit(flags_, 1);
  return PropertyFieldLocator::None();
}
