/*
 * Keeps the record of each live window and carries out the work that depends on it. Handles lead
 * to records through one table, and widgets lead to handles through a second map. Messages pass
 * the serving check and the filters before they reach a window. Geometry changes first bring the
 * back buffer to the new client size and then go out as WM_SIZE and WM_MOVE, whose handlers may
 * destroy the window, so records are looked up again after a send.
 */
#include "platform/ui/window_table_p.h"

#include "platform/base/handle_table.h"
#include "platform/base/integration.h"
#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/gdi_object.h"
#include "platform/ui/message_queue_p.h"
#include "platform/ui/qt_window.h"
#include "platform/ui/scroll_bar_p.h"
#include "platform/ui/window_pump_p.h"

#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace platform {

namespace {

using Table = HandleTable<WindowRecord>;

// Window handles start far from the handles of drawing objects, so that one is never taken for
// the other.
Table& Windows() {
  // Allocated once and never deleted, so lookups made while static objects are being destroyed
  // still find a table.
  static Table* table = new Table(0x40000000, 4);
  return *table;
}

std::unordered_map<const QWidget*, HWND>& Widgets() {
  static auto* widgets = new std::unordered_map<const QWidget*, HWND>;
  return *widgets;
}

} // namespace

WindowRecord::WindowRecord() = default;

WindowRecord::~WindowRecord() {
  // The record owns its back buffer, so destroying the record releases the bitmap.
  if (backBuffer) DeleteObject(backBuffer);
}

WindowRecord* LookupWindow(HWND hwnd) {
  return Windows().Find(Table::FromHandle(hwnd));
}

HWND AddWindow(std::unique_ptr<WindowRecord> record) {
  // The pointer is taken before the move, because the handle is known only after the table owns
  // the record.
  WindowRecord* raw = record.get();
  raw->handle = Table::ToHandle<HWND>(Windows().Add(std::move(record)));
  return raw->handle;
}

std::unique_ptr<WindowRecord> RemoveWindow(HWND hwnd) {
  return Windows().Take(Table::FromHandle(hwnd));
}

std::size_t LiveWindowCount() {
  return Windows().Size();
}

HWND WindowOfWidget(const QWidget* widget) {
  const auto& widgets = Widgets();
  for (; widget; widget = widget->parentWidget()) {
    const auto it = widgets.find(widget);
    // A mapping whose window is already dead is passed over, and the search goes on with the
    // parent widget.
    if (it != widgets.end() && LookupWindow(it->second)) return it->second;
  }
  return nullptr;
}

void MapWidget(const QWidget* widget, HWND hwnd) {
  Widgets()[widget] = hwnd;
}

void UnmapWidget(const QWidget* widget) {
  Widgets().erase(widget);
}

InputState& Input() {
  static InputState state;
  return state;
}

MSG MessageOf(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, POINT point) {
  MSG msg;
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = MessageTime();
  msg.pt = point;
  return msg;
}

void DeliverMessage(MSG message) {
  if (IsHeldBack(message.hwnd)) {
    // Another window is being served: a timer simply goes again, the rest waits.
    if (message.message != WM_TIMER) HoldBackMessage(message);
    return;
  }
  // Filters get the message by reference, so what is sent below is the message as they left it.
  if (RunMessageFilters(message)) return;
  SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
}

QRect ClientArea(const WindowRecord& record) {
  if (!record.widget) return QRect();
  QRect area = record.widget->rect();
  if (record.scrollBars) {
    // QRect's right edge is inclusive: a widget 200 wide has right 199, and 17 of bar room gives
    // 182, a width of 183. Bars that use up all the room make the rectangle invalid, which becomes
    // an empty one at the origin.
    area.setRight(area.right() - record.scrollBars->RightRoom());
    area.setBottom(area.bottom() - record.scrollBars->BottomRoom());
  }
  return area.isValid() ? area : QRect(0, 0, 0, 0);
}

void SyncBackBuffer(WindowRecord& record) {
  if (record.hosted) return;
  const QSize size = ClientArea(record).size();
  BITMAP old{};
  const bool has = record.backBuffer && GetBitmapObject(record.backBuffer, &old);
  if (has && old.bmWidth == size.width() && old.bmHeight == size.height()) return;
  HBITMAP next = nullptr;
  if (size.width() > 0 && size.height() > 0) {
    BITMAPINFOHEADER header;
    header.biWidth = size.width();
    // A negative height asks for a top-down bitmap, with the first row at the top.
    header.biHeight = -size.height();
    header.biBitCount = 24;
    void* bits = nullptr;
    next = CreateDIBSection(nullptr, &header, nullptr, &bits);
    if (next && has) {
      // Keep what the old buffer showed where both overlap.
      BitmapObject* from = LookupBitmap(record.backBuffer);
      BitmapObject* to = LookupBitmap(next);
      const LONG rows = std::min(from->height, to->height);
      const auto bytes = static_cast<std::size_t>(std::min(from->width, to->width)) * 3;
      // Copied row by row, since the two bitmaps can differ in width and so in the length of a
      // row.
      for (LONG y = 0; y < rows; ++y) std::memcpy(to->Row(y), from->Row(y), bytes);
    }
  }
  if (record.backBuffer) DeleteObject(record.backBuffer);
  record.backBuffer = next;
  // What the old buffer did not cover waits for WM_PAINT.
  const QRegion grown = QRegion(0, 0, size.width(), size.height()) -
                        QRegion(0, 0, has ? old.bmWidth : 0, has ? old.bmHeight : 0);
  // Growing from 100x50 to 120x50 leaves the strip from x = 100 to 119 to paint; shrinking leaves
  // nothing, and without an old buffer the whole client area waits.
  if (!grown.isEmpty()) {
    record.update |= grown;
    record.erase = true;
  }
}

