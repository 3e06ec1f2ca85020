/*
 * Turns the figure's points into a control polygon inside a given rectangle and lets a B-spline
 * converter smooth it into a path. BuildPath and GetRegion share that step: the first passes a
 * rectangle starting at zero and shifts the result, the second passes device coordinates and
 * collects the vertices for a polygon region.
 */
#include "objects/curve_object.h"

#include "graphics/dib.h"
#include "model/object_type_id.h"
#include "objects/shape_body.h"

#include <agg_conv_bspline.h>

#include <cstdlib>
#include <vector>

namespace {

// The spline parameter grows by one from point to point, so this step gives about 20 segments
// between neighbours.
constexpr double kInterpolationStep = 0.05;

} // namespace

CMenuObjectCurve::CMenuObjectCurve() : CMenuObjectPolyline(WithoutStates{}) {
  SetTypeId(ObjectTypeCurve);
  BuildStates({StateKindNormal, StateKindMouseOver, StateKindPressed});
  Bind();
}

std::unique_ptr<CMenuObject> CMenuObjectCurve::Clone() {
  return CloneKind(*this);
}

void CMenuObjectCurve::BuildCurvePath(agg::path_storage& path, double left, double top,
                                      double right, double bottom, int draggedIndex, double dx,
                                      double dy) {
  agg::path_storage control;
  const std::vector<CPointF>& points = GetPoints();
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Points are fractions of the rectangle: with left 100 and right 300, an x of 0.25 lands on
    // 150. The drag offset is added after scaling, so it is in the rectangle's units.
    double x = (right - left) * points[i].x + left;
    double y = (bottom - top) * points[i].y + top;
    if (static_cast<int>(i) == draggedIndex) {
      x += dx;
      y += dy;
    }
    if (i == 0) {
      control.move_to(x, y);
    } else {
      control.line_to(x, y);
    }
  }
  if (IsClosed() && EndsWithVertex(control)) control.close_polygon();
  // The converter keeps a reference to the control path and reads it while join_path runs, so both
  // must live until then.
  agg::conv_bspline<agg::path_storage> curve(control);
  curve.interpolation_step(kInterpolationStep);
  path.join_path(curve);
}

void CMenuObjectCurve::BuildPath(agg::path_storage& path, int stroke) {
  RECT rect;
  GetRect(&rect);
  rect = NormalizedRect(rect);
  BuildCurvePath(path, 0, 0, rect.Width(), rect.Height(), -1, 0, 0);
  RECT outer;
  GetOuterRect(&outer);
  // Shifts everything in the path, including vertices the caller had already added. With rect.left
  // 40 and outer.left 30 the shift is 10.5.
  path.translate_all_paths(rect.left - outer.left + 0.5, rect.top - outer.top + 0.5);
}

OwnedRegion CMenuObjectCurve::GetRegion() {
  if (IsHidden() || !FillsShape(*this)) return nullptr;
  RECT rect;
  GetRect(&rect);
  MapRectToDevice(&rect);
  agg::path_storage path;
  BuildCurvePath(path, rect.left, rect.top, rect.right, rect.bottom, -1, 0, 0);
  std::vector<POINT> device;
  double x = 0, y = 0;
  path.rewind(0);
  for (unsigned command; !agg::is_stop(command = path.vertex(&x, &y));) {
    // Closing commands carry no point and are skipped; a polygon region closes itself.
    if (agg::is_vertex(command)) device.push_back(POINT{LxRound(x), LxRound(y)});
  }
  return OwnedRegion(platform::CreatePolygonRgn(device.data(), static_cast<int>(device.size()),
                                                platform::ALTERNATE));
}
