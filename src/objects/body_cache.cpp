/*
 * Decides whether the kept picture still fits its object, and puts it on the page. When IsCurrent
 * answers false, Rebuild has to come before SetBody, because it releases the picture held. Place
 * shows nothing until a picture is set.
 */
#include "objects/body_cache.h"

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "model/property_base.h"
#include "model/state_ids.h"
#include "objects/menu_object.h"
#include "objects/rect_drawing.h"

CBodyCache::CBodyCache() = default;
CBodyCache::~CBodyCache() = default;

bool CBodyCache::IsCurrent(CMenuObject& object, const Shape& shape) const {
  if (body_.IsNull() || !(shape_ == shape)) return false;
  for (const auto& key : keys_) {
    if (key->Differs(object.GetStateProperty(key->TypeId(), StateIdLive))) return false;
  }
  return true;
}

void CBodyCache::Rebuild(CMenuObject& object, const Shape& shape) {
  for (const auto& key : keys_) key->Take(object.GetStateProperty(key->TypeId(), StateIdLive));
  shape_ = shape;
  // Without a picture IsCurrent answers false, so a drawing that fails is due again at the next
  // check.
  body_.Release();
  ++rebuilds_;
}

int CBodyCache::AlphaAt(POINT point) const {
  if (body_.IsNull()) return 0;
  // With origin.x 100, page x 130 reads column 30; the pixel's top byte is the alpha, so
  // 0x40102030 gives 64.
  return static_cast<int>(LxGetPixel(body_.GetHandle(), point.x - origin.x, point.y - origin.y) >> 24);
}

void CBodyCache::Place(HDC dc, HBITMAP target, int direct) const {
  if (body_.IsNull()) return;
  if (direct) {
    BlendImageOnto(dc, body_.GetHandle(), origin.x, origin.y);
    return;
  }
  POINT at = origin;
  LxCopyBitmapRect(target, &at, body_.GetHandle(), nullptr);
}
