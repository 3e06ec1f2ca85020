#pragma once
// Wide text is UTF-16 (std::u16string), as the stored formats hold it. Every conversion between
// UTF-16, UTF-8 and the 8-bit code pages lives here.

#include <string>
#include <string_view>

namespace platform {

// Code page numbers as the stored formats and the callers name them.
inline constexpr unsigned CP_ACP = 0; // the "ANSI" code page: kAnsiCodePage
inline constexpr unsigned CP_UTF8 = 65001;
inline constexpr unsigned kAnsiCodePage = 1252;

// UTF-16 <-> UTF-8. An unpaired surrogate becomes U+FFFD; invalid UTF-8 bytes become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// 8-bit text in a code page to UTF-16. Bytes the code page does not define are kept as the code
// point of the same value in single-byte code pages and become U+FFFD elsewhere. The result ends
// at the first NUL of the input. False (and an empty result) when the code page is unknown.
bool MultiByteToWide(std::string_view text, unsigned codePage, std::u16string& out);
// UTF-16 to 8-bit text in a code page; a character the code page cannot hold becomes "?".
// The result ends at the first NUL of the input. False (and empty) when the code page is unknown.
bool WideToMultiByte(std::u16string_view text, unsigned codePage, std::string& out);

// Locale-independent casing by the Unicode tables.
std::u16string ToLowerText(std::u16string_view text);
std::u16string ToUpperText(std::u16string_view text);
char16_t ToLowerChar(char16_t c);
char16_t ToUpperChar(char16_t c);
// Case-insensitive equality of two wide texts (by the lower-case forms).
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

} // namespace platform
