#pragma once
// The open-URL action: hands a web address to the desktop.

#include "actions/action_type.h"
#include "actions/listed_fields_record.h"

class CPrtActOpenUrl : public CListedFieldsRecord<CPrtActOpenUrl> {
public:
  // The address starts as "http://www.", for the author to complete.
  CPrtActOpenUrl();
  CPrtActOpenUrl(const CPrtActOpenUrl&) = delete;
  CPrtActOpenUrl& operator=(const CPrtActOpenUrl&) = delete;

  // 1 when the desktop took the expanded address, else 0.
  int Execute() override;

  template <class V> static void Fields(V& v) {
    v(1, &CPrtActOpenUrl::address_, FieldExpression{});
  }

  CExpressionString& GetAddress() { return address_; }

private:
  CExpressionString address_;
};
