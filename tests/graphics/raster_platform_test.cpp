// The platform pieces under the raster code: handles, memory contexts and their blits, regions,
// and Qt drawing into our pixel memory.
#include "graphics/dib.h"
#include "graphics/lx_dib.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/qt_bitmap.h"
#include "platform/gdi/qt_region.h"
#include "platform/gdi/region.h"

#include "raster_fixture.h"

#include <QPainter>
#include <cstring>
#include <gtest/gtest.h>

using raster_test::Fill;
using raster_test::Px;
using raster_test::SetPx;
using Bytes = std::vector<BYTE>;

namespace {

// No platform setting is changed here, so the leak count is the only thing to check afterwards.
// Raw handles made in these tests have to be deleted by hand.
class RasterPlatformTest : public raster_test::NoLeakTest {};

// Allows the depths that the Lx creation functions used here do not cover, with an optional colour
// table of `used` entries. The caller owns the bitmap.
HBITMAP Depth(int bpp, int w, int h, const RGBQUAD* colors = nullptr, DWORD used = 0) {
  BITMAPINFOHEADER header;
  header.biWidth = w;
  // A negative height puts row 0 first in memory.
  header.biHeight = -h;
  header.biBitCount = static_cast<WORD>(bpp);
  header.biClrUsed = used;
  return platform::CreateDIBSection(nullptr, &header, colors, nullptr);
}

// A memory context holding a bitmap for the length of a test.
struct Holder {
  // Declared before `old` because members are initialised in this order and the selection needs
  // the context.
  HDC dc;
  HGDIOBJ old;
  explicit Holder(HBITMAP bitmap)
      : dc(platform::CreateCompatibleDC(nullptr)), old(platform::SelectObject(dc, bitmap)) {}
  ~Holder() {
    // The bitmap is released before the context goes, so its owner can delete it afterwards.
    platform::SelectObject(dc, old);
    platform::DeleteDC(dc);
  }
};

TEST_F(RasterPlatformTest, HandlesOfDeletedObjectsFindNothing) {
  // A raw handle, since deleting it is what is tested; an owner would try to delete it again.
  HBITMAP bitmap = LxCreateDib24(nullptr, 2, 2);
  EXPECT_TRUE(platform::DeleteObject(bitmap));
  EXPECT_FALSE(platform::DeleteObject(bitmap)); // twice: refused, nothing freed twice
  BITMAP bm;
  EXPECT_EQ(platform::GetBitmapObject(bitmap, &bm), 0);
  EXPECT_EQ(LxGetPixel(bitmap, 0, 0), 0u);
  HBITMAP next = LxCreateDib24(nullptr, 2, 2);
  EXPECT_NE(next, bitmap); // handles are never given out again
  platform::DeleteObject(next);

  EXPECT_TRUE(platform::DeleteObject(platform::GetStockBitmap())); // stock: stays
  EXPECT_EQ(platform::GetObjectType(platform::GetStockBitmap()), platform::OBJ_BITMAP);
  HRGN region = platform::CreateRectRgn(0, 0, 1, 1);
  // A live handle of another kind is refused as well: the lookup checks the type, so a region is
  // not read as a bitmap.
  EXPECT_EQ(platform::GetBitmapObject(reinterpret_cast<HBITMAP>(region), &bm), 0);
  platform::DeleteObject(region);
}

TEST_F(RasterPlatformTest, SelectionRules) {
  CLxDib a(LxCreateDib24(nullptr, 1, 1));
  HDC one = platform::CreateCompatibleDC(platform::GetScreenDC());
  HDC two = platform::CreateCompatibleDC(one);
  EXPECT_EQ(platform::GetObjectType(one), platform::OBJ_MEMDC);
  // A new memory context starts out holding the stock bitmap, which the first selection hands
  // back.
  EXPECT_EQ(platform::SelectObject(one, a.GetHandle()), platform::GetStockBitmap());
  EXPECT_EQ(platform::SelectObject(two, a.GetHandle()), nullptr); // held by another context
  EXPECT_FALSE(platform::DeleteObject(a.GetHandle()));            // held: not deleted
  EXPECT_FALSE(platform::DeleteObject(one));          // contexts go through DeleteDC
  EXPECT_TRUE(platform::DeleteDC(one));               // lets the bitmap go
  EXPECT_FALSE(platform::DeleteDC(one));
  // The same selection was refused above; it succeeds now because deleting the first context
  // released the bitmap.
  EXPECT_EQ(platform::SelectObject(two, a.GetHandle()), platform::GetStockBitmap());
  EXPECT_EQ(platform::SelectObject(two, nullptr), nullptr);
  // The refused null selection left the current bitmap in place.
  EXPECT_EQ(platform::GetCurrentBitmap(two), a.GetHandle());
  // Frees the bitmap from the context, as its owner could not delete it while it is held.
  platform::SelectObject(two, platform::GetStockBitmap());
  EXPECT_TRUE(platform::DeleteDC(two));
  EXPECT_FALSE(platform::DeleteDC(platform::GetScreenDC()));
  EXPECT_EQ(platform::SetStretchBltMode(platform::GetScreenDC(), 9), 0);
}

TEST_F(RasterPlatformTest, BitBltConvertsDepthsAndClips) {
  CLxDib c(LxCreateDib24(nullptr, 3, 2)), a(LxCreateDib32(nullptr, 3, 2, 77));
  Fill(c.GetHandle(), {1, 2, 3});
  {
    Holder dst(a.GetHandle()), src(c.GetHandle());
    // The 5 x 5 block starts at column 1 of a 3 x 2 target and is cut to columns 1 and 2 and both
    // rows; column 0 keeps its 77s.
    EXPECT_TRUE(platform::BitBlt(dst.dc, 1, 0, 5, 5, src.dc, 0, 0, SRCCOPY));
    // An operation code other than SRCCOPY is refused, not carried out as a copy.
    EXPECT_FALSE(platform::BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 0x00EE0086));
  }
  EXPECT_EQ(Px(a.GetHandle(), 0, 0), (Bytes{77, 77, 77, 77}));
  EXPECT_EQ(Px(a.GetHandle(), 1, 0), (Bytes{1, 2, 3, 0})); // alpha 0 from a source that has none
  EXPECT_EQ(Px(a.GetHandle(), 2, 1), (Bytes{1, 2, 3, 0}));

