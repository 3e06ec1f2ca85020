#include "platform/gdi/simd_targets.h" // before Highway

#include "graphics/pixel_rows.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Random bytes with runs of 0 and of 255, so that the steps that skip or copy a whole run are
// taken as well as the mixed ones.
class Bytes {
public:
  // Runs of up to longestRun bytes.
  explicit Bytes(unsigned seed, std::size_t longestRun = 80)
      : random_(seed), longestRun_(longestRun) {}

  std::vector<BYTE> Make(std::size_t size) {
    std::vector<BYTE> out(size);
    std::size_t i = 0;
    while (i < size) {
      const std::size_t run = 1 + random_() % longestRun_;
      const unsigned kind = random_() % 4;
      for (std::size_t k = 0; k < run && i < size; ++k, ++i)
        out[i] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<BYTE>(random_());
    }
    return out;
  }
  // A row of 4-byte pixels whose alpha alone follows the runs.
  std::vector<BYTE> MakePixels4(std::size_t n) {
    std::vector<BYTE> out = Make(4 * n);
    const std::vector<BYTE> alpha = Make(n);
    for (std::size_t i = 0; i < n; ++i) out[4 * i + 3] = alpha[i];
    return out;
  }
  unsigned Next() { return static_cast<unsigned>(random_()); }

private:
  std::mt19937 random_;
  std::size_t longestRun_;
};

// Runs the check once for every instruction set the processor has and the kernels were built
// for, then gives the choice back to the processor.
template <class F> void OnEveryTarget(F check) {
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
    SCOPED_TRACE(hwy::TargetName(target));
    hwy::SetSupportedTargetsForTest(target);
    check();
  }
  hwy::SetSupportedTargetsForTest(0);
}

const std::size_t kFillSizes[] = {1, 3, 4};
const std::size_t kColourSizes[] = {3, 4};
const unsigned kOpacities[] = {0, 1, 127, 200, 254, 255};
// Row lengths around the vector widths, so that every tail length is met.
const std::size_t kLengths[] = {0, 1, 7, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 257, 1000};

// One blend of n pixels of random rows (a random colour where the source is one colour), by the
// plain form and by the kernels; true when both leave the same bytes.
bool BlendsAlike(Bytes& bytes, LxBlendSpec plan, std::size_t n) {
  for (BYTE& c : plan.color) c = static_cast<BYTE>(bytes.Next());
  const int sb = plan.sourceBytes;
  const std::vector<BYTE> source = sb == 4 ? bytes.MakePixels4(n) : bytes.Make(3 * n);
  const std::vector<BYTE> mask = bytes.Make(static_cast<std::size_t>(plan.maskStep) * n);
  std::vector<BYTE> expected = plan.destinationBytes == 4 ? bytes.MakePixels4(n) : bytes.Make(3 * n);
  std::vector<BYTE> actual = expected;
  LxBlendRowScalar(plan, expected.data(), source.data(), mask.data(), n);
  LxBlendRow(plan, actual.data(), source.data(), mask.data(), n);
  return actual == expected;
}

LxBlendSpec Plan(int db, int sb, LxWeight weight, unsigned opacity, int maskStep = 1) {
  LxBlendSpec plan;
  plan.destinationBytes = db;
  plan.sourceBytes = sb;
  plan.weight = weight;
  plan.opacity = opacity;
  plan.maskStep = maskStep;
  return plan;
}

TEST(PixelRows, BlendsMatchThePlainFormByteForByte) {
  OnEveryTarget([] {
    // Short runs, and runs long enough to give whole steps of the widest kernels no weight or
    // a full one.
    for (const std::size_t longestRun : {80, 400}) {
      Bytes bytes(27, longestRun);
      const LxWeight weights[] = {LxWeight::Constant, LxWeight::Alpha, LxWeight::Mask,
                                  LxWeight::AlphaMask};
      for (int db : {3, 4}) {
        for (int sb : {0, 3, 4}) {
          for (LxWeight weight : weights) {
            if ((weight == LxWeight::Alpha || weight == LxWeight::AlphaMask) && sb != 4) continue;
            for (unsigned opacity : kOpacities) {
              for (std::size_t n : kLengths) {
                ASSERT_TRUE(BlendsAlike(bytes, Plan(db, sb, weight, opacity), n))
                    << "destination " << db << " source " << sb << " weight "
                    << static_cast<int>(weight) << " opacity " << opacity << " pixels " << n
                    << " runs " << longestRun;
              }
            }
          }
        }
      }
    }
  });
}

