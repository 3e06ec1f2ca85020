/*
 * Keeps a figure as fractions of a rectangle and draws, stores and measures it from them.
 * Placement, loading and flips change the points; BuildPath scales them to pixels, while Draw
 * passes them as plain numbers, with the records and the cache, to the shared body drawing. Two
 * extents matter: GetRect is what the points are fractions of, and GetOuterRect adds room for end
 * markers and is the origin of path coordinates. The number of points decides what appears: below
 * two nothing, with two a line, from three on also a fill.
 */
#include "objects/polyline_object.h"

#include "graphics/dib.h"
#include "model/object_type_id.h"
#include "model/property_type_id.h"
#include "model/prt_background.h"
#include "model/prt_effects.h"
#include "model/prt_flooding.h"
#include "model/prt_line.h"
#include "model/prt_shadow.h"
#include "model/state_ids.h"
#include "objects/shape_body.h"

#include <agg_basics.h>

#include <algorithm>

namespace {

constexpr int kKeyPoints = 501;
constexpr int kKeyPointCount = 0;

// Point 0 uses keys 1 and 2, point 1 keys 3 and 4. The last point allowed, index 0x7FFE, uses
// 0xFFFD and 0xFFFE, which still fit in 16 bits.
std::uint32_t KeyOfX(int index) {
  return static_cast<std::uint32_t>(2 * index + 1);
}
std::uint32_t KeyOfY(int index) {
  return static_cast<std::uint32_t>(2 * index + 2);
}

bool IsPaintRecord(int typeId) {
  return typeId == PropertyTypeFlooding || typeId == PropertyTypeBackground ||
         typeId == PropertyTypeEffects;
}

// Null when GetStateProperty holds the record back, as it does for paint records with two points
// or fewer, and also when the record is of another class.
template <class Record> Record* ShownRecord(CMenuObject& object, int typeId) {
  return dynamic_cast<Record*>(object.GetStateProperty(typeId, StateIdLive));
}

} // namespace

// The same five record types are declared in DeclareStateProperties and used by the recipe in
// Draw; a change to one list concerns the others.
CMenuObjectPolyline::CMenuObjectPolyline(WithoutStates) {
  cache_.AddRecordKey<CPrtFlooding>(PropertyTypeFlooding);
  cache_.AddRecordKey<CPrtBackground>(PropertyTypeBackground);
  cache_.AddRecordKey<CPrtLine>(PropertyTypeLine);
  cache_.AddRecordKey<CPrtShadow>(PropertyTypeShadow);
  cache_.AddRecordKey<CPrtEffects>(PropertyTypeEffects);
}

CMenuObjectPolyline::CMenuObjectPolyline() : CMenuObjectPolyline(WithoutStates{}) {
  SetTypeId(ObjectTypePolyline);
  BuildStates({StateKindNormal, StateKindMouseOver, StateKindPressed});
  Bind();
}

std::unique_ptr<CMenuObject> CMenuObjectPolyline::Clone() {
  return CloneKind(*this);
}

void CMenuObjectPolyline::SetAttached(int flag) {
  CMenuObjectRect::SetAttached(flag);
  SetDragKind(0);
}

CPropertyBase* CMenuObjectPolyline::GetStateProperty(int typeId, const GUID& stateId) {
  // The records are only held back, not deleted, so a third point makes them reachable again.
  // Whether the figure is closed plays no part.
  if (IsPaintRecord(typeId) && points_.size() <= 2) return nullptr;
  return CMenuObjectRect::GetStateProperty(typeId, stateId);
}

void CMenuObjectPolyline::DeclareStateProperties(CObjectStateBase& state) {
  DeclareCommonStateRecords(state, -1);
  AddStateRecords(state, {PropertyTypeFlooding, PropertyTypeBackground, PropertyTypeLine,
                          PropertyTypeShadow, PropertyTypeEffects});
  state.Attach(this);
}

void CMenuObjectPolyline::SetPlacement(const RECT& rect) {
  POINT first{rect.left, rect.top};
  POINT second{rect.right, rect.bottom};
  SnapPoint(&first);
  SnapPoint(&second);
  // Points are appended, not replaced, so this expects an object that has none yet. The corners
  // are compared after snapping: two different corners that snap to the same place give a single
  // point.
  points_.push_back(CPointF{0.0, 0.0});
  if (!(first == second)) points_.push_back(CPointF{1.0, 1.0});
  CMenuObjectRect::SetPlacement(RECT{first.x, first.y, second.x, second.y});
}

