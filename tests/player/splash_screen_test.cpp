/*
 * Creates a splash screen from project settings on a simulated screen of fixed size and checks the
 * resulting windows through both the Win32-style calls and the Qt widgets behind them. Each test
 * fills in the settings first and then calls Make, as they are read for the window's place, shape
 * and style. Progress is fed in as reports with a code and a number: 7 announces the total, 3 adds
 * bytes written and 9 ends the run. The simulated clock and system version stand in for the real
 * ones where the result depends on them.
 */
#include "player/splash_screen.h"

#include "common/test_integration.h"
#include "graphics/blend.h"
#include "graphics/dib.h"
#include "model/project_settings.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/qt_window.h"
#include "platform/ui/ui_test_util.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace platform;

constexpr COLORREF kPicture = RGB(200, 40, 90);
// The sides differ, so a mix-up of width and height shows in the expected positions.
constexpr SIZE kScreen{1000, 800};

RECT WindowRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

QRect ChildPlace(HWND child) {
  return GetWindowWidget(child)->geometry();
}

int Position(const CSplashScreen& splash) {
  return static_cast<int>(SendMessage(splash.GetProgressBar(), PBM_GETPOS, 0, 0));
}

class SplashScreenTest : public ::testing::Test {
protected:
  void SetUp() override { TestPlatform().SetScreenSize(kScreen); }
  void TearDown() override {
    // Destroyed before the queue is drained, so that messages caused by the destruction do not
    // reach the next test.
    splash.reset();
    ui_test::Drain();
  }

  // A picture of the size, of one colour; with alpha, its left half is transparent.
  void SetPicture(int width, int height, bool alpha) {
    // The 32-bit picture starts out with zero in every byte, alpha included, so whatever the fill
    // below leaves out stays transparent.
    HBITMAP picture = alpha ? LxCreateDib32(nullptr, width, height, 0)
                            : LxCreateDib24(nullptr, width, height);
    // The right and bottom edges are inclusive. At width 400 with alpha the fill covers columns
    // 200 to 399, the 200 columns the region test expects.
    const RECT opaque{alpha ? width / 2 : 0, 0, width - 1, height - 1};
    // A COLORREF has zero in its top byte, which would count as fully transparent, so the alpha is
    // set to 255 here.
    LxFillRect(picture, &opaque, kPicture | 0xFF000000u);
    settings.GetSplashPicture().Reset(picture);
  }

  CSplashScreen& Make() {
    // The new splash is constructed before the assignment destroys the previous one, so both exist
    // for a moment. Window handles from an earlier Make are dead afterwards.
    splash = std::make_unique<CSplashScreen>(&settings);
    return *splash;
  }

  CProjectSettings settings;
  // Declared after settings, whose address it is given, so that it is destroyed before them.
  std::unique_ptr<CSplashScreen> splash;
};

TEST_F(SplashScreenTest, APictureSplashIsThePictureCentredWithTheBarOverItsLowerPart) {
  settings.SetSplashStyle(SplashStylePicture);
  SetPicture(400, 300, false);
  const HWND hwnd = Make().GetHwnd();
  // Centred on the screen: (1000 - 400) / 2 = 300 from the left and (800 - 300) / 2 = 250 from the
  // top.
  EXPECT_EQ(WindowRect(hwnd), (RECT{300, 250, 700, 550}));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_TRUE(static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE)) & WS_EX_TOPMOST);
  EXPECT_EQ(ChildPlace(splash->GetProgressBar()), QRect(100, 260, 200, 20));
  EXPECT_FALSE(IsWindowVisible(splash->GetProgressBar()));
  EXPECT_TRUE(GetWindowWidget(hwnd)->mask().isEmpty());
  const QImage shown = GetWindowWidget(hwnd)->grab().toImage();
  EXPECT_EQ(shown.pixel(10, 10), qRgb(200, 40, 90));
  EXPECT_EQ(shown.pixel(399, 299), qRgb(200, 40, 90));

  // The end of the run takes the bar away and leaves the picture.
  ShowWindow(splash->GetProgressBar(), SW_SHOW);
  splash->OnResourceProgress(9, 0);
  EXPECT_FALSE(IsWindowVisible(splash->GetProgressBar()));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  splash->Hide();
  EXPECT_FALSE(IsWindowVisible(hwnd));
}

