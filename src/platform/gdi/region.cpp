/*
 * Keeps pixel sets as QRegion values behind GDI handles. Creators turn their input into a QRegion
 * and hand it to Register, which wraps it in a RegionObject and gives back the handle; later calls
 * resolve handles through LookupRegion and answer failure or an empty result when that finds no
 * region. RECT excludes its right and bottom edges while QRect's right() and bottom() include
 * theirs, so ToQRect converts by width and height on the way in and the reading functions add 1 on
 * the way out.
 */
#include "platform/gdi/region.h"

#include "platform/gdi/qt_region.h"

#include <QPolygon>
#include <QRect>

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform {
namespace {

class RegionObject final : public GdiObject {
public:
  explicit RegionObject(QRegion r) : region(std::move(r)) {}
  int Type() const override { return OBJ_REGION; }
  QRegion region;
};

RegionObject* LookupRegion(HRGN handle) {
  return LookupGdiObjectAs<RegionObject>(handle, OBJ_REGION);
}

HRGN Register(QRegion region) {
  return static_cast<HRGN>(RegisterGdiObject(std::make_unique<RegionObject>(std::move(region))));
}

// An L shape takes at least two rectangles and is therefore COMPLEXREGION.
int KindOf(const QRegion& region) {
  if (region.isEmpty()) return NULLREGION;
  return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// A rectangle with exclusive right and bottom; empty or inverted ones hold no pixels.
QRect ToQRect(const RECT& r) {
  if (r.right <= r.left || r.bottom <= r.top) return QRect();
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Unites the rectangles pairwise, level by level, so that n rectangles cost about n log n.
QRegion UniteAll(std::vector<QRegion> parts) {
  if (parts.empty()) return QRegion();
  while (parts.size() > 1) {
    std::vector<QRegion> next;
    next.reserve((parts.size() + 1) / 2);
    // Five parts become three, then two, then one; the odd last part moves up unmerged. Joining
    // them one at a time would walk the growing result again for each part.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
      next.push_back(parts[i].united(parts[i + 1]));
    if (parts.size() % 2) next.push_back(std::move(parts.back()));
    parts = std::move(next);
  }
  return std::move(parts.front());
}

} // namespace

QRegion ToQRegion(HRGN region) {
  const RegionObject* obj = LookupRegion(region);
  return obj ? obj->region : QRegion();
}

HRGN FromQRegion(const QRegion& region) {
  return Register(region);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return Register(QRegion(ToQRect(RECT{left, top, right, bottom})));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  const QRect box = ToQRect(RECT{left, top, right, bottom});
  return Register(box.isEmpty() ? QRegion() : QRegion(box, QRegion::Ellipse));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
  const QRect box = ToQRect(RECT{left, top, right, bottom});
  if (box.isEmpty()) return Register(QRegion());
  // Clamping keeps each corner ellipse inside the box, so the band sizes below cannot go negative.
  const int ew = std::min(width, box.width());
  const int eh = std::min(height, box.height());
  if (ew <= 0 || eh <= 0) return Register(QRegion(box));
  // Two crossing bands and the four corner ellipses, which lie inside the rounded shape.
  std::vector<QRegion> parts;
  // A box 10 wide with ew 5 gets a middle band at columns 2 to 7 and ellipses at 0 to 4 and 5 to
  // 9. Halving rounds down, so the middle column of an odd ellipse falls in the band.
  parts.emplace_back(QRect(box.left() + ew / 2, box.top(), box.width() - 2 * (ew / 2),
                           box.height()));
  parts.emplace_back(QRect(box.left(), box.top() + eh / 2, box.width(),
                           box.height() - 2 * (eh / 2)));
  const int farLeft = box.left() + box.width() - ew;
  const int farTop = box.top() + box.height() - eh;
  for (const QPoint corner : {QPoint(box.left(), box.top()), QPoint(farLeft, box.top()),
                              QPoint(box.left(), farTop), QPoint(farLeft, farTop)}) {
    parts.emplace_back(QRect(corner, QSize(ew, eh)), QRegion::Ellipse);
  }
  return Register(UniteAll(std::move(parts)));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (!points || count <= 0) return nullptr;
  QPolygon polygon;
  polygon.reserve(count);
  for (int i = 0; i < count; ++i) polygon.append(QPoint(points[i].x, points[i].y));
  // Any mode other than WINDING fills by the odd-even rule.
  return Register(
      QRegion(polygon, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

HRGN ExtCreateRegion(const void* transform, DWORD size, const void* data) {
  if (transform || !data || size < sizeof(RGNDATAHEADER)) return nullptr;
  RGNDATAHEADER header;
  std::memcpy(&header, data, sizeof(header));
  if (header.dwSize != sizeof(RGNDATAHEADER) || header.iType != RDH_RECTANGLES) return nullptr;
  // Dividing the space left avoids multiplying an unchecked nCount: 64 bytes leave 32 after the
  // header, room for two rectangles.
  const std::size_t room = (size - sizeof(RGNDATAHEADER)) / sizeof(RECT);
  if (header.nCount > room) return nullptr;
  const auto* bytes = static_cast<const unsigned char*>(data) + sizeof(RGNDATAHEADER);
  std::vector<QRegion> parts;
  parts.reserve(header.nCount);
  for (DWORD i = 0; i < header.nCount; ++i) {
    RECT r;
    // Copied out because data carries no alignment guarantee for RECT.
    std::memcpy(&r, bytes + i * sizeof(RECT), sizeof(RECT));
    const QRect q = ToQRect(r);
    if (!q.isEmpty()) parts.emplace_back(q);
  }
  return Register(UniteAll(std::move(parts)));
}

int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
  RegionObject* d = LookupRegion(dst);
  const RegionObject* a = LookupRegion(src1);
  if (!d || !a) return RGN_ERROR;
  if (mode == RGN_COPY) {
    d->region = a->region;
    return KindOf(d->region);
  }
  // src2 is looked up only past the copy case, so RGN_COPY accepts any value there.
  const RegionObject* b = LookupRegion(src2);
  if (!b) return RGN_ERROR;
  QRegion result;
  switch (mode) {
  case RGN_AND:
    result = a->region.intersected(b->region);
    break;
  case RGN_OR:
    result = a->region.united(b->region);
    break;
  case RGN_XOR:
    result = a->region.xored(b->region);
    break;
  case RGN_DIFF:
    result = a->region.subtracted(b->region);
    break;
  default:
    return RGN_ERROR;
  }
  // For the combining modes dst changes only here, after both sources were read, so it may be one
  // of them, and an unknown mode leaves it as it was.
  d->region = std::move(result);
  return KindOf(d->region);
}

int GetRgnBox(HRGN region, RECT* box) {
  const RegionObject* obj = LookupRegion(region);
  if (!obj || !box) return RGN_ERROR;
  // right() is the last column inside, so a box 3 pixels wide at 2 has right() 4 and answers 5.
  const QRect r = obj->region.boundingRect();
  *box = r.isEmpty() ? RECT{} : RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  return KindOf(obj->region);
}

BOOL PtInRegion(HRGN region, int x, int y) {
  const RegionObject* obj = LookupRegion(region);
  return obj && obj->region.contains(QPoint(x, y)) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
  const RegionObject* ra = LookupRegion(a);
  const RegionObject* rb = LookupRegion(b);
  // A handle that is not a region equals nothing, not even itself.
  return ra && rb && ra->region == rb->region ? TRUE : FALSE;
}

std::vector<RECT> GetRegionRects(HRGN region) {
  std::vector<RECT> out;
  const RegionObject* obj = LookupRegion(region);
  if (!obj) return out;
  for (const QRect& r : obj->region)
    out.push_back(RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  return out;
}

} // namespace platform
