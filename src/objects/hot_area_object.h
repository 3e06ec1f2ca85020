#pragma once
// The hot area (type 11): an invisible clickable rectangle. Only the authoring views show it, as
// a hatched frame; it has no region and never hides the mouse from the objects below.

#include "objects/menu_object_rect.h"

#include <memory>

class CMenuObjectHotArea : public CMenuObjectRect {
public:
  CMenuObjectHotArea();

  std::unique_ptr<CMenuObject> Clone() override;
  int PassesMouseThrough() const override { return 1; }
  // Position; tooltip, cursor and sound (mouse over); sound (pressed).
  void DeclareStateProperties(CObjectStateBase& state) override;
  // In the authoring views (run modes 1 and 3) only: the rectangle hatched with light grey
  // diagonal crosses inside a black frame, on the bitmap the context holds.
  void Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) override;
  OwnedRegion GetRegion() override { return nullptr; }
};
