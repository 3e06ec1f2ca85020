// Windows on a real X server: shape and opacity as the screen shows them, a caption drag by the
// pointer, frame extents.
#include "platform/gdi/dc.h"
#include "platform/ui/cursor.h"
#include "platform/ui/window.h"
#include "platform/ui/window_dc.h"

#include "platform/ui/ui_test_util.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {

using namespace platform;
using ui_test::LogWindow;
using ui_test::RunUntil;

bool OnX11() {
  return QGuiApplication::platformName() == QStringLiteral("xcb");
}

// A window that paints itself in one colour.
class SolidWindow : public LogWindow {
public:
  // Makes a bitmap of a single pixel in the wanted colour; the WM_PAINT handler stretches it over
  // the whole client area, whatever its size.
  SolidWindow(BYTE r, BYTE g, BYTE b) : LogWindow({WM_PAINT, WM_NCLBUTTONDOWN, WM_LBUTTONUP}) {
    BITMAPINFOHEADER header;
    header.biWidth = 1;
    header.biHeight = -1;
    header.biBitCount = 24;
    void* bits = nullptr;
    pixel_ = CreateDIBSection(nullptr, &header, nullptr, &bits);
    auto* p = static_cast<BYTE*>(bits);
    // A 24-bit DIB stores its bytes as blue, green, red, the reverse of the parameters.
    p[0] = b;
    p[1] = g;
    p[2] = r;
    source_ = CreateCompatibleDC(nullptr);
    SelectObject(source_, pixel_);
    // The handler captures this, so the object has to stay at its address for as long as it can
    // get messages.
    onMessage = [this](UINT message, WPARAM, LPARAM, LRESULT& result) {
      if (message != WM_PAINT) return false;
      PAINTSTRUCT paint;
      // BeginPaint and EndPaint also mark the area as painted; without them WM_PAINT would keep
      // coming back.
      HDC dc = BeginPaint(Handle(), &paint);
      RECT client{};
      GetClientRect(Handle(), &client);
      StretchBlt(dc, 0, 0, client.right, client.bottom, source_, 0, 0, 1, 1, SRCCOPY);
      EndPaint(Handle(), &paint);
      painted = true;
      result = 0;
      return true;
    };
  }
  ~SolidWindow() override {
    // The window goes first, since a paint would still use source_. The DC goes before the bitmap
    // because a bitmap must not be deleted while it is selected into a DC.
    DestroyWindow();
    DeleteDC(source_);
    DeleteObject(pixel_);
  }
  // Set by the first finished paint; the drag test waits for it before it uses the pointer.
  bool painted = false;

private:
  HBITMAP pixel_ = nullptr;
  HDC source_ = nullptr;
};

QImage Grab(const RECT& r) {
  // Window id 0 means the whole screen, so the picture includes what a compositor blended and not
  // just one window's own content.
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, r.left, r.top, r.right - r.left, r.bottom - r.top)
      .toImage();
}

bool Near(QRgb pixel, int r, int g, int b, int tolerance) {
  return std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance &&
         std::abs(qBlue(pixel) - b) <= tolerance;
}