  // 1 bpp through its colour table, 16 bpp as 5-5-5, both onto 24 bpp.
  const RGBQUAD two[2] = {{0, 0, 0, 0}, {10, 20, 30, 0}};
  CLxDib mono(Depth(1, 9, 1, two, 2)), hi(Depth(16, 1, 1));
  // Eight pixels share a byte with the leftmost in the highest bit, so pixel 8 is the top bit of
  // the second byte.
  raster_test::View(mono.GetHandle()).bits[1] = 0x80; // pixel 8
  // The low byte comes first: the word is 0x7C1F, with red in bits 10 to 14, green in 5 to 9 and
  // blue in 0 to 4. A full 31 widens to 255.
  const BYTE word[2] = {0x1F, 0x7C};      // blue 31, red 31
  std::memcpy(raster_test::View(hi.GetHandle()).bits, word, 2);
  CLxDib out(LxCreateDib24(nullptr, 9, 2));
  {
    Holder dst(out.GetHandle()), m(mono.GetHandle()), h(hi.GetHandle());
    platform::BitBlt(dst.dc, 0, 0, 9, 1, m.dc, 0, 0, SRCCOPY);
    platform::BitBlt(dst.dc, 0, 1, 1, 1, h.dc, 0, 0, SRCCOPY);
  }
  EXPECT_EQ(Px(out.GetHandle(), 8, 0), (Bytes{10, 20, 30}));
  EXPECT_EQ(Px(out.GetHandle(), 7, 0), (Bytes{0, 0, 0}));
  EXPECT_EQ(Px(out.GetHandle(), 0, 1), (Bytes{255, 0, 255}));

