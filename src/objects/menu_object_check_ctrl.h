#pragma once
// The check box (CMenuObjectCheckCtrl, type 31): the radio box's drawing and records with a
// check mark and its own mark record (type 42). A click toggles it: a checked box fires the
// unchecked event (21), an unchecked one the checked event (20), and then the click event runs.
// Without the CheckState variable a click does nothing at all, as for a radio box. Check boxes
// take no part in radio groups.

#include "objects/menu_object_radio_ctrl.h"

class CMenuObjectCheckCtrl : public CMenuObjectRadioCtrl {
public:
  CMenuObjectCheckCtrl();

  std::unique_ptr<CMenuObject> Clone() override;
  int IsRadio() const override { return 0; }
  void FireEvent(int type, void* parameter) override;
  // The live check record (type 42), or null.
  CPrtRadioCtrl* GetMarkRecord() override;
};
