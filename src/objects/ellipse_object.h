#pragma once
// The ellipse (type 4): an ellipse, chord, pie or open arc inscribed in the rectangle, by its
// form record; filled with the fill and the background picture, colour effects applied, the
// border stroked, a drop shadow under it, all in one cached body. Points where the body is
// transparent are not hit.

#include "objects/body_cache.h"
#include "objects/menu_object_rect.h"

#include <memory>

class CPrtEllipseForm;

// Form kinds of the ellipse form record.
enum EllipseFormKind : int {
  EllipseFormWhole = 0,
  EllipseFormChord = 1,
  EllipseFormPie = 2,
  EllipseFormArc = 3,
};

class CMenuObjectElipse : public CMenuObjectRect {
public:
  CMenuObjectElipse();

  std::unique_ptr<CMenuObject> Clone() override;
  int HitTest(POINT* point, int argument) override;
  // Position; tooltip, cursor and sound (mouse over); sound (pressed); then in every state form,
  // fill, background, line, shadow and effects.
  void DeclareStateProperties(CObjectStateBase& state) override;
  void Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) override;
  // None unless filled; else the ellipse of the rectangle in device pixels, whatever the form.
  OwnedRegion GetRegion() override;
  // The same outline for the fill and the border: centre (w/2 + L, h/2 + L), radii
  // (w/2 - L/2, h/2 - L/2). A chord or pie runs from the start angle to the end angle, which
  // count counter-clockwise from 3 o'clock; the bitmap's y axis points down, so on the screen
  // the figure runs clockwise from the start to the end. The pie then goes to the centre; an
  // open arc stays open.
  void BuildPath(agg::path_storage& path, int stroke) override;

  // The live form record.
  CPrtEllipseForm* GetEllipseForm();
  const CBodyCache& GetBodyCache() const { return cache_; }

private:
  CBodyCache cache_;
};
