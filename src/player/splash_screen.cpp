/*
 * Shows a splash window and feeds its progress bar from the package reader's callbacks. Creating
 * the window triggers OnCreate, which prepares the picture, sets the styles, makes the bar and
 * lays everything out, so the object is ready when the constructor returns. After that
 * OnResourceProgress drives it: each call updates the bar, may trigger the delayed show and serves
 * the window's messages. No timer is involved, so without progress calls a delayed window does not
 * appear.
 */
#include "player/splash_screen.h"

#include "graphics/alpha_blend.h"
#include "graphics/blend.h"
#include "graphics/color_effects.h"
#include "graphics/dib.h"
#include "graphics/lx_region.h"
#include "graphics/selected_bitmap.h"
#include "model/project_settings.h"
#include "player/region_offset.h"
#include "player/windows_version.h"
#include "platform/base/integration.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/window_pump.h"

#include <algorithm>

using namespace platform;

namespace {

std::uint64_t Now() {
  return GetIntegration().GetTickCount();
}

} // namespace

CSplashScreen::CSplashScreen(CProjectSettings* settings) : settings_(settings) {
  if (Create(nullptr, RECT{0, 0, 0, 0}, u"", WS_POPUP, WS_EX_TOOLWINDOW))
    UpdateWindow(Handle());
}

CSplashScreen::~CSplashScreen() {
  if (IsWindow(Handle())) DestroyWindow();
}

int CSplashScreen::Style() const {
  // Without settings the plain progress window is used, which needs no picture.
  return settings_ ? settings_->GetSplashStyle() : SplashStyleProgressWindow;
}

bool CSplashScreen::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM, LPARAM,
                                         LRESULT& result) {
  switch (message) {
  case WM_CREATE:
    result = OnCreate(hwnd);
    return true;
  case WM_PAINT:
    OnPaint(hwnd);
    result = 0;
    return true;
  case WM_ERASEBKGND:
    result = 1; // the picture covers the whole window
    return true;
  default:
    return false;
  }
}

LRESULT CSplashScreen::OnCreate(HWND hwnd) {
  PreparePicture();
  const int style = Style();
  const int opacity = settings_ ? settings_->GetSplashOpacity() : 100;
  // At 100 percent or more the window stays an ordinary one. Below that the percentage is scaled
  // to a byte and truncated: 50 gives 127, and -5 is raised to 0 first.
  if (style == SplashStyleTranslucentPicture && opacity < 100 && !IsOlderThanWindowsMe()) {
    const auto exStyle = static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE));
    SetWindowLong(hwnd, GWL_EXSTYLE, static_cast<LONG>(exStyle | WS_EX_LAYERED));
    // A stored percentage below 0 is no opacity at all.
    const double percent = std::max(opacity, 0);
    SetLayeredWindowAttributes(hwnd, 0, static_cast<BYTE>(percent / 100.0 * 255.0), LWA_ALPHA);
  } else if (style == SplashStyleProgressWindow) {
    const auto windowStyle = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(windowStyle | WS_CAPTION));
  }
  // Made without WS_VISIBLE, and the layout does not show it either; ShowWhenDelayed does.
  bar_ = CreateProgressBar(hwnd, RECT{0, 0, 0, 0}, WS_CHILD | PBS_SMOOTH);
  createdAt_ = Now();
  LayoutWindow(hwnd);
  return 0;
}

void CSplashScreen::PreparePicture() {
  if (Style() == SplashStyleProgressWindow) return;
  if (settings_ && !settings_->GetSplashPicture().IsNull())
    picture_.Reset(LxResizeColorOnColor(settings_->GetSplashPicture().GetHandle()));
  // Also catches a resize that produced nothing, so the picture styles have a bitmap to take their
  // size from.
  if (picture_.IsNull())
    picture_.Reset(LxCreateDib24(nullptr, kEmptyPictureSize, kEmptyPictureSize));
}

