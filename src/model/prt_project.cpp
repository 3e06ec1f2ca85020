#include "model/prt_project.h"

#include "model/property_factory.h"

CPrtProjectGeneral::CPrtProjectGeneral() : CPropertyBase(PropertyTypeProjectGeneral) {}

std::unique_ptr<CPropertyBase> CPrtProjectGeneral::Clone() const {
  auto copy = std::make_unique<CPrtProjectGeneral>();
  copy->CopyFrom(*this);
  return copy;
}

int CPrtProjectGeneral::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteGuid(startWindow_);
  } else {
    record.SelectKey(1).ReadGuid(startWindow_);
  }
  return 1;
}

void CPrtProjectGeneral::CopyFrom(const CPrtProjectGeneral& other) {
  CPropertyBase::CopyFrom(other);
  startWindow_ = other.startWindow_;
}

void CPrtProjectGeneral::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtProjectGeneral>(other);
}

int CPrtProjectGeneral::ResolveStartWindow(const GUID* windowIds, int count) const {
  if (!windowIds || count <= 0) return -1;
  for (int i = 0; i < count; ++i) {
    if (IsEqualGuid(windowIds[i], startWindow_)) return i;
  }
  return 0;
}

CPrtAdvancedSettings::CPrtAdvancedSettings() : CPropertyBase(PropertyTypeAdvancedSettings) {}

std::unique_ptr<CPropertyBase> CPrtAdvancedSettings::Clone() const {
  return std::make_unique<CPrtAdvancedSettings>();
}

void CPrtAdvancedSettings::AssignFrom(CPropertyBase& other) {
  CopyBase(other);
}

CPrtAdvancedSettings& CPrtAdvancedSettings::CopyBase(const CPropertyBase& other) {
  CPropertyBase::CopyFrom(other);
  return *this;
}

void RegisterProjectRecords() {
  RegisterPropertyType(PropertyTypeAdvancedSettings,
                       &MakePlainPropertyRecord<CPrtAdvancedSettings>);
}

namespace {
[[maybe_unused]] const bool kProjectRegistered = (RegisterProjectRecords(), true);
}
