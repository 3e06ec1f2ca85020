/*
 * Converts text between UTF-16, UTF-8 and 8-bit code pages, and changes case. UTF-8 is coded by
 * hand; the other code pages go through iconv converters that are opened once per thread and
 * reused. A cached converter keeps its state between calls, so it is reset before a conversion and
 * after a rejected character. MultiByteToWide and WideToMultiByte share one loop: convert into a
 * scratch buffer, append what came out, then finish, go on after a full buffer, or replace one
 * rejected character and resume.
 */
#include "platform/base/encoding.h"

#include <QChar>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>

namespace platform {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Writes the shortest form and checks nothing, so the caller must pass a valid code point. U+20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    // U+1F600 leaves 0xF600 here, which gives the pair D83D DE00.
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// The iconv name of a Windows code page number, empty when we do not know it.
std::string IconvName(unsigned codePage) {
  if (codePage == CP_ACP) codePage = kAnsiCodePage;
  switch (codePage) {
  case 874:
  case 437:
  case 850:
  case 852:
  case 855:
  case 857:
  case 860:
  case 861:
  case 862:
  case 863:
  case 865:
  case 866:
  case 869:
  case 932:
  case 936:
  case 949:
  case 950:
    return "CP" + std::to_string(codePage);
  case 20127:
    return "ASCII";
  case 20866:
    return "KOI8-R";
  case 21866:
    return "KOI8-U";
  case 54936:
    return "GB18030";
  default:
    break;
  }
  if (codePage >= 1250 && codePage <= 1258) return "CP" + std::to_string(codePage);
  if (codePage >= 28591 && codePage <= 28606) return "ISO-8859-" + std::to_string(codePage - 28590);
  return {};
}

bool IsSingleByte(unsigned codePage) {
  return !(codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
           codePage == 54936);
}

struct IconvCloser {
  void operator()(void* cd) const {
    if (cd) iconv_close(static_cast<iconv_t>(cd));
  }
};

// One converter per (code page, direction), kept for the life of the thread.
iconv_t Converter(unsigned codePage, bool toWide) {
  // Kept per thread because a converter carries state, so two threads must not use the same one at
  // once.
  thread_local std::map<std::pair<unsigned, bool>, std::unique_ptr<void, IconvCloser>> cache;
  auto key = std::make_pair(codePage, toWide);
  auto it = cache.find(key);
  if (it != cache.end()) return static_cast<iconv_t>(it->second.get());
  std::string name = IconvName(codePage);
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  // UTF-16LE is named with its byte order so that no byte order mark is written; the char16_t
  // units in memory must have that order.
  if (!name.empty())
    cd = toWide ? iconv_open("UTF-16LE", name.c_str()) : iconv_open(name.c_str(), "UTF-16LE");
  // A failed open is cached as null, so this thread does not try the code page again and callers
  // test for null, not -1.
  if (cd == reinterpret_cast<iconv_t>(-1)) cd = nullptr;
  cache.emplace(key, std::unique_ptr<void, IconvCloser>(cd));
  return cd;
}

// True when the single-byte code page does not define the byte; MultiByteToWide keeps such a
// byte as the code point of its value, and WideToMultiByte turns that code point back into it.
bool IsUndefinedByte(unsigned codePage, unsigned char byte) {
  // This is the converter to wide text, a different cache entry from the one WideToMultiByte is
  // using when it asks, so the probe does not disturb that conversion.
  iconv_t cd = Converter(codePage, true);
  if (!cd) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[1] = {static_cast<char>(byte)};
  char16_t out[4];
  char* inPtr = in;
  std::size_t inLeft = 1;
  char* outPtr = reinterpret_cast<char*>(out);
  std::size_t outLeft = sizeof out;
  const bool failed = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  return failed;
}

} // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The extra step of i keeps the
      // low half from being read again as unpaired.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = s[i];
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    // The smallest value that needs this length; anything lower is an overlong form. C0 80 decodes
    // to 0, below 0x80, and comes out as two replacement characters, one per byte.
    char32_t min = 0;
    if ((b & 0xE0) == 0xC0) {
      len = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4, cp = b & 0x07, min = 0x10000;
    }
    // A stray continuation byte, or F8 and above, leaves len at 0. A sequence cut off by the end
    // fails here, before a byte past it is read.
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out += kReplacement;
      // Only one byte is skipped, so a valid character right after a broken sequence is still
      // decoded.
      ++i;
      continue;
    }
    AppendUtf16(out, cp);
    i += len;
  }
  return out;
}

