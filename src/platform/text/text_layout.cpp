#include "platform/text/text_layout.h"

#include "platform/base/qt_text.h"
#include "platform/text/dib_painter_p.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform {

namespace {

// Lines that do not wrap are laid out in this width.
constexpr double kUnboundedWidth = 1e7;
constexpr int kDefaultPixels = 16;

// Fonts are resolved for this device: 96 dots per inch whatever the screen says.
QImage& MetricsDevice() {
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setDotsPerMeterX(kTextDotsPerMeter);
    image.setDotsPerMeterY(kTextDotsPerMeter);
    return image;
  }();
  return device;
}

QFont MakeFont(const TextFont& wanted) {
  QFont font(QStringList{ToQString(wanted.face)});
  // The height comes from project files: kept in range so that its magnitude and the scaling
  // below cannot overflow.
  const int pixels = wanted.height == 0
                         ? kDefaultPixels
                         : static_cast<int>(std::min<std::int64_t>(
                               std::abs(static_cast<std::int64_t>(wanted.height)), INT_MAX));
  font.setPixelSize(pixels);
  font.setWeight(static_cast<QFont::Weight>(std::clamp(wanted.weight, 1, 1000)));
  font.setItalic(wanted.italic);
  font.setUnderline(wanted.underline);
  // Glyph edges are grey coverage: the callers use the text as a mask.
  font.setStyleStrategy(
      static_cast<QFont::StyleStrategy>(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  if (wanted.height > 0) {
    // A positive height is the cell height: scale the character height down to fit it.
    const QFontMetrics cell(font, &MetricsDevice());
    const int cellHeight = cell.ascent() + cell.descent();
    if (cellHeight > 0) {
      const std::int64_t scaled = static_cast<std::int64_t>(pixels) * pixels / cellHeight;
      font.setPixelSize(static_cast<int>(std::clamp<std::int64_t>(scaled, 1, INT_MAX)));
    }
  }
  return font;
}

// The shown text of one paragraph: mnemonic marks taken out when asked.
QString ShownText(const QString& text, bool prefixes) {
  if (!prefixes) return text;
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i; // "&x" shows x, "&&" one "&"
    else if (text[i] == u'&') continue;              // a final "&" shows nothing
    shown.append(text[i]);
  }
  return shown;
}

// The paragraphs of the text: one for a single line (its breaks dropped), else one per line
// ended by CR LF, CR or LF.
std::vector<QString> SplitParagraphs(std::u16string_view text, bool singleLine) {
  std::vector<QString> paragraphs;
  if (text.empty()) return paragraphs;
  QString current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c != u'\r' && c != u'\n') {
      current.append(QChar(c));
      continue;
    }
    if (singleLine) continue;
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    paragraphs.push_back(current);
    current.clear();
  }
  paragraphs.push_back(current);
  return paragraphs;
}

