#include "platform/text/rtf_reader.h"

#include "platform/base/encoding.h"
#include "platform/imaging/embedded_picture.h"
#include "platform/text/rtf_format.h"

#include <QCache>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>
#include <QUrl>
#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace {

using namespace rtf;

constexpr int kDefaultHalfPoints = 24; // 12 points, as RTF defines it
constexpr int kMaxHalfPoints = 3276;   // 1638 points, the largest size Windows keeps
constexpr int kMaxKeywordLetters = 32;
constexpr double kTwipsPerPixel = 15.0; // 1440 twips per inch at 96 dots per inch
constexpr EmbeddedPictureLimits kPictureLimits{kRtfMaxPictureSide, kRtfMaxPicturePixels};

// 8-bit text in a code page, gathered until a whole run can be decoded (so the two bytes of a
// double-byte character that come as two \'xx escapes stay together).
class TextAccumulator {
public:
  void AddByte(unsigned char b, unsigned codePage) {
    if (b == 0) return;
    if (!bytes_.empty() && codePage != codePage_) Flush();
    if (b < 0x80 && bytes_.empty()) {
      text_ += static_cast<char16_t>(b);
      return;
    }
    codePage_ = codePage;
    bytes_ += static_cast<char>(b);
  }
  void AddChar(char16_t c) {
    Flush();
    if (c != 0) text_ += c;
  }
  bool Empty() const { return text_.empty() && bytes_.empty(); }
  // The text so far, with the pending bytes decoded.
  const std::u16string& Text() {
    Flush();
    return text_;
  }
  std::u16string Take() {
    Flush();
    std::u16string out;
    out.swap(text_);
    return out;
  }

private:
  void Flush() {
    if (bytes_.empty()) return;
    if (codePage_ == kSymbolCodePage) {
      for (unsigned char b : bytes_) text_ += static_cast<char16_t>(0xF000 + b);
    } else {
      std::u16string wide;
      if (MultiByteToWide(bytes_, codePage_, wide) ||
          MultiByteToWide(bytes_, kAnsiCodePage, wide)) {
        text_ += wide;
      } else {
        for (unsigned char b : bytes_) text_ += static_cast<char16_t>(b);
      }
    }
    bytes_.clear();
  }

  std::u16string text_;
  std::string bytes_;
  unsigned codePage_ = kAnsiCodePage;
};

QString ToQ(const std::u16string& s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

// Text for the document: control characters (tab aside) go, and so do the characters the
// document keeps for its own structure (object, frame and paragraph marks), which text must not
// forge.
void RemoveNonText(std::u16string& s) {
  std::erase_if(s, [](char16_t c) {
    return (c < 0x20 && c != u'\t') || c == 0x7F || c == 0x2029 || c == 0xFFFC || c == 0xFDD0 ||
           c == 0xFDD1;
  });
}

std::u16string Trimmed(const std::u16string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
  while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) --e;
  return s.substr(b, e - b);
}

struct FontEntry {
  TextAccumulator name;
  std::vector<TextAccumulator> altNames; // \*\fname and \*\falt
  bool nameDone = false;
  int charset = -1;
  int codePage = 0; // \cpg, when given
  int familyClass = kFamilyNil;
  int pitch = 0;
  bool altDone = false;
};

struct ColorEntry {
  QColor color;
  bool automatic = true;
};

struct Field {
  TextAccumulator instruction;
  QString href;
};

struct CharState {
  int font = -1; // -1: the default font (\deff)
  int halfPoints = kDefaultHalfPoints;
  bool bold = false;
  bool italic = false;
  bool strike = false;
  bool hidden = false;
  int underline = kUnderlineNone;
  int fore = 0; // colour table index; 0 is the automatic colour
  int back = 0;
  int vertical = 0; // 1 superscript, 2 subscript
  int field = -1;   // the field whose result this text is
  friend bool operator==(const CharState&, const CharState&) = default;
};

struct TabStop {
  int twips = 0;
  QTextOption::TabType type = QTextOption::LeftTab;
};

struct ParaState {
  int align = 0; // 0 left, 1 centre, 2 right, 3 justify
  int left = 0, right = 0, first = 0, before = 0, after = 0;
  int line = 0;
  bool lineMultiple = false;
  bool rtl = false;
  QTextOption::TabType nextTabType = QTextOption::LeftTab;
  std::vector<TabStop> tabs;
};

enum class Dest : unsigned char {
  Text,
  FontTable,
  FontAltName,
  ColorTable,
  Picture,
  FieldInstruction,
  Skip
};

struct GroupState {
  CharState ch;
  ParaState para;
  Dest dest = Dest::Text;
  int uc = 1;
  int fontEntry = -1; // the font table entry being read
  int field = -1;     // the field this group belongs to
  bool starred = false;
};

struct RtfPicture {
  EmbeddedPictureKind kind = EmbeddedPictureKind::None;
  QString keyword; // with its parameter: "wmetafile8"
  QByteArray data;
  bool tooLarge = false;
  int nibble = -1;
  int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
  CharState ch;
  int depth = 0;
};

