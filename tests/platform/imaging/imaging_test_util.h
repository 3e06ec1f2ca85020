#pragma once
// Helpers of the imaging tests: fixture files, reference pictures read through Qt's reader, and
// pixel comparisons.

#include "platform/imaging/imaging.h"
#include "platform/imaging/picture.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace imaging_test {

inline std::string FixturePath(const std::string& name) {
  return std::string(VANTOREL_TEST_DATA) + "/images/" + name;
}

inline std::vector<BYTE> ReadFixture(const std::string& name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A reference picture as Qt decodes it (straight alpha).
inline QImage Reference(const std::string& name) {
  QImage image(QString::fromStdString(FixturePath(name)));
  return image.convertToFormat(QImage::Format_ARGB32);
}

// The alpha a caller gets from the picture: its alpha layer, or 0 on the transparent colour
// when it has a transparent index, or 255.
inline int EffectiveAlpha(const platform::Picture& p, int x, int y) {
  if (p.HasAlpha()) return p.alpha[static_cast<std::size_t>(y) * p.width + x];
  if (p.transparentIndex >= 0) {
    const BYTE* px =
        p.pixels.data() + static_cast<std::size_t>(platform::Picture::Stride(p.width)) * y + 3 * x;
    const COLORREF c = RGB(px[2], px[1], px[0]);
    return c == p.transparentColor ? 0 : 255;
  }
  return 255;
}

struct Difference {
  int maxColour = 0;     // largest difference of one channel where the reference is visible
  double meanColour = 0; // mean over the channels of those pixels
  int maxAlpha = 0;
  int compared = 0;
};

// Compares colour where the reference alpha is not 0 and alpha everywhere. With interiorOnly
// only pixels whose 3 x 3 neighbourhood is uniform in the reference are compared.
inline Difference Compare(const platform::Picture& p, const QImage& ref,
                          bool interiorOnly = false) {
  Difference d;
  long long sum = 0;
  long long channels = 0;
  const LONG stride = platform::Picture::Stride(p.width);
  for (int y = 0; y < ref.height(); ++y) {
    for (int x = 0; x < ref.width(); ++x) {
      const QRgb r = ref.pixel(x, y);
      if (interiorOnly) {
        bool uniform = true;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < ref.width() && ny < ref.height() &&
                ref.pixel(nx, ny) != r)
              uniform = false;
          }
        if (!uniform) continue;
      }
      ++d.compared;
      const int alpha = EffectiveAlpha(p, x, y);
      d.maxAlpha = std::max(d.maxAlpha, std::abs(alpha - qAlpha(r)));
      if (qAlpha(r) == 0) continue;
      const BYTE* px = p.pixels.data() + static_cast<std::size_t>(stride) * y + 3 * x;
      const int diffs[3] = {std::abs(px[2] - qRed(r)), std::abs(px[1] - qGreen(r)),
                            std::abs(px[0] - qBlue(r))};
      for (int v : diffs) {
        d.maxColour = std::max(d.maxColour, v);
        sum += v;
        ++channels;
      }
    }
  }
  d.meanColour = channels ? static_cast<double>(sum) / static_cast<double>(channels) : 0;
  return d;
}

} // namespace imaging_test