int CMenuObjectPolyline::Serialize(int flags, unfs::Settings& record, int save) {
  const int result = CMenuObjectRect::Serialize(flags, record, save);
  // A base record that fails returns before the points are touched, so a failed load keeps the old
  // ones.
  if (result <= 0) return result;
  if (save) {
    unfs::Settings list;
    const int count = static_cast<int>(std::min<std::size_t>(points_.size(), kMaxPoints));
    list.SelectKey(kKeyPointCount).WriteInt32(count);
    for (int i = 0; i < count; ++i) {
      list.SelectKey(KeyOfX(i)).WriteDouble(points_[static_cast<std::size_t>(i)].x);
      list.SelectKey(KeyOfY(i)).WriteDouble(points_[static_cast<std::size_t>(i)].y);
    }
    record.SelectKey(kKeyPoints).WriteNested(list);
    return 1;
  }
  unfs::Settings list;
  record.SelectKey(kKeyPoints).ReadNested(list);
  points_.clear();
  std::int32_t count = 0;
  list.SelectKey(kKeyPointCount).ReadInt32(count);
  // The count is believed only as far as points are stored: a point whose two keys are both
  // missing after the last stored one is not made.
  count = std::clamp<std::int32_t>(count, 0, kMaxPoints);
  std::size_t stored = 0;
  // With a count of 5 and keys only for points 0 and 2, stored ends at 3: point 1 stays as a gap
  // so that point 2 keeps its index, and points 3 and 4 are cut off.
  for (int i = 0; i < count; ++i) {
    CPointF point;
    const bool hasX = list.SelectKey(KeyOfX(i)).HasKey();
    list.ReadDouble(point.x);
    const bool hasY = list.SelectKey(KeyOfY(i)).HasKey();
    list.ReadDouble(point.y);
    points_.push_back(point);
    if (hasX || hasY) stored = points_.size();
  }
  points_.resize(stored);
  return 1;
}

void CMenuObjectPolyline::GetOuterRect(RECT* rect) {
  if (!rect) return;
  CMenuObjectRect::GetOuterRect(rect);
  CPrtLine* line = GetLine();
  if (!line || (line->GetStartMarker() == 0 && line->GetEndMarker() == 0)) return;
  // One margin serves all four sides, taken from the larger marker. With length 12 and half width
  // 5 at the start, and length 8 and half width 6 at the end, largest becomes 12.
  double largest = 0.0;
  for (int start : {1, 0}) {
    if ((start ? line->GetStartMarker() : line->GetEndMarker()) == 0) continue;
    double length = 0, back = 0, halfWidth = 0, overhang = 0;
    line->GetCapMetrics(start, &length, &back, &halfWidth, &overhang);
    largest = std::max({largest, length, halfWidth});
  }
  *rect = InflatedRect(*rect, LxRound(largest + 0.5));
}

void CMenuObjectPolyline::GetPaintRect(RECT* rect) {
  if (!rect) return;
  GetOuterRect(rect);
  if (CPrtShadow* shadow = GetShadow(); shadow && shadow->IsSet()) {
    *rect = UnionRects(*rect, shadow->GetShadowRect(*rect));
  }
}

int CMenuObjectPolyline::HitTest(POINT* point, int argument) {
  return BodyHitTest(*this, cache_, point, argument);
}

void CMenuObjectPolyline::PlaceRect(int left, int top, int right, int bottom) {
  if (points_.size() < 2) return;
  // BuildPath normalizes the rectangle, so the mirroring has to go into the points. Placed with
  // left 100 and right 40, a point at x 0.25 becomes 0.75 and is drawn at 40 + 0.75 * 60 = 85, a
  // quarter of the way from 100 to 40. Each inverted call mirrors again, except during a drag.
  if (!IsDragging()) {
    if (right < left) FlipHorizontal();
    if (bottom < top) FlipVertical();
  }
  CMenuObjectRect::PlaceRect(left, top, right, bottom);
}

