#pragma once
// The base of the trigger and action records that list their fields (model/record_fields.h):
// saving, loading and the collection of localisable texts come from the class's Fields list.
//
//   class CPrtActOpenUrl : public CListedFieldsRecord<CPrtActOpenUrl> { ... };
//
// A class that stores more than its list (a list of texts or links) overrides Save and Load and
// calls the ones here first.

#include "model/field_record.h"
#include "model/record_fields.h"

template <class Derived, class Base = CPropertyBase>
class CListedFieldsRecord : public CStoredFields<Derived, Base> {
public:
  using CStoredFields<Derived, Base>::CStoredFields;

  // The localisable fields in list order.
  void CollectLocalizable(CLocalizeList& list) override {
    record_fields::Collect(this->Self(), list);
  }
};
