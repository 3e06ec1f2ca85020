#pragma once
// Windows: top-level and child windows over QWidget, each with a message handler in the shape of
// a message map. A window is known by its HWND, a handle from the table of live windows that is
// never given out twice: a handle of a destroyed window answers failure everywhere.
//
// Qt events become the messages of the window (mouse, wheel, keys, focus, size, move, close,
// set-cursor, paint); the whole widget is the client area, the frame around a top-level window
// is the window manager's. Non-client hit testing is emulated: every mouse message is preceded by
// WM_NCHITTEST, and a press whose answer is not HTCLIENT arrives as its WM_NC... twin with the
// screen point. Default processing of a left press on HTCAPTION moves the window with the mouse
// until the button is released; the window then receives exactly one WM_LBUTTONUP.

#include "platform/gdi/region.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_styles.h"

#include <string>
#include <string_view>

namespace platform {

// The message handler of a window.
class WindowImpl {
public:
  WindowImpl() = default;
  // Destroys the window when it still lives.
  virtual ~WindowImpl();
  WindowImpl(const WindowImpl&) = delete;
  WindowImpl& operator=(const WindowImpl&) = delete;

  // The message map: true when the message was handled, its answer in result; false leaves it
  // to default processing (DefWindowProc).
  virtual bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                    LRESULT& result) = 0;
  // Default processing of what the message map left: DefWindowProc unless a kind of window has
  // its own (dialogs).
  virtual LRESULT DefaultMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Called after the window's last message (WM_NCDESTROY); its handle is dead by then.
  virtual void OnFinalMessage(HWND hwnd);

  // Creates the window with this handler (see CreateWindowFor). Null on failure.
  HWND Create(HWND parent, const RECT& rect, std::u16string_view title, DWORD style,
              DWORD exStyle = 0, UINT_PTR id = 0);
  BOOL DestroyWindow();
  HWND Handle() const { return hwnd_; }

private:
  friend void AttachHandle(WindowImpl& handler, HWND hwnd);
  HWND hwnd_ = nullptr;
};

// What WM_CREATE carries in lParam (a pointer valid during the call).
struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  DWORD style = 0;
  DWORD dwExStyle = 0;
};

// A position or size that the layer chooses.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// Creates a window for the handler. A WS_CHILD window lies inside the parent's client area at
// rect (parent client coordinates); any other window is top-level (owned by parent when given)
// and rect is its outer rectangle on the screen, frame included. The styles map onto the window
// flags: caption, border, system menu, minimise and maximise boxes, thick frame (resizable),
// tool window, topmost; WS_VISIBLE shows it after WM_CREATE, WS_DISABLED disables it. The
// handler receives WM_CREATE (a CREATESTRUCT in lParam; -1 refuses the window). id is the
// control id of a child (GetDlgItem). Null when the parent is dead or WM_CREATE refused.
HWND CreateWindowFor(WindowImpl* handler, HWND parent, const RECT& rect,
                     std::u16string_view title, DWORD style, DWORD exStyle, UINT_PTR id = 0);
// Destroys the window and its children: WM_DESTROY to it and then to its children, WM_NCDESTROY
// to the children and then to it; its timers die and its handle goes dead.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// Runs the window's handler now (DefWindowProc when it does not handle the message); 0 for a
// dead window.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Default processing: WM_CLOSE destroys the window, WM_NCHITTEST answers HTCLIENT, WM_SETCURSOR
// asks the parent and then sets the arrow, WM_NCLBUTTONDOWN on HTCAPTION moves the window,
// WM_MOUSEWHEEL goes on to the parent, WM_ERASEBKGND paints nothing, WM_PAINT validates,
// WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH, WM_SETICON and WM_GETICON keep the title and icons
// (the text of a hosted widget is its own), WM_GETDLGCODE answers what a hosted widget of its
// kind wants of the keyboard. Everything else answers 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// --- Show states
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
// Sends WM_SHOWWINDOW when the visibility changes; answers whether it was visible before.
BOOL ShowWindow(HWND hwnd, int command);
// The window and all its parents shown.
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);

