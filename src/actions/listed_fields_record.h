#pragma once
// The base of the trigger and action records that list their fields (listed_fields.h): saving,
// loading and the collection of localisable texts come from the class's Fields list.
//
//   class CPrtActOpenUrl : public CListedFieldsRecord<CPrtActOpenUrl> { ... };
//
// A class that stores more than its list (a list of texts or links) overrides Save and Load and
// calls the ones here first.

#include "actions/listed_fields.h"
#include "model/property_base.h"

template <class Derived, class Base = CPropertyBase> class CListedFieldsRecord : public Base {
public:
  using Base::Base;

  // The base keys, then the listed fields in order; 1.
  int Save(int flags, unfs::Settings& record) const override {
    Base::Save(flags, record);
    listed::Save(static_cast<const Derived&>(*this), record);
    return 1;
  }
  int Load(int flags, unfs::Settings& record) override {
    Base::Load(flags, record);
    listed::Load(Self(), record);
    return 1;
  }
  // The localisable fields in list order.
  void CollectLocalizable(CLocalizeList& list) override { listed::Collect(Self(), list); }

private:
  Derived& Self() { return static_cast<Derived&>(*this); }
};
