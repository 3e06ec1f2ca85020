#pragma once
// Our RTF reader: RTF text into a QTextDocument. Platform code only (it names Qt types); the rest
// of the player reaches it through rich_text.h.
//
// What it reads: groups and destinations; the font table with character sets (8-bit text is
// decoded in the code page of its font's character set, else of \ansicpg); the colour table;
// character formatting (font, size, bold, italic, the underline kinds, strike-out, colours,
// super- and subscript, hidden text); paragraph formatting (alignment, indents, spacing, line
// spacing, tab stops, direction); \par, \line, \tab and the special characters; \u with \uc;
// pictures (PNG, JPEG, device-independent bitmaps and Windows metafiles, the last played by the
// imaging kit, are shown; other kinds are a blank of their size; every picture keeps its stored
// bytes so that the writer puts them back as they came); HYPERLINK fields as links
// (the result text carries the anchor). Unknown control words are ignored, \* destinations and
// the document-information destinations are skipped, hex and \bin data are skipped where they
// are not a picture's. Table cells read as tab-separated paragraphs.
//
// Input that does not begin with "{\rtf" is read as plain text in the ANSI code page, one
// paragraph per line.
//
// Sizes are laid out at 96 dots per inch: a twip is 1/15 pixel, so \li300 is a 20-pixel margin.

#include <QTextDocument>
#include <cstddef>
#include <string_view>

namespace platform {

// Groups nested deeper than this stop the reading (the document keeps what was read).
inline constexpr int kRtfMaxGroupDepth = 512;
// A picture with more stored bytes than this is dropped (its data is still skipped safely).
inline constexpr std::size_t kRtfMaxPictureBytes = std::size_t{64} << 20;
// A picture larger than this many pixels, or with a side over kRtfMaxPictureSide, is not
// decoded; pictures of one document together decode at most kRtfMaxDocumentPixels pixels.
inline constexpr long long kRtfMaxPicturePixels = 1LL << 24;
inline constexpr int kRtfMaxPictureSide = 16384;
inline constexpr long long kRtfMaxDocumentPixels = 1LL << 26;
// Decoded pictures are kept for reuse up to this many pixels in all (the reader is used from the
// GUI thread only).
inline constexpr long long kRtfPictureCachePixels = 1LL << 24;

// Replaces the content of doc with the document in bytes. True when the whole input was read;
// false when the reading stopped early (too deep a nesting), the content then being what was
// read up to there.
bool ReadRtf(std::string_view bytes, QTextDocument& doc);

// The same for RTF held as wide text as the stored records hold it: a character below U+0100 is
// the byte of that value, any other character is itself (text that carries it needs no code
// page).
bool ReadRtf(std::u16string_view text, QTextDocument& doc);

// The default tab stop distance of a document the reader fills when the RTF names none
// (720 twips).
inline constexpr int kRtfDefaultTabTwips = 720;

} // namespace platform
