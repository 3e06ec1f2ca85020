#include "platform/gdi/simd_targets.h" // before Highway

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/halftone_stretch_p.h"
#include "platform/gdi/region.h"
#include "test_bitmap.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// A depth, and at 8 bpp whether the colour table is a random one (of random length) in place of
// the grey ramp.
struct Kind {
  int bpp;
  bool palette;
};
const Kind kKinds[] = {{8, false}, {8, true}, {16, false}, {24, false}, {32, false}};

void Fill(TestBitmap& bitmap, Kind kind, std::mt19937& random, int lowest) {
  std::uniform_int_distribution<int> byte(lowest, 255);
  for (LONG k = 0; k < bitmap.stride * bitmap.height; ++k)
    bitmap.bits[k] = static_cast<BYTE>(byte(random));
  if (kind.palette) {
    auto& colors = platform::LookupBitmap(bitmap.handle)->colors;
    colors.resize(2 + random() % 255);
    for (RGBQUAD& q : colors)
      q = {static_cast<BYTE>(random()), static_cast<BYTE>(random()), static_cast<BYTE>(random()),
           0};
  }
}

// Two equal bitmaps: one for the plain form, one for the fast form.
struct Pair {
  Pair(Kind kind, int w, int h, std::mt19937& random, int lowest = 0)
      : plain(w, h, kind.bpp), fast(w, h, kind.bpp) {
    Fill(plain, kind, random, lowest);
    std::copy(plain.bits, plain.bits + plain.stride * plain.height, fast.bits);
    Object(fast).colors = Object(plain).colors;
  }
  static platform::BitmapObject& Object(const TestBitmap& b) {
    return *platform::LookupBitmap(b.handle);
  }
  std::vector<BYTE> Bytes(const TestBitmap& b) const {
    return {b.bits, b.bits + b.stride * b.height};
  }
  TestBitmap plain, fast;
};

// The block of the stretch that lies inside a target of width x height.
platform::StretchArea Area(int x, int y, int w, int h, int sx, int sy, int sw, int sh, LONG width,
                           LONG height) {
  platform::StretchArea a{x, y, w, h, sx, sy, sw, sh, 0, 0, 0, 0};
  a.i0 = std::max<std::int64_t>(0, -a.x);
  a.j0 = std::max<std::int64_t>(0, -a.y);
  a.i1 = std::min<std::int64_t>(a.w, width - a.x);
  a.j1 = std::min<std::int64_t>(a.h, height - a.y);
  return a;
}

