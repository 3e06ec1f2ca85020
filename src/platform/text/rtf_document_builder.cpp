/*
 * Writes text, paragraphs and images into a QTextDocument through one cursor. Text of equal
 * formatting gathers in a run, which is written out when the formatting changes or when a
 * paragraph, an image or the end of the input comes. The block after a paragraph end is inserted
 * only once something needs it. Formats are built at the moment of writing from the font, colour
 * and field tables, which are held by reference and must outlive the builder.
 */
#include "platform/text/rtf_document_builder_p.h"

#include "platform/base/qt_text.h"

#include <QTextBlockFormat>
#include <QTextOption>
#include <QUrl>
#include <algorithm>

namespace platform::rtf {

namespace {

std::u16string Trimmed(const std::u16string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
  while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) --e;
  return s.substr(b, e - b);
}

void SetFontFamily(QTextCharFormat& f, FontEntry& font) {
  QStringList families;
  std::u16string name = Trimmed(font.name.Text());
  if (!name.empty()) families << ToQString(name);
  // Qt tries the families in list order, so the main name stays first and repeated names are left
  // out.
  for (TextAccumulator& alt : font.altNames) {
    std::u16string a = Trimmed(alt.Text());
    if (!a.empty() && !families.contains(ToQString(a))) families << ToQString(a);
  }
  if (!families.isEmpty()) f.setFontFamilies(families);
  switch (font.familyClass) {
  case kFamilyRoman:
    f.setFontStyleHint(QFont::Serif);
    break;
  case kFamilySwiss:
    f.setFontStyleHint(QFont::SansSerif);
    break;
  case kFamilyModern:
    f.setFontStyleHint(QFont::TypeWriter);
    break;
  case kFamilyScript:
    f.setFontStyleHint(QFont::Cursive);
    break;
  case kFamilyDecor:
    f.setFontStyleHint(QFont::Decorative);
    break;
  default:
    break;
  }
  // These three are stored only where they differ from the defaults of FontEntry, so an absent
  // property means the document gave no such value.
  if (font.charset >= 0) f.setProperty(kCharset, font.charset);
  if (font.familyClass != kFamilyNil) f.setProperty(kFontFamilyClass, font.familyClass);
  if (font.pitch != 0) f.setProperty(kFontPitch, font.pitch);
}

} // namespace

void RemoveNonText(std::u16string& s) {
  std::erase_if(s, [](char16_t c) {
    // In a QTextDocument U+2029 ends a block, U+FFFC stands for an object, and U+FDD0 and U+FDD1
    // bound a frame.
    return (c < 0x20 && c != u'\t') || c == 0x7F || c == 0x2029 || c == 0xFFFC || c == 0xFDD0 ||
           c == 0xFDD1;
  });
}

void SetDefaultTabStop(QTextDocument& doc, int twips) {
  QTextOption option = doc.defaultTextOption();
  // For example, 720 twips become 48 pixels.
  option.setTabStopDistance(twips / kTwipsPerPixel);
  doc.setDefaultTextOption(option);
}

DocumentBuilder::DocumentBuilder(QTextDocument& doc, FontTable& fonts, const ColorTable& colors,
                                 const std::vector<Field>& fields)
    : doc_(doc), cursor_(&doc), fonts_(fonts), colors_(colors), fields_(fields) {}

void DocumentBuilder::PrepareRun(const CharState& ch) {
  // The waiting run must be written before runState_ changes, or it would take the new formatting.
  if (!run_.Empty() && !(runState_ == ch)) FlushRun();
  runState_ = ch;
}

void DocumentBuilder::AddByte(const CharState& ch, unsigned char b, unsigned codePage) {
  // Returning before PrepareRun means that hidden text does not split the run around it.
  if (ch.hidden) return;
  PrepareRun(ch);
  run_.AddByte(b, codePage);
}

void DocumentBuilder::AddChar(const CharState& ch, char16_t c) {
  if (ch.hidden) return;
  PrepareRun(ch);
  run_.AddChar(c);
}

void DocumentBuilder::EnsureBlock() {
  if (pendingBlock_) {
    cursor_.insertBlock();
    pendingBlock_ = false;
  }
}

void DocumentBuilder::FlushRun() {
  if (run_.Empty()) return;
  std::u16string text = run_.Take();
  RemoveNonText(text);
  // A run of nothing but removed characters must not open the pending block.
  if (text.empty()) return;
  EnsureBlock();
  cursor_.insertText(ToQString(text), CharFormat(runState_));
}

