/*
 * Picks the window a project opens with and supplies the advanced-settings record, which carries
 * nothing beyond its base fields and is the only record registered here.
 */
#include "model/prt_project.h"

#include "model/property_factory.h"

CPrtProjectGeneral::CPrtProjectGeneral() : CFieldRecord(PropertyTypeProjectGeneral) {}

int CPrtProjectGeneral::ResolveStartWindow(const GUID* windowIds, int count) const {
  if (!windowIds || count <= 0) return -1;
  for (int i = 0; i < count; ++i) {
    if (IsEqualGuid(windowIds[i], startWindow_)) return i;
  }
  // No id matched. The check at the top has ruled out an empty list, so index 0 is a valid answer.
  return 0;
}

CPrtAdvancedSettings::CPrtAdvancedSettings() : CPropertyBase(PropertyTypeAdvancedSettings) {}

std::unique_ptr<CPropertyBase> CPrtAdvancedSettings::Clone() const {
  return std::make_unique<CPrtAdvancedSettings>();
}

void CPrtAdvancedSettings::AssignFrom(const CPropertyBase& other) {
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
