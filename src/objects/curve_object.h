#pragma once
// The curve (type 45): a polyline whose points are joined by a smooth B-spline that passes
// through them; closed, it is a smooth loop. Everything else is the polyline's.

#include "objects/polyline_object.h"

#include <memory>

class CMenuObjectCurve : public CMenuObjectPolyline {
public:
  CMenuObjectCurve();

  std::unique_ptr<CMenuObject> Clone() override;
  // None unless filled; else the polygon through the curve's vertices in device pixels.
  OwnedRegion GetRegion() override;
  // The curve over the rectangle's size, moved into the outer rectangle's coordinates (and by
  // half a pixel, onto pixel centres).
  void BuildPath(agg::path_storage& path, int stroke) override;

  // The curve through the points placed in the rectangle (left, top, right, bottom); the point
  // at the dragged index (-1: none) moved by (dx, dy). The control polygon is closed when the
  // figure is, and interpolated in steps of 0.05.
  void BuildCurvePath(agg::path_storage& path, double left, double top, double right,
                      double bottom, int draggedIndex, double dx, double dy);
};
