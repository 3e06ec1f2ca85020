/*
 * Runs RTF through ReadRtf into a QTextDocument and checks the text, formats, links and pictures
 * that come out. The first group reads fixtures written by other programs; the rest uses short
 * inline documents for single features, then damaged, oversized and non-RTF input. Most tests find
 * a run or paragraph by its text with FormatOf or BlockFormatOf, so the inline documents use
 * distinct letters. ReadRtf fills the document even when it reports failure, so text read before
 * the damage can still be checked.
 */
#include "platform/text/rtf_reader.h"

#include "platform/text/rtf_format.h"
#include "rtf_test_util.h"

#include <QBuffer>
#include <QImage>
#include <QTextFragment>
#include <QUrl>
#include <gtest/gtest.h>
#include <string>

using namespace rtf_test;
using platform::ReadRtf;

namespace {

// Reads into a fresh document, so nothing carries over between cases. The result flag is optional,
// as many cases care only about the text.
QString Read(std::string_view rtf, bool* ok = nullptr) {
  QTextDocument doc;
  const bool result = ReadRtf(rtf, doc);
  if (ok) *ok = result;
  return PlainText(doc);
}

// The \pict destination takes its data as hex digits unless \bin introduces raw bytes.
std::string Hex(const QByteArray& bytes) {
  return bytes.toHex().toStdString();
}

// Finds the first image in document order. Without one the answer is a null image and the caller's
// format stays untouched.
QImage ImageOf(const QTextDocument& doc, QTextImageFormat* format = nullptr) {
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) {
        const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
        if (format) *format = f;
        // The character format carries only a name; the pixels are a document resource stored
        // under that name, and a missing resource gives a null image.
        return doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
      }
  return {};
}

} // namespace

// Documents written by LibreOffice, pandoc and enscript read to the text LibreOffice extracts.
TEST(RtfReaderFixtures, TextMatchesWhatLibreOfficeExtracts) {
  for (const char* name :
       {"styles", "international", "paragraphs", "picture", "plain", "pandoc", "enscript"}) {
    SCOPED_TRACE(name);
    const std::string rtf = ReadFixture((std::string(name) + ".rtf").c_str());
    // Stops at a fixture that could not be read, which would otherwise show up as a confusing text
    // difference.
    ASSERT_FALSE(rtf.empty());
    QTextDocument doc;
    EXPECT_TRUE(ReadRtf(rtf, doc));
    EXPECT_EQ(PlainText(doc), ExtractedText((std::string(name) + ".lo.txt").c_str()));
  }
}

TEST(RtfReaderFixtures, LibreOfficeFontsSizesColoursAndAlignment) {
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf(ReadFixture("styles.rtf"), doc));
  struct Case {
    const char* text;
    const char* family;
    double points;
    bool bold, italic;
    Qt::Alignment align;
  };
  const Case cases[] = {
      {"Plain sans", "Liberation Sans", 12, false, false, Qt::AlignLeft},
      {"Bold serif", "Liberation Serif", 20, true, false, Qt::AlignHCenter},
      {"Italic mono", "DejaVu Sans Mono", 10, false, true, Qt::AlignRight},
      {"Underlined", "Liberation Sans", 14, false, false, Qt::AlignJustify},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QTextCharFormat f = FormatOf(doc, QString::fromLatin1(c.text));
    EXPECT_EQ(FamilyOf(f), QString::fromLatin1(c.family));
    EXPECT_DOUBLE_EQ(f.fontPointSize(), c.points);
    EXPECT_EQ(f.fontWeight() == QFont::Bold, c.bold);
    EXPECT_EQ(f.fontItalic(), c.italic);
    // The alignment value may carry vertical flags as well, so only the horizontal part is
    // compared.
    EXPECT_EQ(BlockFormatOf(doc, QString::fromLatin1(c.text)).alignment() &
                  Qt::AlignHorizontal_Mask,
              c.align);
  }
  // The alternative name LibreOffice gives ({\*\falt Arial}) is the next family to try.
  EXPECT_EQ(FormatOf(doc, "Plain sans").fontFamilies().toStringList(),
            QStringList({"Liberation Sans", "Arial"}));
  EXPECT_EQ(FormatOf(doc, "Underlined").underlineStyle(), QTextCharFormat::SingleUnderline);
  // The run after the underlined word must not inherit the underline.
  EXPECT_FALSE(FormatOf(doc, " and struck").fontUnderline());
  EXPECT_TRUE(FormatOf(doc, "struck").fontStrikeOut());
  EXPECT_EQ(FormatOf(doc, "red and").foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(FormatOf(doc, "blue").foreground().color(), QColor(0, 0, 255));
  // Text without a colour leaves the property unset instead of storing black, so the view's own
  // text colour applies.
  EXPECT_FALSE(FormatOf(doc, "Plain sans").hasProperty(QTextFormat::ForegroundBrush));

  const QTextCharFormat link = FormatOf(doc, "the example page");
  EXPECT_TRUE(link.isAnchor());
  EXPECT_EQ(link.anchorHref(), "https://example.org/page");
  EXPECT_EQ(link.foreground().color(), QColor(0, 0, 128)); // LibreOffice's link colour \cf9
  // The link ends with its field; the text after it is ordinary again.
  EXPECT_FALSE(FormatOf(doc, " here.").isAnchor());
}