// Enables or disables input; WM_ENABLE when it changes. Answers whether it was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// Disables a window for its lifetime and enables it again when it goes (null: nothing).
class ScopedWindowDisabler {
public:
  explicit ScopedWindowDisabler(HWND window) : window_(window) {
    if (window_) EnableWindow(window_, FALSE);
  }
  ~ScopedWindowDisabler() {
    if (window_) EnableWindow(window_, TRUE);
  }
  ScopedWindowDisabler(const ScopedWindowDisabler&) = delete;
  ScopedWindowDisabler& operator=(const ScopedWindowDisabler&) = delete;

private:
  HWND window_;
};

// --- Position and size
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(std::intptr_t{1});
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(std::intptr_t{-1});
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(std::intptr_t{-2});
// x, y, cx, cy as CreateWindowFor takes rect: the outer rectangle of a top-level window on the
// screen, the place of a child in its parent's client area. HWND_TOPMOST and HWND_NOTOPMOST
// switch the topmost flag.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// The outer rectangle on the screen (the frame the window manager gives included).
BOOL GetWindowRect(HWND hwnd, RECT* rect);
// {0, 0, client width, client height}; the client area leaves out the scroll bars.
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// The window that stands for the whole screen: its rectangles are the screen's.
HWND GetDesktopWindow();

// The frame around the client area of a top-level window, as the window manager gives it.
struct FrameExtents {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
// The frame of the window; zero for a child, a frameless window, or before the window manager
// told it.
FrameExtents GetFrameExtents(HWND hwnd);
// The outer rectangle of a window of the styles around the client rectangle: grows by the frame
// the window manager gave the last shown window of that kind (caption, tool caption, frameless),
// by nothing while it has not told one. menu is ignored (the player's windows have none).
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

// --- Relations
HWND GetParent(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
// The top-level window (not its children) under a screen point; null for none of ours.
HWND WindowFromPoint(POINT point);
// The child of parent with the control id; null when there is none.
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND hwnd);
// Children in creation order (the order dialog navigation walks).
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_CHILD = 5;
HWND GetWindow(HWND hwnd, UINT relation);

// --- Styles, text
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
LONG GetWindowLong(HWND hwnd, int index);
// Changes the style or the extended style; the window flags follow (a top-level window is
// shown again when its flags change while it is shown). Answers the previous value.
LONG SetWindowLong(HWND hwnd, int index, LONG value);
BOOL SetWindowText(HWND hwnd, std::u16string_view text);
std::u16string GetWindowText(HWND hwnd);

// --- Focus, capture, mouse tracking
// Gives the window the keyboard focus: WM_KILLFOCUS to the window that had it, WM_SETFOCUS to the
// new one. Answers the window that had it.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// Sends every mouse message to the window, wherever the mouse is, until released. Answers the
// window that had the capture.
HWND SetCapture(HWND hwnd);
// WM_CAPTURECHANGED to the window that loses it.
BOOL ReleaseCapture();
HWND GetCapture();
// Asks for one WM_MOUSELEAVE when the mouse next leaves the window.
BOOL TrackMouseLeave(HWND hwnd);
// The state of a key or mouse button as the messages delivered so far left it: negative while
// down.
short GetKeyState(int virtualKey);

// --- Painting
// Adds the rectangle (null: the whole client area) to the update region; WM_PAINT comes on a
// later turn of the event loop while the window is shown. erase asks for WM_ERASEBKGND first.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// Delivers a waiting WM_PAINT now.
BOOL UpdateWindow(HWND hwnd);
// The bounding box of the update region; FALSE when it is empty.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);

// --- Shape and opacity
// Shapes the window by the region (client coordinates of a child, window coordinates of a
// top-level window, which here are its client coordinates); the window owns the region from then
// on. Null takes the shape away. Answers 0 for a dead window.
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);
inline constexpr DWORD LWA_COLORKEY = 1;
inline constexpr DWORD LWA_ALPHA = 2;
// The opacity of a top-level window with WS_EX_LAYERED (alpha 255 is opaque); a colour key is
// not supported (FALSE).
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);

// --- System metrics
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
int GetSystemMetrics(int index);

// How many windows live, for leak checks in tests.
std::size_t LiveWindowCount();

} // namespace platform

using platform::CREATESTRUCT;
using platform::CW_USEDEFAULT;
using platform::WindowImpl;
