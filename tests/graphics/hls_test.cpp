/*
 * Checks the conversion between RGB colours and 16-bit hue, lightness and saturation, in both
 * directions and with exact integer results. A table of known colours pins the stored values,
 * single calls pin the byte orders, the hue ramp and the wide products, and a sweep over the whole
 * 24-bit colour space shows that the round trip loses nothing. The last test covers the record
 * that scales the three values in place.
 */
#include "graphics/hls.h"

#include <gtest/gtest.h>

namespace {

struct HlsCase {
  COLORREF color;
  // A full turn of hue is 65536 steps, so green sits at a third, 21845. Greys expect hue 43690,
  // the same as blue, but with saturation 0.
  WORD h, l, s;
};

// Primaries, secondaries and greys with their exact integer HLS values.
const HlsCase kCases[] = {
    {RGB(255, 0, 0), 0, 32768, 65535},
    {RGB(0, 255, 0), 21845, 32768, 65535},
    {RGB(0, 0, 255), 43690, 32768, 65535},
    {RGB(255, 255, 0), 10922, 32768, 65535},
    {RGB(0, 255, 255), 32767, 32768, 65535},
    {RGB(255, 0, 255), 54614, 32768, 65535},
    {RGB(0, 0, 0), 43690, 0, 0},
    {RGB(255, 255, 255), 43690, 65535, 0},
    {RGB(128, 128, 128), 43690, 32896, 0},
    {RGB(64, 64, 64), 43690, 16448, 0},
};

TEST(HlsTest, PrimaryAndGreyColoursConvertAndComeBack) {
  for (const HlsCase& c : kCases) {
    WORD h, l, s;
    LxRgbToHls(c.color, &h, &l, &s);
    EXPECT_EQ(h, c.h) << std::hex << c.color;
    EXPECT_EQ(l, c.l) << std::hex << c.color;
    EXPECT_EQ(s, c.s) << std::hex << c.color;
    EXPECT_EQ(LxHlsToRgb(h, l, s), c.color) << std::hex << c.color;
  }
}

TEST(HlsTest, ChannelsInRgbOrderAndDibOrderOutputs) {
  WORD h, l, s;
  LxRgbChannelsToHls(0, 0, 255, &h, &l, &s);
  EXPECT_EQ(h, 43690);
  BYTE bgra[4] = {0, 0, 0, 77};
  LxHlsToBgra(0, 32768, 65535, bgra); // pure red
  EXPECT_EQ(bgra[0], 0);
  EXPECT_EQ(bgra[1], 0);
  EXPECT_EQ(bgra[2], 255);
  EXPECT_EQ(bgra[3], 77); // alpha untouched
  BYTE bgr[3];
  LxHlsToBgr(21845, 32768, 65535, bgr);
  EXPECT_EQ(bgr[1], 255);
  EXPECT_EQ(bgr[0] + bgr[2], 0);
}

TEST(HlsTest, HueToChannelRampsAndWraps) {
  // m2 = 65535, m1 = 1 (pure red at full saturation).
  EXPECT_EQ(LxHueToChannel(1, 65535, 0), 1);
  // Half of the first sixth of the circle: 65534 * 5461 / 10922 = 32767, plus the floor of 1.
  EXPECT_EQ(LxHueToChannel(1, 65535, 5461), 32768);
  EXPECT_EQ(LxHueToChannel(1, 65535, 20000), 65535);
  EXPECT_EQ(LxHueToChannel(1, 65535, 43690), 1);
  // On the falling ramp, 5462 steps before 43690: 65534 * 5462 / 10922 = 32773, plus 1.
  EXPECT_EQ(LxHueToChannel(1, 65535, 38228), 32774);
  EXPECT_EQ(LxHueToChannel(1, 65535, 65536 + 20000), 65535); // taken modulo 65536
  EXPECT_EQ(LxHueToChannel(1, 65535, -1), 1);                // 65535
}

TEST(HlsTest, LightProductsPast32BitsStayExact) {
  // L * (65535 + S) and L * S pass 32 bits for light saturated colours.
  EXPECT_EQ(LxHlsToRgb(0, 65535, 65535), RGB(255, 255, 255));
  EXPECT_EQ(LxHlsToRgb(0, 49151, 65535), RGB(255, 127, 127));
  EXPECT_EQ(LxHlsToRgb(0, 32767, 65535), RGB(255, 0, 0));
  EXPECT_EQ(LxHlsToRgb(0, 32768, 65535), RGB(255, 0, 0));
}

TEST(HlsTest, EveryColourComesBackExactly) {
  int mismatches = 0;
  for (int r = 0; r < 256; ++r)
    for (int g = 0; g < 256; ++g)
      for (int b = 0; b < 256; ++b) {
        WORD h, l, s;
        const BYTE cr = static_cast<BYTE>(r), cg = static_cast<BYTE>(g), cb = static_cast<BYTE>(b);
        LxRgbChannelsToHls(cr, cg, cb, &h, &l, &s);
        // Counts each mismatch but reports only the first four, so a broken formula does not flood
        // the log.
        if (LxHlsToRgb(h, l, s) != RGB(cr, cg, cb) && ++mismatches < 5)
          ADD_FAILURE() << r << "," << g << "," << b;
      }
  EXPECT_EQ(mismatches, 0);
}

TEST(HlsTest, RecordScalesWithinRange) {
  LxHlsRecord rec(RGB(255, 0, 0));
  EXPECT_EQ(rec.lightness, 32768);
  rec.ScaleLightness(0.5, 100);
  // 32768 * 0.5 + 100: the factor is applied first, then the offset.
  EXPECT_EQ(rec.lightness, 16484);
  rec.ScaleSaturation(2.0, 0);
  EXPECT_EQ(rec.saturation, 65535); // kept within range
  rec.ScaleHue(1.0, 21845);
  EXPECT_EQ(rec.hue, 21845);
  EXPECT_EQ(rec.ToRgb(), RGB(0, 128, 0));
}

} // namespace
