/*
 * Exercises bitmap creation, geometry and pixel queries, colour and rounding helpers, and the
 * objects that own bitmaps and regions or hold bitmaps in a device context. The format tests read
 * a bitmap's memory directly or through a view and compare it byte by byte. The ownership tests
 * keep the raw handles outside an inner block, let the owners live and die inside it, and then ask
 * GetObjectType what became of each handle. A live bitmap answers OBJ_BITMAP and a deleted object
 * answers 0, so that query is how a deletion is observed.
 */
#include "graphics/dib.h"
#include "graphics/lx_dib.h"
#include "graphics/lx_region.h"
#include "graphics/mem_dc.h"
#include "platform/gdi/dc.h"

#include "raster_fixture.h"

#include <gtest/gtest.h>

#include <utility>

using raster_test::Px;
using raster_test::View;

namespace {

class DibTest : public raster_test::NoLeakTest {};

TEST_F(DibTest, CreatesTheThreeFormatsTopDownWithPaddedRows) {
  CLxDib dib24(LxCreateDib24(nullptr, 3, 2));
  ASSERT_FALSE(dib24.IsNull());
  BITMAP bm;
  ASSERT_NE(platform::GetBitmapObject(dib24.GetHandle(), &bm), 0);
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmHeight, 2);
  // A row of 3 pixels takes 9 bytes and is padded to a multiple of 4, giving 12; two rows make the
  // 24 bytes checked below.
  EXPECT_EQ(bm.bmWidthBytes, 12);
  EXPECT_EQ(LxRowStride(bm), 12);
  EXPECT_EQ(LxDibImageSize(3, 2, 24), 24u);
  // A negative height marks a top-down bitmap, so the size has to come from its magnitude.
  EXPECT_EQ(LxDibImageSize(3, -2, 24), 24u);
  const BYTE* bits = static_cast<const BYTE*>(bm.bmBits);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(bits[i], 0) << i;
  DIBSECTION ds;
  ASSERT_EQ(platform::GetDibSection(dib24.GetHandle(), &ds), static_cast<int>(sizeof(DIBSECTION)));
  EXPECT_EQ(ds.dsBmih.biHeight, -2); // top-down
  EXPECT_EQ(ds.dsBmih.biBitCount, 24);

  CLxDib white(LxCreateDib32(nullptr, 2, 2, 255));
  // The fill value 255 reaches the alpha byte as well as the three colours.
  EXPECT_EQ(LxGetPixel(white.GetHandle(), 1, 1), 0xFFFFFFFFu);
  CLxDib blue(LxCreateDib32Filled(nullptr, 2, 2, 0xFF0000FFu));
  // Px lists bytes in memory order, blue first, so 0xFF0000FF (alpha 255, blue 255) reads as 255,
  // 0, 0, 255.
  EXPECT_EQ(Px(blue.GetHandle(), 1, 0), (std::vector<BYTE>{255, 0, 0, 255}));

  EXPECT_EQ(LxCreateDib24(nullptr, 0, 5), nullptr);
  EXPECT_EQ(LxCreateDib24(nullptr, -1, 5), nullptr);
  // The image would take 40,000,000,000 bytes. Computed in 32 bits that would wrap to
  // 1,345,294,336, so the size must be judged in a wider type.
  EXPECT_EQ(LxCreateDib32(nullptr, 100000, 100000, 0), nullptr); // more than the memory limit
}

TEST_F(DibTest, Grey8CopiesTheSourceWithRowFillerAndHasAGreyTable) {
  // 3 x 2: rows of 4 bytes, the fourth is filler and is copied too.
  const BYTE source[8] = {1, 2, 3, 99, 4, 5, 6, 98};
  // The source must hold stride times height, here 8 bytes and not the 6 that the pixels alone
  // need.
  CLxDib grey(LxCreateDib8Gray(nullptr, 3, 2, source));
  const LxDibView v = View(grey.GetHandle());
  EXPECT_EQ(v.stride, 4);
  EXPECT_EQ(std::vector<BYTE>(v.bits, v.bits + 8), std::vector<BYTE>(source, source + 8));
  RGBQUAD table[256];
  ASSERT_EQ(platform::GetBitmapColorTable(grey.GetHandle(), 0, 256, table), 256u);
  EXPECT_EQ(table[0], (RGBQUAD{0, 0, 0, 0}));
  EXPECT_EQ(table[200], (RGBQUAD{200, 200, 200, 0}));

  CLxDib black(LxCreateDib8Gray(nullptr, 3, 2, nullptr));
  const LxDibView b = View(black.GetHandle());
  EXPECT_EQ(std::vector<BYTE>(b.bits, b.bits + 8), std::vector<BYTE>(8, 0));
}

