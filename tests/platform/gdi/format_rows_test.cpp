// The row forms of the nearest stretch between formats (and of BitBlt between formats, a stretch
// of a block onto its own size) and of AlphaBlend onto 8-bpp bitmaps and from 8- and 16-bpp ones
// give every byte their pixel-by-pixel references give, on every instruction set the processor
// has.

#include "platform/gdi/simd_targets.h" // before Highway

#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/alpha_blend_p.h"
#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/clipped_blocks_p.h"
#include "platform/gdi/converted_stretch_p.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/region.h"
#include "test_bitmap.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

// A bitmap depth, and for 8 bpp whether the colour table is the grey ramp or a random one (of
// fewer than 256 entries, with repeated colours, for a source; of 256 for a target).
struct Format {
  int bpp;
  bool palette = false;
};

const Format kFormats[] = {{8}, {8, true}, {16}, {24}, {32}};

int Between(std::mt19937& random, int lo, int hi) {
  return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1));
}

std::unique_ptr<TestBitmap> MakeBitmap(std::mt19937& random, const Format& format, bool source,
                                       int maxWidth, int maxHeight) {
  auto bitmap = std::make_unique<TestBitmap>(Between(random, 1, maxWidth),
                                             Between(random, 1, maxHeight), format.bpp);
  for (LONG k = 0; k < bitmap->stride * bitmap->height; ++k)
    bitmap->bits[k] = static_cast<BYTE>(random());
  if (format.palette) {
    std::vector<RGBQUAD>& colors = platform::LookupBitmap(bitmap->handle)->colors;
    colors.resize(source ? 200 : 256);
    for (RGBQUAD& q : colors)
      q = {static_cast<BYTE>(random()), static_cast<BYTE>(random()), static_cast<BYTE>(random()),
           0};
    for (std::size_t k = 0; k < 20; ++k) colors[colors.size() - 1 - k] = colors[k];
  }
  return bitmap;
}

// Half the time a clip region of two rectangles, one of them past the target's edge.
HRGN MaybeClip(std::mt19937& random, const TestBitmap& target) {
  if (random() % 2) return nullptr;
  HRGN clip = platform::CreateRectRgn(0, 0, target.width / 2 + 1, target.height / 2 + 1);
  HRGN second = platform::CreateRectRgn(target.width / 3, target.height / 3, target.width + 5,
                                        target.height + 5);
  platform::CombineRgn(clip, clip, second, RGN_OR);
  platform::DeleteObject(second);
  return clip;
}

// Runs draw(to, from) on the target once with the fast form and once from the same start with
// the reference, and answers both results.
std::pair<std::vector<BYTE>, std::vector<BYTE>>
DrawBoth(const TestBitmap& source, TestBitmap& target, HRGN clip,
         const std::function<void(HDC to, HDC from, bool reference)>& draw) {
  const std::vector<BYTE> start(target.bits, target.bits + target.stride * target.height);
  std::vector<BYTE> results[2];
  for (const bool reference : {false, true}) {
    std::copy(start.begin(), start.end(), target.bits);
    HDC from = platform::CreateCompatibleDC(nullptr), to = platform::CreateCompatibleDC(nullptr);
    platform::SelectObject(from, source.handle);
    platform::SelectObject(to, target.handle);
    if (clip) platform::SelectClipRgn(to, clip);
    draw(to, from, reference);
    platform::DeleteDC(from);
    platform::DeleteDC(to);
    results[reference].assign(target.bits, target.bits + target.stride * target.height);
  }
  return {results[0], results[1]};
}

