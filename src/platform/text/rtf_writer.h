#pragma once
// Our RTF writer: a QTextDocument as RTF. Platform code only (it names Qt types); the rest of the
// player reaches it through rich_text.h.
//
// The output is 7-bit: every character beyond ASCII goes out as \uN followed by a one-byte
// fallback (\'xx in the code page of its font's character set, "?" when that has none), so no
// reader needs a code page to read it back. Written: the font table (with the character sets,
// family classes and alternative names the reader kept), the colour table, per paragraph the
// alignment, indents, spacing, line spacing, tab stops and direction, per run the font, size
// (half-points, rounded), bold, italic, underline kind, strike-out, colours and super- or
// subscript, links as HYPERLINK fields, and pictures: those the reader read with the bytes and
// kind it kept, others as PNG. Sizes are at 96 dots per inch (a pixel is 15 twips).

#include <QTextDocument>
#include <string>

namespace platform {

std::string WriteRtf(const QTextDocument& doc);

} // namespace platform
