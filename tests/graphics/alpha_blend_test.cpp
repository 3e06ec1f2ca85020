/*
 * Tests two ways of putting a picture onto a page: platform::AlphaBlend, which follows the
 * system's composition, and LxAlphaBlendBitmap, which picks that composition or the software
 * blends from the reported Windows version and the bitmap depths. Small bitmaps are written with
 * SetPx or Fill, run through a call and read back with Px, mostly against fixed numbers; one test
 * compares two routes over random pixels instead. Pixel bytes stand in the order blue, green, red,
 * alpha. A Held object serves as the device context of a call and lives in an inner block, so it
 * is gone before the pixels are read.
 */
#include "graphics/alpha_blend.h"
#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/lx_dib.h"
#include "platform/base/system_info.h"
#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/dc.h"
#include "storage/version_code.h"

#include "raster_fixture.h"

#include "common/test_integration.h"

#include <gtest/gtest.h>

#include <random>

using raster_test::Fill;
using raster_test::Held;
using raster_test::Px;
using raster_test::SetPx;
using Bytes = std::vector<BYTE>;

namespace {

class AlphaBlendTest : public raster_test::NoLeakTest {};

// Reports another Windows version for the life of the object.
class ScopedWindowsVersion {
public:
  // The version is set before the cache is reset, so that the next query has to work from the new
  // one. Without the reset, a version cached earlier could go on deciding which path
  // LxAlphaBlendBitmap takes.
  ScopedWindowsVersion(int platformId, int major, int minor) {
    platform::OsVersion v;
    v.platformId = platformId;
    v.major = major;
    v.minor = minor;
    v.x64 = false;
    TestPlatform().SetOsVersion(v);
    ResetWindowsVersionCache();
  }
  // Runs also when a failed assertion leaves the scope early, so later tests do not inherit the
  // version. It sets std::nullopt and not the version that was reported before, so two of these
  // objects must not overlap in time.
  ~ScopedWindowsVersion() {
    TestPlatform().SetOsVersion(std::nullopt);
    ResetWindowsVersionCache();
  }
};

// With format 0 the constant alone weighs the source. With AC_SRC_ALPHA the source's own alpha
// counts too, and its colours are taken as already multiplied by that alpha. A test that needs
// another operation changes BlendOp in the returned value.
BLENDFUNCTION Blend(BYTE constant, BYTE format) {
  BLENDFUNCTION b;
  b.SourceConstantAlpha = constant;
  b.AlphaFormat = format;
  return b;
}

// One pixel composed by platform::AlphaBlend.
Bytes Compose(int dstBpp, Bytes dst, int srcBpp, Bytes src, BLENDFUNCTION blend) {
  // Any depth but 32 gives a 24-bpp bitmap, so the byte vectors must hold four values for 32 and
  // three otherwise.
  CLxDib d(dstBpp == 32 ? LxCreateDib32(nullptr, 1, 1, 0) : LxCreateDib24(nullptr, 1, 1));
  CLxDib s(srcBpp == 32 ? LxCreateDib32(nullptr, 1, 1, 0) : LxCreateDib24(nullptr, 1, 1));
  SetPx(d.GetHandle(), 0, 0, dst);
  SetPx(s.GetHandle(), 0, 0, src);
  {
    Held hd(d.GetHandle()), hs(s.GetHandle());
    // Not an ASSERT, because gtest's fatal assertions need a function that returns void. After a
    // refused call the pixel is still returned, and the caller's comparison runs as well.
    EXPECT_TRUE(platform::AlphaBlend(hd, 0, 0, 1, 1, hs, 0, 0, 1, 1, blend));
  }
  return Px(d.GetHandle(), 0, 0);
}

// The cases are chosen so that truncation would show. With constant 1 the first byte is (200 * 1 +
// 10 * 254) / 255 = 10.7, expected as 11. In the case with both alphas the source byte becomes 64
// * 128 / 255 = 32 and its alpha 64, and then 32 + 200 * 191 / 255 = 32 + 150 = 182.
TEST_F(AlphaBlendTest, SystemCompositionRoundsLikeTheSystemCall) {
  struct Case {
    int dstBpp;
    Bytes dst;
    int srcBpp;
    Bytes src;
    BYTE constant;
    BYTE format;
    Bytes expected;
  };
  const Case cases[] = {
      // Constant alpha only: (s * k + d * (255 - k)) / 255, rounded.
      {24, {10, 20, 30}, 24, {200, 100, 50}, 128, 0, {105, 60, 40}},
      {24, {10, 20, 30}, 24, {200, 100, 50}, 1, 0, {11, 20, 30}},
      {24, {10, 20, 30}, 24, {200, 100, 50}, 0, 0, {10, 20, 30}},
      {24, {10, 20, 30}, 24, {200, 100, 50}, 255, 0, {200, 100, 50}},
      // Premultiplied source: s + d * (255 - a) / 255, rounded.
      {24, {200, 200, 200}, 32, {64, 32, 0, 128}, 255, AC_SRC_ALPHA, {164, 132, 100}},
      // With a constant alpha the source (alpha too) is scaled first: (32, 16, 0, 64).
      {24, {200, 200, 200}, 32, {64, 32, 0, 128}, 128, AC_SRC_ALPHA, {182, 166, 150}},
      // A 32-bpp destination composes its alpha the same way: 128 + 100 * 127 / 255.
      {32, {200, 200, 200, 100}, 32, {64, 32, 0, 128}, 255, AC_SRC_ALPHA, {164, 132, 100, 178}},
      {24, {7, 8, 9}, 32, {0, 0, 0, 0}, 255, AC_SRC_ALPHA, {7, 8, 9}},
      {24, {7, 8, 9}, 32, {1, 2, 3, 255}, 255, AC_SRC_ALPHA, {1, 2, 3}},
      // A colour above its alpha (not premultiplied) is held at 255.
      {24, {200, 200, 200}, 32, {255, 0, 0, 0}, 255, AC_SRC_ALPHA, {255, 200, 200}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Compose(c.dstBpp, c.dst, c.srcBpp, c.src, Blend(c.constant, c.format)), c.expected)
        << int(c.constant) << " " << int(c.format) << " onto " << int(c.dst[0]);
}

// Three columns of pure, opaque colours go to six and to two, so a mixed colour in the result
// would mean that neighbouring pixels had been averaged.
TEST_F(AlphaBlendTest, SystemCompositionStretchesByNearestPixel) {
  CLxDib src(LxCreateDib32(nullptr, 3, 1, 0));
  SetPx(src.GetHandle(), 0, 0, {255, 0, 0, 255});
  SetPx(src.GetHandle(), 1, 0, {0, 255, 0, 255});
  SetPx(src.GetHandle(), 2, 0, {0, 0, 255, 255});
  CLxDib wide(LxCreateDib24(nullptr, 6, 2)), narrow(LxCreateDib24(nullptr, 2, 1));
  {
    Held hw(wide.GetHandle()), hn(narrow.GetHandle()), hs(src.GetHandle());
    platform::SetStretchBltMode(hw, HALFTONE); // ignored: the composition takes nearest pixels
    EXPECT_TRUE(platform::AlphaBlend(hw, 0, 0, 6, 2, hs, 0, 0, 3, 1, Blend(255, AC_SRC_ALPHA)));
    EXPECT_TRUE(platform::AlphaBlend(hn, 0, 0, 2, 1, hs, 0, 0, 3, 1, Blend(255, AC_SRC_ALPHA)));
  }
  const Bytes blue{255, 0, 0}, green{0, 255, 0}, red{0, 0, 255};
  // Going from 3 to 6 columns repeats each source column twice, and the single source row fills
  // both destination rows.
  const Bytes row[6] = {blue, blue, green, green, red, red};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(Px(wide.GetHandle(), x, y), row[x]) << x << "," << y;
  EXPECT_EQ(Px(narrow.GetHandle(), 0, 0), blue);
  // Shrinking drops the middle column. The centre of destination pixel 1 lies at 1.5 * 3 / 2 =
  // 2.25, inside source column 2, which is red; sampling at the pixel's left edge, 1 * 3 / 2 =
  // 1.5, would give green.
  EXPECT_EQ(Px(narrow.GetHandle(), 1, 0), red);
}

// Source and destination are treated differently at the edges: a source block that leaves its
// bitmap makes the call fail, while a destination block is cut to what fits.
TEST_F(AlphaBlendTest, SystemCompositionRefusesBadCallsAndClipsTheDestination) {
  CLxDib d(LxCreateDib24(nullptr, 2, 2)), s32(LxCreateDib32(nullptr, 2, 2, 255)),
      s24(LxCreateDib24(nullptr, 2, 2));
  Fill(d.GetHandle(), {9, 9, 9});
  // Taken before the refused calls, to prove that none of them wrote a pixel before failing.
  const raster_test::LxDibViewCopy before(d.GetHandle());
  {
    Held hd(d.GetHandle()), h32(s32.GetHandle()), h24(s24.GetHandle());
    const BLENDFUNCTION alpha = Blend(255, AC_SRC_ALPHA);
    EXPECT_FALSE(platform::AlphaBlend(hd, 0, 0, 2, 2, h32, 1, 0, 2, 2, alpha)); // past the source
    // A negative source origin is refused even though part of the block lies inside the bitmap.
    EXPECT_FALSE(platform::AlphaBlend(hd, 0, 0, 2, 2, h32, -1, 0, 2, 2, alpha));
    EXPECT_FALSE(platform::AlphaBlend(hd, 0, 0, 2, 2, h24, 0, 0, 2, 2, alpha)); // no alpha
    // A destination width of 0 counts as a bad call, not as an empty success.
    EXPECT_FALSE(platform::AlphaBlend(hd, 0, 0, 0, 2, h32, 0, 0, 2, 2, alpha));
    // Source and destination are the same context and the same block here, and this overlap is
    // refused. The blend has format 0, so the missing alpha of the 24-bpp bitmap cannot be the
    // cause.
    EXPECT_FALSE(platform::AlphaBlend(hd, 0, 0, 2, 2, hd, 0, 0, 2, 2, Blend(128, 0)));
    // Only BlendOp differs from a blend that is accepted further down, so the refusal can come
    // from nothing else.
    BLENDFUNCTION odd = alpha;
    odd.BlendOp = 1;
    EXPECT_FALSE(platform::AlphaBlend(hd, 0, 0, 2, 2, h32, 0, 0, 2, 2, odd));
  }
  EXPECT_TRUE(before.Same(d.GetHandle()));
  {
    Held hd(d.GetHandle()), h32(s32.GetHandle());
    // Half the block lies left of the destination; only column 0 is written.
    EXPECT_TRUE(platform::AlphaBlend(hd, -1, 0, 2, 1, h32, 0, 0, 2, 1, Blend(255, AC_SRC_ALPHA)));
  }
  // Column 0 receives the block's second column. Column 1 and row 1 keep their 9, since the block
  // is one row high and ends after column 0.
  EXPECT_EQ(Px(d.GetHandle(), 0, 0), (Bytes{255, 255, 255}));
  EXPECT_EQ(Px(d.GetHandle(), 1, 0), (Bytes{9, 9, 9}));
  EXPECT_EQ(Px(d.GetHandle(), 0, 1), (Bytes{9, 9, 9}));
}

// The two paths of LxAlphaBlendBitmap tell apart by their rounding: 100 * 127 / 255 = 49.8 is
// rounded (50) by the system composition and truncated (49) by the software blends.
TEST_F(AlphaBlendTest, VersionAndDepthsChooseThePath) {
  // Black at alpha 128 adds nothing of its own, so the result is just the page's 100 weighted by
  // 127 / 255, and the rounding of that one product shows in the value.
  CLxDib picture(LxCreateDib32(nullptr, 1, 1, 0));
  SetPx(picture.GetHandle(), 0, 0, {0, 0, 0, 128});
  const raster_test::LxDibViewCopy original(picture.GetHandle());
  struct Case {
    int platformId, major, minor;
    int pageBpp;
    int result;
    BYTE value;
  };
  const Case cases[] = {
      {platform::VER_PLATFORM_WIN32_NT, 5, 1, 24, 1, 50},       // XP, 24-bpp page: system
      {platform::VER_PLATFORM_WIN32_NT, 5, 1, 32, 0, 49},       // XP, 32-bpp page: software
      {platform::VER_PLATFORM_WIN32_NT, 5, 0, 24, 1, 50},       // 2000 is the first with it
      {platform::VER_PLATFORM_WIN32_WINDOWS, 4, 10, 24, 0, 49}, // 98: software
      {platform::VER_PLATFORM_WIN32_NT, 4, 0, 24, 0, 49},       // NT 4.0: software
      {platform::VER_PLATFORM_WIN32_NT, 10, 0, 24, 1, 50},      // today
  };
  for (const Case& c : cases) {
    // Built anew in each round, so the reported version is withdrawn before the next case sets its
    // own.
    ScopedWindowsVersion version(c.platformId, c.major, c.minor);
    CLxDib page(c.pageBpp == 32 ? LxCreateDib32(nullptr, 1, 1, 255) : LxCreateDib24(nullptr, 1, 1));
    Fill(page.GetHandle(), c.pageBpp == 32 ? Bytes{100, 100, 100, 255} : Bytes{100, 100, 100});
    // The return value also tells the paths apart for a 32-bpp picture: 1 from the system
    // composition, 0 from the software blends. A caller must not read that 0 as a failure, since
    // the pixel is blended in both cases.
    EXPECT_EQ(LxAlphaBlendBitmap(page.GetHandle(), 0, 0, 1, 1, picture.GetHandle(), 0, 0, 1, 1, HALFTONE, 255), c.result)
        << GetWindowsVersionCode();
    EXPECT_EQ(Px(page.GetHandle(), 0, 0)[0], c.value) << GetWindowsVersionCode() << " " << c.pageBpp;
  }
  EXPECT_TRUE(original.Same(picture.GetHandle())); // premultiplied on a copy only
}

// Page and picture are both 32 bpp, which selects the software path, hence the results of 0. The
// picture is opaque, so each pixel reached takes its colour exactly and can be counted.
TEST_F(AlphaBlendTest, SoftwarePathTouchesOnlyTheClippedSourceArea) {
  CLxDib picture(LxCreateDib32(nullptr, 4, 4, 0));
  Fill(picture.GetHandle(), {200, 200, 200, 255});
  CLxDib page(LxCreateDib32(nullptr, 4, 4, 0));
  Fill(page.GetHandle(), {1, 2, 3, 255});
  EXPECT_EQ(LxAlphaBlendBitmap(page.GetHandle(), 1, 1, 2, 2, picture.GetHandle(), 1, 1, 2, 2, HALFTONE, 255), 0);
  // The area at (3, 3) reaches past the source: one pixel is left of it.
  EXPECT_EQ(LxAlphaBlendBitmap(page.GetHandle(), 0, 0, 2, 2, picture.GetHandle(), 3, 3, 2, 2, HALFTONE, 255), 0);
  int changed = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) changed += Px(page.GetHandle(), x, y) != Bytes{1, 2, 3, 255};
  // Four pixels from the 2 x 2 block at (1, 1), plus the one pixel at (0, 0) that is left of the
  // second block. Its neighbour (1, 0) would need source column 4, which does not exist, and so
  // keeps the page's colour.
  EXPECT_EQ(changed, 5);
  EXPECT_EQ(Px(page.GetHandle(), 0, 0), (Bytes{200, 200, 200, 255}));
  EXPECT_EQ(Px(page.GetHandle(), 2, 2), (Bytes{200, 200, 200, 255}));
  EXPECT_EQ(Px(page.GetHandle(), 1, 0), (Bytes{1, 2, 3, 255}));
}

// No version is set here, so the depth of the page alone decides: 32 bpp goes through the software
// blends and 24 bpp through the system composition. Both must give the same pixels for alpha 0 and
// 255, where rounding plays no part.
TEST_F(AlphaBlendTest, StretchedBlendsOnBothPaths) {
  // A 2 x 1 picture, opaque red and transparent green, stretched to 4 x 1: whole pixels each.
  CLxDib picture(LxCreateDib32(nullptr, 2, 1, 0));
  SetPx(picture.GetHandle(), 0, 0, {0, 0, 255, 255});
  SetPx(picture.GetHandle(), 1, 0, {0, 255, 0, 0});
  CLxDib page32(LxCreateDib32(nullptr, 4, 1, 0)), page24(LxCreateDib24(nullptr, 4, 1));
  Fill(page32.GetHandle(), {10, 10, 10, 255});
  Fill(page24.GetHandle(), {10, 10, 10});
  EXPECT_EQ(LxAlphaBlendBitmap(page32.GetHandle(), 0, 0, 4, 1, picture.GetHandle(), 0, 0, 2, 1, HALFTONE, 255), 0);
  EXPECT_EQ(LxAlphaBlendBitmap(page24.GetHandle(), 0, 0, 4, 1, picture.GetHandle(), 0, 0, 2, 1, HALFTONE, 255), 1);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(Px(page32.GetHandle(), x, 0), (x < 2 ? Bytes{0, 0, 255, 255} : Bytes{10, 10, 10, 255})) << x;
    EXPECT_EQ(Px(page24.GetHandle(), x, 0), (x < 2 ? Bytes{0, 0, 255} : Bytes{10, 10, 10})) << x;
  }
  // At half opacity the software path blends the stretched colour through the stretched alpha.
  Fill(page32.GetHandle(), {0, 0, 0, 255});
  // The weight is alpha 255 * 128 / 255 = 128, so red over black gives 128 and the page's alpha
  // stays 255. The transparent half has weight 0 and stays black.
  LxAlphaBlendBitmap(page32.GetHandle(), 0, 0, 4, 1, picture.GetHandle(), 0, 0, 2, 1, HALFTONE, 128);
  EXPECT_EQ(Px(page32.GetHandle(), 0, 0), (Bytes{0, 0, 128, 255}));
  EXPECT_EQ(Px(page32.GetHandle(), 3, 0), (Bytes{0, 0, 0, 255}));
}

