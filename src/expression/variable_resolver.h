#pragma once
// How an expression's variable lexemes get their values: the object tree (or a test) answers the
// current value of a variable by its name, as seen from the object that owns the expression.

#include "expression/lexeme.h"

#include <string>

class IVariableResolver {
public:
  virtual ~IVariableResolver() = default;
  // The current value (kind and text) of the variable with that name into value; false when no
  // variable of that name is visible.
  virtual bool GetVariableValue(const std::u16string& name, CConstValue& value) = 0;
};
