/*
 * Turns a text document into RTF in two passes over its blocks. The first pass gathers the fonts
 * and colours in use, because RTF puts its tables ahead of the text that refers to them by number.
 * The second writes each block as paragraph properties followed by one group per fragment, looking
 * the same fonts and colours up again to get their numbers. Both passes must therefore see the
 * same formats: an entry first met in the second pass would get a number that the written table
 * lacks. Text is escaped in one place, which also serves font names and link targets.
 */
#include "platform/text/rtf_writer.h"

#include "platform/text/rtf_format.h"
#include "platform/base/encoding.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextFragment>
#include <QUrl>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <vector>

namespace platform {

namespace {

using namespace rtf;

// Identity of a font table entry: runs share an entry only when all four fields agree, so one
// family used with two character sets gets two entries and each run keeps the right code page for
// its fallback bytes.
struct FontKey {
  QStringList families;
  int charset = 0;
  int familyClass = kFamilyNil;
  int pitch = 0;
  friend bool operator==(const FontKey&, const FontKey&) = default;
};

void AppendInt(std::string& out, long long v) {
  // The longest value, the lowest long long, takes 20 characters, so the conversion cannot run out
  // of room and ec needs no check.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), v);
  out.append(buf, end);
}

void Word(std::string& out, const char* word) {
  out += '\\';
  out += word;
}

// No delimiter is written after the number. What follows must not start with a digit, or it would
// be read as part of the parameter; callers add a space before text.
void Word(std::string& out, const char* word, long long v) {
  out += '\\';
  out += word;
  AppendInt(out, v);
}

long long Twips(double pixels) {
  return std::llround(pixels * kTwipsPerPixel);
}

const char* FamilyWord(int familyClass) {
  switch (familyClass) {
  case kFamilyRoman:
    return "froman";
  case kFamilySwiss:
    return "fswiss";
  case kFamilyModern:
    return "fmodern";
  case kFamilyScript:
    return "fscript";
  case kFamilyDecor:
    return "fdecor";
  case kFamilyTech:
    return "ftech";
  case kFamilyBidi:
    return "fbidi";
  default:
    return "fnil";
  }
}

// Holds the tables for one document while it is written. CollectTables fills fonts_ and colors_ in
// the order of first use, and an entry's place there fixes its number in the output, so entries
// may be appended but not moved or removed.
class Writer {
public:
  explicit Writer(const QTextDocument& doc) : doc_(doc) {}

  std::string Run() {
    CollectTables();
    std::string out;
    out.reserve(static_cast<std::size_t>(doc_.characterCount()) * 2 + 256);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
    const double tab = doc_.defaultTextOption().tabStopDistance();
    if (tab > 0) Word(out, "deftab", Twips(tab));
    out += "{\\fonttbl";
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
      const FontKey& f = fonts_[i];
      out += '{';
      Word(out, "f", static_cast<long long>(i));
      Word(out, FamilyWord(f.familyClass));
      if (f.pitch != 0) Word(out, "fprq", f.pitch);
      Word(out, "fcharset", f.charset);
      out += ' ';
      // The name's fallback bytes use the code page of the entry's own character set, as the text
      // set in that font does.
      const unsigned cp = CodePageFromCharset(f.charset, kAnsiCodePage);
      Text(out, f.families.value(0), cp, true);
      for (qsizetype a = 1; a < f.families.size(); ++a) {
        // The \* lets a reader that does not know \falt skip the whole group instead of taking the
        // alternative name for part of the font name.
        out += "{\\*\\falt ";
        Text(out, f.families[a], cp, true);
        out += '}';
      }
      out += ";}";
    }
    out += "}\r\n";
    if (!colors_.empty()) {
      // The lone semicolon is entry 0, the automatic colour, so the first collected colour becomes
      // number 1.
      out += "{\\colortbl ;";
      for (const QColor& c : colors_) {
        Word(out, "red", c.red());
        Word(out, "green", c.green());
        Word(out, "blue", c.blue());
        out += ';';
      }
      out += "}\r\n";
    }
    for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next())
      WriteBlock(out, block);
    out += "}\r\n";
    return out;
  }

private:
  FontKey KeyOf(const QTextCharFormat& f) const {
    FontKey k;
    // The list of families comes first; the single family property counts only when that list is
    // empty.
    QStringList families = f.fontFamilies().toStringList();
    if (families.isEmpty() && f.hasProperty(QTextFormat::FontFamily))
      families << f.stringProperty(QTextFormat::FontFamily);
    // No family: the entry has no name, which a reader takes as its own default font.
    k.families = families;
    k.charset = f.hasProperty(kCharset) ? f.intProperty(kCharset) : 0;
    k.familyClass = f.hasProperty(kFontFamilyClass) ? f.intProperty(kFontFamilyClass) : kFamilyNil;
    k.pitch = f.hasProperty(kFontPitch) ? f.intProperty(kFontPitch) : 0;
    return k;
  }