// Words that open a destination whose content is not shown, starred or not.
bool IsIgnoredDestination(std::string_view w) {
  static constexpr std::string_view kWords[] = {
      "stylesheet",   "info",      "header",      "headerl",
      "headerr",      "headerf",   "footer",      "footerl",
      "footerr",      "footerf",   "footnote",    "annotation",
      "xe",           "tc",        "txe",         "rxe",
      "pn",           "pnseclvl",  "listtable",   "listoverridetable",
      "revtbl",       "rsidtbl",   "filetbl",     "pgdsctbl",
      "nonshppict",   "template",  "private",     "pntxta",
      "pntxtb",       "atnid",     "atnauthor",   "bkmkstart",
      "bkmkend",      "comment",   "doccomm",     "title",
      "subject",      "author",    "operator",    "keywords",
      "company",      "category",  "buptim",      "creatim",
      "printim",      "revtim",    "objdata",     "objclass",
      "objname",      "datafield", "themedata",   "colorschememapping",
      "latentstyles", "datastore", "generator",   "xmlnstbl",
      "mmathPr",      "userprops", "docvar",      "fldtype",
      "panose",       "password",  "passwordhash"};
  return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

class Reader {
public:
  Reader(std::u16string_view in, QTextDocument& doc) : in_(in), doc_(doc), cursor_(&doc) {}

  bool Run() {
    stack_.reserve(32);
    stack_.emplace_back();
    while (pos_ < in_.size() && !done_) {
      char16_t c = in_[pos_++];
      switch (c) {
      case u'{':
        OpenGroup();
        break;
      case u'}':
        CloseGroup();
        break;
      case u'\\':
        Control();
        break;
      case u'\r':
      case u'\n':
        break;
      default:
        Character(c);
        break;
      }
    }
    Finish();
    return !overflow_;
  }

private:
  GroupState& Cur() { return stack_.back(); }

  // --- groups

  void OpenGroup() {
    skip_ = 0;
    if (static_cast<int>(stack_.size()) - 1 >= kRtfMaxGroupDepth) {
      overflow_ = true;
      done_ = true;
      return;
    }
    GroupState copy = Cur();
    copy.starred = false;
    stack_.push_back(std::move(copy));
  }

  void CloseGroup() {
    skip_ = 0;
    if (stack_.size() <= 1) {
      // A closing brace with no group open: the document ended.
      done_ = true;
      return;
    }
    const int depth = static_cast<int>(stack_.size());
    if (picture_ && picture_->depth == depth) {
      std::optional<RtfPicture> pic = std::move(picture_);
      picture_.reset();
      stack_.pop_back();
      InsertPicture(*pic);
    } else {
      if (depth == 2)
        finalState_ = Cur(); // the document group: its formatting is in force at the end
      stack_.pop_back();
    }
    if (stack_.size() == 1) done_ = true; // the document group closed
  }

  // --- characters

  unsigned TextCodePage(const CharState& ch) {
    const FontEntry* f = FontFor(ch.font);
    return f ? FontCodePage(*f) : docCodePage_;
  }

  unsigned FontCodePage(const FontEntry& f) const {
    if (f.codePage > 0) return static_cast<unsigned>(f.codePage);
    if (f.charset < 0) return docCodePage_;
    return CodePageFromCharset(f.charset, docCodePage_);
  }

  FontEntry* FontFor(int index) {
    auto it = fonts_.find(index < 0 ? defaultFont_ : index);
    if (it == fonts_.end() && index >= 0) it = fonts_.find(defaultFont_);
    return it == fonts_.end() ? nullptr : &it->second;
  }

  // A byte (c below U+0100) or a character of its own (c from U+0100 on) of the input.
  void Character(char16_t c) {
    if (skip_ > 0) {
      --skip_;
      return;
    }
    GroupState& g = Cur();
    switch (g.dest) {
    case Dest::Text:
      if (c == u'\t')
        TextChar(u'\t');
      else if (c < 0x20)
        return;
      else if (c < 0x100)
        TextByte(static_cast<unsigned char>(c));
      else
        TextChar(c);
      break;
    case Dest::FontTable:
    case Dest::FontAltName:
      FontText(c, false);
      break;
    case Dest::ColorTable:
      if (c == u';') EndColor();
      break;
    case Dest::Picture:
      PictureHex(c);
      break;
    case Dest::FieldInstruction:
      if (g.field >= 0 && c >= 0x20) {
        if (c < 0x100)
          fields_[g.field].instruction.AddByte(static_cast<unsigned char>(c), docCodePage_);
        else
          fields_[g.field].instruction.AddChar(c);
      }
      break;
    case Dest::Skip:
      break;
    }
  }

  // Text of a font entry; unicode is true for a character that needs no code page.
  void FontText(char16_t c, bool unicode) {
    GroupState& g = Cur();
    if (g.fontEntry < 0) return;
    FontEntry& f = fonts_[g.fontEntry];
    if (g.dest == Dest::FontAltName) {
      if (f.altNames.empty() || f.altDone) return;
      if (!unicode && c == u';') {
        f.altDone = true;
        return;
      }
      AddTo(f.altNames.back(), c, unicode, FontCodePage(f));
      return;
    }
    if (f.nameDone) return;
    if (!unicode && c == u';') {
      f.nameDone = true;
      return;
    }
    AddTo(f.name, c, unicode, FontCodePage(f));
  }

  static void AddTo(TextAccumulator& acc, char16_t c, bool unicode, unsigned codePage) {
    if (!unicode && c < 0x20) return;
    if (!unicode && c < 0x100)
      acc.AddByte(static_cast<unsigned char>(c), codePage);
    else
      acc.AddChar(c);
  }

  void PrepareRun() {
    const CharState& ch = Cur().ch;
    if (!run_.Empty() && !(runState_ == ch)) FlushRun();
    runState_ = ch;
  }

  void TextByte(unsigned char b) {
    if (Cur().ch.hidden) return;
    PrepareRun();
    run_.AddByte(b, TextCodePage(Cur().ch));
  }

  void TextChar(char16_t c) {
    if (Cur().ch.hidden) return;
    PrepareRun();
    run_.AddChar(c);
  }

  // A character that came as \uN, \'xx or a symbol word: the destination decides where it goes.
  void UnicodeChar(char16_t c) {
    GroupState& g = Cur();
    switch (g.dest) {
    case Dest::Text:
      TextChar(c);
      break;
    case Dest::FontTable:
    case Dest::FontAltName:
      FontText(c, true);
      break;
    case Dest::FieldInstruction:
      if (g.field >= 0) fields_[g.field].instruction.AddChar(c);
      break;
    default:
      break;
    }
  }

  void EnsureBlock() {
    if (pendingBlock_) {
      cursor_.insertBlock();
      pendingBlock_ = false;
    }
  }

  void FlushRun() {
    if (run_.Empty()) return;
    std::u16string text = run_.Take();
    RemoveNonText(text);
    if (text.empty()) return;
    EnsureBlock();
    cursor_.insertText(ToQ(text), CharFormat(runState_));
  }

  void Paragraph() {
    if (Cur().dest != Dest::Text) return;
    FlushRun();
    EnsureBlock();
    cursor_.setBlockFormat(BlockFormat(Cur().para));
    cursor_.setBlockCharFormat(CharFormat(Cur().ch));
    pendingBlock_ = true;
  }

  void Finish() {
    picture_.reset();
    FlushRun();
    if (!pendingBlock_) {
      // The last paragraph had no \par: it takes the formatting in force at the end.
      const GroupState& g = finalState_ ? *finalState_ : Cur();
      cursor_.setBlockFormat(BlockFormat(g.para));
      cursor_.setBlockCharFormat(CharFormat(g.ch));
    }
  }

  // --- formats

  QTextCharFormat CharFormat(const CharState& ch) {
    QTextCharFormat f;
    if (FontEntry* font = FontFor(ch.font)) {
      QStringList families;
      std::u16string name = Trimmed(font->name.Text());
      if (!name.empty()) families << ToQ(name);
      for (TextAccumulator& alt : font->altNames) {
        std::u16string a = Trimmed(alt.Text());
        if (!a.empty() && !families.contains(ToQ(a))) families << ToQ(a);
      }
      if (!families.isEmpty()) f.setFontFamilies(families);
      switch (font->familyClass) {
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
      if (font->charset >= 0) f.setProperty(kCharset, font->charset);
      if (font->familyClass != kFamilyNil) f.setProperty(kFontFamilyClass, font->familyClass);
      if (font->pitch != 0) f.setProperty(kFontPitch, font->pitch);
    }
    f.setFontPointSize(ch.halfPoints / 2.0);
    f.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(ch.italic);
    f.setFontStrikeOut(ch.strike);
    if (ch.underline != kUnderlineNone) {
      f.setUnderlineStyle(UnderlineStyleOf(ch.underline));
      f.setProperty(kUnderlineKind, ch.underline);
    }
    if (ch.fore > 0 && ch.fore < static_cast<int>(colors_.size()) && !colors_[ch.fore].automatic)
      f.setForeground(colors_[ch.fore].color);
    if (ch.back > 0 && ch.back < static_cast<int>(colors_.size()) && !colors_[ch.back].automatic)
      f.setBackground(colors_[ch.back].color);
    if (ch.vertical == 1)
      f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (ch.vertical == 2)
      f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (ch.field >= 0 && ch.field < static_cast<int>(fields_.size()) &&
        !fields_[ch.field].href.isEmpty()) {
      f.setAnchor(true);
      f.setAnchorHref(fields_[ch.field].href);
    }
    return f;
  }

  static QTextBlockFormat BlockFormat(const ParaState& p) {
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
    if (p.line != 0) {
      if (p.lineMultiple && p.line > 0)
        b.setLineHeight(p.line * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
      else if (p.line > 0)
        b.setLineHeight(p.line / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
      else
        b.setLineHeight(-static_cast<double>(p.line) / kTwipsPerPixel,
                        QTextBlockFormat::FixedHeight);
    }
    if (p.rtl) b.setLayoutDirection(Qt::RightToLeft);
    if (!p.tabs.empty()) {
      QList<QTextOption::Tab> tabs;
      for (const TabStop& t : p.tabs) {
        QTextOption::Tab tab(t.twips / kTwipsPerPixel, t.type);
        if (t.type == QTextOption::DelimiterTab) tab.delimiter = QLatin1Char('.');
        tabs << tab;
      }
      b.setTabPositions(tabs);
    }
    return b;
  }

  // --- colour table

  void EndColor() {
    ColorEntry e;
    if (colorSet_) {
      e.color = QColor(red_, green_, blue_);
      e.automatic = false;
    }
    colors_.push_back(e);
    red_ = green_ = blue_ = 0;
    colorSet_ = false;
  }

  // --- pictures

  void PictureHex(char16_t c) {
    int v;
    if (c >= u'0' && c <= u'9')
      v = c - u'0';
    else if (c >= u'a' && c <= u'f')
      v = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
      v = c - u'A' + 10;
    else
      return;
    RtfPicture& p = *picture_;
    if (p.nibble < 0) {
      p.nibble = v;
      return;
    }
    PictureByte(static_cast<char>((p.nibble << 4) | v));
    p.nibble = -1;
  }

  void PictureByte(char b) {
    RtfPicture& p = *picture_;
    if (p.tooLarge) return;
    if (static_cast<std::size_t>(p.data.size()) >= kRtfMaxPictureBytes) {
      p.tooLarge = true;
      p.data = QByteArray();
      return;
    }
    p.data.append(b);
  }

  // Pictures decoded lately, by kind and bytes: a text that is loaded again and again (drawn
  // objects load theirs on every draw) decodes each picture once.
  static QCache<QByteArray, QImage>& DecodedPictures() {
    static QCache<QByteArray, QImage> cache(kRtfPictureCachePixels);
    return cache;
  }

  QImage DecodeImage(const RtfPicture& p) {
    const QByteArray key = p.keyword.toLatin1() + '\0' + p.data;
    if (const QImage* cached = DecodedPictures().object(key)) {
      if (!pictureBudget_.Take(static_cast<long long>(cached->width()) * cached->height()))
        return {};
      return *cached;
    }
    QImage image = DecodeEmbeddedPicture(p.kind, p.data, kPictureLimits, pictureBudget_);
    const long long pixels = static_cast<long long>(image.width()) * image.height();
    if (!image.isNull() && pixels <= kRtfPictureCachePixels)
      DecodedPictures().insert(key, new QImage(image), static_cast<qsizetype>(pixels));
    return image;
  }

  void InsertPicture(RtfPicture& p) {
    if (p.kind == EmbeddedPictureKind::None || p.tooLarge || p.data.isEmpty()) return;
    if (Cur().dest != Dest::Text || p.ch.hidden) return;
    QImage image = DecodeImage(p);
    const bool shown = !image.isNull();
    // Size on the page: the goal size in twips, else the picture's own size.
    double w = 0, h = 0;
    if (p.goalw > 0 && p.goalh > 0) {
      w = p.goalw / kTwipsPerPixel;
      h = p.goalh / kTwipsPerPixel;
    } else if (shown) {
      w = image.width();
      h = image.height();
    } else if (p.picw > 0 && p.pich > 0) {
      const bool metafile =
          p.kind == EmbeddedPictureKind::Wmf || p.kind == EmbeddedPictureKind::Emf;
      // Metafiles give their size in hundredths of a millimetre, bitmaps in pixels.
      w = metafile ? p.picw * 96.0 / 2540.0 : p.picw;
      h = metafile ? p.pich * 96.0 / 2540.0 : p.pich;
    }
    w = w * std::clamp(p.scalex, 1, 10000) / 100.0;
    h = h * std::clamp(p.scaley, 1, 10000) / 100.0;
    if (!(w >= 1 && h >= 1)) return;
    w = std::min(w, static_cast<double>(kRtfMaxPictureSide));
    h = std::min(h, static_cast<double>(kRtfMaxPictureSide));
    if (!shown) {
      // Shown as a blank of its size (one transparent pixel drawn at the size of the format).
      image = QImage(1, 1, QImage::Format_ARGB32);
      image.fill(Qt::transparent);
    }
    const QString name = QStringLiteral("rtfimage:%1").arg(++pictureCount_);
    doc_.addResource(QTextDocument::ImageResource, QUrl(name), QVariant(image));
    QTextImageFormat f;
    f.merge(CharFormat(p.ch));
    f.setName(name);
    f.setWidth(w);
    f.setHeight(h);
    {
      // The stored bytes go back out as they came, whether the picture is shown or not.
      f.setProperty(kPictureKind, p.keyword);
      f.setProperty(kPictureData, p.data);
      f.setProperty(kPictureWidth, p.picw);
      f.setProperty(kPictureHeight, p.pich);
    }
    FlushRun();
    EnsureBlock();
    cursor_.insertImage(f);
  }

  void StartPicture() {
    FlushRun();
    GroupState& g = Cur();
    g.dest = Dest::Picture;
    picture_.emplace();
    picture_->ch = g.ch;
    picture_->depth = static_cast<int>(stack_.size());
  }

  void PictureWord(std::string_view w, bool hasParam, int param) {
    RtfPicture& p = *picture_;
    auto kind = [&](EmbeddedPictureKind k) {
      p.kind = k;
      p.keyword = QString::fromLatin1(w.data(), static_cast<qsizetype>(w.size()));
      if (hasParam) p.keyword += QString::number(param);
    };
    if (w == "pngblip")
      kind(EmbeddedPictureKind::Png);
    else if (w == "jpegblip")
      kind(EmbeddedPictureKind::Jpeg);
    else if (w == "dibitmap")
      kind(EmbeddedPictureKind::PackedDib);
    else if (w == "wbitmap")
      kind(EmbeddedPictureKind::DeviceBitmap);
    else if (w == "wmetafile")
      kind(EmbeddedPictureKind::Wmf);
    else if (w == "emfblip")
      kind(EmbeddedPictureKind::Emf);
    else if (w == "macpict")
      kind(EmbeddedPictureKind::MacPict);
    else if (w == "pmmetafile")
      kind(EmbeddedPictureKind::Os2Metafile);
    else if (w == "picw")
      p.picw = param;
    else if (w == "pich")
      p.pich = param;
    else if (w == "picwgoal")
      p.goalw = param;
    else if (w == "pichgoal")
      p.goalh = param;
    else if (w == "picscalex")
      p.scalex = param;
    else if (w == "picscaley")
      p.scaley = param;
  }

  // --- fields

  // The address of a HYPERLINK field instruction, empty for any other field.
  static QString HyperlinkTarget(const std::u16string& instruction) {
    const QString inst = ToQ(instruction).trimmed();
    if (!inst.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) return {};
    QString rest = inst.mid(9);
    if (!rest.isEmpty() && !rest[0].isSpace()) return {};
    // Arguments: a quoted or bare address and switches; \l names a place in the document.
    QString address, place;
    int i = 0;
    const int n = static_cast<int>(rest.size());
    auto readArg = [&]() {
      while (i < n && rest[i].isSpace()) ++i;
      QString out;
      if (i < n && rest[i] == QLatin1Char('"')) {
        ++i;
        while (i < n && rest[i] != QLatin1Char('"')) {
          if (rest[i] == QLatin1Char('\\') && i + 1 < n &&
              (rest[i + 1] == QLatin1Char('\\') || rest[i + 1] == QLatin1Char('"')))
            ++i;
          out += rest[i++];
        }
        if (i < n) ++i;
      } else {
        while (i < n && !rest[i].isSpace()) out += rest[i++];
      }
      return out;
    };
    while (i < n) {
      while (i < n && rest[i].isSpace()) ++i;
      if (i >= n) break;
      if (rest[i] == QLatin1Char('\\') && i + 1 < n && rest[i + 1] != QLatin1Char('\\')) {
        const QChar sw = rest[i + 1].toLower();
        i += 2;
        if (sw == QLatin1Char('l'))
          place = readArg();
        else if (sw == QLatin1Char('o') || sw == QLatin1Char('t'))
          readArg();
        continue;
      }
      QString arg = readArg();
      if (address.isEmpty()) address = arg;
    }
    if (!place.isEmpty()) return address + QLatin1Char('#') + place;
    return address;
  }

  // --- control words

  void Control() {
    if (pos_ >= in_.size()) return;
    const char16_t c = in_[pos_];
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (!letter) {
      ++pos_;
      Symbol(c);
      return;
    }
    char word[kMaxKeywordLetters + 1];
    int len = 0;
    bool tooLong = false;
    while (pos_ < in_.size()) {
      const char16_t l = in_[pos_];
      if (!((l >= u'a' && l <= u'z') || (l >= u'A' && l <= u'Z'))) break;
      if (len < kMaxKeywordLetters)
        word[len++] = static_cast<char>(l);
      else
        tooLong = true;
      ++pos_;
    }
    word[len] = 0;
    bool hasParam = false;
    bool negative = false;
    long long value = 0;
    if (pos_ < in_.size() && in_[pos_] == u'-' && pos_ + 1 < in_.size() && in_[pos_ + 1] >= u'0' &&
        in_[pos_ + 1] <= u'9') {
      negative = true;
      ++pos_;
    }
    while (pos_ < in_.size() && in_[pos_] >= u'0' && in_[pos_] <= u'9') {
      hasParam = true;
      if (value < 100000000000LL) value = value * 10 + (in_[pos_] - u'0');
      ++pos_;
    }
    if (pos_ < in_.size() && in_[pos_] == u' ') ++pos_;
    if (negative) value = -value;
    value = std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max());
    if (tooLong) return;
    Word(std::string_view(word, static_cast<std::size_t>(len)), hasParam, static_cast<int>(value));
  }

  void Symbol(char16_t c) {
    GroupState& g = Cur();
    if (c == u'*') {
      g.starred = true;
      return;
    }
    if (c == u'\'') {
      int v = 0, digits = 0;
      while (digits < 2 && pos_ < in_.size()) {
        const char16_t h = in_[pos_];
        int d;
        if (h >= u'0' && h <= u'9')
          d = h - u'0';
        else if (h >= u'a' && h <= u'f')
          d = h - u'a' + 10;
        else if (h >= u'A' && h <= u'F')
          d = h - u'A' + 10;
        else
          break;
        v = v * 16 + d;
        ++digits;
        ++pos_;
      }
      if (skip_ > 0) {
        --skip_;
        return;
      }
      if (digits == 0) return;
      if (g.dest == Dest::Text) {
        TextByte(static_cast<unsigned char>(v));
      } else if (g.dest == Dest::FontTable || g.dest == Dest::FontAltName) {
        // An escaped byte is name text, never the ';' that ends a name.
        if (g.fontEntry >= 0) {
          FontEntry& f = fonts_[g.fontEntry];
          TextAccumulator* acc = nullptr;
          if (g.dest == Dest::FontAltName && !f.altNames.empty() && !f.altDone)
            acc = &f.altNames.back();
          else if (g.dest == Dest::FontTable && !f.nameDone)
            acc = &f.name;
          if (acc) acc->AddByte(static_cast<unsigned char>(v), FontCodePage(f));
        }
      } else if (g.dest == Dest::FieldInstruction && g.field >= 0) {
        fields_[g.field].instruction.AddByte(static_cast<unsigned char>(v), docCodePage_);
      }
      return;
    }
    if (skip_ > 0) {
      --skip_;
      return;
    }
    switch (c) {
    case u'\\':
    case u'{':
    case u'}':
      if (g.dest == Dest::Text)
        TextChar(c);
      else
        UnicodeChar(c);
      break;
    case u'~':
      UnicodeChar(0x00A0);
      break;
    case u'-':
      UnicodeChar(0x00AD);
      break;
    case u'_':
      UnicodeChar(0x2011);
      break;
    case u'\r':
    case u'\n':
      Paragraph();
      break;
    case u'\t':
      UnicodeChar(u'\t');
      break;
    default:
      break;
    }
  }

  void SkipBinary(int count) {
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    const std::size_t take = std::min(n, in_.size() - pos_);
    if (picture_ && Cur().dest == Dest::Picture && skip_ == 0) {
      for (std::size_t i = 0; i < take; ++i) PictureByte(static_cast<char>(in_[pos_ + i] & 0xFF));
    }
    pos_ += take;
    if (skip_ > 0) --skip_;
  }

  void Word(std::string_view w, bool hasParam, int param) {
    GroupState& g = Cur();
    // Binary data is skipped whatever the destination, or its bytes would be read as RTF.
    if (w == "bin") {
      SkipBinary(hasParam ? param : 0);
      return;
    }
    if (g.dest == Dest::Skip) return;
    const bool starred = g.starred;
    g.starred = false;
    if (starred) {
      // A starred destination is skipped unless it is one we read.
      if (w == "fldinst") {
        if (g.field >= 0) {
          FlushRun();
          g.dest = Dest::FieldInstruction;
        } else {
          g.dest = Dest::Skip;
        }
      } else if (w == "fname" || w == "falt") {
        if (g.dest == Dest::FontTable && g.fontEntry >= 0) {
          FontEntry& f = fonts_[g.fontEntry];
          f.altNames.emplace_back();
          f.altDone = false;
          g.dest = Dest::FontAltName;
        } else {
          g.dest = Dest::Skip;
        }
      } else if (w == "shppict") {
        // The picture of a shape: read; its \nonshppict twin is skipped.
      } else {
        g.dest = Dest::Skip;
      }
      return;
    }
    if (skip_ > 0) {
      --skip_;
      return;
    }
    const int p1 = hasParam ? param : 1; // toggles: no parameter or non-zero is on

    switch (g.dest) {
    case Dest::FontTable:
    case Dest::FontAltName:
      FontWord(w, hasParam, param);
      return;
    case Dest::ColorTable:
      if (w == "red")
        red_ = std::clamp(param, 0, 255), colorSet_ = true;
      else if (w == "green")
        green_ = std::clamp(param, 0, 255), colorSet_ = true;
      else if (w == "blue")
        blue_ = std::clamp(param, 0, 255), colorSet_ = true;
      return;
    case Dest::Picture:
      PictureWord(w, hasParam, param);
      return;
    case Dest::FieldInstruction:
      if (w == "u")
        Unicode(param);
      else if (w == "uc")
        g.uc = std::clamp(param, 0, 255);
      else if (IsIgnoredDestination(w))
        g.dest = Dest::Skip;
      return;
    default:
      break;
    }

    // Destinations in the text.
    if (w == "fonttbl") {
      FlushRun();
      g.dest = Dest::FontTable;
      g.fontEntry = -1;
      return;
    }
    if (w == "colortbl") {
      FlushRun();
      g.dest = Dest::ColorTable;
      red_ = green_ = blue_ = 0;
      colorSet_ = false;
      return;
    }
    if (w == "pict") {
      StartPicture();
      return;
    }
    if (w == "field") {
      FlushRun();
      fields_.emplace_back();
      g.field = static_cast<int>(fields_.size()) - 1;
      return;
    }
    if (w == "fldinst") {
      if (g.field >= 0) {
        FlushRun();
        g.dest = Dest::FieldInstruction;
      } else {
        g.dest = Dest::Skip;
      }
      return;
    }
    if (w == "fldrslt") {
      if (g.field >= 0) {
        Field& f = fields_[g.field];
        f.href = HyperlinkTarget(f.instruction.Text());
        g.ch.field = g.field;
      }
      return;
    }
    if (IsIgnoredDestination(w)) {
      FlushRun();
      g.dest = Dest::Skip;
      return;
    }

    CharState& ch = g.ch;
    ParaState& para = g.para;
    // Document.
    if (w == "ansi") {
      docCodePage_ = 1252;
    } else if (w == "mac") {
      docCodePage_ = 10000;
    } else if (w == "pc") {
      docCodePage_ = 437;
    } else if (w == "pca") {
      docCodePage_ = 850;
    } else if (w == "ansicpg") {
      if (hasParam && param > 0) docCodePage_ = static_cast<unsigned>(param);
    } else if (w == "deff") {
      defaultFont_ = param;
    } else if (w == "deftab") {
      if (param > 0) {
        QTextOption option = doc_.defaultTextOption();
        option.setTabStopDistance(std::min(param, 1440 * 22) / kTwipsPerPixel);
        doc_.setDefaultTextOption(option);
      }
    } else if (w == "uc") {
      g.uc = std::clamp(param, 0, 255);
    } else if (w == "u") {
      Unicode(param);
    }
    // Character formatting.
    else if (w == "plain") {
      const int field = ch.field;
      ch = CharState();
      ch.field = field;
    } else if (w == "f") {
      ch.font = hasParam ? param : -1;
    } else if (w == "fs") {
      ch.halfPoints = hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : kDefaultHalfPoints;
    } else if (w == "b") {
      ch.bold = p1 != 0;
    } else if (w == "i") {
      ch.italic = p1 != 0;
    } else if (w == "strike" || w == "striked") {
      ch.strike = p1 != 0;
    } else if (w == "v") {
      ch.hidden = p1 != 0;
    } else if (w == "ulnone") {
      ch.underline = kUnderlineNone;
    } else if (w.size() >= 2 && w.substr(0, 2) == "ul" && w != "ulc") {
      int kind = -1;
      for (int k = kUnderlineSingle; k < kUnderlineKindCount; ++k)
        if (w == UnderlineKeyword(k)) kind = k;
      if (kind >= 0) ch.underline = p1 != 0 ? kind : kUnderlineNone;
    } else if (w == "cf") {
      ch.fore = std::max(param, 0);
    } else if (w == "cb" || w == "highlight" || w == "chcbpat") {
      ch.back = std::max(param, 0);
    } else if (w == "super") {
      ch.vertical = 1;
    } else if (w == "sub") {
      ch.vertical = 2;
    } else if (w == "nosupersub") {
      ch.vertical = 0;
    }
    // Paragraph formatting.
    else if (w == "pard") {
      para = ParaState();
    } else if (w == "ql") {
      para.align = 0;
    } else if (w == "qc") {
      para.align = 1;
    } else if (w == "qr") {
      para.align = 2;
    } else if (w == "qj" || w == "qd") {
      para.align = 3;
    } else if (w == "li" || w == "lin") {
      para.left = ClampTwips(param);
    } else if (w == "ri" || w == "rin") {
      para.right = ClampTwips(param);
    } else if (w == "fi") {
      para.first = ClampTwips(param);
    } else if (w == "sb") {
      para.before = ClampTwips(param);
    } else if (w == "sa") {
      para.after = ClampTwips(param);
    } else if (w == "sl") {
      para.line = ClampTwips(param);
    } else if (w == "slmult") {
      para.lineMultiple = param != 0;
    } else if (w == "rtlpar") {
      para.rtl = true;
    } else if (w == "ltrpar") {
      para.rtl = false;
    } else if (w == "tqr") {
      para.nextTabType = QTextOption::RightTab;
    } else if (w == "tqc") {
      para.nextTabType = QTextOption::CenterTab;
    } else if (w == "tqdec") {
      para.nextTabType = QTextOption::DelimiterTab;
    } else if (w == "tx") {
      if (para.tabs.size() < 64) para.tabs.push_back({ClampTwips(param), para.nextTabType});
      para.nextTabType = QTextOption::LeftTab;
    }
    // Breaks and special characters.
    else if (w == "par" || w == "sect" || w == "page" || w == "row" || w == "nestrow") {
      Paragraph();
    } else if (w == "line") {
      UnicodeChar(0x2028);
    } else if (w == "tab" || w == "cell" || w == "nestcell") {
      UnicodeChar(u'\t');
    } else if (w == "emdash") {
      UnicodeChar(0x2014);
    } else if (w == "endash") {
      UnicodeChar(0x2013);
    } else if (w == "emspace") {
      UnicodeChar(0x2003);
    } else if (w == "enspace") {
      UnicodeChar(0x2002);
    } else if (w == "qmspace") {
      UnicodeChar(0x2005);
    } else if (w == "bullet") {
      UnicodeChar(0x2022);
    } else if (w == "lquote") {
      UnicodeChar(0x2018);
    } else if (w == "rquote") {
      UnicodeChar(0x2019);
    } else if (w == "ldblquote") {
      UnicodeChar(0x201C);
    } else if (w == "rdblquote") {
      UnicodeChar(0x201D);
    } else if (w == "zwj") {
      UnicodeChar(0x200D);
    } else if (w == "zwnj") {
      UnicodeChar(0x200C);
    } else if (w == "ltrmark") {
      UnicodeChar(0x200E);
    } else if (w == "rtlmark") {
      UnicodeChar(0x200F);
    }
    // Anything else is a word this reader does not know: ignored.
  }

  static int ClampTwips(int v) { return std::clamp(v, -31680 * 4, 31680 * 4); }

  void Unicode(int param) {
    int v = param;
    if (v < 0) v += 65536;
    if (v >= 0 && v <= 0xFFFF) UnicodeChar(static_cast<char16_t>(v));
    skip_ = Cur().uc;
  }

  void FontWord(std::string_view w, bool hasParam, int param) {
    GroupState& g = Cur();
    if (w == "f") {
      g.fontEntry = param;
      fonts_[param];
      return;
    }
    if (w == "u") {
      Unicode(param);
      return;
    }
    if (w == "uc") {
      g.uc = std::clamp(param, 0, 255);
      return;
    }
    if (g.fontEntry < 0) return;
    FontEntry& f = fonts_[g.fontEntry];
    if (w == "fcharset")
      f.charset = std::clamp(param, 0, 255);
    else if (w == "cpg")
      f.codePage = std::max(param, 0);
    else if (w == "fprq")
      f.pitch = std::clamp(param, 0, 2);
    else if (w == "fnil")
      f.familyClass = kFamilyNil;
    else if (w == "froman")
      f.familyClass = kFamilyRoman;
    else if (w == "fswiss")
      f.familyClass = kFamilySwiss;
    else if (w == "fmodern")
      f.familyClass = kFamilyModern;
    else if (w == "fscript")
      f.familyClass = kFamilyScript;
    else if (w == "fdecor")
      f.familyClass = kFamilyDecor;
    else if (w == "ftech")
      f.familyClass = kFamilyTech;
    else if (w == "fbidi")
      f.familyClass = kFamilyBidi;
    else if (IsIgnoredDestination(w))
      g.dest = Dest::Skip;
  }

  std::u16string_view in_;
  std::size_t pos_ = 0;
  QTextDocument& doc_;
  QTextCursor cursor_;
  std::vector<GroupState> stack_;
  bool done_ = false;
  bool overflow_ = false;
  int skip_ = 0; // characters still to skip after a \u
  unsigned docCodePage_ = kAnsiCodePage;
  int defaultFont_ = 0;
  std::map<int, FontEntry> fonts_;
  std::vector<ColorEntry> colors_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorSet_ = false;
  std::vector<Field> fields_;
  std::optional<RtfPicture> picture_;
  int pictureCount_ = 0;
  PixelBudget pictureBudget_{kRtfMaxDocumentPixels};
  TextAccumulator run_;
  CharState runState_;
  bool pendingBlock_ = false;
  std::optional<GroupState> finalState_;
};

void PrepareDocument(QTextDocument& doc) {
  doc.clear();
  doc.setUndoRedoEnabled(false);
  QTextOption option = doc.defaultTextOption();
  option.setTabStopDistance(kRtfDefaultTabTwips / kTwipsPerPixel);
  doc.setDefaultTextOption(option);
}

bool ReadPlainText(std::u16string_view text, QTextDocument& doc) {
  QTextCursor cursor(&doc);
  TextAccumulator line;
  bool first = true;
  auto endLine = [&]() {
    if (!first) cursor.insertBlock();
    first = false;
    std::u16string t = line.Take();
    RemoveNonText(t);
    if (!t.empty()) cursor.insertText(ToQ(t));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      endLine();
      continue;
    }
    if (c < 0x100)
      line.AddByte(static_cast<unsigned char>(c), kAnsiCodePage);
    else
      line.AddChar(c);
  }
  if (!line.Empty() || first) endLine();
  return true;
}

bool StartsWithRtf(std::u16string_view text) {
  return text.size() >= 5 && text.substr(0, 5) == u"{\\rtf";
}

} // namespace

bool ReadRtf(std::u16string_view text, QTextDocument& doc) {
  PrepareDocument(doc);
  if (!StartsWithRtf(text)) return ReadPlainText(text, doc);
  Reader reader(text, doc);
  return reader.Run();
}

bool ReadRtf(std::string_view bytes, QTextDocument& doc) {
  std::u16string wide(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) wide[i] = static_cast<unsigned char>(bytes[i]);
  return ReadRtf(std::u16string_view(wide), doc);
}

} // namespace platform