TEST(RtfReaderFixtures, LibreOfficeParagraphIndentsSpacingAndBreaks) {
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf(ReadFixture("paragraphs.rtf"), doc));
  // Twips at 96 dots per inch: 1440 twips are 96 pixels.
  const QTextBlockFormat left = BlockFormatOf(doc, "Indented by one inch");
  EXPECT_DOUBLE_EQ(left.leftMargin(), 96);
  EXPECT_DOUBLE_EQ(left.textIndent(), 0);
  EXPECT_EQ(left.lineHeightType(), QTextBlockFormat::ProportionalHeight);
  // With \slmult1 the unit is 1/240 of a line: 276 / 240 is 1.15, so 115 percent.
  EXPECT_DOUBLE_EQ(left.lineHeight(), 115); // \sl276\slmult1
  const QTextBlockFormat first = BlockFormatOf(doc, "First line indented");
  // One pixel is 15 twips, so these 48 pixels stand for 720 twips, and the 24 pixels above the
  // paragraph for 360.
  EXPECT_DOUBLE_EQ(first.textIndent(), 48);
  EXPECT_DOUBLE_EQ(first.topMargin(), 24);
  EXPECT_NEAR(first.bottomMargin(), 140 / 15.0, 1e-9);
  EXPECT_DOUBLE_EQ(BlockFormatOf(doc, "Right margin").rightMargin(), 192);
  // \line breaks the line inside the paragraph.
  EXPECT_TRUE(doc.find("Line one").block().text().contains(QChar::LineSeparator));
  // The \line break adds no block, so only real paragraphs are counted.
  EXPECT_EQ(doc.blockCount(), 4);
}

TEST(RtfReaderFixtures, LibreOfficePngPictureAtItsGoalSize) {
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf(ReadFixture("picture.rtf"), doc));
  QTextImageFormat f;
  const QImage image = ImageOf(doc, &f);
  ASSERT_FALSE(image.isNull());
  // The image keeps its own pixels; the display size lives in the format and is checked apart.
  EXPECT_EQ(image.size(), QSize(4, 2));
  EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(image.pixel(3, 1)), QColor(0, 0, 255));
  // \picwgoal60 at \picscalex1000: 600 twips, 40 pixels; the \nonshppict twin is not read.
  EXPECT_DOUBLE_EQ(f.width(), 40);
  EXPECT_DOUBLE_EQ(f.height(), 20);
  // The two extra characters are the image's placeholder and the final paragraph separator.
  // Reading the second copy of the picture as well would make it three.
  EXPECT_EQ(doc.characterCount(), QString("Before  after.").size() + 2);
}

TEST(RtfReaderFixtures, PandocRunsLinksAndGroupedParagraphs) {
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf(ReadFixture("pandoc.rtf"), doc));
  EXPECT_EQ(FamilyOf(FormatOf(doc, "A heading")), "Helvetica");
  EXPECT_DOUBLE_EQ(FormatOf(doc, "A heading").fontPointSize(), 18);
  EXPECT_EQ(FormatOf(doc, "bold").fontWeight(), QFont::Bold);
  // Bold ends with the group that set it.
  EXPECT_EQ(FormatOf(doc, " and").fontWeight(), QFont::Normal);
  EXPECT_TRUE(FormatOf(doc, "italic").fontItalic());
  EXPECT_EQ(FormatOf(doc, "link").anchorHref(), "https://example.com/x");
  EXPECT_TRUE(FormatOf(doc, "link").fontUnderline());
  EXPECT_EQ(FamilyOf(FormatOf(doc, "code")), "Courier");
  // 720 twips, half an inch. The next check shows that the indent does not leak into the following
  // paragraph.
  EXPECT_DOUBLE_EQ(BlockFormatOf(doc, "A quoted").leftMargin(), 48);
  EXPECT_DOUBLE_EQ(BlockFormatOf(doc, "Second paragraph").leftMargin(), 0);
  EXPECT_DOUBLE_EQ(BlockFormatOf(doc, "Some").bottomMargin(), 12); // \sa180
}