TEST_F(SplashScreenTest, WithoutAPictureTheSplashIsAnEmptyBlackSquare) {
  settings.SetSplashStyle(SplashStyleTranslucentPicture);
  const HWND hwnd = Make().GetHwnd();
  // The side is the screen height: 800 wide leaves (1000 - 800) / 2 = 100 on either side.
  EXPECT_EQ(WindowRect(hwnd), (RECT{100, 0, 900, 800}));
  EXPECT_EQ(GetWindowWidget(hwnd)->grab().toImage().pixel(400, 400), qRgb(0, 0, 0));
}

TEST_F(SplashScreenTest, TheRegionFollowsTheAlphaOfThePicture) {
  settings.SetSplashStyle(SplashStylePicture);
  SetPicture(400, 300, true);
  const HWND hwnd = Make().GetHwnd();
  EXPECT_EQ(GetWindowWidget(hwnd)->mask(), QRegion(200, 0, 200, 300));
}

TEST_F(SplashScreenTest, TheBarFollowsTheBytesWritten) {
  struct Run {
    std::int64_t total;
    std::vector<std::int64_t> chunks;
    int position;
  };
  // The position is the percentage of the total, rounded down and held at 100: 999 of 1000 gives
  // 99, and 1200 of 1000 gives 100. The total 5 * 2^32 has only zeros in its low 32 bits, so
  // narrowing it would look like nothing announced.
  const std::vector<Run> runs = {
      {1000, {250}, 25},
      {1000, {250, 500, 249}, 99},
      {1000, {600, 600}, 100},
      // Counts beyond 32 bits.
      {std::int64_t{6} << 30, {std::int64_t{3} << 30}, 50},
      {std::int64_t{5} << 32, {std::int64_t{1} << 32, std::int64_t{1} << 32}, 40},
      // Nothing announced: the bar stays at 0.
      {0, {100, 100}, 0},
  };
  settings.SetSplashStyle(SplashStylePicture);
  SetPicture(40, 30, false);
  // One splash serves all runs, so each announced total must also clear the bytes counted in the
  // run before.
  CSplashScreen& screen = Make();
  for (const Run& run : runs) {
    // A position no run ends at, so the 0 expected next can only come from the announcement
    // resetting the bar.
    SendMessage(screen.GetProgressBar(), PBM_SETPOS, 77, 0);
    EXPECT_EQ(screen.OnResourceProgress(7, static_cast<std::intptr_t>(run.total)), 0);
    EXPECT_EQ(Position(screen), 0);
    for (const std::int64_t chunk : run.chunks)
      EXPECT_EQ(screen.OnResourceProgress(3, static_cast<std::intptr_t>(chunk)), 0);
    EXPECT_EQ(Position(screen), run.position) << run.total;
  }
}

TEST_F(SplashScreenTest, TheProgressWindowIsAHiddenCaptionedBarInTheMiddle) {
  settings.SetSplashStyle(SplashStyleProgressWindow);
  settings.SetProgressCaption(u"Unpacking");
  // A picture with transparent parts is set on purpose: this style must ignore it, which the empty
  // mask below confirms.
  SetPicture(400, 300, true);
  const HWND hwnd = Make().GetHwnd();
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetWindowText(hwnd), u"Unpacking");
  // WS_CAPTION is made of two bits, so the masked value is compared with the whole constant; a
  // plain border alone would pass a test for non-zero.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_CAPTION, WS_CAPTION);
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client, (RECT{0, 0, 240, 30}));
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  // It is the client area that is centred, not the frame: 240 by 30 around the middle (500, 400)
  // starts at (380, 385).
  EXPECT_EQ(origin.x, 500 - 120);
  EXPECT_EQ(origin.y, 400 - 15);
  EXPECT_EQ(ChildPlace(splash->GetProgressBar()), QRect(0, 0, 240, 30));
  // No picture, no shape; the end of the run leaves the bar.
  EXPECT_TRUE(GetWindowWidget(hwnd)->mask().isEmpty());
  ShowWindow(splash->GetProgressBar(), SW_SHOW);
  splash->OnResourceProgress(9, 0);
  // The style bit is read because IsWindowVisible also asks about the parent, which is hidden
  // here, and would be false either way.
  EXPECT_TRUE(static_cast<DWORD>(GetWindowLong(splash->GetProgressBar(), GWL_STYLE)) & WS_VISIBLE);
}

