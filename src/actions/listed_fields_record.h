#pragma once
// The base of the trigger and action records that list their fields (listed_fields.h): saving,
// loading and the collection of localisable texts come from the class's Fields list.
//
//   class CPrtActOpenUrl : public CListedFieldsRecord<CPrtActOpenUrl> { ... };
//
// A class that stores more than its list (a list of texts or links) overrides Serialize and
// calls the one here first.

#include "actions/listed_fields.h"
#include "model/property_base.h"

template <class Derived, class Base = CPropertyBase> class CListedFieldsRecord : public Base {
public:
  using Base::Base;

  // The base keys, then the listed fields in order; 1.
  int Serialize(int flags, unfs::Settings& record, int save) override {
    Base::Serialize(flags, record, save);
    if (save) {
      listed::Save(Self(), record);
    } else {
      listed::Load(Self(), record);
    }
    return 1;
  }
  // The localisable fields in list order.
  void CollectLocalizable(CLocalizeList& list) override { listed::Collect(Self(), list); }

private:
  Derived& Self() { return static_cast<Derived&>(*this); }
};
