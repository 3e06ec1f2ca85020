#pragma once
// The polyline (type 2): a line or polygon through points held as fractions of its rectangle
// (0 the left or top edge, 1 the right or bottom edge), so that resizing the rectangle stretches
// the figure. With three points or more it is filled; its border carries the line's end markers;
// it has a drop shadow, and all of it is one cached body. Style flag 16 closes the figure.
//
// Record (numeric keys), after the rectangle record:
//   501  nested: 0 the number of points n; 2i + 1 and 2i + 2 the x and y of point i (doubles)

#include "objects/body_cache.h"
#include "objects/menu_object_rect.h"

#include <memory>
#include <vector>

// A point as fractions of the object's rectangle.
struct CPointF {
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const CPointF&, const CPointF&) = default;
};

// The style flag that closes a polyline or curve.
inline constexpr int kStyleClosedFigure = 16;

class CMenuObjectPolyline : public CMenuObjectRect {
public:
  // The most points a record can hold: keys 2i + 1 and 2i + 2 must stay below 0x10000.
  static constexpr int kMaxPoints = 0x7FFF;

  CMenuObjectPolyline();

  // Stores the flag and ends any point drag.
  void SetAttached(int flag) override;
  // No fill, background or effects record while the figure has two points or fewer.
  CPropertyBase* GetStateProperty(int typeId, const GUID& stateId) override;
  std::unique_ptr<CMenuObject> Clone() override;
  // The factory's placement: the point (0, 0), and (1, 1) when the corners differ.
  void SetPlacement(const RECT& rect) override;
  int Serialize(int flags, unfs::Settings& record, int save) override;
  // The outer rectangle, united with the drop shadow's.
  void GetPaintRect(RECT* rect) override;
  int HasLineEnds() const override { return 1; }
  int HitTest(POINT* point, int argument) override;
  // Position; tooltip, cursor and sound (mouse over); sound (pressed); then in every state fill,
  // background, line, shadow and effects.
  void DeclareStateProperties(CObjectStateBase& state) override;
  // Ignored with fewer than two points; a rectangle placed inside out mirrors the points.
  void PlaceRect(int left, int top, int right, int bottom) override;
  void FlipHorizontal() override;
  void FlipVertical() override;
  void Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) override;
  // None unless filled; else the polygon through the points in device pixels (alternate fill).
  OwnedRegion GetRegion() override;
  // The rectangular extent, grown on every side by the larger end marker.
  void GetOuterRect(RECT* rect) override;
  // The points scaled to the rectangle, in coordinates of the outer rectangle; closed when the
  // figure is.
  void BuildPath(agg::path_storage& path, int stroke) override;

  virtual int IsClosed() { return TestStyleFlags(kStyleClosedFigure); }
  virtual void SetClosed(int flag) { SetStyleFlags(flag, kStyleClosedFigure, 0); }

  // Point i in the host's device pixels.
  POINT GetDevicePoint(int index);
  std::vector<CPointF>& GetPoints() { return points_; }
  const CBodyCache& GetBodyCache() const { return cache_; }

protected:
  // The polyline part of a kind that builds its own states.
  struct WithoutStates {};
  explicit CMenuObjectPolyline(WithoutStates);

private:
  // The numbers the body is drawn from besides its records: every point, then the closed flag.
  std::vector<double> Figure();

  CBodyCache cache_;
  std::vector<CPointF> points_;
};
