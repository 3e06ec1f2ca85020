#pragma once
// The base of the record classes that list their fields (record_fields.h): it derives saving
// and loading, Clone, AssignFrom, CopyFrom, IsDifferent and, as the traits ask, the masked copy,
// IsEqual, MergeMixed and ApplyChanges from the class's Fields list.
//
//   class CPrtShadow : public CFieldRecord<CPrtShadow, kDrawingRecordTraits> { ... };
//
// A class that needs more than its list for one operation (a key written twice, a value
// brought up to date while it is read) overrides just that operation and calls the one here.

#include "model/property_base.h"
#include "model/record_fields.h"

#include <memory>

// What a record class derives from its list beyond saving, loading, copying and IsDifferent.
enum FieldRecordTraits : unsigned {
  kFieldsMasked = 1,  // a masked copy skips the source fields that hold their marker
  kFieldsMerge = 2,   // MergeMixed marks the fields that differ
  kFieldsCompare = 4, // IsEqual: the same class, no differing state or field
  kFieldsApply = 8,   // ApplyChanges takes over what the new record changed
  // Copied whatever the mask, never merged, never equal.
  kPlainRecordTraits = 0,
  // Masked copy and merging, never equal, no change application.
  kMergedRecordTraits = kFieldsMasked | kFieldsMerge,
  // Everything: the drawing records.
  kDrawingRecordTraits = kFieldsMasked | kFieldsMerge | kFieldsCompare | kFieldsApply,
};

// Saving and loading of the listed fields of a record class, after its base's keys.
template <class Derived, class Base> class CStoredFields : public Base {
public:
  using Base::Base;

  int Save(int flags, unfs::Settings& record) const override {
    Base::Save(flags, record);
    record_fields::Save(Self(), record);
    return 1;
  }
  int Load(int flags, unfs::Settings& record) override {
    Base::Load(flags, record);
    record_fields::Load(Self(), record);
    return 1;
  }

protected:
  Derived& Self() { return static_cast<Derived&>(*this); }
  const Derived& Self() const { return static_cast<const Derived&>(*this); }
};

template <class Derived, unsigned Traits, class Base = CPropertyBase>
class CFieldRecord : public CStoredFields<Derived, Base> {
  using Stored = CStoredFields<Derived, Base>;

public:
  using Stored::Stored;

  // A new record of the class (made with its default arguments) that copied this one.
  [[nodiscard]] std::unique_ptr<CPropertyBase> Clone() const override { return CloneAs<Derived>(); }
  void AssignFrom(const CPropertyBase& other) override {
    this->template AssignThroughCopy<Derived>(other);
  }
  int IsEqual(const CPropertyBase* other) const override {
    if constexpr ((Traits & kFieldsCompare) != 0) {
      auto* same = dynamic_cast<const Derived*>(other);
      return same && !IsDifferent(*same) ? 1 : 0;
    } else {
      return Stored::IsEqual(other);
    }
  }
  void MergeMixed(const CPropertyBase* other, int first) override {
    if constexpr ((Traits & kFieldsMerge) != 0) {
      if (!this->MergeCommon(other, first)) return;
      if (auto* same = dynamic_cast<const Derived*>(other)) record_fields::Merge(Self(), *same);
    } else {
      Stored::MergeMixed(other, first);
    }
  }
  int ApplyChanges(const CPropertyBase* oldRecord, const CPropertyBase* newRecord) override {
    if constexpr ((Traits & kFieldsApply) != 0) {
      auto* before = dynamic_cast<const Derived*>(oldRecord);
      auto* after = dynamic_cast<const Derived*>(newRecord);
      if (!before || !after) return 0;
      return record_fields::Apply(Self(), *before, *after);
    } else {
      return Stored::ApplyChanges(oldRecord, newRecord);
    }
  }

  // The base copy, then every field (masked as the traits say).
  void CopyFrom(const Derived& other) {
    CPropertyBase::CopyFrom(other);
    CopyListedFields(other);
  }
  // The states differ (neither being inherit) or some field does.
  bool IsDifferent(const Derived& other) const {
    return this->IsStateDifferent(other) || record_fields::AnyDiffers(Self(), other);
  }

protected:
  // The fields alone.
  void CopyListedFields(const Derived& other) {
    const bool masked = (Traits & kFieldsMasked) != 0 && this->GetMaskFlag() != 0;
    record_fields::Copy(Self(), other, masked);
  }
  // Clone for a class derived from Derived that adds no fields (another type id).
  template <class Copy> [[nodiscard]] std::unique_ptr<CPropertyBase> CloneAs() const {
    auto copy = std::make_unique<Copy>();
    copy->CopyFrom(Self());
    return copy;
  }

private:
  using Stored::Self;
};
