/*
 * Converts points and rectangles between the sheet's design coordinates and client or screen
 * pixels, and collects what the next redraw has to cover. The mapping functions take their factors
 * from the virtual scale getters, which answer 1.0 without a sheet, and combine them with the
 * scroll origin and the destination rectangle. AddDirtyRect widens the dirty state and Update
 * passes control to the virtual Redraw. Neither of them clears that state; ClearDirtyState does.
 */
#include "objects/menu_player_base.h"

#include "graphics/dib.h"
#include "objects/menu_object.h"
#include "objects/menu_object_sheet.h"
#include "platform/ui/window.h"

#include <algorithm>
#include <cmath>

namespace {

// The union of two rectangles; an empty one adds nothing.
RECT UnitedRect(const RECT& a, const RECT& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// The shift is in design units and applies before scaling, the offset in client pixels and applies
// after it: value 10, shift -5, factor 2.0 and offset 100 give 110.
LONG Scaled(LONG value, LONG shift, double factor, LONG offset) {
  return LxRound(static_cast<double>(value + shift) * factor) + offset;
}

} // namespace

// --- Scale and mapping -----------------------------------------------------------------------

void CMenuPlayerBase::SetZoom(double zoom) {
  if (CMenuObjectSheet* sheet = GetSheet()) sheet->SetSheetScale(zoom, zoom);
}

double CMenuPlayerBase::GetMaxScale() const {
  return std::max(GetScaleX(), GetScaleY());
}

double CMenuPlayerBase::GetScaleX() const {
  const CMenuObjectSheet* sheet = GetSheet();
  return sheet ? sheet->GetScaleX() : 1.0;
}

double CMenuPlayerBase::GetScaleY() const {
  const CMenuObjectSheet* sheet = GetSheet();
  return sheet ? sheet->GetScaleY() : 1.0;
}

void CMenuPlayerBase::MapRect(RECT* rect) const {
  if (!rect) return;
  const double s = GetScaleX(), t = GetScaleY();
  // The origin is in scaled pixels, so it is divided by the factor and rounded once, which moves
  // opposite edges by the same whole number of units. With origin 30, factor 1.5 and destination
  // 10, dx is -20 and a left edge of 40 becomes (40 - 20) * 1.5 + 10 = 40.
  const LONG dx = -LxRound(origin_.x / s), dy = -LxRound(origin_.y / t);
  rect->left = Scaled(rect->left, dx, s, destination_.left);
  rect->right = Scaled(rect->right, dx, s, destination_.left);
  rect->top = Scaled(rect->top, dy, t, destination_.top);
  rect->bottom = Scaled(rect->bottom, dy, t, destination_.top);
}

void CMenuPlayerBase::MapPoint(POINT* point) const {
  if (!point) return;
  const double s = GetScaleX(), t = GetScaleY();
  point->x = Scaled(point->x, -LxRound(origin_.x / s), s, destination_.left);
  point->y = Scaled(point->y, -LxRound(origin_.y / t), t, destination_.top);
}

int CMenuPlayerBase::ScreenToDesign(POINT* point) const {
  if (!point) return 1;
  const double s = GetScaleX(), t = GetScaleY();
  if (s == 1.0 && t == 1.0) {
    point->x += origin_.x - destination_.left;
    point->y += origin_.y - destination_.top;
    return 1;
  }
  // One design pixel covers extent / round(extent / factor) client pixels.
  auto axis = [](LONG value, LONG origin, LONG start, LONG extent, double factor) {
    // With extent 100 and factor 1.5 there are 67 cells of about 1.49 pixels, so a point 30 pixels
    // in lies in cell 20; an origin of 30 adds another 20. An extent that rounds to no cells
    // leaves just the origin.
    const int cells = LxRound(extent / factor);
    const double cell = cells != 0 ? static_cast<double>(extent) / cells : 0.0;
    const double offset = cell != 0.0 ? std::trunc((value - start) / cell) : 0.0;
    return static_cast<LONG>(LxRound(origin / factor) + static_cast<LONG>(offset));
  };
  point->x = axis(point->x, origin_.x, destination_.left, destination_.Width(), s);
  point->y = axis(point->y, origin_.y, destination_.top, destination_.Height(), t);
  return 1;
}

int CMenuPlayerBase::DesignToScreenRect(POINT* first, POINT* second) const {
  const double s = GetScaleX();
  for (POINT* point : {first, second}) {
    // A null point is skipped, so a caller can convert a single one.
    if (!point) continue;
    point->x = LxRound(s * point->x + destination_.left - origin_.x);
    point->y = LxRound(s * point->y + destination_.top - origin_.y);
    platform::ClientToScreen(GetHwnd(), point);
  }
  return 1;
}

// --- Dirty state -----------------------------------------------------------------------------

void CMenuPlayerBase::AddDirtyRect(CMenuObject* object) {
  if (dirtyMode_ == PlayerDirtyPage) return;
  if (!object) {
    dirtyMode_ = PlayerDirtyPage;
    return;
  }
  RECT paint{};
  object->GetPaintRect(&paint);
  // Rectangles (0, 0, 10, 10) and (20, 5, 30, 15) unite to (0, 0, 30, 15). An object with an empty
  // paint rectangle adds no area but still makes a redraw due.
  dirtyRect_ = UnitedRect(dirtyRect_, paint);
  dirtyMode_ = PlayerDirtyRect;
}

void CMenuPlayerBase::Update(bool whole) {
  if (whole) AddDirtyRect(nullptr);
  if (dirtyMode_ != PlayerDirtyNone) Redraw();
}