TEST(RealWindow, ShapeAndHalfOpacityOnTheScreen) {
  if (!OnX11()) GTEST_SKIP() << "needs an X server";
  // Opacity needs a compositing manager; scripts/setup installs this one.
  QProcess compositor;
  compositor.start(QStringLiteral("xcompmgr"), {});
  ASSERT_TRUE(compositor.waitForStarted()) << "xcompmgr is missing";

  SolidWindow back(0, 200, 0);
  ASSERT_TRUE(back.Create(nullptr, RECT{0, 0, 400, 300}, u"", WS_POPUP | WS_VISIBLE));
  SolidWindow front(200, 0, 0);
  // Created without WS_VISIBLE, so that the region and the opacity are in place before the window
  // is first shown.
  ASSERT_TRUE(front.Create(nullptr, RECT{50, 50, 250, 200}, u"", WS_POPUP,
                           WS_EX_LAYERED | WS_EX_TOPMOST));
  // The window less a hole in its middle.
  HRGN shape = CreateRectRgn(0, 0, 200, 150);
  // Region coordinates count from the window's corner. With the window at 50, 50 the hole covers
  // 100 to 200 by 100 to 150 on the screen, and the sample at 150, 125 is its centre.
  HRGN hole = CreateRectRgn(50, 50, 150, 100);
  CombineRgn(shape, shape, hole, RGN_DIFF);
  DeleteObject(hole);
  // As in Win32, a region that was set successfully belongs to the window, so shape is not deleted
  // here while hole was.
  EXPECT_EQ(SetWindowRgn(front.Handle(), shape, TRUE), 1);
  // 128 of 255 is just over one half: red 200 becomes about 100, and the green 200 behind it also
  // adds about 100. The colour key 0 is ignored, as only LWA_ALPHA is given.
  EXPECT_TRUE(SetLayeredWindowAttributes(front.Handle(), 0, 128, LWA_ALPHA));
  ShowWindow(front.Handle(), SW_SHOWNOACTIVATE);

  // Red at half opacity over green: both halves, within what the screen's rounding allows.
  const auto blended = [] {
    const QImage screen = Grab(RECT{0, 0, 400, 300});
    return Near(screen.pixel(60, 60), 100, 100, 0, 12) &&   // the shape
           Near(screen.pixel(150, 125), 0, 200, 0, 12) &&  // the hole
           Near(screen.pixel(300, 250), 0, 200, 0, 12);    // beside the window
  };
  // The outcome is kept and checked only after the compositor has been stopped, since a failing
  // ASSERT leaves the test at once. The picture for the failure text is taken while the compositor
  // still runs.
  const bool ok = RunUntil(blended, 20000);
  const QImage screen = Grab(RECT{0, 0, 400, 300});
  compositor.terminate();
  compositor.waitForFinished();
  ASSERT_TRUE(ok) << std::hex << "shape " << screen.pixel(60, 60) << " hole "
                  << screen.pixel(150, 125) << " beside " << screen.pixel(300, 250);
}

// The X test extension of the display, loaded for the pointer.
class FakePointer {
public:
  // Opens its own connection to the display. If a library or one of the functions cannot be found,
  // display_ stays null, and Ready() must be checked before the pointer is used.
  FakePointer() {
    x11_ = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    xtst_ = ::dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11_ || !xtst_) return;
    auto open = reinterpret_cast<void* (*)(const char*)>(::dlsym(x11_, "XOpenDisplay"));
    close_ = reinterpret_cast<int (*)(void*)>(::dlsym(x11_, "XCloseDisplay"));
    flush_ = reinterpret_cast<int (*)(void*)>(::dlsym(x11_, "XFlush"));
    motion_ = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(
        ::dlsym(xtst_, "XTestFakeMotionEvent"));
    button_ = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(
        ::dlsym(xtst_, "XTestFakeButtonEvent"));
    if (open && close_ && flush_ && motion_ && button_) display_ = open(nullptr);
  }
  ~FakePointer() {
    // The connection is closed before the libraries are unloaded, because close_ points into
    // libX11; libXtst depends on libX11 and so goes first.
    if (display_) close_(display_);
    if (xtst_) ::dlclose(xtst_);
    if (x11_) ::dlclose(x11_);
  }
  bool Ready() const { return display_ != nullptr; }
  void MoveTo(int x, int y) {
    // Screen -1 stands for the one the pointer is on, x and y are absolute, and the final 0 asks
    // for no delay.
    motion_(display_, -1, x, y, 0);
    // Xlib buffers requests; without the flush the event could stay in this process while the test
    // waits for its effect.
    flush_(display_);
  }
  void Button(bool press) {
    button_(display_, 1, press ? 1 : 0, 0);
    flush_(display_);
  }

private:
  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  void* display_ = nullptr;
  int (*close_)(void*) = nullptr;
  int (*flush_)(void*) = nullptr;
  int (*motion_)(void*, int, int, int, unsigned long) = nullptr;
  int (*button_)(void*, unsigned, int, unsigned long) = nullptr;
};

