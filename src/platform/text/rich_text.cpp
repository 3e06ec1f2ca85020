#include "platform/text/rich_text.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/qt_bitmap.h"
#include "platform/gdi/qt_region.h"
#include "platform/text/rtf_reader.h"
#include "platform/text/rtf_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// Dots per metre of kRichTextDpi, as QImage keeps its resolution (96.012 dpi, which Qt rounds
// to 96).
constexpr int kDotsPerMeter = 3780;
// The width text is laid out in when it is measured without wrapping.
constexpr double kUnboundedWidth = 1e7;

const char16_t kDefaultFace[] = u"Arial";
constexpr double kDefaultPoints = 12;

} // namespace

struct RichTextDocument::Impl {
  QTextDocument doc;
  // Fonts are resolved for this device: 96 dots per inch whatever the screen says.
  QImage metrics{1, 1, QImage::Format_ARGB32};

  Impl() {
    metrics.setDotsPerMeterX(kDotsPerMeter);
    metrics.setDotsPerMeterY(kDotsPerMeter);
    Prepare();
  }

  void Prepare() {
    doc.setUndoRedoEnabled(false);
    doc.setDocumentMargin(0);
    QFont font(QStringList{QString::fromUtf16(kDefaultFace)});
    font.setPointSizeF(kDefaultPoints);
    doc.setDefaultFont(font);
    doc.documentLayout()->setPaintDevice(&metrics);
  }

  // Formats of paragraph marks changed through a cursor leave Qt's layout out of date without
  // telling it (it then draws nothing): lay the whole text out anew.
  void Relayout() { doc.markContentsDirty(0, doc.characterCount()); }

  void SetWrap(bool wrap, double width) {
    QTextOption option = doc.defaultTextOption();
    const QTextOption::WrapMode mode =
        wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap;
    if (option.wrapMode() != mode) {
      option.setWrapMode(mode);
      doc.setDefaultTextOption(option);
    }
    if (doc.textWidth() != width) doc.setTextWidth(width);
  }
};

RichTextDocument::RichTextDocument() {
  if (QGuiApplication::instance()) impl_ = std::make_unique<Impl>();
}

RichTextDocument::~RichTextDocument() = default;

bool RichTextDocument::IsAvailable() const {
  return impl_ != nullptr;
}

bool RichTextDocument::SetRtf(std::u16string_view rtf, bool wordWrap) {
  if (!impl_) return false;
  wordWrap_ = wordWrap;
  const bool whole = ReadRtf(rtf, impl_->doc);
  impl_->Prepare();
  return whole;
}

bool RichTextDocument::SetRtf(std::string_view rtf, bool wordWrap) {
  if (!impl_) return false;
  wordWrap_ = wordWrap;
  const bool whole = ReadRtf(rtf, impl_->doc);
  impl_->Prepare();
  return whole;
}

std::string RichTextDocument::GetRtf() const {
  if (!impl_) return {};
  return WriteRtf(impl_->doc);
}

int RichTextDocument::GetTextLength() const {
  if (!impl_) return 0;
  return std::max(0, impl_->doc.characterCount() - 1);
}

bool RichTextDocument::SetTextColor(COLORREF color) {
  if (!impl_) return false;
  QTextCharFormat f;
  f.setForeground(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
  QTextCursor cursor(&impl_->doc);
  cursor.select(QTextCursor::Document);
  cursor.mergeCharFormat(f);
  // The paragraph marks as well, so that text typed into an empty paragraph would take it too.
  for (QTextBlock b = impl_->doc.begin(); b.isValid(); b = b.next()) {
    QTextCursor at(b);
    at.mergeBlockCharFormat(f);
  }
  impl_->Relayout();
  return true;
}

bool RichTextDocument::ScaleFontSizes(int numerator, int denominator) {
  if (!impl_) return false;
  QTextDocument& doc = impl_->doc;
  const double defaultPoints = doc.defaultFont().pointSizeF();
  auto scaled = [&](const QTextCharFormat& f, double& out) {
    const float size = static_cast<float>(
        f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : defaultPoints);
    const float v = static_cast<float>(numerator) * size / static_cast<float>(denominator);
    out = v;
    return std::isfinite(v) && v > 0 && v <= kRichTextMaxPoints;
  };
  // Character runs and paragraph marks in text order: (position, length, or -1 for a mark).
  struct Piece {
    int position;
    int length;
    double points;
  };
  std::vector<Piece> pieces;
  bool ok = true;
  for (QTextBlock b = doc.begin(); b.isValid() && ok; b = b.next()) {
    for (QTextBlock::iterator it = b.begin(); !it.atEnd() && ok; ++it) {
      const QTextFragment frag = it.fragment();
      double points = 0;
      ok = scaled(frag.charFormat(), points);
      if (ok) pieces.push_back({frag.position(), frag.length(), points});
    }
    if (ok) {
      double points = 0;
      ok = scaled(b.charFormat(), points);
      if (ok) pieces.push_back({b.position(), -1, points});
    }
  }
  QTextCursor cursor(&doc);
  for (const Piece& p : pieces) {
    QTextCharFormat f;
    f.setFontPointSize(p.points);
    if (p.length < 0) {
      cursor.setPosition(p.position);
      cursor.mergeBlockCharFormat(f);
    } else {
      cursor.setPosition(p.position);
      cursor.setPosition(p.position + p.length, QTextCursor::KeepAnchor);
      cursor.mergeCharFormat(f);
    }
  }
  impl_->Relayout();
  return ok;
}

std::vector<std::u16string> RichTextDocument::GetFontNames() const {
  std::vector<std::u16string> names;
  if (!impl_) return names;
  const QString fallback = impl_->doc.defaultFont().family();
  for (QTextBlock b = impl_->doc.begin(); b.isValid(); b = b.next()) {
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
      const QStringList families = it.fragment().charFormat().fontFamilies().toStringList();
      const QString name = families.isEmpty() ? fallback : families.first();
      std::u16string n(reinterpret_cast<const char16_t*>(name.utf16()),
                       static_cast<std::size_t>(name.size()));
      if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(std::move(n));
    }
  }
  return names;
}