bool MultiByteToWide(std::string_view text, unsigned codePage, std::u16string& out) {
  out.clear();
  auto nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  if (codePage == CP_UTF8) {
    out = Utf8ToUtf16(text);
    return true;
  }
  iconv_t cd = Converter(codePage, true);
  if (!cd) return false;
  if (codePage == CP_ACP) codePage = kAnsiCodePage;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const bool singleByte = IsSingleByte(codePage);
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  // Room for two units per byte and a margin. If that is too little, iconv reports E2BIG and the
  // loop goes on with the buffer free again.
  std::u16string buffer(text.size() * 2 + 4, u'\0');
  while (inLeft > 0) {
    char* outPtr = reinterpret_cast<char*>(buffer.data());
    std::size_t outLeft = buffer.size() * sizeof(char16_t);
    std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    const int error = errno; // before anything else can touch it
    out.append(buffer.data(), (buffer.size() * sizeof(char16_t) - outLeft) / sizeof(char16_t));
    if (r != static_cast<std::size_t>(-1)) break;
    if (error == E2BIG) continue;
    // EILSEQ or EINVAL: one byte the code page does not define.
    unsigned char bad = static_cast<unsigned char>(*in);
    // When iconv rejects byte 81 in code page 1252, U+0081 comes out.
    out += singleByte ? static_cast<char16_t>(bad) : kReplacement;
    // Steps over the rejected byte alone; in a multi-byte code page the next byte is then tried as
    // the start of a character.
    ++in;
    --inLeft;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return true;
}

bool WideToMultiByte(std::u16string_view text, unsigned codePage, std::string& out) {
  out.clear();
  auto nul = text.find(u'\0');
  if (nul != std::u16string_view::npos) text = text.substr(0, nul);
  if (codePage == CP_UTF8) {
    out = Utf16ToUtf8(text);
    return true;
  }
  iconv_t cd = Converter(codePage, false);
  if (!cd) return false;
  if (codePage == CP_ACP) codePage = kAnsiCodePage;
  const bool singleByte = IsSingleByte(codePage);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
  std::size_t inLeft = text.size() * sizeof(char16_t);
  // The margin of 8 also serves the flush at the end, which reuses this buffer even when the text
  // is empty.
  std::string buffer(text.size() * 4 + 8, '\0');
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    const int error = errno; // before anything else can touch it
    out.append(buffer.data(), buffer.size() - outLeft);
    if (r != static_cast<std::size_t>(-1)) break;
    if (error == E2BIG) continue;
    // A character the code page cannot hold (a surrogate pair counts as one).
    char16_t c = *reinterpret_cast<const char16_t*>(in);
    // The pointer and the count are in bytes, so a lone unit takes 2 and a full surrogate pair 4.
    std::size_t skip = sizeof(char16_t);
    if (c >= 0xD800 && c <= 0xDBFF && inLeft >= 2 * sizeof(char16_t)) {
      char16_t next = *reinterpret_cast<const char16_t*>(in + sizeof(char16_t));
      if (next >= 0xDC00 && next <= 0xDFFF) skip = 2 * sizeof(char16_t);
    }
    // A single-byte code page gives back the byte that MultiByteToWide kept as this code point.
    if (singleByte && c < 0x100 && IsUndefinedByte(codePage, static_cast<unsigned char>(c)))
      out += static_cast<char>(c);
    else
      out += '?';
    in += skip;
    inLeft = inLeft > skip ? inLeft - skip : 0;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  // Flush any shift state of stateful encodings.
  char* outPtr = buffer.data();
  std::size_t outLeft = buffer.size();
  iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  out.append(buffer.data(), buffer.size() - outLeft);
  return true;
}

// Casing maps one unit to one unit, as the stored names and the path look-ups need.
std::u16string ToLowerText(std::u16string_view text) {
  std::u16string out(text);
  for (auto& c : out) c = ToLowerChar(c);
  return out;
}

std::u16string ToUpperText(std::u16string_view text) {
  std::u16string out(text);
  for (auto& c : out) c = ToUpperChar(c);
  return out;
}

// Sees one unit at a time. A surrogate half has no case mapping, so letters above U+FFFF stay as
// they are and EqualsNoCase matches them only when they are identical.
char16_t ToLowerChar(char16_t c) {
  return QChar(c).toLower().unicode();
}

char16_t ToUpperChar(char16_t c) {
  return QChar(c).toUpper().unicode();
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  // The sizes can be compared first because casing does not change the number of units.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && ToLowerChar(a[i]) != ToLowerChar(b[i])) return false;
  }
  return true;
}

} // namespace platform