// Without an alpha channel the result is 1 for both page depths, so here, unlike with 32-bpp
// pictures, it does not tell which path ran.
TEST_F(AlphaBlendTest, PicturesWithoutAlphaStretchOrBlend) {
  CLxDib picture(LxCreateDib24(nullptr, 1, 1));
  SetPx(picture.GetHandle(), 0, 0, {200, 100, 50});
  CLxDib page(LxCreateDib24(nullptr, 2, 2));
  // Opacity 255 onto 24 bpp: a plain stretch.
  EXPECT_EQ(LxAlphaBlendBitmap(page.GetHandle(), 0, 0, 2, 2, picture.GetHandle(), 0, 0, 1, 1, HALFTONE, 255), 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Px(page.GetHandle(), i % 2, i / 2), (Bytes{200, 100, 50}));
  // Opacity 254: stretched into a copy and blended, (c * 254) / 255 onto black.
  Fill(page.GetHandle(), {0, 0, 0});
  EXPECT_EQ(LxAlphaBlendBitmap(page.GetHandle(), 0, 0, 2, 2, picture.GetHandle(), 0, 0, 1, 1, HALFTONE, 254), 1);
  // 100 * 254 / 255 = 99.6 gives 99, so this blend truncates, as the software blends do.
  EXPECT_EQ(Px(page.GetHandle(), 1, 1), (Bytes{199, 99, 49}));
  // Onto 32 bpp: blended at full opacity.
  CLxDib page32(LxCreateDib32(nullptr, 1, 1, 0));
  EXPECT_EQ(LxAlphaBlendBitmap(page32.GetHandle(), 0, 0, 1, 1, picture.GetHandle(), 0, 0, 1, 1, HALFTONE, 255), 1);
  // The page began at 0 in all four bytes; blending at full opacity also raises its alpha to 255.
  EXPECT_EQ(Px(page32.GetHandle(), 0, 0), (Bytes{200, 100, 50, 255}));
}