TEST_F(SplashScreenTest, TheDelayedShowComesWithTheFirstReportAfterTheDelay) {
  struct Case {
    int layout;
    int delayed;
    bool shows;
  };
  // The delayed show needs both settings, layout 1 and the delay flag; the other two rows each
  // lack one.
  for (const Case c : {Case{1, 1, true}, Case{0, 1, false}, Case{1, 0, false}}) {
    settings.SetSplashStyle(SplashStyleProgressWindow);
    settings.SetLayout(c.layout);
    settings.SetDelayedSplash(c.delayed);
    settings.SetSplashDelay(2);
    TestPlatform().SetTickCount(50'000);
    const HWND hwnd = Make().GetHwnd();
    splash->OnResourceProgress(7, 100);
    // Exactly two seconds after the start at 50,000 is not yet late enough. The delay must have
    // been exceeded, so the report at 52,001 is the first that can show the window.
    TestPlatform().SetTickCount(52'000);
    splash->OnResourceProgress(3, 10);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    TestPlatform().SetTickCount(52'001);
    splash->OnResourceProgress(3, 10);
    EXPECT_EQ(IsWindowVisible(hwnd) != FALSE, c.shows) << c.layout << c.delayed;
    EXPECT_EQ(IsWindowVisible(splash->GetProgressBar()) != FALSE, c.shows);
    // Once shown and hidden again, it stays so.
    splash->Hide();
    TestPlatform().SetTickCount(90'000);
    splash->OnResourceProgress(3, 10);
    EXPECT_FALSE(IsWindowVisible(hwnd));
  }
}

TEST_F(SplashScreenTest, OnlyTheTranslucentStyleTakesTheOpacity) {
  struct Case {
    int style;
    int opacity;
    OsVersion version;
    bool layered;
    double alpha;
  };
  const OsVersion now{};
  // Versions 4.90 and 4.10 lie on either side of the limit: the first gets a layered window, the
  // second stays opaque whatever the opacity.
  const OsVersion me{VER_PLATFORM_WIN32_WINDOWS, 4, 90, 0, false};
  const OsVersion older{VER_PLATFORM_WIN32_WINDOWS, 4, 10, 0, false};
  // 50 percent becomes 50 * 255 / 100 = 127, rounded down. Full opacity needs no layered window at
  // all, while a negative value counts as 0 and gives a layered, invisible one.
  const std::vector<Case> cases = {
      {SplashStyleTranslucentPicture, 100, now, false, 1.0},
      {SplashStyleTranslucentPicture, 50, now, true, 127 / 255.0},
      {SplashStyleTranslucentPicture, 50, me, true, 127 / 255.0},
      {SplashStyleTranslucentPicture, 50, older, false, 1.0},
      {SplashStyleTranslucentPicture, -20, now, true, 0.0},
      {SplashStylePicture, 50, now, false, 1.0},
  };
  SetPicture(40, 30, false);
  for (const Case& c : cases) {
    TestPlatform().SetOsVersion(c.version);
    settings.SetSplashStyle(c.style);
    settings.SetSplashOpacity(c.opacity);
    const HWND hwnd = Make().GetHwnd();
    const bool layered = static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE)) & WS_EX_LAYERED;
    EXPECT_EQ(layered, c.layered) << c.style << " " << c.opacity;
    // The tolerance is about half of one alpha step, 1 / 255, so 128 in place of 127 would fail.
    EXPECT_NEAR(GetWindowWidget(hwnd)->windowOpacity(), c.alpha, 0.002) << c.style << " " << c.opacity;
  }
}

TEST_F(SplashScreenTest, AClosedSplashTakesNoMoreReports) {
  settings.SetSplashStyle(SplashStylePicture);
  SetPicture(40, 30, false);
  CSplashScreen& screen = Make();
  const HWND hwnd = screen.GetHwnd();
  const std::size_t before = LiveWindowCount();
  PostMessage(hwnd, WM_CLOSE, 0, 0);
  // The close is only posted, so the loop has to run for it to take effect. The window goes while
  // the splash object lives on, and the calls after this must cope with that.
  ASSERT_TRUE(ui_test::RunUntil([&] { return !IsWindow(hwnd); }));
  EXPECT_EQ(LiveWindowCount(), before - 2); // the window and its bar
  EXPECT_EQ(screen.OnResourceProgress(7, 100), 0);
  EXPECT_EQ(screen.OnResourceProgress(3, 100), 0);
  screen.Hide();
}

} // namespace
