/*
 * Holds the line style of drawn objects and turns its end markers into shapes for the rasteriser.
 * GetCapMetrics derives the marker dimensions from line width and marker size, and DrawLineEndsAt
 * passes them to a circle, square or arrow marker, which AddMarker places on the collected line
 * ends. CPrtOutLine reuses all of this under another type id.
 */
#include "model/prt_line.h"

#include "graphics/dib.h"
#include "graphics/line_markers.h"
#include "model/object_type_id.h"
#include "model/property_factory.h"

#include <agg_conv_marker.h>
#include <agg_trans_affine.h>

#include <cmath>

namespace {

// Single-precision values of the marker angles, in radians.
constexpr double kAngle26 = 0.45378559827804565;
constexpr double kAngle18 = 0.3141592741012573;
constexpr double kAngle45 = 0.7853981852531433;
constexpr double kAngle50 = 0.8726646304130554;

// The result is narrowed to single precision, and the marker formulas carry on from that rounded
// value.
float Tangent(double angle) {
  return static_cast<float>(std::tan(angle));
}

template <class Marker>
void AddMarker(agg::rasterizer_scanline_aa<>& rasterizer, agg::vcgen_markers_term& ends,
               Marker& marker, const agg::trans_affine* turn) {
  agg::conv_marker<agg::vcgen_markers_term, Marker> placed(ends, marker);
  // The turn acts on the marker's own shape, before it is rotated along the line and moved to its
  // end.
  if (turn) placed.transform() = *turn;
  rasterizer.add_path(placed);
}

} // namespace

CPrtLine::CPrtLine(int ownerType, int stateKind) : CFieldRecord(PropertyTypeLine) {
  // This is the state for the live and normal kinds; InitStateForKind replaces it with inherit for
  // the others.
  int state = PropertyStateSet;
  switch (ownerType) {
  case ObjectTypePolyline:
  case ObjectTypeCurve:
    width_ = 2.0;
    markerSize_ = 40;
    break;
  case ObjectTypeText:
    state = PropertyStateOff;
    break;
  case ObjectTypeCoolText:
    width_ = 2.5;
    color_ = 0xFFFFFF;
    break;
  case ObjectTypeCoolButton:
    width_ = 2.0;
    color_ = 0x474747;
    break;
  default:
    break;
  }
  InitStateForKind(stateKind, state);
}

double CPrtLine::UsableWidth() const {
  // Infinite widths count as 0 too. A negative width would make the square root in GetCapMetrics
  // NaN and spread into the dimensions.
  return std::isfinite(width_) && width_ > 0.0 ? width_ : 0.0;
}

double CPrtLine::GetWidth() const {
  return IsSet() ? UsableWidth() : 0.0;
}

int CPrtLine::GetPixelWidth() const {
  return LxRound(GetWidth());
}

int CPrtLine::GetCapMetrics(int start, double* d1, double* d2, double* d3, double* d4) const {
  double o1 = 0, o2 = 0, o3 = 0, o4 = 0;
  const double w = UsableWidth();
  const double s = markerSize_;
  const double r = std::pow(w, 0.5);
  const int code = start ? startMarker_ : endMarker_;
  // q is half the breadth of an arrow head: it grows with the root of the line width, plus half
  // the line itself. Width 4 and marker size 40 give r = 2 and q = 8 + 2 = 10, so a plain arrow
  // gets 4, 6 and 10, and a dot gets 6.
  const double q = s * r * 10 / 100 + w * 0.5;
  switch (code) {
  case LineEndDot:
    o1 = s * r * 5 / 100 * 1.5;
    break;
  case LineEndSquare:
  case LineEndDiamond:
    o1 = s * r * 10 / 100 * 1.5;
    break;
  case LineEndArrow:
    o1 = w;
    o2 = q - w;
    o3 = q;
    break;
  case LineEndArrowSlim26:
  case LineEndArrowSlim18: {
    const float t = Tangent(code == LineEndArrowSlim26 ? kAngle26 : kAngle18);
    o1 = w / (2 * t) + w * 0.5;
    // The first two lengths add up to q / t, the length of a head with this half angle. With q =
    // 10 and 26 degrees that is about 20.5.
    o2 = q / t - o1;
    o3 = q;
    break;
  }
  case LineEndBarbed18:
  case LineEndBarbed26: {
    const bool narrow = code == LineEndBarbed18;
    const float t = Tangent(narrow ? kAngle18 : kAngle26);
    const float u = Tangent(narrow ? kAngle45 : kAngle50);
    const float qf = static_cast<float>(q);
    // The barb depth is taken out of the second length, so the three lengths still total q / t.
    o4 = static_cast<double>(u * qf);
    o1 = w / (2 * t) + w * 0.5;
    o2 = static_cast<double>(qf / t) - o1 - o4;
    o3 = q;
    break;
  }
  default:
    break;
  }
  // Callers may pass null for dimensions they don't need. Code 0 or an unknown code yields zeros.
  if (d1) *d1 = o1;
  if (d2) *d2 = o2;
  if (d3) *d3 = o3;
  if (d4) *d4 = o4;
  return 1;
}

void CPrtLine::DrawLineEndsAt(agg::rasterizer_scanline_aa<>& rasterizer,
                              agg::vcgen_markers_term& ends) const {
  for (int end = 0; end < 2; ++end) {
    const bool isStart = end == 0;
    const int code = isStart ? startMarker_ : endMarker_;
    if (code == LineEndNone) continue;
    double d1 = 0, d2 = 0, d3 = 0, d4 = 0;
    GetCapMetrics(isStart ? 1 : 0, &d1, &d2, &d3, &d4);
    if (code == LineEndDot) {
      CCircleMarker marker;
      // The two flags are opposites, so each pass of the loop marks one end and both ends can
      // carry different markers.
      marker.Init(d1, isStart, !isStart);
      AddMarker(rasterizer, ends, marker, nullptr);
    } else if (code == LineEndSquare || code == LineEndDiamond) {
      CSquareMarker marker;
      marker.Init(d1, isStart, !isStart);
      const double c = std::cos(agg::pi / 4), s = std::sin(agg::pi / 4);
      // A diamond is the square turned by 45 degrees.
      const agg::trans_affine turn(c, s, -s, c, 0, 0);
      AddMarker(rasterizer, ends, marker, code == LineEndDiamond ? &turn : nullptr);
    } else {
      CArrowMarker marker;
      marker.Init(d1, d2, d3, d4, isStart, !isStart);
      AddMarker(rasterizer, ends, marker, nullptr);
    }
  }
}

// --- CPrtOutLine --------------------------------------------------------------------------------

CPrtOutLine::CPrtOutLine(int ownerType, int stateKind) : CPrtLine(ownerType, stateKind) {
  // The base constructor has already labelled the record as a line, so the type id must be
  // replaced after it.
  Init(PropertyTypeOutLine);
}

std::unique_ptr<CPropertyBase> CPrtOutLine::Clone() const {
  // Without this override a clone would come out as a plain CPrtLine and lose the layout effect.
  return CloneAs<CPrtOutLine>();
}

void RegisterLineRecords() {
  RegisterPropertyType(PropertyTypeLine, &MakePropertyRecord<CPrtLine>);
  RegisterPropertyType(PropertyTypeOutLine, &MakePropertyRecord<CPrtOutLine>);
}
