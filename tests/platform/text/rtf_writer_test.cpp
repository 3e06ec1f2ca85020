/*
 * Checks the RTF writer mainly by reading its output back and comparing documents. RoundTrip
 * starts from RTF, reads it, writes it and reads the result, so both documents it compares came
 * out of the reader; Describe turns each into text that shows where they differ. Other tests build
 * a QTextDocument by hand, or search the written RTF for exact control words, which shows slips
 * that a writer and reader sharing the same mistake would hide.
 */
#include "platform/text/rtf_writer.h"

#include "platform/text/rtf_format.h"
#include "platform/text/rtf_reader.h"
#include "rtf_test_util.h"

#include <QImage>
#include <QTextFragment>
#include <QUrl>
#include <gtest/gtest.h>

using namespace rtf_test;
using platform::ReadRtf;
using platform::WriteRtf;

namespace {

// An unset brush and one stored as Qt::NoBrush both give "auto" and so compare equal, while
// explicit black stays distinct as "#000000".
QString ColorText(const QTextCharFormat& f, QTextFormat::Property p) {
  if (!f.hasProperty(p) || f.brushProperty(p).style() == Qt::NoBrush) return QStringLiteral("auto");
  return f.brushProperty(p).color().name();
}

// What a reader of the document sees, run by run and paragraph by paragraph.
std::string Describe(const QTextDocument& doc) {
  QStringList out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QTextBlockFormat bf = b.blockFormat();
    QString tabs;
    for (const QTextOption::Tab& t : bf.tabPositions())
      tabs += QStringLiteral("%1/%2 ").arg(t.position).arg(t.type);
    out << QStringLiteral("P align=%1 li=%2 ri=%3 fi=%4 sb=%5 sa=%6 lh=%7/%8 dir=%9 tabs=%10")
               .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
               .arg(bf.leftMargin())
               .arg(bf.rightMargin())
               .arg(bf.textIndent())
               .arg(bf.topMargin())
               .arg(bf.bottomMargin())
               .arg(bf.lineHeight())
               .arg(bf.lineHeightType())
               .arg(int(bf.layoutDirection()))
               .arg(tabs);
    QString lastFormat, text;
    // Prints the text gathered so far under the format it was gathered with. Without text it adds
    // nothing, so the first call, when lastFormat is still empty, leaves no line.
    auto flush = [&]() {
      if (!text.isEmpty()) out << lastFormat + QStringLiteral(" [") + text + QLatin1Char(']');
      text.clear();
    };
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      // The link goes in last because an arg call also replaces markers inside text put in
      // earlier: a link holding "%2F" would offer a "%2" to a later call.
      QString desc = QStringLiteral("  R %1 %2pt w%3 i%4 u%5/%6 s%7 fg=%8 bg=%9 v%10 href=%11")
                         .arg(f.fontFamilies().toStringList().join(QLatin1Char(',')))
                         .arg(f.fontPointSize())
                         .arg(f.fontWeight())
                         .arg(f.fontItalic())
                         .arg(f.underlineStyle())
                         .arg(f.intProperty(platform::rtf::kUnderlineKind))
                         .arg(f.fontStrikeOut())
                         .arg(ColorText(f, QTextFormat::ForegroundBrush))
                         .arg(ColorText(f, QTextFormat::BackgroundBrush))
                         .arg(f.verticalAlignment())
                         .arg(f.anchorHref());
      if (f.isImageFormat()) {
        const QTextImageFormat img = f.toImageFormat();
        // Pictures are compared by size, first pixel and kind, not by resource name. A name that
        // yields no image gives a null QImage, shown as 0x0 with px00=0; pixel() must not be
        // called on it.
        const QImage image =
            doc.resource(QTextDocument::ImageResource, QUrl(img.name())).value<QImage>();
        desc += QStringLiteral(" image %1x%2 at %3x%4 px00=%5 kind=%6")
                    .arg(image.width())
                    .arg(image.height())
                    .arg(img.width())
                    .arg(img.height())
                    .arg(image.isNull() ? 0u : image.pixel(0, 0), 0, 16)
                    .arg(img.stringProperty(platform::rtf::kPictureKind));
      }
      // Neighbouring fragments that look alike here are joined, so a split caused by a property
      // this dump leaves out makes no difference. The flush must come before lastFormat changes,
      // or the old text would appear under the new format.
      if (desc != lastFormat) flush();
      lastFormat = desc;
      text += it.fragment().text();
    }
    flush();
  }
  return out.join(QLatin1Char('\n')).toStdString();
}

