#pragma once
// The page variables of a window (301, the index of the page shown, and 302, its name): inner
// variables that the window also sets while they are being written, to put back a value that
// names no page.

#include "objects/menu_ivariable.h"

class CPageVariable : public CMenuIVariable {
public:
  CPageVariable(CMenuLink* owner, int id, int valueType)
      : CMenuIVariable(owner, id, valueType, -1, 255, nullptr, 0) {}

  // Takes the value the window reports. While the variable is inside a write of its own (which
  // refuses another), the value is replaced in place and the variables that read it follow.
  void Report(CConstValue value);
};