TEST(RtfReaderFixtures, EnscriptColoursAndLineBreaks) {
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf(ReadFixture("enscript.rtf"), doc));
  EXPECT_EQ(doc.blockCount(), 1); // enscript breaks lines with \line only
  EXPECT_EQ(FamilyOf(FormatOf(doc, "int")), "Courier New");
  EXPECT_EQ(FormatOf(doc, "int").foreground().color(), QColor(34, 139, 34));
  EXPECT_EQ(FormatOf(doc, "int").fontWeight(), QFont::Bold);
  EXPECT_EQ(FormatOf(doc, "/* done").foreground().color(), QColor(178, 34, 34));
  EXPECT_TRUE(FormatOf(doc, "/* done").fontItalic());
  // Uncoloured code between coloured runs goes back to no colour at all.
  EXPECT_FALSE(FormatOf(doc, "() {").hasProperty(QTextFormat::ForegroundBrush));
}

// 8-bit text is decoded in the code page of its font's character set, else of \ansicpg.
TEST(RtfReader, EightBitTextUsesTheFontsCodePage) {
  struct Case {
    const char* rtf;
    const char16_t* text;
  };
  // The font's \cpg wins over its \fcharset, which wins over \ansicpg; charset 1 means default and
  // defers to \ansicpg. So byte CF is П under charset 204 and Ï under charset 0, even in a
  // document declared as 1251. The inputs leave out the last closing brace, and their text is
  // still read.
  const Case cases[] = {
      {R"({\rtf1\ansi{\fonttbl{\f0\fcharset204 Arial CYR;}}\f0 \'cf\'f0\'e8)", u"При"},
      {R"({\rtf1\ansi{\fonttbl{\f0\fcharset0 Arial;}}\f0 caf\'e9 \'80)", u"café €"},
      {R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0 Arial;}}\f0 \'cf)", u"П"},
      {R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset1 Arial;}}\f0 \'cf)", u"П"},
      {R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset0 Arial;}}\f0 \'cf)", u"Ï"},
      {R"({\rtf1\ansi{\fonttbl{\f0\fcharset161 Arial;}}\f0 \'e1)", u"α"},
      {R"({\rtf1\ansi{\fonttbl{\f0\fcharset238 Arial;}}\f0 \'b9)", u"ą"},
      {R"({\rtf1\ansi{\fonttbl{\f0\fcharset0\cpg1251 Arial;}}\f0 \'cf)", u"П"},
      // A double-byte character split over two escapes, and one written raw.
      {R"({\rtf1\ansi{\fonttbl{\f0\fcharset128 MS Gothic;}}\f0 \'82\'a0x)", u"あx"},
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0 \x82\xa0", u"あ"},
      // A symbol font's bytes are the private-use characters Windows gives them.
      {R"({\rtf1\ansi{\fonttbl{\f0\fcharset2 Symbol;}}\f0 \'b7)", u"\uF0B7"},
      // Switching fonts switches code pages inside one paragraph.
      {R"({\rtf1\ansi{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset204 B;}}\f0\'e9\f1\'e9)", u"éй"},
      // An undefined font falls back to the default one.
      {R"({\rtf1\ansi\deff1{\fonttbl{\f1\fcharset204 B;}}\f7\'e9)", u"й"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rtf);
    EXPECT_EQ(Read(c.rtf), QString::fromUtf16(c.text));
  }
}

TEST(RtfReader, FontTableNamesAndCharsets) {
  QTextDocument doc;
  ReadRtf(
      std::string_view(R"({\rtf1\ansi{\fonttbl{\f0\fswiss\fcharset204{\*\fname Arial;}Arial CYR;})"
                       R"({\f1\froman\fprq2\fcharset0 Times{\*\panose 0102}{\*\falt Serif} New;}})"
                       R"(\f0 a\f1 b})"),
      doc);
  const QTextCharFormat a = FormatOf(doc, "a");
  // The table name comes first and the \fname or \falt name after it, as a fallback family.
  EXPECT_EQ(a.fontFamilies().toStringList(), QStringList({"Arial CYR", "Arial"}));
  // Charset, family class and pitch have no Qt counterpart in a character format, so they are kept
  // as custom properties.
  EXPECT_EQ(a.intProperty(platform::rtf::kCharset), 204);
  EXPECT_EQ(a.intProperty(platform::rtf::kFontFamilyClass), platform::rtf::kFamilySwiss);
  const QTextCharFormat b = FormatOf(doc, "b");
  // The name is collected across nested groups: "Times" and " New" stand on either side of two of
  // them, and neither the panose digits nor the alternative name end up in it.
  EXPECT_EQ(b.fontFamilies().toStringList(), QStringList({"Times New", "Serif"}));
  EXPECT_EQ(b.intProperty(platform::rtf::kFontPitch), 2);
}