  int FontIndex(const QTextCharFormat& f) {
    const FontKey k = KeyOf(f);
    auto it = std::find(fonts_.begin(), fonts_.end(), k);
    if (it != fonts_.end()) return static_cast<int>(it - fonts_.begin());
    fonts_.push_back(k);
    return static_cast<int>(fonts_.size()) - 1;
  }

  int ColorIndex(const QColor& c) {
    // The alpha part is masked off, so colours that differ only in transparency share one entry.
    const QRgb rgb = c.rgb() & 0xFFFFFF;
    auto it = colorIndex_.find(rgb);
    if (it != colorIndex_.end()) return it->second;
    colors_.push_back(QColor::fromRgb(rgb));
    // Taken after the push, so the first colour gets 1, in step with the empty entry that opens
    // the table.
    const int index = static_cast<int>(colors_.size()); // entry 0 is the automatic colour
    colorIndex_.emplace(rgb, index);
    return index;
  }

  static bool HasBrush(const QTextCharFormat& f, QTextFormat::Property p) {
    return f.hasProperty(p) && f.brushProperty(p).style() != Qt::NoBrush;
  }

  void CollectFormat(const QTextCharFormat& f) {
    FontIndex(f);
    if (HasBrush(f, QTextFormat::ForegroundBrush)) ColorIndex(f.foreground().color());
    if (HasBrush(f, QTextFormat::BackgroundBrush)) ColorIndex(f.background().color());
  }

