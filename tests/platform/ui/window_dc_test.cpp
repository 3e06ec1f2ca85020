/*
 * Checks drawing through device contexts by reading single pixels back. The bitmaps are filled
 * with one red value each, so the red byte at a point tells which copy reached it. The fixture's
 * window answers WM_PAINT by copying the bitmap that paintWith points to and noting the paint
 * rectangle. Its tests wait for that first paint before anything else, since later message logs,
 * paint counts and pixel values build on it. They then read either the window's own bitmap or a
 * grab of its widget.
 */
#include "platform/ui/window_dc.h"

#include "platform/ui/ui_test_util.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <cstring>

namespace {

using namespace platform;
using ui_test::LogWindow;
using ui_test::RunUntil;

// A memory context holding a 24 bpp bitmap filled with one colour (blue, green, red bytes).
class SolidDc {
public:
  SolidDc(int width, int height, BYTE b, BYTE g, BYTE r) {
    BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = -height;
    header.biBitCount = 24;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &header, nullptr, &bits);
    dc_ = CreateCompatibleDC(nullptr);
    SelectObject(dc_, bitmap_);
    // Rows of such a bitmap are padded to 4 bytes, so the step between them is read from the
    // bitmap instead of taken as 3 * width.
    DIBSECTION section;
    GetDibSection(bitmap_, &section);
    for (int y = 0; y < height; ++y) {
      BYTE* row = static_cast<BYTE*>(bits) + y * section.dsBm.bmWidthBytes;
      for (int x = 0; x < width; ++x) {
        row[3 * x] = b;
        row[3 * x + 1] = g;
        row[3 * x + 2] = r;
      }
    }
  }
  ~SolidDc() {
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }

private:
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
};

// The red byte of a pixel of the bitmap a context holds.
int RedAt(HDC dc, int x, int y) {
  DIBSECTION section;
  // No red byte can be -1, so a context without a readable bitmap fails every comparison with a
  // colour.
  if (!GetDibSection(GetCurrentBitmap(dc), &section) || !section.dsBm.bmBits) return -1;
  const auto* row = static_cast<const BYTE*>(section.dsBm.bmBits) + y * section.dsBm.bmWidthBytes;
  // The window's own bitmap needn't be 24 bpp like SolidDc. Red is the third byte at both 24 and
  // 32 bpp, so only the pixel size has to be looked up.
  const int bytes = section.dsBm.bmBitsPixel / 8;
  return row[bytes * x + 2];
}

