/*
 * Builds one outline, a whole ellipse or an arc cut from it, according to the live form record and
 * the line width. Drawing and hit testing are handed the same body cache, so clicks are judged
 * against the body that was drawn. The region does not use the outline and takes the plain ellipse
 * of the device rectangle.
 */
#include "objects/ellipse_object.h"

#include "model/object_type_id.h"
#include "model/property_type_id.h"
#include "model/prt_background.h"
#include "model/prt_effects.h"
#include "model/prt_flooding.h"
#include "model/prt_geometry.h"
#include "model/prt_line.h"
#include "model/prt_shadow.h"
#include "objects/shape_body.h"

#include <agg_arc.h>
#include <agg_ellipse.h>

namespace {

// Pi as the angles of the form record are converted with it (single precision).
constexpr double kPi = static_cast<double>(3.1415927f);

// Degrees of the record turned around for the downward y axis: (360 - degrees) mod 360.
double FlippedRadians(int degrees) {
  // 90 becomes 270 and 0 stays 0. The remainder keeps its sign, so 450 becomes -90, the same
  // direction as 270. The long long constant keeps the subtraction from overflowing for extreme
  // int values.
  const long long turned = (360LL - degrees) % 360;
  return static_cast<double>(turned) * kPi / 180.0;
}

} // namespace

CMenuObjectElipse::CMenuObjectElipse() {
  // These six record types are the same ones DeclareStateProperties adds to a state; the two lists
  // have to stay in step.
  cache_.AddRecordKey<CPrtFlooding>(PropertyTypeFlooding);
  cache_.AddRecordKey<CPrtBackground>(PropertyTypeBackground);
  cache_.AddRecordKey<CPrtLine>(PropertyTypeLine);
  cache_.AddRecordKey<CPrtShadow>(PropertyTypeShadow);
  cache_.AddRecordKey<CPrtEllipseForm>(PropertyTypeEllipseForm);
  cache_.AddRecordKey<CPrtEffects>(PropertyTypeEffects);
  SetTypeId(ObjectTypeEllipse);
  BuildStates({StateKindNormal, StateKindMouseOver, StateKindPressed});
  Bind();
}

std::unique_ptr<CMenuObject> CMenuObjectElipse::Clone() {
  return CloneKind(*this);
}

void CMenuObjectElipse::DeclareStateProperties(CObjectStateBase& state) {
  DeclareCommonStateRecords(state, -1);
  AddStateRecords(state, {PropertyTypeEllipseForm, PropertyTypeFlooding, PropertyTypeBackground,
                          PropertyTypeLine, PropertyTypeShadow, PropertyTypeEffects});
  state.Attach(this);
}

// Null when the live set has no such record or it is of another class, so callers check the
// result.
CPrtEllipseForm* CMenuObjectElipse::GetEllipseForm() {
  return dynamic_cast<CPrtEllipseForm*>(GetLiveSet().GetProperty(PropertyTypeEllipseForm));
}

int CMenuObjectElipse::HitTest(POINT* point, int argument) {
  return BodyHitTest(*this, cache_, point, argument);
}

void CMenuObjectElipse::BuildPath(agg::path_storage& path, int stroke) {
  RECT rect;
  GetRect(&rect);
  rect = NormalizedRect(rect);
  CPrtLine* line = GetLine();
  const double L = line ? line->GetWidth() : 0.0;
  const double w = rect.Width();
  const double h = rect.Height();
  // With width 100 and L 4, cx is 54 and rx is 48, so the outline spans 6 to 102 and a stroke
  // centred on it spans 4 to 104: exactly the width, after a margin of L.
  const double cx = w / 2 + L;
  const double cy = h / 2 + L;
  const double rx = w / 2 - L / 2;
  const double ry = h / 2 - L / 2;
  CPrtEllipseForm* form = GetEllipseForm();
  // A missing or unset record means the whole ellipse. The other kinds can come only from the
  // record itself, which is why form is used below without a null check.
  const int kind = form && form->IsSet() ? form->GetForm() : EllipseFormWhole;
  if (kind != EllipseFormChord && kind != EllipseFormPie && kind != EllipseFormArc) {
    agg::ellipse whole(cx, cy, rx, ry, 0, false);
    path.concat_path(whole);
    return;
  }
  // An end angle below the start is raised by full turns. Start 0 and end 90 become 0 and 270, a
  // sweep of 270 degrees; start 90 and end 0 become 270 and 360, a sweep of 90.
  agg::arc arc(cx, cy, rx, ry, FlippedRadians(form->GetStartAngle()),
               FlippedRadians(form->GetEndAngle()), true);
  path.join_path(arc);
  // The centre must be added before closing, so that the closing edge runs from it back to the
  // arc's start. A chord closes straight from end to start.
  if (kind == EllipseFormPie) path.line_to(cx, cy);
  if (kind != EllipseFormArc) path.close_polygon();
}

void CMenuObjectElipse::Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) {
  DrawOutlinedShape(*this, cache_, dc, target, clip, drawFlag);
}

OwnedRegion CMenuObjectElipse::GetRegion() {
  if (IsHidden() || !FillsShape(*this)) return nullptr;
  RECT rect;
  GetRect(&rect);
  MapRectToDevice(&rect);
  return OwnedRegion(
      platform::CreateEllipticRgn(rect.left, rect.top, rect.right + 2, rect.bottom + 2));
}