TEST(RealWindow, CaptionDragStartsAndEndsWithOneRelease) {
  if (!OnX11()) GTEST_SKIP() << "needs an X server";
  FakePointer pointer;
  ASSERT_TRUE(pointer.Ready()) << "no X test extension";
  SolidWindow window(0, 0, 200);
  // Every point of the window now answers as caption, so a press anywhere inside it starts a drag.
  window.hitTest = HTCAPTION;
  ASSERT_TRUE(window.Create(nullptr, RECT{100, 100, 300, 250}, u"", WS_POPUP | WS_VISIBLE));
  ASSERT_TRUE(RunUntil([&] { return window.painted; }));
  RECT before{};
  GetWindowRect(window.Handle(), &before);

  pointer.MoveTo(150, 150);
  // The press must not come before the pointer's new place is known, or it could land outside the
  // window.
  ASSERT_TRUE(RunUntil([] {
    POINT p{};
    GetCursorPos(&p);
    return p.x == 150 && p.y == 150;
  }));
  pointer.Button(true);
  ASSERT_TRUE(RunUntil([&] { return window.Count(WM_NCLBUTTONDOWN) == 1; }));
  for (int step = 1; step <= 5; ++step) {
    pointer.MoveTo(150 + 10 * step, 150 + 6 * step);
    // Lets the window catch up with each step. The result is not checked here; the totals after
    // the release decide, 5 * 10 = 50 across and 5 * 6 = 30 down.
    RunUntil([&] {
      RECT now{};
      GetWindowRect(window.Handle(), &now);
      return now.left - before.left == 10 * step;
    });
  }
  pointer.Button(false);
  ASSERT_TRUE(RunUntil([&] { return window.Count(WM_LBUTTONUP) >= 1; }));
  // Handles whatever is still queued, so that a second release would show up in the exact count
  // below.
  ui_test::Drain();
  RECT after{};
  GetWindowRect(window.Handle(), &after);
  EXPECT_EQ(after.left - before.left, 50);
  EXPECT_EQ(after.top - before.top, 30);
  EXPECT_EQ(window.Count(WM_LBUTTONUP), 1u);
  EXPECT_EQ(window.Count(WM_NCLBUTTONDOWN), 1u);
}

TEST(RealWindow, FrameExtentsAreReadBack) {
  if (!OnX11()) GTEST_SKIP() << "needs an X server";
  // A window manager to frame the window (Xvfb has none); scripts/setup installs this small one.
  QProcess manager;
  manager.start(QStringLiteral("twm"), {});
  ASSERT_TRUE(manager.waitForStarted()) << "twm is missing";
  SolidWindow window(200, 200, 200);
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  // A caption gives a frame above the client area, so a top extent over zero shows that the
  // manager has framed this window.
  const auto framed = [&] {
    const FrameExtents f = GetFrameExtents(window.Handle());
    return f.top > 0;
  };
  bool shown = false;
  // The manager may come up after the first window: a window made once it runs is framed.
  for (int attempt = 0; attempt < 20 && !shown; ++attempt) {
    // Each attempt needs a new window, because the one before was made while no manager was there
    // to frame it. In the first round there is nothing to destroy yet.
    window.DestroyWindow();
    ASSERT_TRUE(window.Create(nullptr, RECT{100, 80, 300, 230}, u"Framed", style | WS_VISIBLE));
    shown = RunUntil(framed, 1000);
  }
  ASSERT_TRUE(shown) << "the window manager gave no frame";
  const FrameExtents frame = GetFrameExtents(window.Handle());
  // The outer rectangle is the client area on the screen grown by the frame, and
  // AdjustWindowRectEx now gives the same frame to windows of this kind.
  RECT outer{};
  GetWindowRect(window.Handle(), &outer);
  POINT origin{0, 0};
  // Turns the client area's own corner into its place on the screen, from which the outer
  // rectangle is worked out.
  ClientToScreen(window.Handle(), &origin);
  RECT client{};
  GetClientRect(window.Handle(), &client);
  EXPECT_EQ(outer.left, origin.x - frame.left);
  EXPECT_EQ(outer.top, origin.y - frame.top);
  EXPECT_EQ(outer.right, origin.x + client.right + frame.right);
  EXPECT_EQ(outer.bottom, origin.y + client.bottom + frame.bottom);
  RECT adjusted{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  AdjustWindowRectEx(&adjusted, style, FALSE, 0);
  EXPECT_EQ(adjusted, outer);
  // A window placed now gets the outer size asked for.
  SetWindowPos(window.Handle(), nullptr, 120, 90, 240, 180, SWP_NOZORDER);
  // The window manager handles the new size in its own time, so the size is polled; the position
  // is not checked.
  ASSERT_TRUE(RunUntil([&] {
    RECT now{};
    GetWindowRect(window.Handle(), &now);
    return now.right - now.left == 240 && now.bottom - now.top == 180;
  })) << "frame " << frame.left << " " << frame.top << " " << frame.right << " " << frame.bottom;
  window.DestroyWindow();
  manager.terminate();
  manager.waitForFinished();
}

} // namespace