  // Onto 8-bpp grey: the nearest grey.
  CLxDib grey(LxCreateDib8Gray(nullptr, 1, 1, nullptr)), colour(LxCreateDib24(nullptr, 1, 1));
  SetPx(colour.GetHandle(), 0, 0, {10, 20, 31});
  {
    Holder dst(grey.GetHandle()), src(colour.GetHandle());
    platform::BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, SRCCOPY);
  }
  // The nearest grey is the mean of the channels, (10 + 20 + 31) / 3 = 20.3. A brightness weighted
  // towards green and red would give about 22.
  EXPECT_EQ(Px(grey.GetHandle(), 0, 0), Bytes{20});

  // A context holding only the stock bitmap has nothing to blit.
  HDC empty = platform::CreateCompatibleDC(nullptr);
  {
    Holder dst(a.GetHandle());
    EXPECT_FALSE(platform::BitBlt(dst.dc, 0, 0, 1, 1, empty, 0, 0, SRCCOPY));
  }
  platform::DeleteDC(empty);
}

TEST_F(RasterPlatformTest, StretchBltModes) {
  CLxDib src(LxCreateDib24(nullptr, 4, 2)), half(LxCreateDib24(nullptr, 2, 1));
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) SetPx(src.GetHandle(), x, y, {static_cast<BYTE>(40 * x + 10 * y), 0, 0});
  {
    Holder dst(half.GetHandle()), s(src.GetHandle());
    // The mode belongs to the destination context and has to be set before the stretch.
    platform::SetStretchBltMode(dst.dc, HALFTONE);
    EXPECT_TRUE(platform::StretchBlt(dst.dc, 0, 0, 2, 1, s.dc, 0, 0, 4, 2, SRCCOPY));
  }
  EXPECT_EQ(Px(half.GetHandle(), 0, 0)[0], 25); // (0 + 40 + 10 + 50) / 4
  // (80 + 120 + 90 + 130) / 4.
  EXPECT_EQ(Px(half.GetHandle(), 1, 0)[0], 105);
  {
    Holder dst(half.GetHandle()), s(src.GetHandle());
    platform::SetStretchBltMode(dst.dc, COLORONCOLOR);
    EXPECT_TRUE(platform::StretchBlt(dst.dc, 0, 0, 2, 1, s.dc, 0, 0, 4, 2, SRCCOPY));
    // A source block hanging past the source: what lies outside stays.
    Fill(half.GetHandle(), {7, 7, 7});
    // The block asks for source columns 3 and 4 and only 3 exists. Target pixel 0 takes its value,
    // 40 * 3 = 120, and pixel 1 keeps the 7.
    EXPECT_TRUE(platform::StretchBlt(dst.dc, 0, 0, 2, 1, s.dc, 3, 0, 2, 1, SRCCOPY));
    // A block without width is refused.
    EXPECT_FALSE(platform::StretchBlt(dst.dc, 0, 0, 0, 1, s.dc, 0, 0, 1, 1, SRCCOPY));
  }
  EXPECT_EQ(Px(half.GetHandle(), 0, 0)[0], 120);
  EXPECT_EQ(Px(half.GetHandle(), 1, 0)[0], 7);
}

