#pragma once
// The change-language action: switches the project to one of its languages.

#include "actions/action_type.h"
#include "actions/listed_fields_record.h"

class CPrtActChangeLng : public CListedFieldsRecord<CPrtActChangeLng> {
public:
  CPrtActChangeLng() : CListedFieldsRecord(ActionTypeChangeLng) {}

  // The project takes the language (an id that is none of its languages brings the source texts
  // back; the current language changes nothing); then the top-level player of the action's
  // object sets its mode again, which passes it to every child player. 1.
  int Execute() override;

  template <class V> static void Fields(V& v) {
    v(1, &CPrtActChangeLng::languageId, FieldGuid{});
  }

  GUID languageId{};
};