TEST(PixelRows, MasksWithValuesApartMatchThePlainForm) {
  // The blue bytes of a 24- or 32-bpp mask, in rows longer than one gathered run.
  OnEveryTarget([] {
    Bytes bytes(31, 300);
    for (int step : {3, 4}) {
      for (int db : {3, 4}) {
        for (int sb : {0, 3, 4}) {
          for (LxWeight weight : {LxWeight::Mask, LxWeight::AlphaMask}) {
            if (weight == LxWeight::AlphaMask && sb != 4) continue;
            for (unsigned opacity : {128u, 255u}) {
              for (std::size_t n : {std::size_t{5}, std::size_t{1024}, std::size_t{2500}}) {
                ASSERT_TRUE(BlendsAlike(bytes, Plan(db, sb, weight, opacity, step), n))
                    << "step " << step << " destination " << db << " source " << sb << " weight "
                    << static_cast<int>(weight) << " pixels " << n;
              }
            }
          }
        }
      }
    }
  });
}

TEST(PixelRows, AlphaTimesMaskWeightsMatchThePlainFormForEveryPair) {
  // One row that meets every alpha with every mask value, at opacities around the ends.
  constexpr std::size_t kPairs = 256 * 256;
  std::vector<BYTE> source(4 * kPairs), mask(kPairs);
  for (std::size_t i = 0; i < kPairs; ++i) {
    source[4 * i] = static_cast<BYTE>(i * 7);
    source[4 * i + 1] = static_cast<BYTE>(i * 13);
    source[4 * i + 2] = static_cast<BYTE>(i * 29);
    source[4 * i + 3] = static_cast<BYTE>(i >> 8);
    mask[i] = static_cast<BYTE>(i);
  }
  std::vector<BYTE> page(4 * kPairs);
  for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<BYTE>(i * 31 + 5);
  OnEveryTarget([&] {
    for (int db : {3, 4}) {
      for (unsigned opacity : {1u, 128u, 200u, 254u, 255u}) {
        LxBlendSpec plan;
        plan.destinationBytes = db;
        plan.sourceBytes = 4;
        plan.weight = LxWeight::AlphaMask;
        plan.opacity = opacity;
        std::vector<BYTE> expected = page, actual = page;
        LxBlendRowScalar(plan, expected.data(), source.data(), mask.data(), kPairs);
        LxBlendRow(plan, actual.data(), source.data(), mask.data(), kPairs);
        ASSERT_TRUE(actual == expected) << "destination " << db << " opacity " << opacity;
      }
    }
  });
}

TEST(PixelRows, CopiesFillsAndAlphaOperationsMatchThePlainForm) {
  OnEveryTarget([] {
    Bytes bytes(5);
    struct Copy {
      LxCopyKind kind;
      std::size_t from, to;
    };
    const Copy copies[] = {
        {LxCopyKind::ColorToColorAlpha, 3, 4}, {LxCopyKind::ColorAlphaToColor, 4, 3},
        {LxCopyKind::GreyToColor, 1, 3},       {LxCopyKind::GreyToColorAlpha, 1, 4},
        {LxCopyKind::AlphaToGrey, 4, 1},       {LxCopyKind::LumaToGrey, 3, 1}};
    for (std::size_t n : kLengths) {
      for (const Copy& c : copies) {
        const std::vector<BYTE> source = bytes.Make(c.from * n);
        std::vector<BYTE> expected = bytes.Make(c.to * n);
        std::vector<BYTE> actual = expected;
        LxCopyRowScalar(c.kind, expected.data(), source.data(), n);
        LxCopyRow(c.kind, actual.data(), source.data(), n);
        ASSERT_EQ(actual, expected) << "copy " << static_cast<int>(c.kind) << " pixels " << n;
      }
      for (const std::size_t size : kFillSizes) {
        const BYTE pixel[4] = {12, 34, 56, 78};
        std::vector<BYTE> expected(size * n + 5, 9), actual = expected;
        LxFillRowScalar(expected.data(), n, static_cast<int>(size), pixel);
        LxFillRow(actual.data(), n, static_cast<int>(size), pixel);
        ASSERT_EQ(actual, expected) << "fill " << size << " pixels " << n;
      }
      std::vector<BYTE> expected = bytes.MakePixels4(n), actual = expected;
      LxPremultiplyRowScalar(expected.data(), n);
      LxPremultiplyRow(actual.data(), n);
      ASSERT_EQ(actual, expected) << "premultiply, pixels " << n;
      const std::vector<BYTE> mask = bytes.Make(n);
      LxMultiplyAlphaRowScalar(expected.data(), mask.data(), n);
      LxMultiplyAlphaRow(actual.data(), mask.data(), n);
      ASSERT_EQ(actual, expected) << "alpha by mask, pixels " << n;
    }
  });
}

