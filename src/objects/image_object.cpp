/*
 * Collects the live background, shadow, effects and shape records into a recipe and hands it, with
 * the body cache, to the common shape drawing. Hit tests read the same cache, so their answer
 * depends on whether a body has been made.
 */
#include "objects/image_object.h"

#include "model/object_type_id.h"
#include "model/property_type_id.h"
#include "model/prt_background.h"
#include "model/prt_effects.h"
#include "model/prt_shadow.h"
#include "model/prt_shape.h"
#include "objects/shape_body.h"

CMenuObjectImage::CMenuObjectImage() {
  // The same four record types are added to the states in DeclareStateProperties; the two lists
  // have to stay in step.
  cache_.AddRecordKey<CPrtBackground>(PropertyTypeBackground);
  cache_.AddRecordKey<CPrtShadow>(PropertyTypeShadow);
  cache_.AddRecordKey<CPrtEffects>(PropertyTypeEffects);
  cache_.AddRecordKey<CPrtShape>(PropertyTypeShape);
  SetTypeId(ObjectTypeImage);
  BuildStates({StateKindNormal, StateKindMouseOver, StateKindPressed});
  Bind();
}

std::unique_ptr<CMenuObject> CMenuObjectImage::Clone() {
  return CloneKind(*this);
}

void CMenuObjectImage::DeclareStateProperties(CObjectStateBase& state) {
  DeclareCommonStateRecords(state, -1);
  AddStateRecords(state, {PropertyTypeBackground, PropertyTypeShadow, PropertyTypeEffects,
                          PropertyTypeShape});
  state.Attach(this);
}

int CMenuObjectImage::HitTest(POINT* point, int argument) {
  // Without a body a running project reports a miss at once; in other run modes the test still
  // goes on to BodyHitTest.
  if (!cache_.HasBody() && GetRunMode() == RunModeRunning) return 0;
  return BodyHitTest(*this, cache_, point, argument);
}

void CMenuObjectImage::Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) {
  if (IsHidden() || !IsAttached()) return;
  RECT rect;
  GetRect(&rect);
  rect = NormalizedRect(rect);
  CPrtShadow* shadow = GetShadow();
  // The shadow counts for clipping: if the image spans 0 to 100 and its shadow 10 to 110, a clip
  // starting at 105 still causes a draw.
  const RECT drawn = shadow ? UnionRects(rect, shadow->GetShadowRect(rect)) : rect;
  if (!MeetsClip(drawn, clip)) return;
  CPrtBackground* background = GetBackground();
  ShapeBodyRecipe recipe;
  recipe.area = rect;
  recipe.paintArea = rect; // the picture covers the whole body
  recipe.background = background;
  recipe.effects = GetEffects();
  recipe.coverFill = false;
  recipe.shape = GetShape();
  recipe.shadow = shadow;
  // No record, an unset record or a picture id of -1 all mean there is no picture. The null test
  // must come first.
  recipe.empty = !background || !background->IsSet() || background->GetId() == -1;
  DrawShapeBody(*this, cache_, dc, target, drawFlag, recipe, drawn);
}