  // Visits the block formats as well as the fragments, since WriteBlock writes both; an empty
  // paragraph has no fragment, yet its font still needs an entry.
  void CollectTables() {
    for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
      CollectFormat(block.charFormat());
      for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        CollectFormat(it.fragment().charFormat());
    }
    if (fonts_.empty()) FontIndex(QTextCharFormat());
  }

  void CharProps(std::string& out, const QTextCharFormat& f) {
    Word(out, "plain");
    Word(out, "f", FontIndex(f));
    double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize()
                                                              : doc_.defaultFont().pointSizeF();
    // Qt reports a point size of -1 for a font sized in pixels, so a default font of that kind
    // ends up as 12 points.
    if (!(points > 0)) points = 12;
    // \fs counts half-points: 10.5 points become \fs21. The clamp keeps the result between 1 and
    // 3276 whatever size the format holds.
    Word(out, "fs", std::clamp<long long>(std::llround(points * 2), 1, 3276));
    if (f.fontWeight() >= QFont::DemiBold) Word(out, "b");
    if (f.fontItalic()) Word(out, "i");
    int underline = kUnderlineNone;
    // A stored underline kind wins over Qt's own underline style, which is consulted only when the
    // format has no such property.
    if (f.hasProperty(kUnderlineKind)) {
      underline = f.intProperty(kUnderlineKind);
    } else {
      switch (f.underlineStyle()) {
      case QTextCharFormat::NoUnderline:
        underline = f.fontUnderline() ? kUnderlineSingle : kUnderlineNone;
        break;
      case QTextCharFormat::DashUnderline:
        underline = kUnderlineDash;
        break;
      case QTextCharFormat::DotLine:
        underline = kUnderlineDotted;
        break;
      case QTextCharFormat::DashDotLine:
        underline = kUnderlineDashDot;
        break;
      case QTextCharFormat::DashDotDotLine:
        underline = kUnderlineDashDotDot;
        break;
      case QTextCharFormat::WaveUnderline:
        underline = kUnderlineWave;
        break;
      default:
        underline = kUnderlineSingle;
        break;
      }
    }
    // The stored kind is a plain integer property, so the range check lets only values between
    // none and the count reach UnderlineKeyword; other values write no underline.
    if (underline > kUnderlineNone && underline < kUnderlineKindCount)
      Word(out, UnderlineKeyword(underline));
    if (f.fontStrikeOut()) Word(out, "strike");
    if (HasBrush(f, QTextFormat::ForegroundBrush))
      Word(out, "cf", ColorIndex(f.foreground().color()));
    if (HasBrush(f, QTextFormat::BackgroundBrush))
      Word(out, "highlight", ColorIndex(f.background().color()));
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
      Word(out, "super");
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
      Word(out, "sub");
  }

  // Starts from \pard, which resets the paragraph to its defaults. Without it the settings of the
  // previous paragraph would carry over, and the zero indents and spacings left out below would
  // not read back as zero.
  void ParaProps(std::string& out, const QTextBlockFormat& b) {
    Word(out, "pard");
    if (b.layoutDirection() == Qt::RightToLeft) Word(out, "rtlpar");
    const Qt::Alignment h = b.alignment() & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignJustify)
      Word(out, "qj");
    else if (h & Qt::AlignHCenter)
      Word(out, "qc");
    else if (h & Qt::AlignRight)
      Word(out, "qr");
    else
      Word(out, "ql");
    if (long long v = Twips(b.leftMargin())) Word(out, "li", v);
    if (long long v = Twips(b.rightMargin())) Word(out, "ri", v);
    if (long long v = Twips(b.textIndent())) Word(out, "fi", v);
    if (long long v = Twips(b.topMargin())) Word(out, "sb", v);
    if (long long v = Twips(b.bottomMargin())) Word(out, "sa", v);
    switch (b.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
      // With \slmult1 the value counts 240ths of a single line: 150 percent becomes \sl360.
      Word(out, "sl", std::llround(b.lineHeight() * 240.0 / 100.0));
      Word(out, "slmult", 1);
      break;
    case QTextBlockFormat::FixedHeight:
      // The sign carries the meaning here: a negative \sl is an exact height, a positive one a
      // minimum. A fixed height of 20 pixels becomes \sl-300.
      Word(out, "sl", -Twips(b.lineHeight()));
      Word(out, "slmult", 0);
      break;
    case QTextBlockFormat::MinimumHeight:
      Word(out, "sl", Twips(b.lineHeight()));
      Word(out, "slmult", 0);
      break;
    default:
      break;
    }
    for (const QTextOption::Tab& tab : b.tabPositions()) {
      if (tab.type == QTextOption::RightTab)
        Word(out, "tqr");
      else if (tab.type == QTextOption::CenterTab)
        Word(out, "tqc");
      else if (tab.type == QTextOption::DelimiterTab)
        Word(out, "tqdec");
      // The alignment word has to come before its \tx, as it applies to the next tab position; a
      // left tab needs none.
      Word(out, "tx", Twips(tab.position));
    }
  }

  // The one-byte fallback of a character beyond ASCII in a code page, 0 when it has none.
  unsigned char Fallback(char16_t c, unsigned codePage) {
    // Symbol characters sit at U+F000 plus their byte, so the low byte is the fallback: U+F0B7
    // gives b7.
    if (codePage == kSymbolCodePage)
      return c >= 0xF020 && c <= 0xF0FF ? static_cast<unsigned char>(c & 0xFF) : 0;
    // The character fills the low 16 bits and the code page the bits above, so one map serves all
    // code pages. Misses are stored too, as 0, and are not converted again.
    const unsigned key = (codePage << 16) | c;
    auto it = fallback_.find(key);
    if (it != fallback_.end()) return it->second;
    std::string bytes;
    unsigned char b = 0;
    if (WideToMultiByte(std::u16string(1, c), codePage, bytes) && bytes.size() == 1 &&
        bytes[0] != '?')
      b = static_cast<unsigned char>(bytes[0]);
    fallback_.emplace(key, b);
    return b;
  }

  // Text, escaped. In a font name (name true) nothing but characters goes out.
  void Text(std::string& out, const QString& text, unsigned codePage, bool name = false) {
    static const char kHex[] = "0123456789abcdef";
    for (QChar qc : text) {
      const char16_t c = qc.unicode();
      if (c == u'\\' || c == u'{' || c == u'}') {
        out += '\\';
        out += static_cast<char>(c);
      } else if (c >= 0x20 && c < 0x7F) {
        // A semicolon ends a font table entry, so one inside a name would cut the name short.
        if (name && c == u';') continue;
        out += static_cast<char>(c);
      } else if (name && c < 0x80) {
        continue;
      } else if (c == u'\t') {
        // The space ends the control word and is consumed with it; without it a following letter
        // would join the keyword.
        out += "\\tab ";
      } else if (c == 0x2028 || c == u'\n') {
        out += "\\line ";
      } else if (c == 0x00A0) {
        out += "\\~";
      } else if (c == 0x00AD) {
        out += "\\-";
      } else if (c == 0x2011) {
        out += "\\_";
      } else if (c < 0x20 || c == 0x7F || c == 0xFFFC || c == 0x2029) {
        continue; // control characters, object marks and block ends carry no text
      } else {
        Word(out, "u", c > 0x7FFF ? static_cast<long long>(c) - 0x10000 : c);
        const unsigned char b = Fallback(c, codePage);
        if (b) {
          out += "\\'";
          out += kHex[b >> 4];
          out += kHex[b & 0xF];
        } else {
          out += '?';
        }
      }
    }
  }

  static void Hex(std::string& out, const QByteArray& data) {
    static const char kHex[] = "0123456789abcdef";
    // This line break also ends the control word before the data; without it the first hex digits
    // could be read as more of that word's number.
    out += "\r\n";
    int col = 0;
    for (char ch : data) {
      const unsigned char b = static_cast<unsigned char>(ch);
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
      if (++col == 64) {
        out += "\r\n";
        col = 0;
      }
    }
  }

  void Picture(std::string& out, const QTextImageFormat& f) {
    // A picture that still has its source bytes is written from them unchanged, with no new
    // encoding. Empty data or an empty kind writes nothing, and there is no falling back to the
    // PNG path.
    if (f.hasProperty(kPictureData)) {
      const QByteArray data = f.property(kPictureData).toByteArray();
      const QString kind = f.stringProperty(kPictureKind);
      if (data.isEmpty() || kind.isEmpty()) return;
      out += "{\\pict\\";
      out += kind.toLatin1().constData();
      if (int w = f.intProperty(kPictureWidth)) Word(out, "picw", w);
      if (int h = f.intProperty(kPictureHeight)) Word(out, "pich", h);
      Word(out, "picwgoal", Twips(f.width()));
      Word(out, "pichgoal", Twips(f.height()));
      Hex(out, data);
      out += "}";
      return;
    }
    QImage image;
    const QVariant res = doc_.resource(QTextDocument::ImageResource, QUrl(f.name()));
    if (res.canConvert<QImage>()) image = res.value<QImage>();
    if (image.isNull()) return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return;
    // Pixel counts come from the image and the goal sizes from the format, so a scaled picture
    // keeps its scale; a missing width or height falls back to the image's own.
    const double w = f.width() > 0 ? f.width() : image.width();
    const double h = f.height() > 0 ? f.height() : image.height();
    out += "{\\pict\\pngblip";
    Word(out, "picw", image.width());
    Word(out, "pich", image.height());
    Word(out, "picwgoal", Twips(w));
    Word(out, "pichgoal", Twips(h));
    Hex(out, png);
    out += "}";
  }

  // Backslashes must be doubled first, or the ones added before the quotes would be doubled as
  // well. This is the escaping of the field instruction; Text then adds that of RTF, so one
  // backslash in a link goes out as four.
  static void EscapeInstruction(QString& s) {
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('"'), QLatin1String("\\\""));
  }

  void WriteBlock(std::string& out, const QTextBlock& block) {
    ParaProps(out, block.blockFormat());
    // Written outside the run groups, so this format is the one in force at the closing \par and
    // applies to the paragraph mark.
    CharProps(out, block.charFormat());
    out += ' ';
    QString href;
    // The two braces close \fldrslt and \field, which stay open while href is not empty.
    auto closeLink = [&]() {
      if (!href.isEmpty()) out += "}}";
      href.clear();
    };
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      const QTextCharFormat f = frag.charFormat();
      const QString link = f.isAnchor() ? f.anchorHref() : QString();
      // Neighbouring fragments with the same target stay in one field, so a link that is partly
      // bold is not split.
      if (link != href) {
        closeLink();
        if (!link.isEmpty()) {
          QString inst = link;
          EscapeInstruction(inst);
          out += "{\\field{\\*\\fldinst{HYPERLINK \"";
          Text(out, inst, kAnsiCodePage);
          out += "\"}}{\\fldrslt";
          href = link;
        }
      }
      if (f.isImageFormat()) {
        const QTextImageFormat image = f.toImageFormat();
        const QString text = frag.text();
        out += '{';
        CharProps(out, image);
        // A fragment can hold several object marks with the same format; each one writes the
        // picture again.
        for (QChar c : text)
          if (c.unicode() == 0xFFFC) Picture(out, image);
        out += '}';
        continue;
      }
      out += '{';
      CharProps(out, f);
      out += ' ';
      // The font was registered by CollectTables, so this lookup adds nothing, and its character
      // set picks the code page for the fallbacks.
      const FontKey& key = fonts_[static_cast<std::size_t>(FontIndex(f))];
      Text(out, frag.text(), CodePageFromCharset(key.charset, kAnsiCodePage));
      out += '}';
    }
    // The field must end before the paragraph does, so a link that runs over two paragraphs
    // becomes two fields.
    closeLink();
    out += "\\par\r\n";
  }

  const QTextDocument& doc_;
  std::vector<FontKey> fonts_;
  std::vector<QColor> colors_;
  std::map<QRgb, int> colorIndex_;
  std::map<unsigned, unsigned char> fallback_;
};

} // namespace

std::string WriteRtf(const QTextDocument& doc) {
  return Writer(doc).Run();
}

} // namespace platform