class Layout {
public:
  Layout(const TextFont& wanted, std::u16string_view text, const TextLayoutOptions& options,
         int width)
      : font_(MakeFont(wanted)) {
    const QFontMetrics metrics(font_, &MetricsDevice());
    ascent_ = metrics.ascent();
    lineHeight_ = metrics.ascent() + metrics.descent();
    QTextOption option;
    option.setWrapMode(!options.wordBreak       ? QTextOption::NoWrap
                       : options.breakLongWords ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                : QTextOption::WordWrap);
    const double lineWidth = options.wordBreak ? std::max(width, 1) : kUnboundedWidth;
    for (const QString& paragraph : SplitParagraphs(text, options.singleLine)) {
      auto layout =
          std::make_unique<QTextLayout>(ShownText(paragraph, options.prefixes), font_,
                                        &MetricsDevice());
      layout->setTextOption(option);
      layout->beginLayout();
      for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, 0));
        const int lineTextWidth = static_cast<int>(std::ceil(line.naturalTextWidth()));
        lines_.push_back({layout.get(), line.lineNumber(), lineTextWidth});
        width_ = std::max(width_, lineTextWidth);
      }
      layout->endLayout();
      paragraphs_.push_back(std::move(layout));
    }
  }

  SIZE Size() const {
    const std::int64_t height = static_cast<std::int64_t>(lineHeight_) *
                                static_cast<std::int64_t>(lines_.size());
    return SIZE{width_, static_cast<LONG>(std::min<std::int64_t>(height, INT_MAX))};
  }

  void Draw(QPainter& painter, const RECT& rect, int width, TextAlign align) const {
    std::int64_t top = rect.top;
    for (const Line& entry : lines_) {
      if (top >= rect.bottom) break;
      std::int64_t x = rect.left;
      if (align == TextAlign::Center) x += (static_cast<std::int64_t>(width) - entry.width) / 2;
      if (align == TextAlign::Right) x += static_cast<std::int64_t>(width) - entry.width;
      const QTextLine line = entry.layout->lineAt(entry.number);
      // Every line's baseline lies the font's ascent below the line's top.
      line.draw(&painter, QPointF(static_cast<double>(x),
                                  static_cast<double>(top) + ascent_ - line.ascent()));
      top += lineHeight_;
    }
  }

private:
  struct Line {
    QTextLayout* layout;
    int number;
    int width;
  };

  QFont font_;
  int ascent_ = 0;
  int lineHeight_ = 0;
  int width_ = 0;
  std::vector<std::unique_ptr<QTextLayout>> paragraphs_;
  std::vector<Line> lines_;
};

bool HaveFonts() {
  return QGuiApplication::instance() != nullptr;
}

// An extent of the rectangle, 0 for a reversed one, kept within int.
int Extent(LONG from, LONG to) {
  const std::int64_t extent = static_cast<std::int64_t>(to) - from;
  return static_cast<int>(std::clamp<std::int64_t>(extent, 0, INT_MAX));
}

} // namespace

bool GetTextFontMetrics(const TextFont& font, TextFontMetrics* out) {
  if (!out || !HaveFonts()) return false;
  const QFont qfont = MakeFont(font);
  const QFontMetrics metrics(qfont, &MetricsDevice());
  out->ascent = metrics.ascent();
  out->descent = metrics.descent();
  out->height = metrics.ascent() + metrics.descent();
  out->internalLeading = std::max(0, out->height - qfont.pixelSize());
  out->externalLeading = metrics.leading();
  out->averageCharWidth = metrics.averageCharWidth();
  return true;
}

bool MeasureTextLayout(const TextFont& font, std::u16string_view text,
                       const TextLayoutOptions& options, int width, SIZE* size) {
  if (!size || !HaveFonts()) return false;
  *size = Layout(font, text, options, width).Size();
  return true;
}

bool DrawTextLayout(HDC dc, const TextFont& font, std::u16string_view text,
                    const TextLayoutOptions& options, const RECT& rect, COLORREF color) {
  QRect bitmap;
  if (!HaveFonts() || !CanPaintOnContextBitmap(dc, &bitmap)) return false;
  // The part of the rectangle on the bitmap, worked out before any extent could overflow.
  const std::int64_t left = std::max<std::int64_t>(rect.left, 0);
  const std::int64_t top = std::max<std::int64_t>(rect.top, 0);
  const std::int64_t right = std::min<std::int64_t>(rect.right, bitmap.width());
  const std::int64_t bottom = std::min<std::int64_t>(rect.bottom, bitmap.height());
  if (left >= right || top >= bottom || text.empty()) return true;
  const QRect area(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                   static_cast<int>(bottom - top));
  const int width = Extent(rect.left, rect.right);
  const Layout layout(font, text, options, width);
  return PaintOnContextBitmap(dc, area, [&](QPainter& painter) {
    painter.setPen(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    layout.Draw(painter, rect, width, options.align);
  });
}

} // namespace platform