void DocumentBuilder::Paragraph(const ParaState& para, const CharState& ch) {
  FlushRun();
  // After a previous paragraph end this inserts the block for an empty paragraph. Without it, two
  // ends in a row would format the same block twice.
  EnsureBlock();
  cursor_.setBlockFormat(BlockFormat(para));
  cursor_.setBlockCharFormat(CharFormat(ch));
  pendingBlock_ = true;
}

QString DocumentBuilder::AddImageResource(const QImage& image) {
  const QString name = QStringLiteral("rtfimage:%1").arg(++imageCount_);
  doc_.addResource(QTextDocument::ImageResource, QUrl(name), QVariant(image));
  return name;
}

void DocumentBuilder::InsertImage(const QTextImageFormat& format) {
  FlushRun();
  EnsureBlock();
  cursor_.insertImage(format);
}

void DocumentBuilder::Finish(const ParaState& para, const CharState& ch) {
  FlushRun();
  // While a block is pending, the cursor is still in the last finished paragraph, whose formats
  // must not be overwritten.
  if (!pendingBlock_) {
    cursor_.setBlockFormat(BlockFormat(para));
    cursor_.setBlockCharFormat(CharFormat(ch));
  }
}

QTextCharFormat DocumentBuilder::CharFormat(const CharState& ch) {
  QTextCharFormat f;
  if (FontEntry* font = fonts_.Find(ch.font)) SetFontFamily(f, *font);
  // Sizes are in half points: 24 gives 12 points.
  f.setFontPointSize(ch.halfPoints / 2.0);
  f.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(ch.italic);
  f.setFontStrikeOut(ch.strike);
  if (ch.underline != kUnderlineNone) {
    f.setUnderlineStyle(UnderlineStyleOf(ch.underline));
    // Several kinds share one Qt style, double and single for example, so the exact kind is kept
    // beside it.
    f.setProperty(kUnderlineKind, ch.underline);
  }
  // Without a colour the property stays unset, and the default colour of the view applies.
  if (const std::optional<QColor> fore = colors_.Color(ch.fore)) f.setForeground(*fore);
  if (const std::optional<QColor> back = colors_.Color(ch.back)) f.setBackground(*back);
  if (ch.vertical == 1)
    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  else if (ch.vertical == 2)
    f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  if (ch.field >= 0 && ch.field < static_cast<int>(fields_.size())) {
    const Field& field = fields_[static_cast<std::size_t>(ch.field)];
    // A field that is no hyperlink has an empty address, and its text stays plain.
    if (!field.href.isEmpty()) {
      f.setAnchor(true);
      f.setAnchorHref(field.href);
    }
  }
  return f;
}

QTextBlockFormat DocumentBuilder::BlockFormat(const ParaState& p) {
  QTextBlockFormat b;
  switch (p.align) {
  case 1:
    b.setAlignment(Qt::AlignHCenter);
    break;
  case 2:
    b.setAlignment(Qt::AlignRight);
    break;
  case 3:
    b.setAlignment(Qt::AlignJustify);
    break;
  default:
    b.setAlignment(Qt::AlignLeft);
    break;
  }
  b.setLeftMargin(p.left / kTwipsPerPixel);
  b.setRightMargin(p.right / kTwipsPerPixel);
  b.setTextIndent(p.first / kTwipsPerPixel);
  b.setTopMargin(p.before / kTwipsPerPixel);
  b.setBottomMargin(p.after / kTwipsPerPixel);
  // Zero leaves Qt's own line height. With lineMultiple, 240 is a single line, so 360 gives 150
  // percent. Otherwise a positive value is a minimum (300 gives at least 20 pixels), and a
  // negative one is an exact height in either mode (-240 gives 16 pixels).
  if (p.line != 0) {
    if (p.lineMultiple && p.line > 0)
      b.setLineHeight(p.line * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (p.line > 0)
      b.setLineHeight(p.line / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
    else
      b.setLineHeight(-static_cast<double>(p.line) / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
  }
  if (p.rtl) b.setLayoutDirection(Qt::RightToLeft);
  if (!p.tabs.empty()) {
    QList<QTextOption::Tab> tabs;
    for (const TabStop& t : p.tabs) {
      QTextOption::Tab tab(t.twips / kTwipsPerPixel, t.type);
      // A delimiter tab lines text up at a given character, here the decimal point.
      if (t.type == QTextOption::DelimiterTab) tab.delimiter = QLatin1Char('.');
      tabs << tab;
    }
    b.setTabPositions(tabs);
  }
  return b;
}

} // namespace platform::rtf