TEST(PixelRows, HlsShiftsMatchThePlainForm) {
  // One colour in five (the step is prime to 256, so every channel takes every value), as 4-byte
  // pixels with varied alpha; the shifts move each value across the ends of its scale.
  constexpr std::size_t kColours = (1u << 24) / 5;
  std::vector<BYTE> all(4 * kColours);
  for (std::uint32_t k = 0; k < kColours; ++k) {
    const std::uint32_t c = 5 * k;
    const std::uint32_t pixel = c | ((c * 2654435761u) & 0xFF000000u);
    std::memcpy(&all[4 * static_cast<std::size_t>(k)], &pixel, 4);
  }
  std::vector<BYTE> expected = all;
  LxAdjustHlsRowScalar(expected.data(), kColours, 4, -9000, 5000, -12000);
  // Random shifts, 3- and 4-byte rows of every tail length.
  Bytes bytes(9);
  struct Row {
    std::size_t bytes;
    int dh, dl, ds;
    std::vector<BYTE> before, after;
  };
  std::vector<Row> rows;
  const int shifts[] = {0, 1, -1, 30000, -30000, 70000, -70000, 2147483000, -2147483000};
  for (std::size_t n : kLengths) {
    for (const std::size_t size : kColourSizes) {
      Row row{size,
              shifts[bytes.Next() % 9],
              shifts[bytes.Next() % 9],
              shifts[bytes.Next() % 9],
              bytes.Make(size * n),
              {}};
      row.after = row.before;
      LxAdjustHlsRowScalar(row.after.data(), n, static_cast<int>(size), row.dh, row.dl, row.ds);
      rows.push_back(std::move(row));
    }
  }
  OnEveryTarget([&] {
    std::vector<BYTE> actual = all;
    LxAdjustHlsRow(actual.data(), kColours, 4, -9000, 5000, -12000);
    ASSERT_TRUE(actual == expected);
    for (const Row& row : rows) {
      std::vector<BYTE> out = row.before;
      LxAdjustHlsRow(out.data(), out.size() / row.bytes, static_cast<int>(row.bytes), row.dh,
                     row.dl, row.ds);
      ASSERT_EQ(out, row.after) << row.bytes << " bytes, shifts " << row.dh << " " << row.dl << " "
                                << row.ds;
    }
  });
}

TEST(PixelRows, HlsShiftsOfRepeatedColoursMatchThePlainForm) {
  // Rows that repeat a run of colours (as fills, gradients and tiled pictures do), with a few new
  // colours among them, worked on again with the same shifts and with others, as 4- and 3-byte
  // pixels.
  Bytes bytes(12);
  const std::vector<BYTE> tile = bytes.Make(4 * 64);
  std::vector<BYTE> row;
  for (int k = 0; k < 40; ++k) row.insert(row.end(), tile.begin(), tile.end());
  for (std::size_t k = 0; k < row.size(); k += 4 * 97) row[k] = static_cast<BYTE>(bytes.Next());
  const struct {
    int dh, dl, ds;
  } shifts[] = {{30, 10, 0}, {30, 10, 0}, {-5000, 0, 900}, {30, 10, 0}, {30, 10, 1}};
  OnEveryTarget([&] {
    for (const std::size_t size : kColourSizes) {
      std::vector<BYTE> before;
      for (std::size_t k = 0; k < row.size(); k += 4)
        before.insert(before.end(), row.begin() + static_cast<std::ptrdiff_t>(k),
                      row.begin() + static_cast<std::ptrdiff_t>(k + size));
      const std::size_t n = before.size() / size;
      for (const auto& shift : shifts) {
        std::vector<BYTE> expected = before, actual = before;
        LxAdjustHlsRowScalar(expected.data(), n, static_cast<int>(size), shift.dh, shift.dl,
                             shift.ds);
        LxAdjustHlsRow(actual.data(), n, static_cast<int>(size), shift.dh, shift.dl, shift.ds);
        ASSERT_EQ(actual, expected) << size << " bytes, shifts " << shift.dh << " " << shift.dl
                                    << " " << shift.ds;
      }
    }
  });
}

TEST(PixelRows, BlurRowsMatchThePlainForm) {
  Bytes bytes(11);
  OnEveryTarget([&] {
    for (std::size_t n : kLengths) {
      std::vector<std::vector<BYTE>> lines(9);
      for (std::vector<BYTE>& line : lines) line = bytes.Make(n);
      // Taps whose sums reach the top of the 32-bit range, some rows missing on one side.
      const std::uint32_t side[4] = {65535, 1, 40000, 7};
      const BYTE* a[4] = {lines[1].data(), nullptr, lines[3].data(), lines[4].data()};
      const BYTE* b[4] = {lines[5].data(), lines[6].data(), nullptr, lines[8].data()};
      std::vector<BYTE> expected(n), actual(n);
      LxBlurRowScalar(expected.data(), lines[0].data(), 65535, a, b, side, 4, n);
      LxBlurRow(actual.data(), lines[0].data(), 65535, a, b, side, 4, n);
      ASSERT_EQ(actual, expected) << n;
    }
  });
}

} // namespace
