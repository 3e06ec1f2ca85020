/*
 * Enters an existing QWidget into the window table as a child window and sets its font and colours
 * through its handle. HostWidget links record, handler, parent and widget before it sends
 * WM_CREATE, so a handler finds a working window during creation. The two setters look the record
 * up on each call and return FALSE when it has no widget.
 */
#include "platform/ui/hosted_widget.h"

#include "platform/base/qt_text.h"
#include "platform/ui/window_input_p.h"
#include "platform/ui/window_table_p.h"

#include <QFontMetrics>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace platform {

HWND HostWidget(QWidget* widget, HWND parent, const RECT& rect, DWORD style,
                WindowImpl* handler, UINT_PTR id) {
  WindowRecord* parentRecord = LookupWindow(parent);
  if (!widget || !parentRecord || !parentRecord->widget) return nullptr;
  InstallInputFilter();
  auto owned = std::make_unique<WindowRecord>();
  WindowRecord* record = owned.get();
  record->handler = handler;
  record->hosted = true;
  record->parent = parent;
  record->id = id;
  // Only these three bits of the caller's style are recorded; WS_DISABLED and WS_VISIBLE are acted
  // on further down instead.
  record->style = WS_CHILD | (style & (WS_TABSTOP | WS_GROUP | WS_CLIPSIBLINGS));
  const HWND hwnd = AddWindow(std::move(owned));
  if (handler) AttachHandle(*handler, hwnd);
  parentRecord->children.push_back(hwnd);
  widget->setParent(parentRecord->widget);
  widget->setGeometry(rect.left, rect.top, std::max(0, rect.right - rect.left),
                      std::max(0, rect.bottom - rect.top));
  record->widget = widget;
  MapWidget(widget, hwnd);
  if (style & WS_DISABLED) widget->setEnabled(false);
  CREATESTRUCT create;
  create.hwndParent = parent;
  create.x = rect.left;
  create.y = rect.top;
  create.cx = rect.right - rect.left;
  create.cy = rect.bottom - rect.top;
  create.style = record->style;
  // An answer of -1 refuses the creation, and the window just entered is taken down again.
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // The handler may have destroyed the window while it handled WM_CREATE, so the handle is checked
  // before further use.
  if (!IsWindow(hwnd)) return nullptr;
  ReportGeometry(hwnd);
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

BOOL SetHostedFont(HWND hwnd, const HostedFont& font) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !record->widget) return FALSE;
  QFont qt(ToQString(font.face));
  // The sign only selects the height rule below; a height of 0 becomes 1, as Qt accepts only pixel
  // sizes above 0.
  const int height = std::clamp(std::abs(font.height), 1, 0xFFFF);
  qt.setPixelSize(height);
  if (font.height > 0) {
    // A positive height is the cell height: the characters are smaller by the leading.
    const QFontMetrics cell(qt);
    const int cellHeight = cell.ascent() + cell.descent();
    // Scales by the measured cell: height 20 with a cell of 24 gives 20 * 20 / 24 = 16 pixels.
    if (cellHeight > 0) qt.setPixelSize(std::max(1, height * height / cellHeight));
  }
  // Rounds down to a multiple of ten before clamping: 455 becomes 450, and 0 becomes 100.
  qt.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight / 10 * 10, 100, 900)));
  qt.setItalic(font.italic);
  qt.setUnderline(font.underline);
  record->widget->setFont(qt);
  return TRUE;
}

BOOL SetHostedColors(HWND hwnd, COLORREF text, COLORREF background) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !record->widget) return FALSE;
  const QColor fore(GetRValue(text), GetGValue(text), GetBValue(text));
  const QColor back(GetRValue(background), GetGValue(background), GetBValue(background));
  QPalette palette = record->widget->palette();
  // Edits, labels and buttons draw with different palette roles, so all three of each kind are
  // set.
  for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    palette.setColor(role, fore);
  for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
    palette.setColor(role, back);
  record->widget->setPalette(palette);
  record->widget->setAutoFillBackground(true);
  return TRUE;
}

} // namespace platform