void CMenuObjectPolyline::FlipHorizontal() {
  // The order of the points is kept, so start and end markers stay with their points; a second
  // flip restores the figure.
  for (CPointF& point : points_) point.x = 1.0 - point.x;
}

void CMenuObjectPolyline::FlipVertical() {
  for (CPointF& point : points_) point.y = 1.0 - point.y;
}

void CMenuObjectPolyline::BuildPath(agg::path_storage& path, int stroke) {
  RECT rect;
  GetRect(&rect);
  rect = NormalizedRect(rect);
  const double w = rect.Width();
  const double h = rect.Height();
  for (std::size_t i = 0; i < points_.size(); ++i) {
    const double x = w * points_[i].x;
    const double y = h * points_[i].y;
    if (i == 0) {
      path.move_to(x, y);
    } else {
      path.line_to(x, y);
    }
  }
  if (IsClosed() && EndsWithVertex(path)) path.close_polygon();
  RECT outer;
  GetOuterRect(&outer);
  // Up to here the path is relative to the rectangle's corner. If the outer rectangle starts 12
  // pixels further left and up, point (0, 0) moves to (12, 12), leaving room for the markers.
  path.translate_all_paths(rect.left - outer.left, rect.top - outer.top);
}

std::vector<double> CMenuObjectPolyline::Figure() {
  std::vector<double> figure;
  figure.reserve(2 * points_.size() + 1);
  for (const CPointF& point : points_) {
    figure.push_back(point.x);
    figure.push_back(point.y);
  }
  // Closing the figure changes no point, so the flag goes in as a number of its own; three points
  // give seven numbers.
  figure.push_back(IsClosed());
  return figure;
}

void CMenuObjectPolyline::Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) {
  // Without its parent, or without two points, there is no figure to draw.
  if (IsHidden() || !IsAttached() || points_.size() < 2) return;
  RECT outer;
  GetOuterRect(&outer);
  const ShapeAreas areas = MeasureShapeAreas(*this, outer);
  if (!MeetsClip(areas.drawn, clip)) return;
  ShapeBodyRecipe recipe;
  recipe.area = outer;
  recipe.paintArea = outer; // the fill covers the whole body, cut to the polygon
  // The same limit as in GetStateProperty: with two points the three paint records below come back
  // null, leaving line and shadow.
  recipe.paint = points_.size() >= 3;
  recipe.coverFill = recipe.paint;
  recipe.fill = ShownRecord<CPrtFlooding>(*this, PropertyTypeFlooding);
  recipe.background = ShownRecord<CPrtBackground>(*this, PropertyTypeBackground);
  recipe.effects = ShownRecord<CPrtEffects>(*this, PropertyTypeEffects);
  recipe.line = GetLine();
  recipe.shadow = GetShadow();
  DrawShapeBody(*this, cache_, dc, target, drawFlag, recipe, areas.drawn, Figure());
}

POINT CMenuObjectPolyline::GetDevicePoint(int index) {
  RECT rect;
  GetRect(&rect);
  MapRectToDevice(&rect);
  // An index out of range answers the rectangle's top left corner instead of failing. Otherwise
  // the fraction is applied to the mapped rectangle, without the marker margin: from left 100 to
  // right 300, x 0.25 gives 150.
  if (index < 0 || static_cast<std::size_t>(index) >= points_.size()) {
    return POINT{rect.left, rect.top};
  }
  const CPointF& point = points_[static_cast<std::size_t>(index)];
  return POINT{rect.left + LxRound((rect.right - rect.left) * point.x),
               rect.top + LxRound((rect.bottom - rect.top) * point.y)};
}

OwnedRegion CMenuObjectPolyline::GetRegion() {
  if (IsHidden() || !FillsShape(*this)) return nullptr;
  std::vector<POINT> device;
  device.reserve(points_.size());
  for (std::size_t i = 0; i < points_.size(); ++i) {
    device.push_back(GetDevicePoint(static_cast<int>(i)));
  }
  // A polygon region joins its last point to the first by itself, so IsClosed is not asked. With
  // alternate filling, a figure that crosses itself can have holes in its region.
  return OwnedRegion(platform::CreatePolygonRgn(device.data(), static_cast<int>(device.size()),
                                                platform::ALTERNATE));
}
