#include "platform/text/rtf_format.h"

#include "platform/text/rtf_keywords_p.h"

namespace platform::rtf {

namespace {

constexpr QTextCharFormat::UnderlineStyle kUnderlineStyles[kUnderlineKindCount] = {
    QTextCharFormat::NoUnderline,     QTextCharFormat::SingleUnderline, // none, single
    QTextCharFormat::DotLine,         QTextCharFormat::DashUnderline,   // dotted, dash
    QTextCharFormat::DashDotLine,     QTextCharFormat::DashDotDotLine,  // dash-dot, dash-dot-dot
    QTextCharFormat::SingleUnderline, QTextCharFormat::SingleUnderline, // double, thick
    QTextCharFormat::SingleUnderline, QTextCharFormat::WaveUnderline,   // words, wave
    QTextCharFormat::WaveUnderline,   QTextCharFormat::WaveUnderline,   // heavy, double wave
    QTextCharFormat::DotLine,         QTextCharFormat::DashUnderline,   // thick dotted, dash
    QTextCharFormat::DashUnderline,   QTextCharFormat::DashUnderline,   // long, thick long dash
    QTextCharFormat::DashDotLine,     QTextCharFormat::DashDotDotLine,  // thick dash-dot(-dot)
};

} // namespace

const char* UnderlineKeyword(int kind) {
  if (kind < 0 || kind >= kUnderlineKindCount) kind = kUnderlineSingle;
  // The table's words are NUL-terminated literals.
  return KeywordOf(KeywordKind::Underline, kind).data();
}

QTextCharFormat::UnderlineStyle UnderlineStyleOf(int kind) {
  if (kind < 0 || kind >= kUnderlineKindCount) return QTextCharFormat::SingleUnderline;
  return kUnderlineStyles[kind];
}

unsigned CodePageFromCharset(int charset, unsigned documentCodePage) {
  switch (charset) {
  case 0: // ANSI_CHARSET
    return 1252;
  case 2: // SYMBOL_CHARSET
    return kSymbolCodePage;
  case 77: // MAC_CHARSET
    return 10000;
  case 128: // SHIFTJIS_CHARSET
    return 932;
  case 129: // HANGUL_CHARSET
    return 949;
  case 130: // JOHAB_CHARSET
    return 1361;
  case 134: // GB2312_CHARSET
    return 936;
  case 136: // CHINESEBIG5_CHARSET
    return 950;
  case 161: // GREEK_CHARSET
    return 1253;
  case 162: // TURKISH_CHARSET
    return 1254;
  case 163: // VIETNAMESE_CHARSET
    return 1258;
  case 177: // HEBREW_CHARSET
    return 1255;
  case 178: // ARABIC_CHARSET
    return 1256;
  case 186: // BALTIC_CHARSET
    return 1257;
  case 204: // RUSSIAN_CHARSET
    return 1251;
  case 222: // THAI_CHARSET
    return 874;
  case 238: // EASTEUROPE_CHARSET
    return 1250;
  case 254: // PC437_CHARSET
  case 255: // OEM_CHARSET
    return 437;
  default: // DEFAULT_CHARSET and sets Windows does not map
    return documentCodePage;
  }
}

} // namespace platform::rtf
