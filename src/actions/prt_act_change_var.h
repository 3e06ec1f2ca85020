#pragma once
// The change-variable action: gives a variable the value of an expression, evaluated with the
// variable's own value type.

#include "actions/action_type.h"
#include "actions/listed_fields_record.h"
#include "actions/object_link_remap.h"

class CPrtActChangeVar : public CListedFieldsRecord<CPrtActChangeVar>, public IRemapsObjectLinks {
public:
  CPrtActChangeVar();
  CPrtActChangeVar(const CPrtActChangeVar&) = delete;
  CPrtActChangeVar& operator=(const CPrtActChangeVar&) = delete;

  // 0 when the link names no variable that may be assigned (however the link found it); else
  // the value is evaluated once, as a variable of the target's value type owned by the action's
  // object, and given to the target when it is a number or a text (an expression that does not
  // evaluate changes nothing); 1.
  int Execute() override;
  // The variable link, then the ids of the value expression.
  void RemapObjectLinks(const ObjectIdTable& table) override;

  template <class V> static void Fields(V& v) {
    v(1, &CPrtActChangeVar::variable_, FieldLink{});
    v(2, &CPrtActChangeVar::value_, FieldStoredExpression{});
  }

  CObjectNameLink& GetVariable() { return variable_; }
  CExpressionStorage& GetValue() { return value_; }

private:
  CObjectNameLink variable_;
  CExpressionStorage value_;
};
