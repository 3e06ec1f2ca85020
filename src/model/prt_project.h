#pragma once
// The records that belong to the project itself: CPrtProjectGeneral names the start window,
// CPrtAdvancedSettings is an empty record kept for the record format.

#include "model/field_record.h"
#include "model/property_base.h"
#include "model/property_type_id.h"
#include "platform/base/types.h"

#include <memory>

class CPrtProjectGeneral : public CFieldRecord<CPrtProjectGeneral, kPlainRecordTraits> {
public:
  CPrtProjectGeneral();

  template <class V> static void Fields(V& v) {
    v(1, &CPrtProjectGeneral::startWindow_, FieldGuid{});
  }
  int CanMerge() const override { return 0; }

  // Among count windows with the given ids, the index of the start window: the window whose id
  // is the start-window id, else the first window; -1 when there is none.
  int ResolveStartWindow(const GUID* windowIds, int count) const;

  const GUID& GetStartWindow() const { return startWindow_; }
  void SetStartWindow(const GUID& id) { startWindow_ = id; }

private:
  GUID startWindow_{};
};

class CPrtAdvancedSettings : public CPropertyBase {
public:
  CPrtAdvancedSettings();

  // A new default record; nothing is copied.
  [[nodiscard]] std::unique_ptr<CPropertyBase> Clone() const override;
  // The base fields only.
  void AssignFrom(const CPropertyBase& other) override;
  int CanMerge() const override { return 0; }

  // Copies the base fields and answers this record.
  CPrtAdvancedSettings& CopyBase(const CPropertyBase& other);
};

// Registers the advanced-settings record (10003) with the property factory; the project makes
// its general record itself.
void RegisterProjectRecords();
