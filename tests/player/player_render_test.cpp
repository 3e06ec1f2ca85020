// Rendering pages through the player into its back buffer: whole pages of every window, and
// the dirty-rectangle redraw of objects that change.

#include "player_fixture.h"

#include "platform/gdi/bitmap.h"
#include "platform/ui/cursor.h"

#include <cstring>

namespace player_test {
namespace {

// Draws pages through a player and checks the pixels that land in its back buffer. Each test
// starts the project its fixture built, causes a change by opening a page, moving the mouse or
// marking objects dirty, and reads the outcome as single pixels, as copies of the pixel memory or
// as the clip rectangles a TestButton noted while drawing. Tests that count drawings run an update
// first, so nothing is still due from the start. No two of the colours are equal, so a pixel shows
// which fill drew it.
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kGreen = RGB(0, 200, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);
constexpr COLORREF kYellow = RGB(220, 220, 0);
constexpr COLORREF kCyan = RGB(0, 220, 220);
constexpr COLORREF kMagenta = RGB(220, 0, 220);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// The bytes of a bitmap's pixel memory.
std::vector<BYTE> Bytes(HBITMAP bitmap) {
  // The bytes are copied so that later drawing into the bitmap cannot alter an earlier result.
  // They include the padding at the end of each row; a bitmap without pixel memory gives an empty
  // vector.
  DIBSECTION dib{};
  if (!platform::GetDibSection(bitmap, &dib) || !dib.dsBm.bmBits) return {};
  const auto* bits = static_cast<const BYTE*>(dib.dsBm.bmBits);
  return std::vector<BYTE>(bits, bits + dib.dsBm.bmWidthBytes * dib.dsBm.bmHeight);
}

// The pixels of the bitmap that differ between two copies of its memory, as their bounding box.
RECT ChangedBox(HBITMAP bitmap, const std::vector<BYTE>& before, const std::vector<BYTE>& after) {
  DIBSECTION dib{};
  platform::GetDibSection(bitmap, &dib);
  const int stride = dib.dsBm.bmWidthBytes, bytes = dib.dsBm.bmBitsPixel / 8;
  // The box starts inside out, so the first differing pixel sets all four sides. Right and bottom
  // are exclusive: a single changed pixel at (4, 7) gives {4, 7, 5, 8}.
  RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (int y = 0; y < dib.dsBm.bmHeight; ++y) {
    for (int x = 0; x < dib.dsBm.bmWidth; ++x) {
      // Both copies must come from this bitmap, since its stride indexes them. Rows count in
      // memory order, so the box is in client coordinates only while the first row in memory is
      // the top one.
      const std::size_t at = static_cast<std::size_t>(y * stride + x * bytes);
      if (std::memcmp(&before[at], &after[at], static_cast<std::size_t>(bytes)) == 0) continue;
      box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                 std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
    }
  }
  return box.left == INT_MAX ? RECT{} : box;
}

class RenderTest : public PlayerTest {
protected:
  void SetUp() override {
    // Registers the object kinds and clears the log before any window or page is built.
    PlayerTest::SetUp();
    main = AddWindow(*project, u"Main");
    second = AddWindow(*project, u"Second");
    const COLORREF mainColours[] = {kRed, kGreen, kBlue};
    const COLORREF secondColours[] = {kYellow, kCyan, kMagenta};
    const char16_t* digits[] = {u"1", u"2", u"3"};
    for (int i = 0; i < 3; ++i) {
      mainPages.push_back(AddPage(*main, u"A" + std::u16string(digits[i]), SIZE{320, 240},
                                  mainColours[i]));
      secondPages.push_back(AddPage(*second, u"B" + std::u16string(digits[i]), SIZE{200, 100},
                                    secondColours[i]));
      // Every page has a button of its own at a place of its own.
      const LONG at = 10 + 30 * i;
      // The offsets 10, 40 and 70 give {10, 10, 110, 50}, {40, 40, 140, 80} and {70, 70, 170,
      // 110}. They overlap in part, so probe points have to be chosen with care.
      AddButton(*mainPages.back(), RECT{at, at, at + 100, at + 40}, kWhite, kBlack);
      AddButton(*secondPages.back(), RECT{at, 10, at + 50, 30}, kGrey, kBlack);
    }
  }

