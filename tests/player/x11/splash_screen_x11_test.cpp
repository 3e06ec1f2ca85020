// The splash window on an X server: while the extraction reports its progress and nothing else
// runs the event loop, the splash alone is served and the screen shows its picture, cut to the
// picture's alpha, at the project's opacity.

#include "player/splash_screen.h"

#include "common/test_integration.h"
#include "graphics/blend.h"
#include "graphics/dib.h"
#include "model/project_settings.h"
#include "platform/ui/qt_window.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <memory>

namespace {

using namespace platform;

constexpr QRgb kPicture = qRgb(200, 40, 90);

class SplashScreenX11Test : public ::testing::Test {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no X display";
  }

  // A 400 x 300 picture whose left quarter is transparent.
  void SetPicture() {
    HBITMAP picture = LxCreateDib32(nullptr, 400, 300, 0);
    const RECT opaque{100, 0, 399, 299};
    LxFillRect(picture, &opaque, RGB(200, 40, 90) | 0xFF000000u);
    settings.GetSplashPicture().Reset(picture);
  }

  CProjectSettings settings;
};

TEST_F(SplashScreenX11Test, TheProgressReportsAloneBringTheShapedPictureToTheScreen) {
  settings.SetSplashStyle(SplashStyleTranslucentPicture);
  settings.SetSplashOpacity(100);
  SetPicture();
  CSplashScreen splash(&settings);
  const HWND hwnd = splash.GetHwnd();
  QWidget* widget = GetWindowWidget(hwnd);
  const QSize screen = QGuiApplication::primaryScreen()->size();
  RECT outer{};
  GetWindowRect(hwnd, &outer);
  EXPECT_EQ(outer.left, (screen.width() - 400) / 2);
  EXPECT_EQ(outer.top, (screen.height() - 300) / 2);
  EXPECT_EQ(widget->mask(), QRegion(100, 0, 300, 300));
  // Opacity 100 leaves the window opaque.
  EXPECT_FALSE(static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE)) & WS_EX_LAYERED);
  EXPECT_DOUBLE_EQ(widget->windowOpacity(), 1.0);

  // Only the splash's own serving runs events here, as during the extraction.
  splash.OnResourceProgress(7, 1000);
  QImage grab;
  QElapsedTimer clock;
  clock.start();
  bool shown = false;
  while (!shown && clock.elapsed() < 10000) {
    splash.OnResourceProgress(3, 0);
    grab = QGuiApplication::primaryScreen()->grabWindow(0, outer.left, outer.top, 400, 300).toImage();
    shown = grab.width() == 400 && grab.pixel(200, 150) == kPicture && grab.pixel(399, 0) == kPicture;
  }
  ASSERT_TRUE(shown);
  // Where the alpha is 0 the window is cut away.
  EXPECT_NE(grab.pixel(50, 150), kPicture);
}

TEST_F(SplashScreenX11Test, OnlyTheTranslucentStyleIsTranslucent) {
  SetPicture();
  settings.SetSplashOpacity(40);
  for (const int style : {SplashStylePicture, SplashStyleTranslucentPicture}) {
    settings.SetSplashStyle(style);
    CSplashScreen splash(&settings);
    const double expected = style == SplashStylePicture ? 1.0 : 102 / 255.0;
    EXPECT_NEAR(GetWindowWidget(splash.GetHwnd())->windowOpacity(), expected, 0.002) << style;
  }
}

} // namespace