TEST_F(AlphaBlendTest, StretchBitmapKeepsAPaletteAndIgnoresTheModeForIt) {
  // Black and white with a grey third entry: an averaging stretch would pick the grey.
  BITMAPINFOHEADER header;
  header.biWidth = 2;
  // A negative height makes the rows run from the top down.
  header.biHeight = -1;
  header.biBitCount = 8;
  header.biClrUsed = 3;
  const RGBQUAD table[3] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {128, 128, 128, 0}};
  void* bits = nullptr;
  CLxDib source(platform::CreateDIBSection(nullptr, &header, table, &bits));
  // Index 1 is white. The first pixel stays at index 0, black, because CreateDIBSection hands out
  // zeroed memory. The memory belongs to the bitmap and must not be used once that is gone.
  static_cast<BYTE*>(bits)[1] = 1;
  CLxDib same(LxStretchBitmap(source.GetHandle(), 3, 1, HALFTONE, true));
  ASSERT_FALSE(same.IsNull());
  EXPECT_EQ(same.GetBitsPerPixel(), 8);
  RGBQUAD out[3];
  EXPECT_EQ(platform::GetBitmapColorTable(same.GetHandle(), 0, 3, out), 3u);
  EXPECT_EQ(out[2], table[2]);
  EXPECT_EQ(Px(same.GetHandle(), 0, 0), Bytes{0});
  EXPECT_EQ(Px(same.GetHandle(), 1, 0), Bytes{1});
  // Two columns spread over three give the indices 0, 1, 1: the centre of pixel 1 falls at 1.5 * 2
  // / 3 = 1. Index 2 must not turn up, although HALFTONE was asked for.
  EXPECT_EQ(Px(same.GetHandle(), 2, 0), Bytes{1});
  // Without the palette the result is 24 bpp and holds colours, not indices. The middle pixel is
  // not checked, as only the two ends are sure to keep pure black and white.
  CLxDib plain(LxStretchBitmap(source.GetHandle(), 3, 1, HALFTONE, false));
  EXPECT_EQ(plain.GetBitsPerPixel(), 24);
  EXPECT_EQ(Px(plain.GetHandle(), 0, 0), (Bytes{0, 0, 0}));
  EXPECT_EQ(Px(plain.GetHandle(), 2, 0), (Bytes{255, 255, 255}));
}