TEST_F(DibTest, GeometryQueries) {
  CLxDib one(LxCreateDib24(nullptr, 1, 1));
  // This rectangle has inclusive right and bottom edges, width - 1 and height - 1. A 1 x 1 bitmap
  // therefore gives the same answer as a null handle; GetBounds below, with exclusive edges, tells
  // them apart.
  EXPECT_EQ(LxGetBitmapRect(one.GetHandle()), (RECT{0, 0, 0, 0}));
  EXPECT_EQ(LxGetBitmapRect(nullptr), (RECT{0, 0, 0, 0}));
  RECT r;
  EXPECT_EQ(*one.GetRect(&r), (RECT{0, 0, 0, 0}));
  EXPECT_EQ(*one.GetBounds(&r), (RECT{0, 0, 1, 1}));

  CLxDib dib(LxCreateDib32(nullptr, 3, 5, 0));
  EXPECT_EQ(LxGetBitmapSize(dib.GetHandle()), (SIZE{3, 5}));
  EXPECT_EQ(LxGetBitmapSize(nullptr), (SIZE{0, 0}));
  LxQueryBitmapRect(dib.GetHandle(), &r);
  EXPECT_EQ(r, (RECT{0, 0, 2, 4}));
  EXPECT_EQ(*LxGetBitmapBounds(&r, dib.GetHandle()), (RECT{0, 0, 3, 5}));
  // 3 x 1.5 = 4.5 becomes 5 and 5 x 1.5 = 7.5 becomes 8: halves round up rather than being cut
  // off.
  EXPECT_EQ(LxScaledBitmapSize(dib.GetHandle(), 1.5f), (SIZE{5, 8}));
  EXPECT_EQ(dib.GetScaledSize(1.0f), (SIZE{3, 5}));
  EXPECT_EQ(dib.GetBitsPerPixel(), 32);
  EXPECT_EQ(LxGetBitsPerPixel(nullptr), 0);

  BITMAPINFOHEADER h;
  const std::pair<WORD, UINT> tables[] = {{1, 2}, {4, 16}, {8, 256}, {16, 0}, {24, 0}, {32, 0}};
  for (auto [bpp, n] : tables) {
    h.biBitCount = bpp;
    EXPECT_EQ(LxColorTableSize(h), n) << bpp;
  }
  h.biClrUsed = 7;
  // A nonzero biClrUsed wins over the depth: the header still says 32 bits from the last loop
  // step, which alone would give 0.
  EXPECT_EQ(LxColorTableSize(h), 7u);
}

TEST_F(DibTest, PixelsAndColours) {
  CLxDib dib(LxCreateDib24(nullptr, 2, 2));
  raster_test::SetPx(dib.GetHandle(), 1, 1, {1, 2, 3});
  // The bytes 1, 2, 3 are blue, green and red, packed as 0xAARRGGBB. A 24-bpp pixel has no alpha
  // and reports 255, so a real black pixel differs from the 0 returned for a position outside the
  // bitmap.
  EXPECT_EQ(LxGetPixel(dib.GetHandle(), 1, 1), 0xFF030201u);
  EXPECT_EQ(LxGetPixel(dib.GetHandle(), 2, 1), 0u); // x equal to the width
  EXPECT_EQ(LxGetPixel(dib.GetHandle(), -1, 0), 0u);
  CLxDib grey(LxCreateDib8Gray(nullptr, 2, 2, nullptr));
  EXPECT_EQ(LxGetPixel(grey.GetHandle(), 0, 0), 0u);
  EXPECT_EQ(LxGetPixel(platform::GetStockBitmap(), 0, 0), 0u); // no memory of ours

  LxClearBits(dib.GetHandle());
  EXPECT_EQ(LxGetPixel(dib.GetHandle(), 1, 1), 0xFF000000u);

  const COLORREF c = 0x80112233u; // blue 0x11, green 0x22, red 0x33, top byte 0x80
  // Red and blue change places; the flag decides whether the top byte is kept as alpha or replaced
  // by 255.
  EXPECT_EQ(LxColorToBgra(c, true), 0x80332211u);
  EXPECT_EQ(LxColorToBgra(c, false), 0xFF332211u);
  BYTE out[3];
  EXPECT_EQ(LxColorToBytes(out, RGB(0x33, 0x22, 0x11)), out);
  EXPECT_EQ(std::vector<BYTE>(out, out + 3), (std::vector<BYTE>{0x11, 0x22, 0x33}));

  // Halves round away from zero, so -2.5 gives -3, where adding 0.5 and taking the floor would
  // give -2.
  EXPECT_EQ(LxRound(2.5), 3);
  EXPECT_EQ(LxRound(-2.5), -3);
  EXPECT_EQ(LxRound(-0.4), 0);
  EXPECT_EQ(LxRound(2.49), 2);
}

TEST_F(DibTest, LxDibOwnsOneHandle) {
  HBITMAP a = LxCreateDib24(nullptr, 1, 1);
  HBITMAP b = LxCreateDib24(nullptr, 1, 1);
  {
    CLxDib dib(a);
    dib.Attach(a); // the same handle: the bitmap stays
    EXPECT_EQ(platform::GetObjectType(a), platform::OBJ_BITMAP);
    dib.Attach(b); // the old one is deleted
    EXPECT_EQ(platform::GetObjectType(a), 0);
    EXPECT_EQ(dib.GetHandle(), b);
    // Detach gives up ownership without deleting, so the same handle can be handed back through
    // Reset.
    HBITMAP taken = dib.Detach();
    EXPECT_TRUE(dib.IsNull());
    dib.Reset(taken);
    EXPECT_EQ(static_cast<HBITMAP>(dib), b);
  }
  EXPECT_EQ(platform::GetObjectType(b), 0);
}

