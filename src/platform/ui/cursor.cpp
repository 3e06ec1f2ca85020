/*
 * Represents each standard cursor by a handle that is just its id, with one table pairing ids and
 * Qt shapes. SetCursor looks a handle up there to set the shape on the widget of the current
 * cursor window, and GetWindowCursor searches the same table backwards.
 */
#include "platform/ui/cursor.h"

#include "platform/ui/window_table_p.h"

#include <QCursor>

#include <array>
#include <utility>

namespace platform {

namespace {

constexpr std::array<std::pair<int, Qt::CursorShape>, 7> kShapes{{
    {IDC_ARROW, Qt::ArrowCursor},
    {IDC_IBEAM, Qt::IBeamCursor},
    {IDC_WAIT, Qt::WaitCursor},
    {IDC_CROSS, Qt::CrossCursor},
    {IDC_NO, Qt::ForbiddenCursor},
    {IDC_HAND, Qt::PointingHandCursor},
    {IDC_HELP, Qt::WhatsThisCursor},
}};

// A standard cursor's handle is its id.
HCURSOR HandleOf(int id) {
  return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(id));
}

HCURSOR& Current() {
  static HCURSOR current = HandleOf(IDC_ARROW);
  return current;
}

} // namespace

HCURSOR LoadCursor(HINSTANCE instance, int id) {
  if (instance) return nullptr;
  for (const auto& [known, shape] : kShapes)
    if (known == id) return HandleOf(id);
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  // The handle is remembered even when no live window takes the shape, so the next call still
  // answers it.
  HCURSOR previous = Current();
  Current() = cursor;
  const auto id = static_cast<int>(reinterpret_cast<std::uintptr_t>(cursor));
  // Null hides the cursor, and a handle that is not in the table shows the arrow.
  Qt::CursorShape shape = cursor ? Qt::ArrowCursor : Qt::BlankCursor;
  for (const auto& [known, s] : kShapes)
    if (known == id) shape = s;
  if (WindowRecord* record = LookupWindow(Input().cursorWindow); record && record->widget)
    record->widget->setCursor(QCursor(shape));
  return previous;
}

HCURSOR GetWindowCursor(HWND hwnd) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !record->widget) return nullptr;
  const Qt::CursorShape shape = record->widget->cursor().shape();
  for (const auto& [known, s] : kShapes)
    if (s == shape) return HandleOf(known);
  // A shape outside the table, such as the blank one set for a null cursor, has no handle.
  return nullptr;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  const QPoint p = QCursor::pos();
  *point = POINT{p.x(), p.y()};
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  QCursor::setPos(x, y);
  return TRUE;
}

} // namespace platform