TEST_F(AlphaBlendTest, CompatibleBitmapsAndTableCopies) {
  CLxDib grey(LxCreateDib8Gray(nullptr, 2, 2, nullptr)), c24(LxCreateDib24(nullptr, 2, 2)),
      c32(LxCreateDib32(nullptr, 2, 2, 7));
  CLxDib g(LxCreateCompatibleDib(nullptr, grey.GetHandle(), 3, 1)),
      a(LxCreateCompatibleDib(nullptr, c24.GetHandle(), 3, 1)), b(LxCreateCompatibleDib(nullptr, c32.GetHandle(), 3, 1));
  EXPECT_EQ(g.GetBitsPerPixel(), 8);
  EXPECT_EQ(a.GetBitsPerPixel(), 24);
  EXPECT_EQ(b.GetBitsPerPixel(), 32);
  // Only the depth is taken from the template, not its pixels: the template was created with 7 and
  // the new bitmap holds 0.
  EXPECT_EQ(Px(b.GetHandle(), 2, 0), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(LxCreateCompatibleDib(nullptr, nullptr, 3, 1), nullptr);
  EXPECT_EQ(LxCreateCompatibleDib(nullptr, platform::GetStockBitmap(), 3, 1), nullptr);
  // A template whose header leaves the count at 0 has a full table, and the copy gets all of it.
  RGBQUAD entry;
  ASSERT_EQ(platform::GetBitmapColorTable(g.GetHandle(), 200, 1, &entry), 1u);
  EXPECT_EQ(entry, (RGBQUAD{200, 200, 200, 0}));
  const BYTE bytes[8] = {1, 2, 3, 0, 4, 5, 6, 0};
  CLxDib withBits(LxCreateDib8WithTable(nullptr, 3, 2, grey.GetHandle(), bytes));
  // Rows are padded to four bytes, so pixel (2, 1) is byte 1 * 4 + 2 = 6 of the array, which holds
  // 6. The fourth byte of each row is padding.
  EXPECT_EQ(Px(withBits.GetHandle(), 2, 1), Bytes{6});
  // A 24-bpp template has no colour table to copy, so no bitmap is made.
  EXPECT_EQ(LxCreateDib8WithTable(nullptr, 3, 2, c24.GetHandle(), nullptr), nullptr);
}

TEST_F(AlphaBlendTest, SameSizeCopiesAndRectangleBlits) {
  CLxDib picture(LxCreateDib32(nullptr, 2, 3, 0));
  SetPx(picture.GetHandle(), 1, 2, {1, 2, 3, 4});
  CLxDib copy(LxResizeColorOnColor(picture.GetHandle()));
  ASSERT_FALSE(copy.IsNull());
  EXPECT_EQ(LxGetBitmapSize(copy.GetHandle()).cx, 2);
  EXPECT_EQ(LxGetBitmapSize(copy.GetHandle()).cy, 3);
  EXPECT_EQ(Px(copy.GetHandle(), 1, 2), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(LxResizeColorOnColor(nullptr), nullptr);

  CLxDib target(LxCreateDib32(nullptr, 3, 3, 0));
  // Right and bottom are included, so this covers exactly the pixel (1, 2). Read the usual GDI
  // way, with those edges left out, it would be empty.
  const RECT area{1, 2, 1, 2};
  EXPECT_EQ(LxBitBltRect(target.GetHandle(), POINT{0, 0}, picture.GetHandle(), &area), 1);
  EXPECT_EQ(Px(target.GetHandle(), 0, 0), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(Px(target.GetHandle(), 1, 0), (Bytes{0, 0, 0, 0}));
}

TEST_F(AlphaBlendTest, SameSizeBlocksOfPicturesWithoutAlphaMatchTheirStretch) {
  // A same-size block from inside a 24-bpp picture is used as it stands; it must give what the
  // HALFTONE stretch into a copy (or straight onto a 24-bpp page) gives.
  std::mt19937 random(8);
  // Fills whole rows by their stride, padding included: a 37-pixel row has 111 colour bytes and a
  // stride of 112. The fixed seed gives the same bytes in each run. A failed ASSERT inside leaves
  // only the lambda, not the test.
  const auto randomize = [&](HBITMAP bitmap) {
    LxDibView v;
    ASSERT_TRUE(LxQueryDib(bitmap, &v));
    for (LONG y = 0; y < v.height; ++y)
      for (LONG i = 0; i < v.stride; ++i) v.Row(y)[i] = static_cast<BYTE>(random());
  };
  CLxDib picture(LxCreateDib24(nullptr, 37, 23));
  randomize(picture.GetHandle());
  struct Case {
    int dx, dy, sx, sy, w, h, opacity;
  };
  // In order: a block wholly inside both bitmaps, one cut at the left and top of the page, one cut
  // at its right and bottom whose source ends exactly at the picture's corner (10 + 27 = 37, 12 +
  // 11 = 23), and the picture's last pixel alone at the lowest visible opacity.
  const Case cases[] = {{3, 2, 5, 4, 20, 11, 255},
                        {-4, -3, 0, 0, 37, 23, 128},
                        {30, 18, 10, 12, 27, 11, 254},
                        {0, 0, 36, 22, 1, 1, 1}};
  for (int bpp : {24, 32}) {
    for (const Case& c : cases) {
      CLxDib expected(bpp == 32 ? LxCreateDib32(nullptr, 40, 25, 0)
                                : LxCreateDib24(nullptr, 40, 25));
      randomize(expected.GetHandle());
      CLxDib actual(bpp == 32 ? LxCreateDib32(nullptr, 40, 25, 0) : LxCreateDib24(nullptr, 40, 25));
      POINT origin{0, 0};
      // Both pages must start from the same random pixels, since a blend depends on what lies
      // below it and the untouched pixels are compared too.
      LxCopyBitmapRect(actual.GetHandle(), &origin, expected.GetHandle(), nullptr);
      EXPECT_EQ(LxAlphaBlendBitmap(actual.GetHandle(), c.dx, c.dy, c.w, c.h, picture.GetHandle(), c.sx, c.sy, c.w, c.h,
                                   HALFTONE, c.opacity),
                1);
      if (bpp == 24 && c.opacity == 255) {
        Held page(expected.GetHandle());
        LxStretchBlt(page, c.dx, c.dy, c.w, c.h, picture.GetHandle(), c.sx, c.sy, c.w, c.h, HALFTONE);
      } else {
        CLxDib stretched(LxCreateDib24(nullptr, c.w, c.h));
        {
          Held copy(stretched.GetHandle());
          LxStretchBlt(copy, 0, 0, c.w, c.h, picture.GetHandle(), c.sx, c.sy, c.w, c.h, HALFTONE);
        }
        POINT at{c.dx, c.dy};
        // The blend takes an inclusive rectangle, hence the - 1; the stretch above takes a width
        // and a height.
        const RECT whole{0, 0, c.w - 1, c.h - 1};
        LxBlendBitmapRect(expected.GetHandle(), &at, stretched.GetHandle(), &whole, c.opacity);
      }
      for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 40; ++x)
          ASSERT_EQ(Px(actual.GetHandle(), x, y), Px(expected.GetHandle(), x, y))
              << bpp << " bpp, case at " << c.dx << "," << c.dy << ", pixel " << x << "," << y;
    }
  }
}

} // namespace