// \u takes the place of the \uc fallback characters that follow it.
TEST(RtfReader, UnicodeEscapesSkipTheirFallback) {
  struct Case {
    const char* rtf;
    const char16_t* text;
  };
  const Case cases[] = {
      {R"({\rtf1 \u1055?x})", u"Пx"},
      {R"({\rtf1 \u1055\'cfx})", u"Пx"},
      {R"({\rtf1 \uc2\u1055??x})", u"Пx"},
      {R"({\rtf1 \uc0\u1055 x})", u"Пx"},
      {R"({\rtf1 \u-3913?})", u"\uF0B7"},
      {R"({\rtf1 \u-10179?\u-8704?})", u"\U0001F600"},
      // The fallback ends with the group.
      {R"({\rtf1 {\uc3\u1055?}x})", u"Пx"},
      // A control word counts as one fallback character.
      {R"({\rtf1 \u1055\emdash x})", u"Пx"},
      {R"({\rtf1 {\uc2 a}\u1055?x})", u"aПx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rtf);
    EXPECT_EQ(Read(c.rtf), QString::fromUtf16(c.text));
  }
}

// The text formatted-text records hold by default reads as Arial at 14 points.
TEST(RtfReader, DefaultFormattedTextRecord) {
  const char* rtf =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fcharset0 "
      "Arial;}{\\f1\\fswiss\\fcharset204{\\*\\fname Arial;}Arial CYR;}}\r\n"
      "\\viewkind4\\uc1\\pard\\lang1033\\f0\\fs28 Formatted Text\\lang1049\\f1\\par\r\n}\r\n";
  QTextDocument doc;
  EXPECT_TRUE(ReadRtf(std::string_view(rtf), doc));
  EXPECT_EQ(doc.toPlainText(), "Formatted Text"); // the closing \par adds no empty paragraph
  const QTextCharFormat f = FormatOf(doc, "Formatted");
  EXPECT_EQ(FamilyOf(f), "Arial");
  // \fs counts half points, so 28 means 14 points.
  EXPECT_DOUBLE_EQ(f.fontPointSize(), 14);
  EXPECT_EQ(f.fontWeight(), QFont::Normal);
}

TEST(RtfReader, CharacterFormatting) {
  QTextDocument doc;
  // The empty entry before the first semicolon is colour 0, the automatic one; red is 1 and green
  // is 2. The space after a control word only ends the word, so the text has no spaces between its
  // letters.
  ReadRtf(std::string_view(R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green128\blue0;})"
                           R"(\b B\b0 n\i I\i0 \ul U\ulnone \uldb D\ul0 \ulwave W\uld o\ulnone )"
                           R"(\strike S\strike0 \cf1 R\cf0 a\highlight2 H\highlight0 \cb2 K\cb0 )"
                           R"(\super P\nosupersub \sub Q\nosupersub {\v hidden}\fs40 L\plain m})"),
          doc);
  // The \v text is missing because hidden text is not put into the document.
  EXPECT_EQ(PlainText(doc), "BnIUDWoSRaHKPQLm");
  EXPECT_EQ(FormatOf(doc, "B").fontWeight(), QFont::Bold);
  EXPECT_EQ(FormatOf(doc, "n").fontWeight(), QFont::Normal);
  EXPECT_TRUE(FormatOf(doc, "I").fontItalic());
  EXPECT_EQ(FormatOf(doc, "U").underlineStyle(), QTextCharFormat::SingleUnderline);
  // Qt has no double underline style, so the kind is kept in a property of its own.
  EXPECT_EQ(FormatOf(doc, "D").intProperty(platform::rtf::kUnderlineKind),
            platform::rtf::kUnderlineDouble);
  EXPECT_EQ(FormatOf(doc, "W").underlineStyle(), QTextCharFormat::WaveUnderline);
  EXPECT_EQ(FormatOf(doc, "o").underlineStyle(), QTextCharFormat::DotLine);
  EXPECT_TRUE(FormatOf(doc, "S").fontStrikeOut());
  EXPECT_EQ(FormatOf(doc, "R").foreground().color(), QColor(255, 0, 0));
  EXPECT_FALSE(FormatOf(doc, "a").hasProperty(QTextFormat::ForegroundBrush)); // \cf0: automatic
  EXPECT_EQ(FormatOf(doc, "H").background().color(), QColor(0, 128, 0));
  // \highlight and \cb both end up as the background brush, and 0 clears each of them.
  EXPECT_EQ(FormatOf(doc, "K").background().color(), QColor(0, 128, 0));
  EXPECT_EQ(FormatOf(doc, "P").verticalAlignment(), QTextCharFormat::AlignSuperScript);
  EXPECT_EQ(FormatOf(doc, "Q").verticalAlignment(), QTextCharFormat::AlignSubScript);
  // \plain right after this run must undo the size, along with the rest of the formatting.
  EXPECT_DOUBLE_EQ(FormatOf(doc, "L").fontPointSize(), 20);
  EXPECT_DOUBLE_EQ(FormatOf(doc, "m").fontPointSize(), 12); // \plain: RTF's 12 points
  EXPECT_DOUBLE_EQ(FormatOf(doc, "B").fontPointSize(), 12);
}

