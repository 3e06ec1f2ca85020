/*
 * Binds the rectangle kind to the drawing shared by the shape kinds, with one body cache between
 * drawing and hit testing. Draw refreshes the cached body when needed, and HitTest reads the alpha
 * of that body, so before the first draw it can only answer for the plain rectangle. While a body
 * is being built, the shared code calls back into BuildPath for the outline of the fill and of the
 * border.
 */
#include "objects/rect_object.h"

#include "model/object_type_id.h"
#include "model/property_type_id.h"
#include "model/prt_background.h"
#include "model/prt_effects.h"
#include "model/prt_flooding.h"
#include "model/prt_geometry.h"
#include "model/prt_line.h"
#include "model/prt_shadow.h"
#include "objects/shape_body.h"

CMenuObjectRectangle::CMenuObjectRectangle() {
  // These keys match the records that drawing reads: five go into the body's recipe and roundness
  // shapes the outline. Keep the list in step when drawing comes to use another record.
  cache_.AddRecordKey<CPrtFlooding>(PropertyTypeFlooding);
  cache_.AddRecordKey<CPrtBackground>(PropertyTypeBackground);
  cache_.AddRecordKey<CPrtLine>(PropertyTypeLine);
  cache_.AddRecordKey<CPrtShadow>(PropertyTypeShadow);
  cache_.AddRecordKey<CPrtRoundness>(PropertyTypeRoundness);
  cache_.AddRecordKey<CPrtEffects>(PropertyTypeEffects);
  SetTypeId(ObjectTypeRectangle);
  BuildStates({StateKindNormal, StateKindMouseOver, StateKindPressed});
  Bind();
}

std::unique_ptr<CMenuObject> CMenuObjectRectangle::Clone() {
  return CloneKind(*this);
}

void CMenuObjectRectangle::DeclareStateProperties(CObjectStateBase& state) {
  DeclareCommonStateRecords(state, -1);
  AddStateRecords(state, {PropertyTypeRoundness, PropertyTypeFlooding, PropertyTypeBackground,
                          PropertyTypeLine, PropertyTypeShadow, PropertyTypeEffects});
  state.Attach(this);
}

int CMenuObjectRectangle::HitTest(POINT* point, int argument) {
  return BodyHitTest(*this, cache_, point, argument);
}

void CMenuObjectRectangle::BuildPath(agg::path_storage& path, int stroke) {
  AddRoundedRectPath(*this, path, stroke);
}

void CMenuObjectRectangle::Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) {
  DrawOutlinedShape(*this, cache_, dc, target, clip, drawFlag);
}

OwnedRegion CMenuObjectRectangle::GetRegion() {
  return RoundedRectRegion(*this);
}