// A stretch far larger than the target visits only what is seen: the visible target pixels and
// the source pixels that exist.
TEST_F(RasterPlatformTest, HalftoneStretchFarBeyondTheTarget) {
  // Four different values, so a result tells which source pixels went into it; all four together
  // average 25.
  CLxDib src(LxCreateDib24(nullptr, 2, 2));
  SetPx(src.GetHandle(), 0, 0, {10, 0, 0});
  SetPx(src.GetHandle(), 1, 0, {20, 0, 0});
  SetPx(src.GetHandle(), 0, 1, {30, 0, 0});
  SetPx(src.GetHandle(), 1, 1, {40, 0, 0});
  // Work that grew with the requested size instead of the visible part would take billions of
  // steps.
  constexpr int kMax = INT32_MAX;
  struct Case {
    // One position and one size serve both axes.
    int at, size, sourceAt, sourceSize;
    int corner; // target pixel (corner, corner) gets the blue `one`, the others `rest`
    BYTE one, rest;
  } cases[] = {
      {0, 20'000'000, 0, 2, 0, 10, 10},     // the top-left source pixel spread wide
      {-(kMax - 4), kMax, 0, 2, 0, 40, 40}, // the far end of the widest stretch
      {0, 4, 0, kMax, 0, 25, 7},            // all four under the first target pixel
      {0, 4, -(kMax - 2), kMax, 3, 25, 7},  // all four under the last one
  };
  // In the first case a source pixel covers 10 million target columns, so the whole target shows
  // the first one. In the second, the stretch ends at target column 4 and the last source pixel
  // fills it. In the last two, a target pixel spans about 537 million source columns, so the two
  // that exist fall under one end of the target.
  for (const Case& c : cases) {
    CLxDib target(LxCreateDib24(nullptr, 4, 4));
    Fill(target.GetHandle(), {7, 7, 7});
    {
      Holder dst(target.GetHandle()), s(src.GetHandle());
      platform::SetStretchBltMode(dst.dc, HALFTONE);
      EXPECT_TRUE(platform::StretchBlt(dst.dc, c.at, c.at, c.size, c.size, s.dc, c.sourceAt,
                                       c.sourceAt, c.sourceSize, c.sourceSize, SRCCOPY));
    }
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Px(target.GetHandle(), x, y)[0], x == c.corner && y == c.corner ? c.one : c.rest)
            << c.at << " " << c.size << " " << c.sourceSize << " at " << x << "," << y;
  }
  // Weights near 2^31 on both axes: a pixel's sums outgrow 64 bits. The source's two columns
  // and rows reach into the third target column and row.
  CLxDib grey(LxCreateDib24(nullptr, 2, 2)), target(LxCreateDib24(nullptr, 4, 4));
  // One colour throughout: whatever the weights, a correct average gives back the same bytes.
  Fill(grey.GetHandle(), {200, 100, 50});
  Fill(target.GetHandle(), {7, 7, 7});
  {
    Holder dst(target.GetHandle()), s(grey.GetHandle());
    platform::SetStretchBltMode(dst.dc, HALFTONE);
    EXPECT_TRUE(
        platform::StretchBlt(dst.dc, 0, 0, kMax, kMax, s.dc, 0, 0, kMax - 1, kMax - 1, SRCCOPY));
  }
  // The stretch is just under one to one, so target column 2 starts at source position 2 - 2 /
  // kMax and catches a sliver of source column 1. Column 3 starts beyond the source and keeps its
  // 7s.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(Px(target.GetHandle(), x, y), (x < 3 && y < 3 ? Bytes{200, 100, 50} : Bytes{7, 7, 7}))
          << x << "," << y;
}