TEST(FormatRows, NearestStretchBetweenFormatsMatchesThePixelByPixelForm) {
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
    SCOPED_TRACE(hwy::TargetName(target));
    hwy::SetSupportedTargetsForTest(target);
    std::mt19937 random(21);
    for (const Format& from : kFormats) {
      for (const Format& to : kFormats) {
        if (from.bpp == to.bpp && from.palette == to.palette) continue;
        for (int trial = 0; trial < 8; ++trial) {
          const auto source = MakeBitmap(random, from, true, 90, 12);
          const auto page = MakeBitmap(random, to, false, 160, 14);
          // Enlarged or shrunk, the block hanging past either bitmap's edges.
          const int x = Between(random, -30, page->width), y = Between(random, -6, page->height);
          const int w = Between(random, 1, 200), h = Between(random, 1, 30);
          const int sx = Between(random, -20, source->width),
                    sy = Between(random, -4, source->height);
          // Every other trial a block of its own size, drawn by BitBlt: a copy between formats.
          const bool copy = trial % 2 == 1;
          const int sw = copy ? w : Between(random, 1, 120), sh = copy ? h : Between(random, 1, 20);
          HRGN clip = MaybeClip(random, *page);
          const auto [fast,
                      reference] = DrawBoth(*source, *page, clip, [&](HDC dc, HDC src, bool plain) {
            if (!plain && copy) {
              ASSERT_TRUE(platform::BitBlt(dc, x, y, w, h, src, sx, sy, SRCCOPY));
              return;
            }
            if (!plain) {
              platform::SetStretchBltMode(dc, COLORONCOLOR);
              ASSERT_TRUE(platform::StretchBlt(dc, x, y, w, h, src, sx, sy, sw, sh, SRCCOPY));
              return;
            }
            platform::StretchArea a{x, y, w, h, sx, sy, sw, sh, 0, 0, 0, 0};
            a.i0 = std::max<std::int64_t>(0, -a.x);
            a.j0 = std::max<std::int64_t>(0, -a.y);
            a.i1 = std::min<std::int64_t>(a.w, page->width - a.x);
            a.j1 = std::min<std::int64_t>(a.h, page->height - a.y);
            if (a.i1 <= a.i0 || a.j1 <= a.j0) return;
            platform::ForEachClippedBlock(
                dc, x, y, a.i0, a.i1, a.j0, a.j1,
                [&](std::int64_t i0, std::int64_t i1, std::int64_t j0, std::int64_t j1) {
                  platform::StretchArea part = a;
                  part.i0 = i0;
                  part.i1 = i1;
                  part.j0 = j0;
                  part.j1 = j1;
                  platform::StretchNearestConvertedScalar(*platform::LookupBitmap(page->handle),
                                                          *platform::LookupBitmap(source->handle),
                                                          part);
                });
          });
          if (clip) platform::DeleteObject(clip);
          ASSERT_EQ(fast, reference)
              << from.bpp << (from.palette ? " palette" : "") << " onto " << to.bpp
              << (to.palette ? " palette" : "") << ", trial " << trial;
        }
      }
    }
  }
  hwy::SetSupportedTargetsForTest(0);
}

TEST(FormatRows, AlphaBlendOntoEightBitsAndFromEightAndSixteenBitsMatchesThePixelByPixelForm) {
  const BYTE alphas[] = {0, 1, 77, 128, 254, 255};
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
    SCOPED_TRACE(hwy::TargetName(target));
    hwy::SetSupportedTargetsForTest(target);
    std::mt19937 random(34);
    for (const Format& from : kFormats) {
      // Onto 8 bpp (grey or a colour table) from every depth; onto 24 and 32 bpp from 8 and 16.
      for (const Format& to : kFormats) {
        if (to.bpp == 16 || (to.bpp >= 24 && from.bpp >= 24)) continue;
        for (int trial = 0; trial < 12; ++trial) {
          BLENDFUNCTION blend{};
          blend.SourceConstantAlpha = alphas[random() % std::size(alphas)];
          blend.AlphaFormat = from.bpp == 32 && random() % 2 ? AC_SRC_ALPHA : 0;
          const auto source = MakeBitmap(random, from, true, 150, 10);
          const auto page = MakeBitmap(random, to, false, 160, 14);
          // The source block lies inside the source; one to one or stretched, the target block
          // hanging past the target's edges.
          const int sw = Between(random, 1, source->width), sh = Between(random, 1, source->height);
          const int sx = Between(random, 0, source->width - sw);
          const int sy = Between(random, 0, source->height - sh);
          const bool stretched = random() % 2;
          const int w = stretched ? Between(random, 1, 200) : sw;
          const int h = stretched ? Between(random, 1, 30) : sh;
          const int x = Between(random, -30, page->width), y = Between(random, -6, page->height);
          HRGN clip = MaybeClip(random, *page);
          const auto [fast, reference] =
              DrawBoth(*source, *page, clip, [&](HDC dc, HDC src, bool plain) {
                const auto blendWith = plain ? platform::AlphaBlendScalar : platform::AlphaBlend;
                ASSERT_TRUE(blendWith(dc, x, y, w, h, src, sx, sy, sw, sh, blend));
              });
          if (clip) platform::DeleteObject(clip);
          ASSERT_EQ(fast, reference)
              << from.bpp << (from.palette ? " palette" : "") << " onto " << to.bpp
              << (to.palette ? " palette" : "") << ", alpha " << int{blend.SourceConstantAlpha}
              << " per pixel " << int{blend.AlphaFormat} << ", trial " << trial;
        }
      }
    }
  }
  hwy::SetSupportedTargetsForTest(0);
}

} // namespace