TEST(RtfReader, ParagraphFormatting) {
  QTextDocument doc;
  // At 15 twips to the pixel, 300, 150, -150, 60 and 120 twips become 20, 10, -10, 4 and 8 pixels.
  ReadRtf(std::string_view(R"({\rtf1\deftab1440 \qc\li300\ri150\fi-150\sb60\sa120 a\par )"
                           R"(b\par\pard c\par\sl-300 d\par\sl360\slmult0 e\par)"
                           R"(\pard\tqr\tx2880\tx4320 f\tab g\par{\pard\qr h\par}i\par\rtlpar j})"),
          doc);
  // Nine blocks for ten letters, because f and g share a paragraph with a tab between them.
  EXPECT_EQ(doc.blockCount(), 9);
  const QTextBlockFormat a = BlockFormatOf(doc, "a");
  EXPECT_EQ(a.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_DOUBLE_EQ(a.leftMargin(), 20);
  EXPECT_DOUBLE_EQ(a.rightMargin(), 10);
  EXPECT_DOUBLE_EQ(a.textIndent(), -10);
  EXPECT_DOUBLE_EQ(a.topMargin(), 4);
  EXPECT_DOUBLE_EQ(a.bottomMargin(), 8);
  // Paragraph properties last until \pard.
  EXPECT_EQ(BlockFormatOf(doc, "b").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(BlockFormatOf(doc, "c").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_DOUBLE_EQ(BlockFormatOf(doc, "c").leftMargin(), 0);
  // Without a multiple, the sign of \sl decides: -300 is an exact height of 20 pixels, 360 a
  // minimum of 24.
  EXPECT_EQ(BlockFormatOf(doc, "d").lineHeightType(), QTextBlockFormat::FixedHeight);
  EXPECT_DOUBLE_EQ(BlockFormatOf(doc, "d").lineHeight(), 20);
  EXPECT_EQ(BlockFormatOf(doc, "e").lineHeightType(), QTextBlockFormat::MinimumHeight);
  EXPECT_DOUBLE_EQ(BlockFormatOf(doc, "e").lineHeight(), 24);
  const QList<QTextOption::Tab> tabs = BlockFormatOf(doc, "f").tabPositions();
  ASSERT_EQ(tabs.size(), 2);
  // \tqr applies only to the next \tx, so the stop at 2880 twips (192 pixels) is a right tab and
  // the one after it is a left tab again.
  EXPECT_EQ(tabs[0].type, QTextOption::RightTab);
  EXPECT_DOUBLE_EQ(tabs[0].position, 192);
  EXPECT_EQ(tabs[1].type, QTextOption::LeftTab);
  // A group keeps its paragraph properties to itself.
  EXPECT_EQ(BlockFormatOf(doc, "h").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(BlockFormatOf(doc, "i").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  // Text after the last \par takes the properties in force at the end of the document group.
  EXPECT_EQ(BlockFormatOf(doc, "j").layoutDirection(), Qt::RightToLeft);
  // The default tab distance belongs to the whole document, so it is found in the text option and
  // not in a block.
  EXPECT_DOUBLE_EQ(doc.defaultTextOption().tabStopDistance(), 96);
}

TEST(RtfReader, BreaksAndSpecialCharacters) {
  EXPECT_EQ(Read(R"({\rtf1 a\line b\tab c\par d})"), QString::fromUtf16(u"a\nb\tc\nd"));
  QTextDocument doc;
  ReadRtf(
      std::string_view(R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\~\-\_})"),
      doc);
  // Compared as raw text because toPlainText turns a no-break space into an ordinary space.
  EXPECT_EQ(doc.toRawText(), QString::fromUtf16(u"—–•‘’“”\u00A0\u00AD\u2011"));
  EXPECT_EQ(Read(R"({\rtf1 \\\{\}})"), "\\{}");
  // A bare line end in the source is only layout and adds nothing, which is why b and c stay
  // together.
  EXPECT_EQ(Read("{\\rtf1 a\\\nb\r\nc}"), "a\nbc"); // a backslash before a line end is \par
  // Tables are flattened: a cell end becomes a tab, a row end a new paragraph, and the last cell
  // of a row leaves no tab behind.
  EXPECT_EQ(Read(R"({\rtf1 a\cell b\row c})"), "a\tb\nc");
  // An empty paragraph in the middle is kept.
  EXPECT_EQ(Read(R"({\rtf1 a\par\par b})"), "a\n\nb");
}

TEST(RtfReader, HyperlinkFieldsAndOtherFields) {
  QTextDocument doc;
  ReadRtf(std::string_view(
              R"({\rtf1 {\field{\*\fldinst{HYPERLINK "http://a.example/?q=1"}}{\fldrslt{go}}} )"
              R"({\field{\*\fldinst HYPERLINK "file.rtf" \\l "mark"}{\fldrslt here}} )"
              R"({\field{\*\fldinst { PAGE }}{\fldrslt 7}} )"
              R"({\field{\*\fldinst HYPERLINK "C:\\\\dir\\\\f.txt"}{\fldrslt path}}})"),
          doc);
  EXPECT_EQ(PlainText(doc), "go here 7 path");
  EXPECT_EQ(FormatOf(doc, "go").anchorHref(), "http://a.example/?q=1");
  // The \l switch names a place in the target and is joined to the address as a fragment.
  EXPECT_EQ(FormatOf(doc, "here").anchorHref(), "file.rtf#mark");
  // A field that is no hyperlink shows its stored result as plain text.
  EXPECT_FALSE(FormatOf(doc, "7").isAnchor());
  EXPECT_FALSE(FormatOf(doc, " 7").isAnchor());
  // Backslashes are escaped twice: RTF turns four into two, and the field's quoted argument turns
  // two into one.
  EXPECT_EQ(FormatOf(doc, "path").anchorHref(), "C:\\dir\\f.txt");
}

// Unknown words are ignored, \* destinations and the information destinations are skipped.
TEST(RtfReader, UnknownWordsAndDestinations) {
  struct Case {
    const char* rtf;
    const char* text;
  };
  // A skipped destination takes its nested groups with it. \pntext and \result are not skipped, as
  // they hold the visible list number and the visible form of an object. A hex escape without hex
  // digits loses only its backslash and quote, and reading stops at the brace that closes the
  // document.
  const Case cases[] = {
      {R"({\rtf1 a\foo b\bar12 c\baz-3 d})", "abcd"},
      {R"({\rtf1 a{\*\unknown skipped {nested} text}b})", "ab"},
      {R"({\rtf1 {\info{\title T}{\author A}}{\stylesheet{\s1 Normal;}}a})", "a"},
      {R"({\rtf1 {\header H}{\footer F}{\*\bkmkstart m}a{\*\bkmkend m}})", "a"},
      {R"({\rtf1 {\pntext 1.\tab}a})", "1.\ta"},
      {R"({\rtf1 {\*\pn\pnlvlblt{\pntxtb x}}a})", "a"},
      {R"({\rtf1 a{\object{\*\objdata 0102}{\result b}}})", "ab"},
      // A word longer than 32 letters is no word we know.
      {R"({\rtf1 a\abcdefghijklmnopqrstuvwxyzabcdefghij b})", "ab"},
      {R"({\rtf1 a\'zzb})", "azzb"},
      {R"({\rtf1 a} trailing text)", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rtf);
    EXPECT_EQ(Read(c.rtf), QString::fromLatin1(c.text));
  }
}

TEST(RtfReader, BinaryAndHexDataAreSkipped) {
  // Binary data may hold braces and backslashes; they are not RTF.
  std::string rtf = "{\\rtf1 a{\\*\\blob \\bin6 }{\\x\\}}b}";
  EXPECT_EQ(Read(rtf), "ab");
  // The count is honoured in an unknown group without \* as well; four unskipped braces would
  // unbalance the rest of the document.
  rtf = "{\\rtf1 a{\\unknowndata \\bin4 {{{{}b}";
  EXPECT_EQ(Read(rtf), "ab");
  // A count beyond the input ends it quietly.
  EXPECT_EQ(Read("{\\rtf1 a\\bin999999 xyz"), "a");
  // A negative count skips nothing.
  EXPECT_EQ(Read("{\\rtf1 a\\bin-5 b}"), "ab");
  EXPECT_EQ(Read("{\\rtf1 a{\\*\\datastore 0105000002000000}b}"), "ab");
}

TEST(RtfReader, NestingIsBounded) {
  bool ok = true;
  std::string deep = "{\\rtf1 a";
  // Far beyond the limit, so a reader that recursed per group would risk its stack. Reading stops
  // with a failure and keeps the text found so far.
  for (int i = 0; i < 100000; ++i) deep += '{';
  deep += 'b';
  EXPECT_EQ(Read(deep, &ok), "a");
  EXPECT_FALSE(ok);
  // Nesting up to the limit reads.
  std::string fine = "{\\rtf1 a";
  // Starts at 1 because the document's own brace is the first level, so the nesting reaches
  // exactly kRtfMaxGroupDepth.
  for (int i = 1; i < platform::kRtfMaxGroupDepth; ++i) fine += '{';
  fine += 'b';
  for (int i = 1; i < platform::kRtfMaxGroupDepth; ++i) fine += '}';
  fine += '}';
  EXPECT_EQ(Read(fine, &ok), "ab");
  EXPECT_TRUE(ok);
}

TEST(RtfReader, TruncatedAndDamagedInputs) {
  for (const char* rtf :
       {"{\\rtf", "{\\rtf1", "{\\rtf1 \\", "{\\rtf1 \\'", "{\\rtf1 \\'4", "{\\rtf1 {\\fonttbl{\\f0",
        "{\\rtf1 {\\colortbl;\\red300", "{\\rtf1 {\\pict\\pngblip 89504e47", "{\\rtf1 \\u",
        "{\\rtf1 \\u-", "{\\rtf1 \\fs999999999999999999 a", "{\\rtf1 {\\field{\\*\\fldinst",
        "{\\rtf1 \\cf99 \\f-5 \\highlight7 a}", "{\\rtf1 }}}}"}) {
    SCOPED_TRACE(rtf);
    QTextDocument doc;
    // No result is checked: these inputs only have to be read to the end without a crash or a
    // hang.
    ReadRtf(std::string_view(rtf), doc);
  }
  // The escape is complete even though the document is not, so its character counts.
  EXPECT_EQ(Read("{\\rtf1 \\'41"), "A");
  QTextDocument doc;
  ReadRtf(std::string_view("{\\rtf1 \\fs999999 a}"), doc);
  // Half of 999999 would be about 500000 points, so the size is clamped.
  EXPECT_DOUBLE_EQ(FormatOf(doc, "a").fontPointSize(), 1638); // the largest size Windows keeps
}

// Text that is not RTF is read as plain text in the ANSI code page, a paragraph per line.
TEST(RtfReader, PlainTextInput) {
  // CR LF counts as a single line end, and the byte E9 is é.
  EXPECT_EQ(Read("first\r\nsecond\nthird caf\xe9"),
            QString::fromUtf16(u"first\nsecond\nthird café"));
  EXPECT_EQ(Read(""), "");
  // The signature must be the very first thing: one leading space makes the whole input plain
  // text.
  EXPECT_EQ(Read(" {\\rtf1 x}"), " {\\rtf1 x}");
}

// Wide RTF: characters below U+0100 are bytes, any other character is itself.
TEST(RtfReader, WideInputCarriesItsOwnCharacters) {
  QTextDocument doc;
  // All three spellings reach the font's code page rules: Ж lies above U+00FF and stays itself,
  // while \'c6 and the raw E9 are bytes that 1251 maps to Ж and й.
  ReadRtf(std::u16string_view(u"{\\rtf1{\\fonttbl{\\f0\\fcharset204 A;}}\\f0 Ж\\'c6 \xe9}"), doc);
  EXPECT_EQ(PlainText(doc), QString::fromUtf16(u"ЖЖ й"));
  // The same bytes as narrow and as wide text read alike.
  const std::string rtf = ReadFixture("international.rtf");
  std::u16string wide(rtf.begin(), rtf.end());
  // Where char is signed, the range constructor turns a byte such as E9 into FFE9; writing it
  // again through unsigned char gives 00E9, which the reader takes as a byte.
  for (std::size_t i = 0; i < rtf.size(); ++i) wide[i] = static_cast<unsigned char>(rtf[i]);
  QTextDocument a, b;
  ReadRtf(rtf, a);
  ReadRtf(std::u16string_view(wide), b);
  EXPECT_EQ(PlainText(a), PlainText(b));
}

TEST(RtfReader, PicturesOfEachKind) {
  // A 2 x 1 24-bit device-independent bitmap (bottom-up rows): red, then green.
  QByteArray dib;
  // Appends the value lowest byte first, the order in which bitmap headers store numbers.
  auto u32 = [&](quint32 v) {
    for (int i = 0; i < 4; ++i) dib.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // A 40-byte header: its size, width 2 and height 1, then one plane at 24 bits, no compression
  // and 8 bytes of pixels.
  u32(40), u32(2), u32(1);
  dib.append('\x01').append('\x00').append('\x18').append('\x00');
  u32(0), u32(8), u32(0), u32(0), u32(0), u32(0);
  // Pixels are stored blue, green, red, so 0000ff is red. The 6 bytes of a row are padded to 8,
  // since rows end on a 4-byte boundary.
  dib.append(QByteArray::fromHex("0000ff00ff000000"));
  {
    QTextDocument doc;
    ReadRtf("{\\rtf1 {\\pict\\dibitmap0\\picw2\\pich1 " + Hex(dib) + "}}", doc);
    const QImage image = ImageOf(doc);
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(1, 0)), QColor(0, 255, 0));
  }
  {
    QImage source(8, 8, QImage::Format_RGB32);
    source.fill(QColor(0, 0, 255));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Encoded first because \bin needs the exact byte count in front of the data.
    ASSERT_TRUE(source.save(&buffer, "JPEG"));
    QTextDocument doc;
    // \bin data as well as hex reaches the picture.
    std::string rtf = "{\\rtf1 {\\pict\\jpegblip\\picwgoal300\\pichgoal150\\bin" +
                      std::to_string(jpeg.size()) + " " +
                      std::string(jpeg.constData(), static_cast<std::size_t>(jpeg.size())) + "}}";
    QTextImageFormat f;
    ReadRtf(rtf, doc);
    const QImage image = ImageOf(doc, &f);
    ASSERT_EQ(image.size(), QSize(8, 8));
    // JPEG is lossy, so the blue is only required to be strong, not exactly 255.
    EXPECT_GT(QColor(image.pixel(4, 4)).blue(), 200);
    // The goal size of 300 by 150 twips sets the display size, whatever the 8 by 8 pixels say.
    EXPECT_DOUBLE_EQ(f.width(), 20);
    EXPECT_DOUBLE_EQ(f.height(), 10);
  }
  {
    // A metafile is not drawn: a blank of its goal size keeps its place and its bytes.
    QTextDocument doc;
    ReadRtf(std::string_view("{\\rtf1 a{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440"
                             "\\pichgoal720 0102030405}b}"),
            doc);
    QTextImageFormat f;
    const QImage image = ImageOf(doc, &f);
    ASSERT_FALSE(image.isNull());
    // Alpha 0: the blank is transparent and hides nothing behind it.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_DOUBLE_EQ(f.width(), 96);
    EXPECT_DOUBLE_EQ(f.height(), 48);
    EXPECT_EQ(f.stringProperty(platform::rtf::kPictureKind), "wmetafile8");
    // The original bytes travel in the format, so the picture is not lost although it cannot be
    // shown.
    EXPECT_EQ(f.property(platform::rtf::kPictureData).toByteArray(),
              QByteArray::fromHex("0102030405"));
    EXPECT_EQ(PlainText(doc), "ab");
  }
  {
    // Damaged or huge pictures are dropped; the text around them stays.
    QTextDocument doc;
    // The first picture ends right after its signature; the second asks for a width of 100000000
    // twips with a single byte of data.
    ReadRtf(std::string_view("{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a0000}b"
                             "{\\pict\\pngblip\\picwgoal100000000\\pichgoal1 00}c}"),
            doc);
    EXPECT_EQ(doc.toPlainText(), "abc");
  }
}

TEST(RtfReader, MetafilePicturesThroughTheImagingKit) {
  // A Windows metafile is played by the imaging kit: LibreOffice's metafile twin of the PNG in
  // picture.rtf (its \nonshppict group), red on the left and blue on the right.
  const std::string fixture = ReadFixture("picture.rtf");
  // The search starts at the \nonshppict group, which skips the PNG copy. If that word is missing,
  // the inner npos makes the outer search fail too, and the assertion reports it.
  const std::size_t start = fixture.find("{\\pict", fixture.find("\\nonshppict"));
  ASSERT_NE(start, std::string::npos);
  std::size_t end = start;
  // Counts braces from the opening one until the depth is back to 0, which leaves end on the
  // matching brace; hence the + 1 in the substring. This works because the picture data is hex and
  // holds no braces of its own.
  for (int depth = 0; end < fixture.size(); ++end) {
    depth += fixture[end] == '{' ? 1 : fixture[end] == '}' ? -1 : 0;
    if (depth == 0) break;
  }
  QTextDocument doc;
  ReadRtf("{\\rtf1 " + fixture.substr(start, end - start + 1) + "}", doc);
  QTextImageFormat f;
  const QImage image = ImageOf(doc, &f);
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(image.width(), 1);
  // Drawing may blend colours a little, so the corners are checked against bounds and not exact
  // values.
  EXPECT_GT(QColor(image.pixel(0, 0)).red(), 200);
  EXPECT_LT(QColor(image.pixel(0, 0)).blue(), 50);
  EXPECT_GT(QColor(image.pixel(image.width() - 1, 0)).blue(), 200);
  // The same display width as the PNG copy of this picture.
  EXPECT_DOUBLE_EQ(f.width(), 40);
  EXPECT_EQ(f.stringProperty(platform::rtf::kPictureKind), "wmetafile8");
}

TEST(RtfReader, HugePictureHeadersAreNotDecoded) {
  // A PNG header that claims 30000 x 30000 pixels.
  QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
  // PNG stores its numbers highest byte first, the reverse of the bitmap header above.
  auto be32 = [&](quint32 v) {
    for (int i = 3; i >= 0; --i) png.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  be32(30000), be32(30000);
  png.append(QByteArray::fromHex("0802000000"));
  be32(0);
  QTextDocument doc;
  ReadRtf("{\\rtf1 a{\\pict\\pngblip " + Hex(png) + "}b}", doc);
  // At 4 bytes a pixel the claimed size would take 3.6 GB, so a few dozen bytes of input must not
  // lead to such an allocation. The picture is dropped and the text around it stays.
  EXPECT_TRUE(ImageOf(doc).isNull());
  EXPECT_EQ(doc.toPlainText(), "ab");
}
