#include "model/prt_head.h"

#include "platform/text.h"
#include "storage/string_utils.h"

CPrtHead::CPrtHead() : CFieldRecord(kPropertyTypeHead) {
  SetFlagWord1(0);
}

CPrtHead::CPrtHead(const CPrtHead& other) : CFieldRecord(kPropertyTypeHead) {
  SetFlagWord1(0);
  CopyFrom(other);
}

CPrtHead& CPrtHead::operator=(const CPrtHead& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

bool CPrtHead::ShowsStateVariables(int ownerType) {
  return (ownerType >= 2 && ownerType <= 5) || (ownerType >= 7 && ownerType <= 13) ||
         ownerType == 15 || ownerType == 22 || (ownerType >= 30 && ownerType <= 34) ||
         ownerType == 37 || ownerType == 38 || (ownerType >= 41 && ownerType <= 45);
}

void CPrtHead::RegisterVariables(IInnerVariableRegistry& registry, int ownerType) {
  if (!ShowsStateVariables(ownerType)) return;
  // Disable: a flag bit set while the value is not 0; Visible: one set while it is 0.
  RegisterFieldVariable(registry, 3, 4, kPropertyTypeHead);
  RegisterFieldVariable(registry, 1, 5, kPropertyTypeHead);
}

int CPrtHead::Load(int flags, unfs::Settings& record) {
  CFieldRecord::Load(flags, record);
  if (record.SelectKey(0).HasKey()) {
    std::string legacy;
    record.ReadString(legacy);
    name_ = MultiByteToWString(legacy, platform::CP_ACP);
  }
  return 1;
}

PropertyFieldLocator CPrtHead::GetVariableFieldOffset(int variableId) {
  if (variableId == 1) return PropertyFieldLocator::ForBit(flags_, 0);
  if (variableId == 3) return PropertyFieldLocator::ForBit(flags_, 1);
  return PropertyFieldLocator::None();
}
