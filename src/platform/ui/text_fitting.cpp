#include "platform/ui/text_fitting.h"

#include "platform/base/qt_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform {

TextExtentFunction MakeTextExtentFunction(std::u16string_view face, int height) {
  auto device = std::make_shared<QImage>(1, 1, QImage::Format_ARGB32);
  device->setDotsPerMeterX(3780); // 96 dots per inch
  device->setDotsPerMeterY(3780);
  QFont font(QStringList{ToQString(face)});
  // The height comes from project files: kept in range so that its magnitude and the scaling
  // below cannot overflow.
  const int pixels = height == 0 ? 16
                                 : static_cast<int>(std::min<std::int64_t>(
                                       std::abs(static_cast<std::int64_t>(height)), INT_MAX));
  font.setPixelSize(pixels);
  if (height > 0) {
    // A positive height is the cell height: scale the character height down to fit it.
    const QFontMetrics cell(font, device.get());
    const int cellHeight = cell.ascent() + cell.descent();
    if (cellHeight > 0) {
      const std::int64_t scaled = static_cast<std::int64_t>(pixels) * pixels / cellHeight;
      font.setPixelSize(static_cast<int>(std::clamp<std::int64_t>(scaled, 1, INT_MAX)));
    }
  }
  return [device, font](std::string_view text, SIZE* extent) {
    if (!extent) return false;
    const QFontMetrics metrics(font, device.get());
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    extent->cx = metrics.horizontalAdvance(string);
    extent->cy = metrics.height();
    return true;
  };
}

int FitTextWithEllipsis(const TextExtentFunction& measure, const char* text, const RECT& rect,
                        std::string& out, int length) {
  out.clear();
  if (!measure) return 0;
  const std::string_view whole = text ? std::string_view(text) : std::string_view();
  const int width = rect.right - rect.left + 1;
  // Character boundaries of the UTF-8 text.
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i + 1 == whole.size() || (static_cast<unsigned char>(whole[i + 1]) & 0xC0) != 0x80)
      ends.push_back(i + 1);
  }
  SIZE extent{};
  if (!measure(whole, &extent)) return 0;
  if (extent.cx <= width) {
    const std::size_t count =
        length < 0 ? ends.size() : std::min(ends.size(), static_cast<std::size_t>(length));
    out.assign(whole.substr(0, count == 0 ? 0 : ends[count - 1]));
    return 1;
  }
  constexpr std::string_view kEllipsis = "...";
  if (!measure(kEllipsis, &extent)) return 0;
  if (extent.cx > width) return 1; // not even the ellipsis fits
  // The longest prefix that still fits with the ellipsis (extents grow with the prefix).
  std::size_t low = 0;
  std::size_t high = ends.size();
  while (low < high) {
    const std::size_t mid = (low + high + 1) / 2;
    std::string candidate(whole.substr(0, ends[mid - 1]));
    candidate += kEllipsis;
    if (!measure(candidate, &extent)) return 0;
    if (extent.cx <= width) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  out.assign(whole.substr(0, low == 0 ? 0 : ends[low - 1]));
  out += kEllipsis;
  return 1;
}

} // namespace platform
