#include "model/prt_head.h"

#include "platform/base/encoding.h"
#include "storage/string_utils.h"

CPrtHead::CPrtHead() : CPropertyBase(kPropertyTypeHead) {
  SetFlagWord1(0);
}

CPrtHead::CPrtHead(const CPrtHead& other) : CPropertyBase(kPropertyTypeHead) {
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

std::unique_ptr<CPropertyBase> CPrtHead::Clone() const {
  auto copy = std::make_unique<CPrtHead>();
  copy->CopyFrom(*this);
  return copy;
}

int CPrtHead::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(2).WriteWString(name_);
    record.SelectKey(1).WriteInt32(flags_);
  } else {
    if (record.SelectKey(0).HasKey()) {
      std::string legacy;
      record.ReadString(legacy);
      name_ = MultiByteToWString(legacy, platform::CP_ACP);
    } else {
      record.SelectKey(2).ReadWString(name_);
    }
    record.SelectKey(1).ReadInt32(flags_);
  }
  return 1;
}

void CPrtHead::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtHead>(other);
}

PropertyFieldLocator CPrtHead::GetVariableFieldOffset(int variableId) {
  if (variableId == 1) return PropertyFieldLocator::ForBit(flags_, 0);
  if (variableId == 3) return PropertyFieldLocator::ForBit(flags_, 1);
  return PropertyFieldLocator::None();
}

void CPrtHead::CopyFrom(const CPrtHead& other) {
  CPropertyBase::CopyFrom(other);
  name_ = other.name_;
  flags_ = other.flags_;
}
