#pragma once
// What an object-command action hands its target: a command code whose meaning is the target
// kind's, and a parameter text that the commands accepting one use when the action says so.
// The action records implement it; a target's RunAction reads its command through it.

#include "model/expression_string.h"

class CPropertyBase;

class IObjectCommand {
public:
  virtual ~IObjectCommand() = default;
  virtual int GetCommandCode() const = 0;
  virtual int UsesCommandParameter() const = 0;
  virtual CExpressionString& GetCommandParameter() = 0;
};

// The command of an action record; null for a record that carries none.
inline IObjectCommand* AsObjectCommand(CPropertyBase* action) {
  return dynamic_cast<IObjectCommand*>(action);
}
