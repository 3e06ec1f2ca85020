/*
 * Drawing on a window goes into a memory context that has the window's back buffer selected, and
 * giving that context back flushes the drawn region to the screen. What still needs painting is
 * kept in the window's record as an update region and an erase flag: invalidating adds to them,
 * validating takes away, and BeginPaint takes both over and clears them. A context from BeginPaint
 * goes back through EndPaint, one from GetDC through ReleaseDC.
 */
#include "platform/ui/window_dc.h"

#include "platform/gdi/qt_region.h"
#include "platform/ui/window.h"
#include "platform/ui/window_table_p.h"

namespace platform {

namespace {

// A memory context holding the window's back buffer; null when it has none.
HDC ContextOver(WindowRecord& record) {
  // Comes before the buffer is read, as the test and the selection below work on record.backBuffer
  // as this call leaves it.
  SyncBackBuffer(record);
  if (!record.backBuffer) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!SelectObject(dc, record.backBuffer)) {
    DeleteDC(dc);
    return nullptr;
  }
  return dc;
}

// Gives the context back and lets the screen show the region again.
void GiveBack(WindowRecord& record, HDC dc, const QRegion& drawn) {
  if (!dc) return;
  DeleteDC(dc);
  FlushToScreen(record, drawn);
}

// The region starts at (0, 0) wherever the client area lies, because the update region is kept in
// client coordinates.
QRegion ClientRegion(const WindowRecord& record) {
  return QRegion(QRect(QPoint(0, 0), ClientArea(record).size()));
}

} // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !paint) return nullptr;
  const QRegion region = record->update & ClientRegion(*record);
  const bool erase = record->erase;
  // Cleared before WM_ERASEBKGND is sent, so whatever the handler invalidates while erasing stays
  // for the next paint.
  record->update = QRegion();
  record->erase = false;
  *paint = PAINTSTRUCT{};
  HDC dc = ContextOver(*record);
  if (!dc) return nullptr;
  HRGN clip = FromQRegion(region);
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  paint->hdc = dc;
  const QRect box = region.boundingRect();
  // QRect's right() and bottom() name the last pixel inside, RECT's edges the first one outside: a
  // box 10 wide at 0 has right() 9 and gives 10.
  if (!box.isEmpty()) paint->rcPaint = RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
  if (erase)
    paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE
                                                                                      : TRUE;
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint || !paint->hdc) return FALSE;
  WindowRecord* record = LookupWindow(hwnd);
  if (!record) {
    // The window may have been destroyed while it painted; its context is still freed.
    DeleteDC(paint->hdc);
    return FALSE;
  }
  QRegion drawn;
  // The clip as the painter left it decides what is flushed, not rcPaint.
  if (const std::optional<QRegion> clip = DcClipRegion(paint->hdc)) drawn = *clip;
  GiveBack(*record, paint->hdc, drawn);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  WindowRecord* record = LookupWindow(hwnd);
  return record ? ContextOver(*record) : nullptr;
}

int ReleaseDC(HWND hwnd, HDC dc) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !dc || GetCurrentBitmap(dc) != record->backBuffer) return 0;
  // A GetDC context starts without a clip, so the whole client area is flushed.
  GiveBack(*record, dc, ClientRegion(*record));
  return 1;
}

// --- The update region -------------------------------------------------------------------------

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || record->hosted) {
    // A hosted widget is repainted whole by Qt; the record's update region is not touched.
    if (record && record->widget) record->widget->update();
    return record ? TRUE : FALSE;
  }
  const QRegion area = region ? ToQRegion(region) & ClientRegion(*record) : ClientRegion(*record);
  if (area.isEmpty()) return TRUE;
  record->update |= area;
  // Once set, the flag outlasts later calls that pass FALSE.
  if (erase) record->erase = true;
  if (record->widget) record->widget->update(area);
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!rect) return InvalidateRgn(hwnd, nullptr, erase);
  if (rect->right <= rect->left || rect->bottom <= rect->top) return IsWindow(hwnd);
  HRGN region = CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
  const BOOL done = InvalidateRgn(hwnd, region, erase);
  DeleteObject(region);
  return done;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record) return FALSE;
  if (!rect) {
    record->update = QRegion();
    record->erase = false;
  } else {
    // Partial validation leaves a pending erase in place.
    record->update -= QRegion(rect->left, rect->top, rect->right - rect->left,
                              rect->bottom - rect->top);
  }
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record) return FALSE;
  // For a hidden widget the region is kept, so the paint is still owed.
  if (!record->update.isEmpty() && record->widget && record->widget->isVisible())
    SendMessage(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record) return FALSE;
  const QRect box = record->update.boundingRect();
  if (rect)
    *rect = box.isEmpty() ? RECT{} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
  return box.isEmpty() ? FALSE : TRUE;
}

} // namespace platform
