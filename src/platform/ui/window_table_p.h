#pragma once
// The table of live windows and what the layer keeps of each window. Inside the ui room only.

#include "platform/gdi/bitmap.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace platform {

class ScrollBars;
struct HICON__;
using HICON = HICON__*;

struct WindowRecord {
  WindowRecord();
  ~WindowRecord();
  WindowRecord(const WindowRecord&) = delete;
  WindowRecord& operator=(const WindowRecord&) = delete;

  HWND handle = nullptr;
  WindowImpl* handler = nullptr; // null for a hosted widget without a handler
  QPointer<QWidget> widget;
  bool hosted = false; // the widget is a hosted one, not the layer's own
  HWND parent = nullptr; // the parent of a child, the owner of a top-level window
  UINT_PTR id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::u16string title;
  std::vector<HWND> children; // in creation order
  std::vector<HWND> owned;    // top-level windows it owns; they go with it

  // Painting: the part of the client area that waits for WM_PAINT, and the window's own back
  // buffer (a 24 bpp DIB of the client size) that painting draws into and the screen shows.
  QRegion update;
  bool erase = false;
  HBITMAP backBuffer = nullptr;
  bool painting = false; // inside the widget's paint event

  std::map<UINT_PTR, std::unique_ptr<QTimer>> timers;
  int wheel = 0;  // vertical wheel delta below one notch, kept for the next turn
  int hwheel = 0; // the same, horizontal
  bool trackLeave = false;
  HICON icons[2] = {nullptr, nullptr}; // ICON_SMALL, ICON_BIG
  std::unique_ptr<ScrollBars> scrollBars;

  // The client size and position the window last heard of (WM_SIZE, WM_MOVE).
  QSize reportedSize{-1, -1};
  QPoint reportedOrigin{INT_MIN, INT_MIN};

  // A move with the mouse after a caption press: where the press was and where the window was.
  bool dragging = false;
  QPoint dragPress;
  QPoint dragOrigin;
};

// Binds a handler to its window's handle (null: unbinds).
void AttachHandle(WindowImpl& handler, HWND hwnd);

// The live record of a handle; null for null, dead or unknown handles.
WindowRecord* LookupWindow(HWND hwnd);
HWND AddWindow(std::unique_ptr<WindowRecord> record);
std::unique_ptr<WindowRecord> RemoveWindow(HWND hwnd);
// The window of a widget or of its nearest ancestor that is one; null for none.
HWND WindowOfWidget(const QWidget* widget);
void MapWidget(const QWidget* widget, HWND hwnd);
void UnmapWidget(const QWidget* widget);

// Mouse and key state as the delivered input left it, and the windows that hold the capture and
// last took a cursor.
struct InputState {
  HWND focus = nullptr;
  HWND capture = nullptr;
  HWND cursorWindow = nullptr;
  Qt::MouseButtons buttons;
  Qt::KeyboardModifiers modifiers;
  std::vector<int> keysDown;
};
InputState& Input();

// Hands a message to the message filters of the running loop and, unless one takes it, to the
// window.
void DeliverMessage(MSG message);
// True when a message filter of the running loop took the message (message_loop.cpp).
bool RunMessageFilters(MSG& message);

// The client area of a window in widget coordinates (the widget less its scroll bars).
QRect ClientArea(const WindowRecord& record);
// Gives the back buffer the client size, keeping what it shows; the part that grew waits for
// WM_PAINT.
void SyncBackBuffer(WindowRecord& record);
// WM_SIZE and WM_MOVE when the client size or position differ from what the window last heard.
void ReportGeometry(HWND hwnd);
// The screen shows the back buffer's region again (no WM_PAINT).
void FlushToScreen(WindowRecord& record, const QRegion& region);
// Remembers the frame the window manager gave a shown top-level window.
void NoteFrameExtents(WindowRecord& record);
// The message time of now (the platform integration's clock).
DWORD MessageTime();

} // namespace platform
