// How a page draws itself: its cached background, then its objects from the last to the first.

#include "player/menu_page.h"

#include "graphics/dib.h"
#include "graphics/mask.h"
#include "graphics/mem_dc.h"
#include "model/property_type_id.h"
#include "objects/menu_object_rect.h"
#include "platform/gdi/alpha_blend.h"

#include <algorithm>

bool CMenuPage::BackgroundIsStale(CPrtFlooding* fill, CPrtBackground* picture,
                                  CPrtEffects* effects, CPrtShape* shape) const {
  if (cache_.IsNull()) return true;
  // Only the size is compared, because the cache is drawn from its own origin: a page that merely
  // moves keeps its background.
  if (cacheRect_.Width() != pageRect_.Width() || cacheRect_.Height() != pageRect_.Height()) {
    return true;
  }
  if (fill && fill->IsDifferent(cachedFill_)) return true;
  if (picture && picture->IsDifferent(cachedPicture_)) return true;
  if (effects && effects->IsDifferent(cachedEffects_)) return true;
  return shape && shape->IsDifferent(cachedShape_);
}

void CMenuPage::BuildBackground(CPrtFlooding* fill, CPrtBackground* picture, CPrtEffects* effects,
                                CPrtShape* shape) {
  ++backgroundBuilds_;
  cacheRect_ = pageRect_;
  // The copies keep what the cache was built from; the pictures are shared, not loaded again.
  if (fill) cachedFill_.CopyFrom(*fill);
  if (picture) {
    cachedPicture_.CopyFrom(*picture);
    cachedPicture_.SharePicture(*picture);
  }
  if (effects) cachedEffects_.CopyFrom(*effects);
  if (shape) {
    cachedShape_.CopyFrom(*shape);
    cachedShape_.SharePicture(*shape);
  }
  const HBITMAP made = LxCreateDib32(nullptr, pageRect_.Width(), pageRect_.Height(), 0);
  cache_.Attach(made);
  // The cache stays null after a failed creation, so the next draw finds it stale and tries again.
  if (!made) return;
  // The order matters: the picture covers the fill, the effects change both, and the shape cuts
  // the result. Premultiplying comes last because AlphaBlend expects colours already scaled by
  // alpha; 200 at alpha 128 becomes about 100.
  if (fill) fill->Paint(made, nullptr);
  if (picture) picture->Paint(made, nullptr);
  if (effects) effects->Apply(made);
  if (shape) shape->CutToShape(made);
  LxPremultiplyAlpha(made);
}

void CMenuPage::DrawSheet(HDC dc, HBITMAP target, int left, int top, int right, int bottom) {
  auto* fill = LiveRecord<CPrtFlooding>(PropertyTypeFlooding);
  auto* picture = LiveRecord<CPrtBackground>(PropertyTypeBackground);
  auto* effects = LiveRecord<CPrtEffects>(PropertyTypeEffects);
  auto* shape = LiveRecord<CPrtShape>(PropertyTypeShape);
  if (BackgroundIsStale(fill, picture, effects, shape)) {
    BuildBackground(fill, picture, effects, shape);
  }
  if (!cache_.IsNull()) {
    // The clip rectangle of the cache goes over what the player put into the buffer there.
    const int l = std::max(left, 0), t = std::max(top, 0);
    // Limited to the cache, since AlphaBlend fails when the source rectangle leaves its bitmap. A
    // clip from -5 to 300 on a page 200 wide copies 0 to 200; an empty overlap copies nothing.
    const int r = std::min(right, static_cast<int>(cacheRect_.Width()));
    const int b = std::min(bottom, static_cast<int>(cacheRect_.Height()));
    if (r > l && b > t) {
      CMemDC source(platform::CreateCompatibleDC(dc));
      source.SelectBitmap(cache_.GetHandle());
      BLENDFUNCTION blend;
      // At 255 the constant adds no fading, and the alpha of each pixel alone decides.
      blend.SourceConstantAlpha = 255;
      blend.AlphaFormat = AC_SRC_ALPHA;
      platform::AlphaBlend(dc, l, t, r - l, b - t, source, l, t, r - l, b - t, blend);
      source.RestoreBitmap();
    }
  }
  const RECT clip{left, top, right, bottom};
  CObjectStorageBase* list = GetObjectList();
  // Going backwards puts index 0 on top. The list is fetched and checked again on each pass, so
  // one that shrinks while an object draws is not read past its end.
  for (int i = list ? list->GetCount() - 1 : -1; i >= 0; --i) {
    list = GetObjectList();
    if (!list || i >= list->GetCount()) continue;
    if (auto* object = dynamic_cast<CMenuObjectRect*>(list->GetAt(i))) {
      object->Draw(dc, target, &clip, 1);
    }
  }
}
