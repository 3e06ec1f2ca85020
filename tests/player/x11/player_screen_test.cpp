// A real player window on an X server: the screen shows the back buffer inside the client area,
// cut to the window's shape, at the window's opacity.

#include "../player_fixture.h"

#include "model/prt_shape.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>


namespace player_test {
namespace {

constexpr COLORREF kPage = RGB(0, 90, 200);
constexpr COLORREF kButton = RGB(250, 200, 0);


COLORREF ColourOf(QRgb pixel) {
  return RGB(static_cast<BYTE>(qRed(pixel)), static_cast<BYTE>(qGreen(pixel)),
             static_cast<BYTE>(qBlue(pixel)));
}

// Skipped without an X server.
class ScreenTest : public PlayerTest {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no X display";
    PlayerTest::SetUp();
  }
};

TEST_F(ScreenTest, TheScreenShowsTheBackBufferCutToTheShapeAtTheOpacity) {
  CMenuWindow* window = AddWindow(*project, u"Screen");
  auto* style = Normal<CPrtWndMainStyle>(*window, PropertyTypeWndMainStyle);
  style->titleBar = 0;
  style->opacityOn = 1;
  style->opacity = 50;
  const std::filesystem::path shapeFile = WriteMaskFile("vantorel_player_screen_shape.bmp", 16, 16, 4);
  auto* shape = Normal<CPrtShape>(*window, PropertyTypeShape);
  shape->SetState(PropertyStateSet);
  shape->GetPath().AssignText(platform::Utf8ToUtf16(shapeFile.string()));
  CMenuPage* page = AddPage(*window, u"Page", SIZE{240, 160}, kPage);
  AddButton(*page, RECT{120, 40, 200, 100}, kButton, kButton);
  Start();

  CMenuPlayer* player = Current();
  const HWND hwnd = player->GetHwnd();
  QWidget* widget = platform::GetWindowWidget(hwnd);
  ASSERT_TRUE(RunUntil([&] {
    return widget->windowHandle() && widget->windowHandle()->isExposed();
  }));
  RECT client{};
  platform::GetClientRect(hwnd, &client);
  ASSERT_EQ(client, (RECT{0, 0, 240, 160}));
  POINT origin{0, 0};
  platform::ClientToScreen(hwnd, &origin);

  // The window's shape: the left quarter is cut away.
  EXPECT_EQ(widget->mask(), QRegion(60, 0, 180, 160));
  // Its opacity: 50 percent is alpha 127.
  EXPECT_TRUE(static_cast<DWORD>(platform::GetWindowLong(hwnd, platform::GWL_EXSTYLE)) &
              WS_EX_LAYERED);
  EXPECT_NEAR(widget->windowOpacity(), 127 / 255.0, 0.002);

  // Inside the shape the screen shows the back buffer pixel for pixel.
  QScreen* screen = QGuiApplication::primaryScreen();
  const HBITMAP back = player->GetBackBuffer();
  QImage grab;
  auto matches = [&] {
    grab = screen->grabWindow(0, origin.x, origin.y, 240, 160).toImage();
    if (grab.width() != 240 || grab.height() != 160) return false;
    for (int y = 0; y < 160; y += 3) {
      for (int x = 60; x < 240; x += 3) {
        if (ColourOf(grab.pixel(x, y)) != PixelAt(back, x, y)) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(RunUntil(matches));
  EXPECT_EQ(ColourOf(grab.pixel(150, 70)), kButton);
  EXPECT_EQ(ColourOf(grab.pixel(100, 140)), kPage);
  // Where the shape cut the window away, the page is not on the screen.
  EXPECT_NE(ColourOf(grab.pixel(20, 80)), kPage);
  std::filesystem::remove(shapeFile);
}

} // namespace
} // namespace player_test