// Owners move: the handle goes with the move, the moved-from owner is null, and the handle is
// deleted once, by its last owner; an owner taking a new handle deletes its old one.
TEST_F(DibTest, OwnersOfBitmapsAndRegionsMoveAndDeleteOnce) {
  HBITMAP a = LxCreateDib24(nullptr, 1, 1);
  HBITMAP b = LxCreateDib24(nullptr, 1, 1);
  HRGN r = platform::CreateRectRgn(0, 0, 2, 2);
  HRGN s = platform::CreateRectRgn(0, 0, 3, 3);
  {
    CLxDib first(a);
    CLxDib second(std::move(first));
    EXPECT_TRUE(first.IsNull()); // NOLINT(bugprone-use-after-move): the moved-from owner
    EXPECT_EQ(second.GetHandle(), a);
    CLxDib third(b);
    third = std::move(second);
    EXPECT_EQ(platform::GetObjectType(b), 0);
    EXPECT_EQ(third.GetHandle(), a);

    CLxRegion region(r);
    CLxRegion other(std::move(region));
    EXPECT_TRUE(region.IsNull()); // NOLINT(bugprone-use-after-move): the moved-from owner
    CLxRegion last(s);
    last = std::move(other);
    EXPECT_EQ(platform::GetObjectType(s), 0);
    EXPECT_EQ(last.Get(), r);
  }
  EXPECT_EQ(platform::GetObjectType(a), 0);
  EXPECT_EQ(platform::GetObjectType(r), 0);
}

// A variant that only forgets its handle: Attach and Reset go through Release.
class ForgettingDib : public CLxDib {
public:
  using CLxDib::CLxDib;
  // The handle must be cleared here: once the base destructor runs, a virtual call no longer
  // reaches this class's Release, and the base would delete the bitmap.
  ~ForgettingDib() override { bitmap_ = nullptr; }
  void Release() override { bitmap_ = nullptr; }
};

TEST_F(DibTest, AttachReleasesThroughTheVirtualTable) {
  HBITMAP a = LxCreateDib24(nullptr, 1, 1);
  HBITMAP b = LxCreateDib24(nullptr, 1, 1);
  {
    ForgettingDib dib(a);
    dib.Attach(b);
    // The first bitmap survives because Attach called the override; a direct call to the base
    // Release would have deleted it.
    EXPECT_EQ(platform::GetObjectType(a), platform::OBJ_BITMAP);
  }
  // Neither bitmap was deleted by the owner, so the test has to do it, and success shows that both
  // were still alive.
  EXPECT_TRUE(platform::DeleteObject(a));
  EXPECT_TRUE(platform::DeleteObject(b));
}

TEST_F(DibTest, MemDcDeletesWhatALaterSelectionDisplaces) {
  HBITMAP a = LxCreateDib24(nullptr, 1, 1);
  HBITMAP b = LxCreateDib24(nullptr, 1, 1);
  {
    CMemDC dc(platform::CreateCompatibleDC(platform::GetScreenDC()));
    EXPECT_EQ(dc.SelectBitmap(a), platform::GetStockBitmap()); // the initial bitmap
    // The return value is the bitmap the context began with, not the one just displaced, so a
    // caller never receives a handle that has been deleted.
    EXPECT_EQ(dc.SelectBitmap(b), platform::GetStockBitmap()); // a is displaced and deleted
    EXPECT_EQ(platform::GetObjectType(a), 0);
    EXPECT_EQ(platform::GetObjectType(b), platform::OBJ_BITMAP);
  } // b was left selected: the DC deletes it
  EXPECT_EQ(platform::GetObjectType(b), 0);
}

TEST_F(DibTest, MemDcRestoreKeepsTheCallersBitmap) {
  CLxDib a(LxCreateDib24(nullptr, 1, 1));
  CLxDib b(LxCreateDib24(nullptr, 1, 1));
  {
    CMemDC dc(platform::CreateCompatibleDC(nullptr));
    dc.SelectBitmap(a.GetHandle());
    // A bitmap held by a context cannot be deleted meanwhile.
    EXPECT_FALSE(platform::DeleteObject(a.GetHandle()));
    // Restoring first ends the context's hold on the bitmap. Without it the next selection would
    // delete a bitmap that its CLxDib still owns.
    dc.RestoreBitmap();
    EXPECT_EQ(platform::GetCurrentBitmap(dc), platform::GetStockBitmap());
    dc.SelectBitmap(b.GetHandle());
    // The same holds at the end of the block, where the destructor deletes a bitmap left selected.
    dc.RestoreBitmap();
  }
  EXPECT_EQ(platform::GetObjectType(a.GetHandle()), platform::OBJ_BITMAP);
  EXPECT_EQ(platform::GetObjectType(b.GetHandle()), platform::OBJ_BITMAP);
}

} // namespace
