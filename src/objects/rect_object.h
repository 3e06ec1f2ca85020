#pragma once
// The rectangle (type 3): a filled, outlined, optionally rounded rectangle with a background
// picture, colour effects and a drop shadow, drawn antialiased from a cached body. Points where
// the body is transparent (outside rounded corners) are not hit.

#include "objects/body_cache.h"
#include "objects/menu_object_rect.h"

#include <memory>

class CMenuObjectRectangle : public CMenuObjectRect {
public:
  CMenuObjectRectangle();

  std::unique_ptr<CMenuObject> Clone() override;
  int HitTest(POINT* point, int argument) override;
  // Position; tooltip, cursor and sound (mouse over); sound (pressed); then in every state
  // roundness, fill, background, line, shadow and effects.
  void DeclareStateProperties(CObjectStateBase& state) override;
  void Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) override;
  // None unless filled; the rectangle, with rounded corners when the roundness is on.
  OwnedRegion GetRegion() override;
  // The fill's edge (stroke 0) or the border's centre line (stroke 1), rounded.
  void BuildPath(agg::path_storage& path, int stroke) override;

  const CBodyCache& GetBodyCache() const { return cache_; }

private:
  CBodyCache cache_;
};