void CSplashScreen::LayoutWindow(HWND hwnd) {
  RECT desktop{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  const LONG screenWidth = desktop.right - desktop.left;
  const LONG screenHeight = desktop.bottom - desktop.top;
  if (Style() == SplashStyleProgressWindow) {
    // This is the client area, centred: on a 1920 x 1080 desktop it runs from (840, 525) to (1080,
    // 555). AdjustWindowRectEx then adds the frame around it, so the bar fills the client area
    // exactly.
    RECT outer{screenWidth / 2 - kProgressWidth / 2, screenHeight / 2 - kProgressHeight / 2,
               screenWidth / 2 + kProgressWidth / 2, screenHeight / 2 + kProgressHeight / 2};
    AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION, FALSE, WS_EX_TOOLWINDOW);
    SetWindowPos(hwnd, HWND_TOPMOST, outer.left, outer.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_HIDEWINDOW);
    if (settings_) SetWindowText(hwnd, settings_->GetProgressCaption());
    SetWindowPos(bar_, nullptr, 0, 0, kProgressWidth, kProgressHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  const SIZE size = LxGetBitmapSize(picture_.GetHandle());
  SetWindowPos(hwnd, HWND_TOPMOST, (screenWidth - size.cx) / 2, (screenHeight - size.cy) / 2,
               size.cx, size.cy, SWP_SHOWWINDOW);
  RECT client{};
  GetClientRect(hwnd, &client);
  // Half the picture's width, centred. For an 800 x 600 picture the bar starts at (200, 560) and
  // measures 400 x 20, leaving 20 pixels below it.
  SetWindowPos(bar_, nullptr, client.right / 2 - size.cx / 4, client.bottom - kBarAboveBottom,
               size.cx / 2, kBarHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  if (picture_.GetBitsPerPixel() == 32) ShapeByAlpha(hwnd);
}

void CSplashScreen::ShapeByAlpha(HWND hwnd) {
  const CLxDib alpha(LxExtractAlpha(picture_.GetHandle(), nullptr));
  if (alpha.IsNull()) return;
  // The pixels whose alpha is not 0.
  CLxRegion region(LxCreateRegionFromBitmap(alpha.GetHandle(), 0, 0));
  if (region.IsNull()) return;
  RECT window{};
  GetWindowRect(hwnd, &window);
  POINT client{0, 0};
  ClientToScreen(hwnd, &client);
  // The bitmap's region counts from the client origin, but a window region counts from the
  // window's top left corner, so the difference is added.
  OffsetRegion(region.Get(), client.x - window.left, client.y - window.top);
  // The system owns the region after SetWindowRgn, hence Release rather than Get.
  SetWindowRgn(hwnd, region.Release(), TRUE);
}

void CSplashScreen::OnPaint(HWND hwnd) {
  PAINTSTRUCT paint;
  // BeginPaint and EndPaint run even when there is nothing to draw, because they validate the
  // window; otherwise WM_PAINT would keep coming.
  const HDC dc = BeginPaint(hwnd, &paint);
  if (dc && Style() != SplashStyleProgressWindow && !picture_.IsNull()) {
    const SIZE size = LxGetBitmapSize(picture_.GetHandle());
    const LxSelectedBitmap source(picture_.GetHandle());
    if (source.IsReady()) BitBlt(dc, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
  }
  EndPaint(hwnd, &paint);
}

int CSplashScreen::OnResourceProgress(int code, std::intptr_t value) {
  const HWND hwnd = Handle();
  // Progress may still arrive after the window is gone; it is then ignored.
  if (!IsWindow(bar_) || !IsWindow(hwnd)) return 0;
  switch (code) {
  case 7:
    progress_.Apply(code, value);
    SendMessage(bar_, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendMessage(bar_, PBM_SETPOS, 0, 0);
    break;
  case 3:
    // 64-bit counts; a total of 0 leaves the bar at 0.
    SendMessage(bar_, PBM_SETPOS, static_cast<WPARAM>(progress_.Apply(code, value)), 0);
    // Painted at once, since the extraction keeps this thread from its normal message loop.
    UpdateWindow(bar_);
    break;
  case 9:
    progress_.Apply(code, value);
    if (Style() != SplashStyleProgressWindow) {
      ShowWindow(bar_, SW_HIDE);
      // Repaints the picture where the bar was.
      InvalidateRect(hwnd, nullptr, TRUE);
      UpdateWindow(hwnd);
    }
    // Returns before the delayed show, so the end of a run does not bring up a window that was not
    // yet due.
    return 0;
  default:
    break;
  }
  ShowWhenDelayed();
  // The extraction runs on this thread: the splash window alone is served meanwhile.
  PumpWindowMessages(hwnd);
  return 0;
}

void CSplashScreen::ShowWhenDelayed() {
  if (delayedShowDone_ || !settings_ || settings_->GetLayout() != 1 ||
      !settings_->GetDelayedSplash())
    return;
  const std::uint64_t elapsed = Now() - createdAt_;
  // Seconds to milliseconds, widened first so the product cannot overflow an int. A delay of 3
  // shows the window once more than 3000 ms have passed; a negative one shows it at the next
  // progress call.
  const std::int64_t delay = std::int64_t{settings_->GetSplashDelay()} * 1000;
  if (delay >= 0 && elapsed <= static_cast<std::uint64_t>(delay)) return;
  const HWND hwnd = Handle();
  ShowWindow(bar_, SW_SHOW);
  ShowWindow(hwnd, SW_SHOW);
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
  // The show happens once, so later progress does not undo a Hide that follows it.
  delayedShowDone_ = true;
}

void CSplashScreen::Hide() {
  if (IsWindow(Handle())) ShowWindow(Handle(), SW_HIDE);
}