  // The project owns the windows and pages, so these pointers hold only until TearDown resets it.
  CMenuWindow* main = nullptr;
  CMenuWindow* second = nullptr;
  std::vector<CMenuPage*> mainPages;
  std::vector<CMenuPage*> secondPages;
};

TEST_F(RenderTest, EveryPageOfBothWindowsIsRenderedIntoItsPlayersBackBuffer) {
  Start();
  struct Case {
    CMenuPage* page;
    SIZE client;
    COLORREF background;
    POINT onButton;
    COLORREF button;
    POINT onOtherButton; // where a button of another page of the window lies
  };
  // Each onOtherButton point lies outside the page's own button: (130, 75) is past the right edge
  // 110 of the first one but inside the second and third.
  const Case cases[] = {
      {mainPages[0], {320, 240}, kRed, {15, 15}, kWhite, {130, 75}},
      {mainPages[1], {320, 240}, kGreen, {45, 45}, kWhite, {15, 15}},
      {mainPages[2], {320, 240}, kBlue, {75, 75}, kWhite, {15, 15}},
      {secondPages[0], {200, 100}, kYellow, {15, 15}, kGrey, {100, 20}},
      {secondPages[1], {200, 100}, kCyan, {45, 15}, kGrey, {15, 15}},
      {secondPages[2], {200, 100}, kMagenta, {75, 15}, kGrey, {15, 15}},
  };
  // The pages of the second window come last, which is why its player's window is the visible one
  // after the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.page->GetName()));
    ASSERT_TRUE(starter->OpenPageById(c.page->GetGuid()));
    CMenuPlayer* player = Current();
    ASSERT_EQ(player->GetCurrentPage(), c.page);
    // No update is asked for here, so the back buffer must already hold the page when OpenPageById
    // returns.
    const HBITMAP back = player->GetBackBuffer();
    ASSERT_EQ(LxGetBitmapSize(back).cx, c.client.cx);
    ASSERT_EQ(LxGetBitmapSize(back).cy, c.client.cy);
    EXPECT_EQ(PixelAt(back, c.client.cx - 5, c.client.cy - 5), c.background);
    EXPECT_EQ(PixelAt(back, c.onButton.x, c.onButton.y), c.button);
    // The buttons of the other pages are not drawn.
    EXPECT_EQ(PixelAt(back, c.onOtherButton.x, c.onOtherButton.y), c.background);
  }
  // Each window has its player; the other one's window is hidden.
  EXPECT_FALSE(platform::IsWindowVisible(starter->GetPlayer(main)->GetHwnd()));
  EXPECT_TRUE(platform::IsWindowVisible(starter->GetPlayer(second)->GetHwnd()));
}

TEST_F(RenderTest, HoverRepaintsOnlyTheButtonsRectangle) {
  Start();
  CMenuPlayer* player = Current();
  auto* button = dynamic_cast<TestButton*>(mainPages[0]->GetObjectList()->GetAt(0));
  ASSERT_NE(button, nullptr);
  // Settles what the start left due, so the copy taken next differs from the later one only by the
  // hover.
  player->Update(false);
  const std::vector<BYTE> before = Bytes(player->GetBackBuffer());
  button->clips.clear();

  // The cursor stays over the button, so the leave check of the update keeps the hover.
  POINT screen{50, 30};
  platform::ClientToScreen(player->GetHwnd(), &screen);
  platform::SetCursorPos(screen.x, screen.y);
  platform::SendMessage(player->GetHwnd(), platform::WM_MOUSEMOVE, 0,
                        platform::MAKELPARAM(50, 30));
  // SendMessage returns after the move is handled, so the request is already recorded here but not
  // yet drawn.
  EXPECT_EQ(player->GetDirtyMode(), PlayerDirtyRect);
  player->Update(false);

  const std::vector<BYTE> after = Bytes(player->GetBackBuffer());
  RECT paint;
  button->GetPaintRect(&paint);
  // The renderer was asked for the button's paint rectangle only, and only the button's own
  // pixels changed.
  ASSERT_EQ(button->clips.size(), 1u);
  EXPECT_EQ(button->clips[0], paint);
  // The paint rectangle may be larger than the button, but the fill covers only the button's own
  // rectangle, so the changed pixels end exactly at its edges.
  EXPECT_EQ(ChangedBox(player->GetBackBuffer(), before, after), (RECT{10, 10, 110, 50}));
  EXPECT_EQ(PixelAt(player->GetBackBuffer(), 50, 30), kBlack);
  EXPECT_EQ(player->GetDirtyMode(), PlayerDirtyNone);
}

TEST_F(RenderTest, DirtyRequestsBetweenUpdatesRenderOnce) {
  Start();
  CMenuPlayer* player = Current();
  CMenuPage* page = mainPages[0];
  TestButton* near = dynamic_cast<TestButton*>(page->GetObjectList()->GetAt(0));
  TestButton* far = AddButton(*page, RECT{250, 200, 300, 230}, kWhite, kBlack);
  TestButton* outside = AddButton(*page, RECT{300, 10, 400, 30}, kWhite, kBlack);
  // Draws the two new buttons and empties the dirty state, so the first case starts from nothing.
  player->Update(true);

  struct Case {
    const char* name;
    std::vector<CMenuObject*> dirty; // null asks for the whole page
    TestButton* watched;
    RECT drawn;
  };
  // A dirty rectangle reaches one pixel beyond its object. {9, 9, 111, 51} and {249, 199, 301,
  // 231} unite to {9, 9, 301, 231}, while {299, 9, 401, 31} loses what lies past the page width of
  // 320.
  const Case cases[] = {
      {"two far apart give their union", {near, far}, near, RECT{9, 9, 301, 231}},
      {"the whole page absorbs later rectangles", {nullptr, near}, near, RECT{0, 0, 320, 240}},
      {"a rectangle is cut to the page", {outside}, outside, RECT{299, 9, 320, 31}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.watched->clips.clear();
    for (CMenuObject* object : c.dirty) player->AddDirtyRect(object);
    // The qualified name calls the base's update directly, bypassing any override in CMenuPlayer.
    player->CMenuPlayerBase::Update(false);
    ASSERT_EQ(c.watched->clips.size(), 1u);
    EXPECT_EQ(c.watched->clips[0], c.drawn);
    // The update must leave the rectangle empty, or it would be united with the next case's.
    EXPECT_EQ(player->GetDirtyRect(), RECT{});
  }
}

TEST_F(RenderTest, SmallPageIsCentredOverTheWindowBackground) {
  CMenuWindow* framed = AddWindow(*project, u"Framed", SIZE{400, 300});
  auto* fill = Normal<CPrtFlooding>(*framed, PropertyTypeFlooding);
  fill->SetState(PropertyStateSet);
  fill->kind = kFloodingSolid;
  fill->color1 = kGrey;
  CMenuPage* page = AddPage(*framed, u"Small", SIZE{200, 100}, kBlue);
  Start();
  ASSERT_TRUE(starter->OpenPageById(page->GetGuid()));
  CMenuPlayer* player = Current();
  // The margins are (400 - 200) / 2 = 100 and (300 - 100) / 2 = 100 on each side.
  EXPECT_EQ(player->GetDestination(), (RECT{100, 100, 300, 200}));
  const HBITMAP back = player->GetBackBuffer();
  // The probes sit on both sides of the edges: column 99 is still window and 100 is page; 299 is
  // the last page column and 300 is window again.
  EXPECT_EQ(PixelAt(back, 99, 150), kGrey);
  EXPECT_EQ(PixelAt(back, 100, 100), kBlue);
  EXPECT_EQ(PixelAt(back, 299, 199), kBlue);
  EXPECT_EQ(PixelAt(back, 300, 150), kGrey);
  EXPECT_EQ(PixelAt(back, 200, 250), kGrey);
}

} // namespace
} // namespace player_test