TEST(HalftoneStretch, FastFormGivesThePlainFormsBytesOnEveryInstructionSet) {
  for (const std::int64_t isa : hwy::SupportedAndGeneratedTargets()) {
    SCOPED_TRACE(hwy::TargetName(isa));
    hwy::SetSupportedTargetsForTest(isa);
    std::mt19937 random(21);
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int trial = 0; trial < 400; ++trial) {
      const Kind from = kKinds[random() % 5], to = kKinds[random() % 5];
      const int mode = trial % 4; // 0, 1: a part of the block; 2: a clip region; 3: onto itself
      // Every fifth is wide enough for whole vectors of bytes in every kernel.
      const int wide = trial % 5 == 4 ? 4 : 1;
      Pair source(from, in(1, 40 * wide), in(1, 30), random);
      Pair own(to, in(1, 40 * wide), in(1, 30), random);
      Pair& target = mode == 3 ? source : own;
      // Enlarged and shrunk up to 60 times, hanging past either bitmap's edges.
      int sw = in(1, 60 * wide), sh = in(1, 60);
      int w = in(1, 70 * wide), h = in(1, 70);
      int sx = in(-15, source.plain.width), sy = in(-15, source.plain.height);
      if (trial % 3 == 0) {
        // Whole ratios inside the source, whose totals are powers of two or whose rows repeat.
        const int m = in(1, 4);
        sx = in(0, source.plain.width - 1);
        sy = in(0, source.plain.height - 1);
        sw = in(1, source.plain.width - sx);
        sh = in(1, source.plain.height - sy);
        if (trial % 2) {
          w = sw * m;
          h = sh * m;
        } else {
          w = std::max(1, sw / m);
          h = std::max(1, sh / m);
          sw = w * m <= source.plain.width - sx ? w * m : sw;
          sh = h * m <= source.plain.height - sy ? h * m : sh;
        }
      }
      const int x = in(-20, target.plain.width), y = in(-20, target.plain.height);
      platform::StretchArea a =
          Area(x, y, w, h, sx, sy, sw, sh, target.plain.width, target.plain.height);
      if (a.i1 <= a.i0 || a.j1 <= a.j0) continue;
      SCOPED_TRACE(testing::Message()
                   << "trial " << trial << ": " << from.bpp << (from.palette ? "p" : "") << " onto "
                   << to.bpp << (to.palette ? "p" : "") << ", " << sx << "," << sy << " " << sw
                   << "x" << sh << " to " << x << "," << y << " " << w << "x" << h);
      const std::vector<BYTE> before = target.Bytes(target.plain);
      if (mode == 2) {
        // Through StretchBlt with two clip rectangles: the pixels inside are the whole block's.
        platform::StretchHalftoneScalar(Pair::Object(target.plain), Pair::Object(source.plain), a);
        const int l = in(0, target.plain.width - 1), t = in(0, target.plain.height - 1);
        const int r = in(l + 1, target.plain.width), b = in(t + 1, target.plain.height);
        HRGN clip = platform::CreateRectRgn(l, t, r, b);
        HRGN second = platform::CreateRectRgn(in(0, 10), in(0, 10), in(5, 40), in(5, 30));
        platform::CombineRgn(clip, clip, second, RGN_OR);
        HDC dc = platform::CreateCompatibleDC(nullptr), sdc = platform::CreateCompatibleDC(nullptr);
        platform::SelectObject(dc, target.fast.handle);
        platform::SelectObject(sdc, source.fast.handle);
        platform::SelectClipRgn(dc, clip);
        platform::SetStretchBltMode(dc, HALFTONE);
        ASSERT_TRUE(platform::StretchBlt(dc, x, y, w, h, sdc, sx, sy, sw, sh, SRCCOPY));
        const int bits = target.plain.bpp;
        for (LONG py = 0; py < target.plain.height; ++py)
          for (LONG px = 0; px < target.plain.width; ++px)
            if (!platform::PtInRegion(clip, px, py))
              for (int bit = px * bits; bit < (px + 1) * bits; ++bit) {
                const std::size_t at = static_cast<std::size_t>(py) * static_cast<std::size_t>(target.plain.stride) + static_cast<std::size_t>(bit / 8);
                const BYTE mask = static_cast<BYTE>(1u << (bit % 8));
                target.plain.bits[at] =
                    static_cast<BYTE>((target.plain.bits[at] & ~mask) | (before[at] & mask));
              }
        platform::DeleteDC(dc);
        platform::DeleteDC(sdc);
        platform::DeleteObject(clip);
        platform::DeleteObject(second);
      } else {
        if (mode < 2) {
          // A part of the block, as one rectangle of a clip region gives it.
          const std::int64_t i0 = a.i0 + in(0, static_cast<int>(a.i1 - a.i0 - 1));
          const std::int64_t j0 = a.j0 + in(0, static_cast<int>(a.j1 - a.j0 - 1));
          a.i1 = i0 + 1 + in(0, static_cast<int>(a.i1 - i0 - 1));
          a.j1 = j0 + 1 + in(0, static_cast<int>(a.j1 - j0 - 1));
          a.i0 = i0;
          a.j0 = j0;
        }
        platform::StretchHalftoneScalar(Pair::Object(target.plain), Pair::Object(source.plain), a);
        platform::StretchHalftone(Pair::Object(target.fast), Pair::Object(source.fast), a);
      }
      ASSERT_EQ(target.Bytes(target.fast), target.Bytes(target.plain));
    }
  }
  hwy::SetSupportedTargetsForTest(0);
}

TEST(HalftoneStretch, FastFormStaysExactAtTheLargestTotalsItTakes) {
  // Sizes that share no factor make every weight count. A target pixel of the first case sums
  // 8190 x 1022 units of area, just under the fast form's limit, of pixels near 255; the second
  // is just over it and goes to the plain form. Parts of the blocks far from their corner keep
  // the source small.
  struct Case {
    int w, h, sw, sh;
  };
  const Case cases[] = {{8191, 1023, 8190, 1022}, {8191, 1023, 8192, 1024}, {7, 5, 6, 4}};
  std::mt19937 random(4);
  for (const int bpp : {24, 32}) {
    for (const Case& c : cases) {
      Pair source({bpp, false}, 40, 30, random, 250);
      Pair target({bpp, false}, 48, 40, random);
      platform::StretchArea a{0, 0, c.w, c.h, -4000, -500, c.sw, c.sh, 4000, 4048, 500, 540};
      if (c.w < 100) a = {0, 0, c.w, c.h, 0, 0, c.sw, c.sh, 0, c.w, 0, c.h};
      a.x = -a.i0;
      a.y = -a.j0;
      platform::StretchHalftoneScalar(Pair::Object(target.plain), Pair::Object(source.plain), a);
      platform::StretchHalftone(Pair::Object(target.fast), Pair::Object(source.fast), a);
      ASSERT_EQ(target.Bytes(target.fast), target.Bytes(target.plain))
          << bpp << " bpp, case " << (&c - cases);
    }
  }
}

} // namespace
