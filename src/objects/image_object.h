#pragma once
// The image (type 15): the background record's picture with colour effects, an optional shape
// mask and a drop shadow, drawn from a cached body. Transparent pixels of the picture are not
// hit, and an image without a picture is never hit while the project runs.

#include "objects/body_cache.h"
#include "objects/menu_object_rect.h"

#include <memory>

class CMenuObjectImage : public CMenuObjectRect {
public:
  CMenuObjectImage();

  std::unique_ptr<CMenuObject> Clone() override;
  int HitTest(POINT* point, int argument) override;
  // Position; tooltip, cursor and sound (mouse over); sound (pressed); then in every state
  // background, shadow, effects and shape.
  void DeclareStateProperties(CObjectStateBase& state) override;
  void Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) override;

  // Whether the body holds a picture.
  int HasPicture() const { return cache_.HasBody() ? 1 : 0; }
  const CBodyCache& GetBodyCache() const { return cache_; }

private:
  CBodyCache cache_;
};