TEST(WindowDc, BitBltHonoursTheClipRegion) {
  SolidDc target(20, 10, 0, 0, 10);
  SolidDc source(20, 10, 0, 0, 200);
  HRGN left = CreateRectRgn(0, 0, 5, 10);
  HRGN right = CreateRectRgn(15, 2, 20, 4);
  // The union is columns 0 to 4 at full height plus columns 15 to 19 in rows 2 and 3. Right and
  // bottom edges are exclusive, which the probes at column 5 and row 4 test.
  CombineRgn(left, left, right, RGN_OR);
  EXPECT_EQ(SelectClipRgn(target.dc(), left), COMPLEXREGION);
  DeleteObject(left); // the context keeps its own copy
  DeleteObject(right);
  ASSERT_TRUE(BitBlt(target.dc(), 0, 0, 20, 10, source.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(RedAt(target.dc(), 4, 9), 200);
  EXPECT_EQ(RedAt(target.dc(), 5, 0), 10);
  EXPECT_EQ(RedAt(target.dc(), 17, 3), 200);
  EXPECT_EQ(RedAt(target.dc(), 17, 4), 10);
  RECT box{};
  // The clip box bounds both pieces together, so it also spans the gap that the copy left alone.
  EXPECT_EQ(GetClipBox(target.dc(), &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{0, 0, 20, 10}));
  SelectClipRgn(target.dc(), nullptr);
  ASSERT_TRUE(BitBlt(target.dc(), 0, 0, 20, 10, source.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(RedAt(target.dc(), 10, 5), 200);
}

class PaintTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Set before Create, because the window is visible from the start. Returning false hands the
    // message to default processing.
    window.onMessage = [this](UINT message, WPARAM, LPARAM, LRESULT& result) {
      if (message != WM_PAINT || !paintWith) return false;
      PAINTSTRUCT paint;
      // BeginPaint sends the erase message from inside WM_PAINT, which is already logged by then,
      // so WM_PAINT stands first in the log.
      HDC dc = BeginPaint(window.Handle(), &paint);
      painted.push_back(paint.rcPaint);
      BitBlt(dc, 0, 0, 100, 60, paintWith->dc(), 0, 0, SRCCOPY);
      EndPaint(window.Handle(), &paint);
      result = 0;
      return true;
    };
    ASSERT_TRUE(window.Create(nullptr, RECT{0, 0, 100, 60}, u"", WS_POPUP | WS_VISIBLE));
  }

  int BackBufferRed(int x, int y) {
    HDC dc = GetDC(window.Handle());
    const int red = RedAt(dc, x, y);
    ReleaseDC(window.Handle(), dc);
    return red;
  }

  LogWindow window{{WM_PAINT, WM_ERASEBKGND}};
  SolidDc dark{100, 60, 0, 0, 30};
  SolidDc bright{100, 60, 0, 0, 220};
  // Source of the next paint; null leaves WM_PAINT to default processing.
  SolidDc* paintWith = &dark;
  std::vector<RECT> painted;
};

TEST_F(PaintTest, PaintDrawsTheUpdateRegionOnlyAndTheScreenShowsIt) {
  // The first paint covers the whole client area, erase first.
  ASSERT_TRUE(RunUntil([&] { return !painted.empty(); }));
  EXPECT_EQ(window.Messages(), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  EXPECT_EQ(painted[0], (RECT{0, 0, 100, 60}));
  EXPECT_EQ(BackBufferRed(50, 30), 30);

  window.log.clear();
  paintWith = &bright;
  RECT first{10, 10, 20, 20};
  RECT second{60, 40, 70, 50};
  InvalidateRect(window.Handle(), &first, FALSE);
  InvalidateRect(window.Handle(), &second, FALSE);
  RECT pending{};
  EXPECT_TRUE(GetUpdateRect(window.Handle(), &pending, FALSE));
  EXPECT_EQ(pending, (RECT{10, 10, 70, 50}));
  ASSERT_TRUE(RunUntil([&] { return painted.size() == 2; }));
  // Gives a second paint, one for the other rectangle, the chance to show up before the count is
  // checked.
  ui_test::Drain();
  EXPECT_EQ(painted.size(), 2u); // both rectangles in one paint
  EXPECT_EQ(window.Messages(), (std::vector<UINT>{WM_PAINT})); // no erase asked
  EXPECT_EQ(BackBufferRed(15, 15), 220);
  EXPECT_EQ(BackBufferRed(65, 45), 220);
  EXPECT_EQ(BackBufferRed(30, 30), 30); // inside the box, outside the region
  EXPECT_FALSE(GetUpdateRect(window.Handle(), &pending, FALSE));

  const QImage screen = GetWindowWidget(window.Handle())->grab().toImage();
  EXPECT_EQ(qRed(screen.pixel(15, 15)), 220);
  EXPECT_EQ(qRed(screen.pixel(30, 30)), 30);
}

TEST_F(PaintTest, TheEraseStepNeverPaints) {
  ASSERT_TRUE(RunUntil([&] { return !painted.empty(); }));
  paintWith = nullptr; // nothing handles the paint now: default processing validates
  window.log.clear();
  InvalidateRect(window.Handle(), nullptr, TRUE);
  // UpdateWindow has the paint handled before it returns, so no event loop is run here.
  UpdateWindow(window.Handle());
  EXPECT_EQ(window.Messages(), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  EXPECT_FALSE(GetUpdateRect(window.Handle(), nullptr, FALSE));
  // The erase message was sent, yet the pixels of the first paint are still there.
  EXPECT_EQ(BackBufferRed(50, 30), 30);
}

TEST_F(PaintTest, DrawingThroughGetDcReachesTheScreenWithoutAPaint) {
  ASSERT_TRUE(RunUntil([&] { return !painted.empty(); }));
  HDC dc = GetDC(window.Handle());
  ASSERT_NE(dc, nullptr);
  RECT box{};
  GetClipBox(dc, &box);
  EXPECT_EQ(box, (RECT{0, 0, 100, 60}));
  BitBlt(dc, 0, 0, 10, 10, bright.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(ReleaseDC(window.Handle(), dc), 1);
  ui_test::Drain();
  EXPECT_EQ(painted.size(), 1u);
  EXPECT_EQ(qRed(GetWindowWidget(window.Handle())->grab().toImage().pixel(5, 5)), 220);
}

} // namespace