// Leaves the reread document in again and returns the RTF written in between, for checks of its
// exact words. Character formats are compared only where there is text: an empty paragraph has no
// fragments, so a test that cares about the format of its mark must check that itself.
std::string RoundTrip(const std::string& rtf, QTextDocument& again) {
  QTextDocument doc;
  ReadRtf(rtf, doc);
  const std::string written = WriteRtf(doc);
  ReadRtf(written, again);
  EXPECT_EQ(Describe(again), Describe(doc));
  EXPECT_EQ(again.toRawText(), doc.toRawText());
  return written;
}

bool SevenBit(const std::string& s) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed and would pass the
  // comparison.
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

} // namespace

// What our reader saw in the documents of other programs survives our writer and reader.
TEST(RtfWriter, FixturesRoundTrip) {
  for (const char* name : {"styles.rtf", "international.rtf", "paragraphs.rtf", "picture.rtf",
                           "plain.rtf", "pandoc.rtf", "enscript.rtf"}) {
    SCOPED_TRACE(name);
    QTextDocument again;
    const std::string written = RoundTrip(ReadFixture(name), again);
    EXPECT_TRUE(SevenBit(written));
  }
}

// Sizes are in half-points: \fs19 is 9.5 points, which a whole point size could not hold. The
// \fs48 sits in a group that closes right after its \par, so it reaches only the mark of the empty
// second paragraph, giving the 24 points checked at the end.
TEST(RtfWriter, FormattingRoundTrips) {
  QTextDocument again;
  RoundTrip(R"({\rtf1{\fonttbl{\f0\fswiss\fcharset204{\*\fname Arial;}Arial CYR;}{\f1\fcharset2 )"
            R"(Symbol;}}{\colortbl;\red1\green2\blue3;\red200\green100\blue0;})"
            R"(\pard\qc\li300\ri150\fi-150\sb60\sa120\sl-300\slmult0\tqr\tx2880\tx4320 )"
            R"(\f0\fs19\b B\b0\i I\i0\uldb D\ulthdashdd T\ulnone\strike S\strike0\cf1 C\cf0 )"
            R"(\highlight2 H\highlight0\super P\nosupersub\sub Q\nosupersub\f1\'b7\par)"
            R"(\pard\qj\sl360\slmult1\rtlpar {\fs48\par}x\par})",
            again);
  // The input has three \par words; the last ends its paragraph without opening an empty fourth.
  EXPECT_EQ(again.blockCount(), 3);
  // The empty paragraph keeps the height of its mark.
  EXPECT_DOUBLE_EQ(again.begin().next().charFormat().fontPointSize(), 24);
}

