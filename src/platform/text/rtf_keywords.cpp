/*
 * Maps control words to a kind and an argument through one constant table, and back again. The
 * reader looks up each word by binary search and hands the entry to the current destination, which
 * acts on the kind; the reverse search goes from a kind and argument to a word. Both depend on how
 * the table is laid out, so its order and its underline entries are checked while compiling, and a
 * bad edit stops the build instead of losing words at run time.
 */
#include "platform/text/rtf_keywords_p.h"

#include "platform/imaging/embedded_picture.h"
#include "platform/text/rtf_format.h"

#include <QTextOption>
#include <algorithm>
#include <iterator>

namespace platform::rtf {

namespace {

using K = KeywordKind;

// Stores a scoped enum value in the plain int of an entry; Keyword::As casts it back. The int does
// not remember its enum, so the kind of the entry must tell the reader which type to ask for: 1 is
// Italic under Toggle but Right under ParagraphLength.
template <typename E> constexpr int Arg(E value) {
  return static_cast<int>(value);
}
// Shared by the destinations whose content is not shown. They need entries because an unknown word
// without \* is simply ignored, and the text of its group would then go wherever the enclosing
// group's text goes. After \* an unknown word already makes the reader skip the group.
constexpr int kIgnored = Arg(DestinationWord::Ignored);

// Sorted by word, as FindKeyword's binary search needs.
constexpr Keyword kKeywords[] = {
    {"annotation", K::Destination, kIgnored},
    {"ansi", K::CharacterSet, 1252},
    {"ansicpg", K::CodePage},
    {"atnauthor", K::Destination, kIgnored},
    {"atnid", K::Destination, kIgnored},
    {"author", K::Destination, kIgnored},
    {"b", K::Toggle, Arg(CharToggle::Bold)},
    {"bkmkend", K::Destination, kIgnored},
    {"bkmkstart", K::Destination, kIgnored},
    {"blue", K::ColorComponent, 2},
    {"bullet", K::Character, 0x2022},
    {"buptim", K::Destination, kIgnored},
    {"category", K::Destination, kIgnored},
    {"cb", K::BackColor},
    {"cell", K::Character, '\t'},
    {"cf", K::ForeColor},
    {"chcbpat", K::BackColor},
    {"colorschememapping", K::Destination, kIgnored},
    {"colortbl", K::Destination, Arg(DestinationWord::ColorTable)},
    {"comment", K::Destination, kIgnored},
    {"company", K::Destination, kIgnored},
    {"cpg", K::FontCodePage},
    {"creatim", K::Destination, kIgnored},
    {"datafield", K::Destination, kIgnored},
    {"datastore", K::Destination, kIgnored},
    {"deff", K::DefaultFont},
    {"deftab", K::DefaultTab},
    {"dibitmap", K::PictureKind, Arg(EmbeddedPictureKind::PackedDib)},
    {"doccomm", K::Destination, kIgnored},
    {"docvar", K::Destination, kIgnored},
    {"emdash", K::Character, 0x2014},
    {"emfblip", K::PictureKind, Arg(EmbeddedPictureKind::Emf)},
    {"emspace", K::Character, 0x2003},
    {"endash", K::Character, 0x2013},
    {"enspace", K::Character, 0x2002},
    {"f", K::Font},
    {"falt", K::Destination, Arg(DestinationWord::FontAltName)},
    {"fbidi", K::FontFamily, kFamilyBidi},
    {"fcharset", K::FontCharset},
    {"fdecor", K::FontFamily, kFamilyDecor},
    {"fi", K::ParagraphLength, Arg(ParagraphLength::FirstLine)},
    {"field", K::Destination, Arg(DestinationWord::Field)},
    {"filetbl", K::Destination, kIgnored},
    {"fldinst", K::Destination, Arg(DestinationWord::FieldInstruction)},
    {"fldrslt", K::Destination, Arg(DestinationWord::FieldResult)},
    {"fldtype", K::Destination, kIgnored},
    {"fmodern", K::FontFamily, kFamilyModern},
    {"fname", K::Destination, Arg(DestinationWord::FontAltName)},
    {"fnil", K::FontFamily, kFamilyNil},
    {"fonttbl", K::Destination, Arg(DestinationWord::FontTable)},
    {"footer", K::Destination, kIgnored},
    {"footerf", K::Destination, kIgnored},
    {"footerl", K::Destination, kIgnored},
    {"footerr", K::Destination, kIgnored},
    {"footnote", K::Destination, kIgnored},
    {"fprq", K::FontPitch},
    {"froman", K::FontFamily, kFamilyRoman},
    {"fs", K::FontSize},
    {"fscript", K::FontFamily, kFamilyScript},
    {"fswiss", K::FontFamily, kFamilySwiss},
    {"ftech", K::FontFamily, kFamilyTech},
    {"generator", K::Destination, kIgnored},
    {"green", K::ColorComponent, 1},
    {"header", K::Destination, kIgnored},
    {"headerf", K::Destination, kIgnored},
    {"headerl", K::Destination, kIgnored},
    {"headerr", K::Destination, kIgnored},
    {"highlight", K::BackColor},
    {"i", K::Toggle, Arg(CharToggle::Italic)},
    {"info", K::Destination, kIgnored},
    {"jpegblip", K::PictureKind, Arg(EmbeddedPictureKind::Jpeg)},
    {"keywords", K::Destination, kIgnored},
    {"latentstyles", K::Destination, kIgnored},
    {"ldblquote", K::Character, 0x201C},
    {"li", K::ParagraphLength, Arg(ParagraphLength::Left)},
    {"lin", K::ParagraphLength, Arg(ParagraphLength::Left)},
    {"line", K::Character, 0x2028},
    {"listoverridetable", K::Destination, kIgnored},
    {"listtable", K::Destination, kIgnored},
    {"lquote", K::Character, 0x2018},
    {"ltrmark", K::Character, 0x200E},
    {"ltrpar", K::Direction, 0},
    {"mac", K::CharacterSet, 10000},
    {"macpict", K::PictureKind, Arg(EmbeddedPictureKind::MacPict)},
    {"mmathPr", K::Destination, kIgnored},
    {"nestcell", K::Character, '\t'},
    {"nestrow", K::Break},
    {"nonshppict", K::Destination, kIgnored},
    {"nosupersub", K::Vertical, 0},
    {"objclass", K::Destination, kIgnored},
    {"objdata", K::Destination, kIgnored},
    {"objname", K::Destination, kIgnored},
    {"operator", K::Destination, kIgnored},
    {"page", K::Break},
    {"panose", K::Destination, kIgnored},
    {"par", K::Break},
    {"pard", K::ParagraphDefaults},
    {"password", K::Destination, kIgnored},
    {"passwordhash", K::Destination, kIgnored},
    {"pc", K::CharacterSet, 437},
    {"pca", K::CharacterSet, 850},
    {"pgdsctbl", K::Destination, kIgnored},
    {"pich", K::PictureSize, Arg(PictureSize::Height)},
    {"pichgoal", K::PictureSize, Arg(PictureSize::GoalHeight)},
    {"picscalex", K::PictureSize, Arg(PictureSize::ScaleX)},
    {"picscaley", K::PictureSize, Arg(PictureSize::ScaleY)},
    {"pict", K::Destination, Arg(DestinationWord::Picture)},
    {"picw", K::PictureSize, Arg(PictureSize::Width)},
    {"picwgoal", K::PictureSize, Arg(PictureSize::GoalWidth)},
    {"plain", K::Plain},
    {"pmmetafile", K::PictureKind, Arg(EmbeddedPictureKind::Os2Metafile)},
    {"pn", K::Destination, kIgnored},
    {"pngblip", K::PictureKind, Arg(EmbeddedPictureKind::Png)},
    {"pnseclvl", K::Destination, kIgnored},
    {"pntxta", K::Destination, kIgnored},
    {"pntxtb", K::Destination, kIgnored},
    {"printim", K::Destination, kIgnored},
    {"private", K::Destination, kIgnored},
    {"qc", K::Alignment, 1},
    {"qd", K::Alignment, 3},
    {"qj", K::Alignment, 3},
    {"ql", K::Alignment, 0},
    {"qmspace", K::Character, 0x2005},
    {"qr", K::Alignment, 2},
    {"rdblquote", K::Character, 0x201D},
    {"red", K::ColorComponent, 0},
    {"revtbl", K::Destination, kIgnored},
    {"revtim", K::Destination, kIgnored},
    {"ri", K::ParagraphLength, Arg(ParagraphLength::Right)},
    {"rin", K::ParagraphLength, Arg(ParagraphLength::Right)},
    {"row", K::Break},
    {"rquote", K::Character, 0x2019},
    {"rsidtbl", K::Destination, kIgnored},
    {"rtlmark", K::Character, 0x200F},
    {"rtlpar", K::Direction, 1},
    {"rxe", K::Destination, kIgnored},
    {"sa", K::ParagraphLength, Arg(ParagraphLength::After)},
    {"sb", K::ParagraphLength, Arg(ParagraphLength::Before)},
    {"sect", K::Break},
    {"shppict", K::Destination, Arg(DestinationWord::ShapePicture)},
    {"sl", K::ParagraphLength, Arg(ParagraphLength::Line)},
    {"slmult", K::LineMultiple},
    {"strike", K::Toggle, Arg(CharToggle::Strike)},
    {"striked", K::Toggle, Arg(CharToggle::Strike)},
    {"stylesheet", K::Destination, kIgnored},
    {"sub", K::Vertical, 2},
    {"subject", K::Destination, kIgnored},
    {"super", K::Vertical, 1},
    {"tab", K::Character, '\t'},
    {"tc", K::Destination, kIgnored},
    {"template", K::Destination, kIgnored},
    {"themedata", K::Destination, kIgnored},
    {"title", K::Destination, kIgnored},
    {"tqc", K::TabKind, QTextOption::CenterTab},
    {"tqdec", K::TabKind, QTextOption::DelimiterTab},
    {"tqr", K::TabKind, QTextOption::RightTab},
    {"tx", K::TabStop},
    {"txe", K::Destination, kIgnored},
    {"u", K::Unicode},
    {"uc", K::UnicodeSkip},
    {"ul", K::Underline, kUnderlineSingle},
    {"uld", K::Underline, kUnderlineDotted},
    {"uldash", K::Underline, kUnderlineDash},
    {"uldashd", K::Underline, kUnderlineDashDot},
    {"uldashdd", K::Underline, kUnderlineDashDotDot},
    {"uldb", K::Underline, kUnderlineDouble},
    {"ulhwave", K::Underline, kUnderlineHeavyWave},
    {"ulldash", K::Underline, kUnderlineLongDash},
    {"ulnone", K::Underline, kUnderlineNone},
    {"ulth", K::Underline, kUnderlineThick},
    {"ulthd", K::Underline, kUnderlineThickDotted},
    {"ulthdash", K::Underline, kUnderlineThickDash},
    {"ulthdashd", K::Underline, kUnderlineThickDashDot},
    {"ulthdashdd", K::Underline, kUnderlineThickDashDotDot},
    {"ulthldash", K::Underline, kUnderlineThickLongDash},
    {"ululdbwave", K::Underline, kUnderlineDoubleWave},
    {"ulw", K::Underline, kUnderlineWords},
    {"ulwave", K::Underline, kUnderlineWave},
    {"userprops", K::Destination, kIgnored},
    {"v", K::Toggle, Arg(CharToggle::Hidden)},
    {"wbitmap", K::PictureKind, Arg(EmbeddedPictureKind::DeviceBitmap)},
    {"wmetafile", K::PictureKind, Arg(EmbeddedPictureKind::Wmf)},
    {"xe", K::Destination, kIgnored},
    {"xmlnstbl", K::Destination, kIgnored},
    {"zwj", K::Character, 0x200D},
    {"zwnj", K::Character, 0x200C},
};

// Compares each word with the one before it. The strict less-than covers both rules at once: a
// word out of order fails, and so does a repeated one, since equal words are not less than each
// other. A prefix sorts before its longer forms, so "ul" comes before "uld", and "uld" before
// "uldash".
constexpr bool SortedAndUnique() {
  for (std::size_t i = 1; i < std::size(kKeywords); ++i)
    if (!(kKeywords[i - 1].word < kKeywords[i].word)) return false;
  return true;
}
// Without this check a misplaced entry would still compile, but the binary search could pass it by
// and the reader would ignore that word as if it were unknown.
static_assert(SortedAndUnique(), "the keyword table must be sorted by word, each word once");

// The writer names underlines by the table's words (UnderlineKeyword).
constexpr bool EachUnderlineKindOnce() {
  // Walks the values from 0 up to the count, so the underline kinds have to be numbered from 0
  // without gaps, with the one for no underline among them.
  for (int kind = 0; kind < kUnderlineKindCount; ++kind) {
    int count = 0;
    // The comparison adds 1 for a match and 0 otherwise. The kind has to be tested as well,
    // because argument values repeat across kinds: 1 also belongs to \qc, \super and \green.
    for (const Keyword& k : kKeywords) count += k.kind == K::Underline && k.argument == kind;
    // With no word, KeywordOf would return an empty view for that underline; with two, the result
    // would depend on which sorts first. An alias such as \striked beside \strike is therefore not
    // possible for underlines.
    if (count != 1) return false;
  }
  return true;
}
// A new underline kind needs its table entry in the same change, or the build stops here.
static_assert(EachUnderlineKindOnce(), "each underline kind needs exactly one word");

} // namespace

// Expects the bare word, without backslash or parameter, and matches it exactly, including case:
// "mmathPr" is found and "mmathpr" is not. The pointer leads into the constant table, so it stays
// valid for the whole run and must not be deleted.
const Keyword* FindKeyword(std::string_view word) {
  const Keyword* end = std::end(kKeywords);
  const Keyword* it =
      std::lower_bound(std::begin(kKeywords), end, word,
                       [](const Keyword& k, std::string_view w) { return k.word < w; });
  // lower_bound gives the first entry not less than the word, which need not be the word itself:
  // "ulx" lands on "userprops" and yields null. The end test must come first, because a word past
  // the last entry, such as "zzz", leaves nothing to dereference.
  return it != end && it->word == word ? it : nullptr;
}

// Scans from the start, as the table is ordered by word and not by kind. Where several words share
// a kind and argument, the alphabetically first wins: Alignment with 3 gives "qd", not "qj", and
// ParagraphLength::Left gives "li", not "lin". Entries written without an argument hold 0, so
// Break with 0 gives "nestrow" and not "par".
std::string_view KeywordOf(KeywordKind kind, int argument) {
  for (const Keyword& k : kKeywords)
    if (k.kind == kind && k.argument == argument) return k.word;
  // This empty view has a null data pointer, unlike the views of table words, so test for empty
  // before using data() as a C string.
  return {};
}

} // namespace platform::rtf