bool RichTextDocument::GetNaturalSize(int width, SIZE& size) {
  if (!impl_ || width <= 0) return false;
  impl_->SetWrap(wordWrap_, wordWrap_ ? width : kUnboundedWidth);
  const double w = std::ceil(impl_->doc.idealWidth());
  const double h = std::ceil(impl_->doc.documentLayout()->documentSize().height());
  constexpr double kMax = std::numeric_limits<LONG>::max();
  if (!(w >= 0 && w <= kMax && h >= 0 && h <= kMax)) return false;
  size.cx = static_cast<LONG>(w);
  size.cy = static_cast<LONG>(h);
  return true;
}

bool RichTextDocument::Draw(HDC dc, const RECT& bounds, const RECT* clip) {
  if (!impl_) return false;
  QImage target = WrapDibAsQImage(GetCurrentBitmap(dc));
  if (target.isNull() || target.format() == QImage::Format_Mono ||
      target.format() == QImage::Format_Indexed8)
    return false;
  if (bounds.IsEmpty()) return true;
  const QRect box(bounds.left, bounds.top, bounds.Width(), bounds.Height());
  QRect area = box.intersected(target.rect());
  if (clip)
    area &= QRect(clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
  // The context's clip region holds too.
  const std::optional<QRegion> dcClip = DcClipRegion(dc);
  if (dcClip) area &= dcClip->boundingRect();
  if (area.isEmpty()) return true;
  // Without word wrap the bounds' width still places centred and right-aligned lines.
  impl_->SetWrap(wordWrap_, box.width());
  // The layout draws nothing while it is out of date: finish it first.
  impl_->doc.idealWidth();

  // Draws the text with the bounds' top-left at origin of the image.
  auto paint = [&](QImage& image, QPoint origin) {
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    QPainter painter;
    if (!painter.begin(&image)) return false;
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    // The part of the bounds left to draw in, in the image's coordinates.
    QRegion reach(area);
    if (dcClip) reach &= *dcClip;
    painter.setClipRegion(reach.translated(origin - box.topLeft()));
    painter.translate(origin);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, 0, box.width(), box.height());
    context.palette.setColor(QPalette::Text, Qt::black); // the automatic text colour
    impl_->doc.documentLayout()->draw(&painter, context);
    return painter.end();
  };

  if (target.format() == QImage::Format_ARGB32) {
    // Qt leaves the edge pixels of glyphs premultiplied in straight-alpha images: draw on a
    // premultiplied copy of the area and put it back as straight alpha.
    QImage work = target.copy(area).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (work.isNull() || !paint(work, box.topLeft() - area.topLeft())) return false;
    const QImage back = work.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < area.height(); ++y)
      std::memcpy(target.scanLine(area.top() + y) + area.left() * 4, back.constScanLine(y),
                  static_cast<std::size_t>(area.width()) * 4);
    return true;
  }
  // The painter must draw on the bitmap's own memory, not on a copy.
  const uchar* memory = target.constBits();
  target.setDotsPerMeterX(kDotsPerMeter);
  if (target.constBits() != memory) return false;
  return paint(target, box.topLeft());
}

} // namespace platform
