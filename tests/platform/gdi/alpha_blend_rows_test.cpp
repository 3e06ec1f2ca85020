/*
 * Compares the dispatched row blend with its scalar form, byte for byte. Both start from the same
 * random destination and source rows, over combinations of pixel size, alpha mode, constant alpha
 * and row length. The outer loop forces one Highway target at a time, so the same comparison runs
 * on each instruction set that is both built and supported here.
 */
#include "platform/gdi/simd_targets.h" // before Highway

#include "platform/gdi/alpha_blend_rows_p.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <random>
#include <vector>

namespace {

// Random bytes with runs of 0 and 255 (clear, opaque and plain pixels and alphas).
std::vector<BYTE> Bytes(std::mt19937& random, std::size_t size) {
  std::vector<BYTE> out(size);
  for (std::size_t i = 0; i < size;) {
    const std::size_t run = 1 + random() % 40;
    const unsigned kind = random() % 4;
    for (std::size_t k = 0; k < run && i < size; ++k, ++i)
      out[i] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<BYTE>(random());
  }
  return out;
}

TEST(AlphaBlendRows, MatchThePlainFormOnEveryInstructionSet) {
  // Lengths fall just below, on and just above 16 and 64, so full vectors and leftover pixels both
  // occur; 0 must write nothing.
  const std::size_t lengths[] = {0, 1, 15, 16, 17, 63, 64, 65, 130, 1000};
  const unsigned alphas[] = {0, 1, 128, 254, 255};
  const int sizes[] = {3, 4};
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
    SCOPED_TRACE(hwy::TargetName(target));
    hwy::SetSupportedTargetsForTest(target);
    // Reseeded per target, so each instruction set gets the same rows.
    std::mt19937 random(3);
    for (int db : sizes) {
      for (int sb : sizes) {
        for (bool perPixel : {false, true}) {
          // Per-pixel alpha needs a fourth source byte.
          if (perPixel && sb != 4) continue;
          for (unsigned k : alphas) {
            for (std::size_t n : lengths) {
              platform::AlphaBlendRowSpec plan;
              plan.destinationBytes = db;
              plan.sourceBytes = sb;
              plan.perPixel = perPixel;
              plan.constantAlpha = k;
              const std::vector<BYTE> source = Bytes(random, static_cast<std::size_t>(sb) * n);
              std::vector<BYTE> expected = Bytes(random, static_cast<std::size_t>(db) * n);
              std::vector<BYTE> actual = expected;
              platform::AlphaBlendRowScalar(plan, expected.data(), source.data(), n);
              platform::AlphaBlendRow(plan, actual.data(), source.data(), n);
              ASSERT_EQ(actual, expected) << db << " <- " << sb << " per pixel " << perPixel
                                          << " alpha " << k << " pixels " << n;
            }
          }
        }
      }
    }
  }
  // Zero lifts the forced target for tests that run later in this process.
  hwy::SetSupportedTargetsForTest(0);
}

} // namespace
