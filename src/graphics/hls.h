#pragma once
// Hue, lightness and saturation on a 0..0xFFFF scale in integer arithmetic. One turn of hue is
// 0x10000 (a sixth is 10922, a third 21845, two thirds 43690); a grey has saturation 0 and the
// undefined hue 43690 (0xAAAA).

#include "platform/base/types.h"

void LxRgbToHls(COLORREF color, WORD* hue, WORD* lightness, WORD* saturation);
void LxRgbChannelsToHls(int red, int green, int blue, WORD* hue, WORD* lightness, WORD* saturation);
// One channel on the 0..0xFFFF scale; hue is taken modulo 0x10000.
int LxHueToChannel(WORD m1, WORD m2, int hue);
COLORREF LxHlsToRgb(WORD hue, WORD lightness, WORD saturation);
// Writes blue, green, red to out[0..2].
void LxHlsToBgr(WORD hue, WORD lightness, WORD saturation, BYTE* out);
// Writes blue, green, red to out[0..2]; out[3] (alpha) stays.
void LxHlsToBgra(WORD hue, WORD lightness, WORD saturation, BYTE* out);

// A colour as hue, lightness and saturation, with scaling of each value.
struct LxHlsRecord {
  WORD hue = 0;
  WORD lightness = 0;
  WORD saturation = 0;

  LxHlsRecord() = default;
  explicit LxHlsRecord(COLORREF color) { LxRgbToHls(color, &hue, &lightness, &saturation); }
  // value = trunc(value * factor) + addend, kept within 0..0xFFFF.
  void ScaleHue(double factor, WORD addend);
  void ScaleLightness(double factor, WORD addend);
  void ScaleSaturation(double factor, WORD addend);
  COLORREF ToRgb() const { return LxHlsToRgb(hue, lightness, saturation); }
};