TEST_F(RasterPlatformTest, RegionsFromData) {
  // The rectangles must follow the header directly, as the call reads both from one block of
  // memory.
  struct Data {
    RGNDATAHEADER header;
    RECT rects[3];
  } data;
  data.header.nCount = 3;
  data.header.rcBound = RECT{0, 0, 10, 2};
  data.rects[0] = RECT{0, 0, 4, 1};
  data.rects[1] = RECT{6, 0, 10, 1};
  data.rects[2] = RECT{0, 1, 4, 2};
  HRGN r = platform::ExtCreateRegion(nullptr, sizeof(data), &data);
  ASSERT_NE(r, nullptr);
  // Right and bottom edges are excluded: (3, 1) is the last pixel of the third rectangle, and (5,
  // 0) falls in the gap between the first two.
  EXPECT_TRUE(platform::PtInRegion(r, 3, 1));
  EXPECT_FALSE(platform::PtInRegion(r, 5, 0));
  EXPECT_EQ(platform::GetRegionRects(r),
            (std::vector<RECT>{{0, 0, 4, 1}, {6, 0, 10, 1}, {0, 1, 4, 2}}));
  EXPECT_EQ(platform::ToQRegion(r).rectCount(), 3);

  // More rectangles announced than the size holds, or a wrong header: refused.
  EXPECT_EQ(platform::ExtCreateRegion(nullptr, sizeof(data) - 1, &data), nullptr);
  // The header states its own size, and 40 is not it. The header stays wrong for the next check,
  // which also passes a size too small to hold one.
  data.header.dwSize = 40;
  EXPECT_EQ(platform::ExtCreateRegion(nullptr, sizeof(data), &data), nullptr);
  EXPECT_EQ(platform::ExtCreateRegion(nullptr, 8, &data), nullptr);

  HRGN box = platform::CreateRectRgn(2, 0, 8, 2);
  // CombineRgn writes into a region that already exists, so an empty one is made to receive the
  // results.
  HRGN out = platform::CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(platform::CombineRgn(out, r, box, platform::RGN_AND), platform::COMPLEXREGION);
  EXPECT_EQ(platform::GetRegionRects(out),
            (std::vector<RECT>{{2, 0, 4, 1}, {6, 0, 8, 1}, {2, 1, 4, 2}}));
  // Taking the data region from the box leaves 4 to 6 in the first row and 4 to 8 in the second:
  // two rectangles, hence complex.
  EXPECT_EQ(platform::CombineRgn(out, box, r, platform::RGN_DIFF), platform::COMPLEXREGION);
  // A copy uses the first source alone, so the second may be null; the union below needs both and
  // reports an error.
  EXPECT_EQ(platform::CombineRgn(out, box, nullptr, platform::RGN_COPY), platform::SIMPLEREGION);
  EXPECT_TRUE(platform::EqualRgn(out, box));
  // An empty result is reported as a null region, which is distinct from failure.
  EXPECT_EQ(platform::CombineRgn(out, box, box, platform::RGN_XOR), platform::NULLREGION);
  EXPECT_EQ(platform::CombineRgn(out, box, nullptr, platform::RGN_OR), platform::RGN_ERROR);
  // Qt takes a position and a size, so 2 x 2 at (1, 1) ends at 3 on both axes.
  HRGN fromQt = platform::FromQRegion(QRegion(1, 1, 2, 2));
  RECT bounds;
  EXPECT_EQ(platform::GetRgnBox(fromQt, &bounds), platform::SIMPLEREGION);
  EXPECT_EQ(bounds, (RECT{1, 1, 3, 3}));
  for (HRGN h : {r, box, out, fromQt}) EXPECT_TRUE(platform::DeleteObject(h));
}

TEST_F(RasterPlatformTest, QtDrawsIntoOurMemory) {
  CLxDib a(LxCreateDib32(nullptr, 4, 3, 0)), c(LxCreateDib24(nullptr, 4, 3));
  {
    // The image borrows the bitmap's memory. The painter is declared after it and so is destroyed
    // first, as Qt requires, and both are gone before the pixels are read.
    QImage image = platform::WrapDibAsQImage(a.GetHandle());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.constBits(), raster_test::View(a.GetHandle()).bits); // no copy
    QPainter painter(&image);
    painter.fillRect(QRect(1, 1, 2, 1), QColor(10, 20, 30, 255));
  }
  // QColor takes red first; the bytes in memory start with blue.
  EXPECT_EQ(Px(a.GetHandle(), 1, 1), (Bytes{30, 20, 10, 255}));
  EXPECT_EQ(Px(a.GetHandle(), 0, 0), (Bytes{0, 0, 0, 0}));
  {
    QImage image = platform::WrapDibAsQImage(c.GetHandle());
    QPainter painter(&image);
    painter.fillRect(QRect(3, 2, 1, 1), QColor(10, 20, 30));
  }
  EXPECT_EQ(Px(c.GetHandle(), 3, 2), (Bytes{30, 20, 10}));
  CLxDib grey(LxCreateDib8Gray(nullptr, 2, 2, nullptr)), four(Depth(4, 2, 2));
  EXPECT_EQ(platform::WrapDibAsQImage(grey.GetHandle()).format(), QImage::Format_Grayscale8);
  // A 4-bpp bitmap gets a null image instead of a converted copy.
  EXPECT_TRUE(platform::WrapDibAsQImage(four.GetHandle()).isNull());
  EXPECT_TRUE(platform::WrapDibAsQImage(platform::GetStockBitmap()).isNull());
}

} // namespace