TEST(RtfWriter, TextGoesOutAsUnicodeWithCodePageFallback) {
  QTextDocument doc;
  ReadRtf(std::u16string_view(u"{\\rtf1{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset204 B;}}"
                              u"\\f0 a\\\\b\\{c\\} é 日\\f1 П\\tab\\line\\~}"),
          doc);
  // Characters past ASCII go out as a decimal UTF-16 value plus a fallback: the byte in the font's
  // code page, or "?" if it has none. U+041F is 1055 and byte 0xCF under charset 204, while U+65E5
  // is 26085 and has no byte under charset 0.
  const std::string rtf = WriteRtf(doc);
  EXPECT_TRUE(SevenBit(rtf));
  EXPECT_NE(rtf.find("a\\\\b\\{c\\} \\u233\\'e9 \\u26085?"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\u1055\\'cf\\tab \\line \\~"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\fcharset204 B;"), std::string::npos) << rtf;
  QTextDocument again;
  ReadRtf(rtf, again);
  EXPECT_EQ(again.toRawText(), doc.toRawText());
  // Characters above U+7FFF go out as negative numbers, as RTF wants them.
  QTextDocument wide;
  QTextCursor(&wide).insertText(QString::fromUtf16(u"\uF0B7\U0001F600"));
  const std::string out = WriteRtf(wide);
  // U+F0B7 is 61623, and 61623 - 65536 = -3913. U+1F600 goes out as its surrogates 0xD83D and
  // 0xDE00, giving -10179 and -8704, each with its own fallback.
  EXPECT_NE(out.find("\\u-3913?\\u-10179?\\u-8704?"), std::string::npos) << out;
  QTextDocument back;
  ReadRtf(out, back);
  EXPECT_EQ(back.toRawText(), wide.toRawText());
}

TEST(RtfWriter, SizesGoOutAsRoundedHalfPoints) {
  QTextDocument doc;
  QTextCharFormat f;
  // 9.6 points are 19.2 half-points, and \fs takes whole numbers only, so the size written stands
  // for 9.5 points.
  f.setFontPointSize(9.6);
  QTextCursor(&doc).insertText("x", f);
  const std::string rtf = WriteRtf(doc);
  EXPECT_NE(rtf.find("\\fs19 x"), std::string::npos) << rtf;
}

TEST(RtfWriter, LinksRoundTripAsHyperlinkFields) {
  QTextDocument doc;
  QTextCursor c(&doc);
  c.insertText("see ");
  QTextCharFormat link;
  link.setAnchor(true);
  // The target has to survive two layers of escaping, the quoted argument of the field and RTF
  // itself, hence the backslashes, quotes and non-ASCII letter.
  link.setAnchorHref(QString::fromUtf16(u"C:\\dir\\a \"b\" é.txt"));
  c.insertText("here", link);
  link.setFontWeight(QFont::Bold);
  c.insertText(" now", link);
  // The empty format is needed: without a format argument, insertText would carry on with the
  // cursor's current one and make this text part of the link.
  c.insertText(" end", QTextCharFormat());
  const std::string rtf = WriteRtf(doc);
  // One field for the two runs of the same link.
  EXPECT_EQ(rtf.find("\\field", rtf.find("\\field") + 1), std::string::npos) << rtf;
  QTextDocument again;
  ReadRtf(rtf, again);
  EXPECT_EQ(again.toPlainText(), "see here now end");
  EXPECT_EQ(FormatOf(again, "here").anchorHref(), link.anchorHref());
  EXPECT_EQ(FormatOf(again, " now").anchorHref(), link.anchorHref());
  EXPECT_EQ(FormatOf(again, " now").fontWeight(), QFont::Bold);
  EXPECT_FALSE(FormatOf(again, " end").isAnchor());
}

TEST(RtfWriter, PicturesKeptAsStoredBytesGoBackOutUnchanged) {
  QTextDocument again;
  const std::string rtf =
      RoundTrip("{\\rtf1 a{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 "
                "0102030405}b}",
                again);
  // The picture's sizes must go out with its bytes. Both pairs say 1 inch by half an inch: 2540 by
  // 1270 hundredths of a millimetre, and 1440 by 720 twips.
  EXPECT_NE(rtf.find("\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720"),
            std::string::npos)
      << rtf;
  // A picture stands in the text as one U+FFFC character, so searching for that finds its format,
  // which carries the stored bytes as a property.
  QTextImageFormat f = FormatOf(again, QString(QChar(0xFFFC))).toImageFormat();
  EXPECT_EQ(f.property(platform::rtf::kPictureData).toByteArray(),
            QByteArray::fromHex("0102030405"));
}

// Every underline kind goes out under its own word and reads back as itself.
TEST(RtfWriter, EveryUnderlineKindRoundTrips) {
  using namespace platform::rtf;
  // The loop runs up to the count, so a kind added before kUnderlineKindCount is tested without a
  // change here.
  for (int kind = kUnderlineSingle; kind < kUnderlineKindCount; ++kind) {
    SCOPED_TRACE(kind);
    QTextDocument doc;
    QTextCharFormat f;
    f.setUnderlineStyle(UnderlineStyleOf(kind));
    f.setProperty(kUnderlineKind, kind);
    QTextCursor(&doc).insertText("u", f);
    QTextDocument again;
    ReadRtf(WriteRtf(doc), again);
    EXPECT_EQ(FormatOf(again, "u").intProperty(kUnderlineKind), kind);
  }
}

TEST(RtfWriter, EmptyDocument) {
  QTextDocument doc;
  const std::string rtf = WriteRtf(doc);
  // Searching backwards from position 0 can match only at the start, so this is a "starts with"
  // check.
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  QTextDocument again;
  EXPECT_TRUE(ReadRtf(rtf, again));
  EXPECT_TRUE(again.isEmpty());
  // Even an empty QTextDocument has one block, so 1 is the lowest count possible.
  EXPECT_EQ(again.blockCount(), 1);
}