void ReportGeometry(HWND hwnd) {
  if (IsHeldBack(hwnd)) {
    NoteHeldBackWindow(hwnd);
    return;
  }
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !record->widget) return;
  // The bars are laid out first because the client area depends on the room they take, and the
  // buffer follows so that a WM_SIZE handler already draws into one of the new size.
  if (record->scrollBars) record->scrollBars->Layout(record->widget->size());
  SyncBackBuffer(*record);
  QWidget* widget = record->widget;
  const QSize size = ClientArea(*record).size();
  // Screen coordinates for a top-level window, parent coordinates for a child.
  const QPoint origin = widget->isWindow() ? widget->mapToGlobal(QPoint(0, 0)) : widget->pos();
  const bool moved = origin != record->reportedOrigin;
  if (size != record->reportedSize) {
    // Stored before the send, so that a report nested in the handler does not repeat the same
    // size.
    record->reportedSize = size;
    WPARAM kind = SIZE_RESTORED;
    if (widget->isMinimized()) kind = SIZE_MINIMIZED;
    if (widget->isMaximized()) kind = SIZE_MAXIMIZED;
    SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(size.width(), size.height()));
    record = LookupWindow(hwnd);
    if (!record) return;
  }
  if (moved) {
    record->reportedOrigin = origin;
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x(), origin.y()));
  }
}

void FlushToScreen(WindowRecord& record, const QRegion& region) {
  // During a paint event the widget draws the back buffer once the handler returns, so asking for
  // another update would only cause a further repaint.
  if (record.widget && !record.painting) record.widget->update(region);
}

namespace {

// The frame the window manager last gave a shown window of each kind.
struct KnownFrames {
  std::optional<FrameExtents> caption;
  std::optional<FrameExtents> toolCaption;
};

KnownFrames& Frames() {
  static KnownFrames frames;
  return frames;
}

// Both caption bits have to be present; a plain border does not count.
bool HasCaption(DWORD style) {
  return (style & WS_CAPTION) == WS_CAPTION;
}

} // namespace

void NoteFrameExtents(WindowRecord& record) {
  if (!record.widget || record.hosted || (record.style & WS_CHILD) || !HasCaption(record.style))
    return;
  const QWindow* window = record.widget->windowHandle();
  // Margins are taken only from an exposed window, so a window not yet on screen does not
  // overwrite a known frame. Tool windows are remembered separately from ordinary ones.
  if (!window || !window->isExposed()) return;
  const QMargins m = window->frameMargins();
  const FrameExtents frame{m.left(), m.top(), m.right(), m.bottom()};
  if (record.exStyle & WS_EX_TOOLWINDOW)
    Frames().toolCaption = frame;
  else
    Frames().caption = frame;
}

FrameExtents GetFrameExtents(HWND hwnd) {
  WindowRecord* record = LookupWindow(hwnd);
  // Dead windows, children and widgets without a native window give zero extents.
  if (!record || !record->widget || (record->style & WS_CHILD)) return {};
  const QWindow* window = record->widget->windowHandle();
  if (!window) return {};
  NoteFrameExtents(*record);
  const QMargins m = window->frameMargins();
  return FrameExtents{m.left(), m.top(), m.right(), m.bottom()};
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle) {
  if (!rect) return FALSE;
  if ((style & WS_CHILD) || !HasCaption(style)) return TRUE;
  const auto& known = (exStyle & WS_EX_TOOLWINDOW) ? Frames().toolCaption : Frames().caption;
  // Until a window of this kind has been shown there is no frame to add: the rectangle stays as it
  // is and the call still succeeds. With a known frame of left 4, top 30, right 4 and bottom 4,
  // the rectangle (0, 0, 300, 200) becomes (-4, -30, 304, 204).
  if (!known) return TRUE;
  rect->left -= known->left;
  rect->top -= known->top;
  rect->right += known->right;
  rect->bottom += known->bottom;
  return TRUE;
}

DWORD MessageTime() {
  return static_cast<DWORD>(GetIntegration().GetTickCount());
}

QWidget* GetWindowWidget(HWND hwnd) {
  WindowRecord* record = LookupWindow(hwnd);
  // The record holds a QPointer, so this is also null once Qt has deleted the widget.
  return record ? record->widget.data() : nullptr;
}

HWND GetWidgetWindow(const QWidget* widget) {
  return WindowOfWidget(widget);
}

} // namespace platform
