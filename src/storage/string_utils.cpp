/*
 * Cuts, joins and compares paths as plain text, without asking the file system, and adds small
 * helpers for trimming, tokens, bit fields and code pages. Two splitters carry the path functions:
 * SplitPath yields views of drive, folder, name and extension, while PathComponents runs
 * SplitQuoted to get the list of components that depth and rebasing count. Results are new strings
 * or edits of the caller's string, and no state is kept between calls.
 */
#include "storage/string_utils.h"

#include "platform/base/encoding.h"

#include <charconv>

namespace {

template <class CharT> constexpr bool IsSeparator(CharT c) {
  return c == CharT('\\') || c == CharT('/');
}

// The four parts of a path as views into it.
template <class CharT> struct PathParts {
  // These point into the path given to SplitPath, so they must not outlive its characters.
  std::basic_string_view<CharT> drive, folder, name, extension;
};

// Takes the parts off from the front, so that the dot is looked for in the last component alone:
// "C:\a.b\c.txt" gives "C:", "\a.b\", "c" and ".txt". A name that starts with its sole dot, such
// as ".cfg", is all extension with an empty name.
template <class CharT> PathParts<CharT> SplitPath(std::basic_string_view<CharT> path) {
  PathParts<CharT> parts;
  if (path.size() >= 2 && path[1] == CharT(':')) {
    parts.drive = path.substr(0, 2);
    path.remove_prefix(2);
  }
  std::size_t folderEnd = 0;
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1])) {
      folderEnd = i;
      break;
    }
  }
  parts.folder = path.substr(0, folderEnd);
  path.remove_prefix(folderEnd);
  const std::size_t dot = path.rfind(CharT('.'));
  if (dot == std::basic_string_view<CharT>::npos) {
    parts.name = path;
  } else {
    parts.name = path.substr(0, dot);
    parts.extension = path.substr(dot);
  }
  return parts;
}

// File name and extension of a path.
template <class CharT> std::basic_string<CharT> FileNameOf(std::basic_string_view<CharT> path) {
  const auto parts = SplitPath(path);
  std::basic_string<CharT> result(parts.name);
  result += parts.extension;
  return result;
}

bool Contains(std::u16string_view set, char16_t c) {
  return set.find(c) != std::u16string_view::npos;
}

// Bytes of multi-byte UTF-8 characters lie outside A to Z, so they pass through unchanged.
constexpr char ToLowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualsNoCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  }
  return true;
}

// Separators at both ends are trimmed, so "/" alone gives no components, but a doubled separator
// inside the path gives an empty one that counts.
std::vector<std::u16string> PathComponents(std::u16string_view path) {
  std::vector<std::u16string> parts;
  SplitQuoted(path, parts, u"\\/", true);
  return parts;
}

} // namespace

// --- Paths -------------------------------------------------------------------------------------

bool IsAbsolutePath(std::u16string_view text) {
  std::u16string_view rest = text;
  if (!rest.empty() && rest[0] == u'"') rest.remove_prefix(1);
  if (!rest.empty() && rest[0] == u'/') return true;
  // "C:" is long enough to be absolute, but a bare "\\" is not. The later size test is on text, so
  // a skipped quote counts towards its length.
  if (text.size() < 2 || rest.size() < 2) return false;
  if (rest[1] == u':') return true;
  return text.size() > 2 && rest[0] == u'\\' && rest[1] == u'\\';
}

std::u16string CombinePath(std::u16string_view base, std::u16string_view part) {
  if (IsAbsolutePath(part) || base.empty()) return std::u16string(part);
  std::u16string result(base);
  // Trimming first keeps the joint to one separator: "C:\a\\" and "b" give "C:\a\b".
  SetTrailingSeparator(result, u"\\");
  result += part;
  return result;
}

// The separator serves both as a set of characters to trim and as the text to append, so with
// "\r\n" any trailing mix of CR and LF becomes one CR LF.
void SetTrailingSeparator(std::u16string& text, std::u16string_view separator) {
  TrimRightChars(text, separator);
  text += separator;
}

void AppendPathPart(std::u16string& text, std::u16string_view part, std::u16string_view separator) {
  // An empty text gets no separator, so the first part appended does not turn into a rooted path.
  if (!text.empty()) SetTrailingSeparator(text, separator);
  text += part;
}

std::u16string GetFolderOfPath(std::u16string_view path) {
  const auto parts = SplitPath(path);
  std::u16string result(parts.drive);
  result += parts.folder;
  return result;
}

std::u16string GetFileNameOfPath(std::u16string_view path) {
  return FileNameOf(path);
}

std::string GetFileNameOfPathA(std::string_view path) {
  return FileNameOf(path);
}

std::u16string GetFileBaseName(std::u16string_view path) {
  return std::u16string(SplitPath(path).name);
}

std::u16string GetLowerExtension(std::u16string_view path) {
  return platform::ToLowerText(SplitPath(path).extension);
}

std::u16string GetLastPathComponent(std::u16string_view text) {
  std::u16string trimmed(text);
  // Without this, "C:\Music\" would end in an empty component instead of giving "Music".
  TrimRightChars(trimmed, u"\\");
  return GetFileNameOfPath(trimmed);
}

void SetFileExtension(std::u16string& path, std::u16string_view extension) {
  std::size_t start = path.rfind(u'\\');
  if (start == std::u16string::npos) start = path.rfind(u'/');
  start = start == std::u16string::npos ? 0 : start + 1;
  // The dot counts only from start on, so a dotted folder is left alone: "a.b\c" with "txt"
  // becomes "a.b\c.txt". The extension is passed without its dot.
  const std::size_t dot = path.rfind(u'.');
  if (dot != std::u16string::npos && dot >= start) path.erase(dot);
  path += u'.';
  path += extension;
}

std::u16string MakeRelativePath(std::u16string_view base, std::u16string_view path) {
  // One trailing separator of the base is ignored, except when it is all there is ("/").
  if (base.size() > 1 && IsSeparator(base.back())) base.remove_suffix(1);
  if (base.empty() || path.size() < base.size() ||
      !platform::EqualsNoCase(path.substr(0, base.size()), base))
    return std::u16string(path);
  // With base "C:\P" and path "c:\p\x", rest is "\x" and loses its separator. With base "/", which
  // keeps its separator, rest already starts at a component: "/a/b" gives "a/b".
  std::u16string_view rest = path.substr(base.size());
  if (rest.empty()) return {};
  // The base must end at a component boundary: "C:\P\Root" is no base of "C:\P\Root2\x".
  if (IsSeparator(rest[0]))
    rest.remove_prefix(1);
  else if (!IsSeparator(base.back()))
    return std::u16string(path);
  return std::u16string(rest);
}

// Comparing whole components keeps "C:\Root2" from counting as below "C:\Root". "C:\A\b\c" against
// "c:\a" has 4 components to 2, so the depth is 2. A base of "/" has none, so the depth is then
// the full component count of path.
int GetPathDepthBelow(std::u16string_view path, std::u16string_view base) {
  if (path.empty() || base.empty()) return -1;
  const auto pathParts = PathComponents(platform::ToLowerText(path));
  const auto baseParts = PathComponents(platform::ToLowerText(base));
  if (pathParts.size() < baseParts.size()) return -1;
  for (std::size_t i = 0; i < baseParts.size(); ++i) {
    if (baseParts[i] != pathParts[i]) return -1;
  }
  return static_cast<int>(pathParts.size() - baseParts.size());
}

std::u16string RebasePath(std::u16string_view oldBase, std::u16string_view newBase,
                          std::u16string_view path) {
  // An empty newBase gives an empty result and an empty path gives newBase itself; an empty
  // oldBase leaves path as it is.
  if (newBase.empty() || path.empty()) return std::u16string(newBase);
  if (oldBase.empty()) return std::u16string(path);
  std::u16string from(oldBase), to(newBase), moved(path);
  for (auto* text : {&from, &to, &moved}) {
    TrimRightChars(*text, u"\\");
    TrimRightChars(*text, u"/");
  }
  const int depth = GetPathDepthBelow(moved, from);
  if (depth < 0) return moved;
  const auto parts = PathComponents(moved);
  // The last depth components are carried over in their own case, since only the comparison was
  // lower-cased. Moving "c:\old\x\y.mp3" from "C:\Old" to "D:\New" has depth 2 of 4 parts, so
  // parts 2 and 3 are appended to give "D:\New\x\y.mp3".
  for (std::size_t i = parts.size() - static_cast<std::size_t>(depth); i < parts.size(); ++i) {
    to += u'\\';
    to += parts[i];
  }
  return to;
}

// --- Text --------------------------------------------------------------------------------------

bool IsSameText(std::u16string_view a, std::u16string_view b) {
  return a == b;
}

bool IsDifferentText(std::u16string_view a, std::u16string_view b) {
  return a != b;
}

std::u16string ToLowerW(std::u16string_view text) {
  return platform::ToLowerText(text);
}

std::string ToLowerA(std::string_view text) {
  std::string result(text);
  for (auto& c : result) c = ToLowerAscii(c);
  return result;
}

int FindNameInList(const std::vector<std::string>& list, std::string_view text) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == text) return static_cast<int>(i);
  }
  return -1;
}

int FindNameInListNoCase(const std::vector<std::string>& list, std::string_view text) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (EqualsNoCaseAscii(list[i], text)) return static_cast<int>(i);
  }
  return -1;
}

void TrimRightChars(std::u16string& text, std::u16string_view set) {
  std::size_t end = text.size();
  while (end > 0 && Contains(set, text[end - 1])) --end;
  text.erase(end);
}

void TrimLeftChars(std::u16string& text, std::u16string_view set) {
  std::size_t start = 0;
  while (start < text.size() && Contains(set, text[start])) ++start;
  text.erase(0, start);
}

void TrimChar(std::u16string& text, char16_t c) {
  // The set views the parameter, which is a copy, so it stays valid while text is edited.
  const std::u16string_view set(&c, 1);
  TrimRightChars(text, set);
  TrimLeftChars(text, set);
}

// Walks a copy of text once, building one token and flipping inQuotes at each double quote.
// Cutting "a,,b," at "," without trim gives "a", "" and "b". A quote left open makes the rest of
// the text one token.
int SplitQuoted(std::u16string_view text, std::vector<std::u16string>& tokens,
                std::u16string_view delimiters, bool trim) {
  if (text.empty() || delimiters.empty()) return 0;
  std::u16string source(text);
  if (trim) {
    // Every delimiter goes from both ends, whatever the order of a mixed run.
    TrimRightChars(source, delimiters);
    TrimLeftChars(source, delimiters);
  }
  std::u16string token;
  bool inQuotes = false;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char16_t c = source[i];
    if (c == u'"') {
      inQuotes = !inQuotes;
      token += c;
    } else if (!inQuotes && Contains(delimiters, c)) {
      tokens.push_back(std::move(token));
      // A moved-from string has no specified content, so it must be emptied before the next token
      // is gathered.
      token.clear();
      // Skipping the LF keeps one line end from producing an extra empty token.
      if (c == u'\r' && i + 1 < source.size() && source[i + 1] == u'\n') ++i;
    } else {
      token += c;
    }
  }
  if (!token.empty()) tokens.push_back(std::move(token));
  // The count includes elements that were in tokens before the call.
  return static_cast<int>(tokens.size());
}

int CopyTextBounded(char16_t* destination, std::u16string_view source, int n) {
  if (!destination || n < 1) return 0;
  const std::size_t nul = source.find(u'\0');
  if (nul != std::u16string_view::npos) source = source.substr(0, nul);
  // One place is held back for the NUL: with n = 4, "Hello" is cut to "Hel" and the function
  // returns 4.
  const std::size_t count =
      source.size() < static_cast<std::size_t>(n - 1) ? source.size() : std::size_t(n - 1);
  source.copy(destination, count);
  destination[count] = u'\0';
  return static_cast<int>(count) + 1;
}

std::u16string IntToWString(int value) {
  // The longest 32-bit value, -2147483648, takes 11 characters. to_chars writes no NUL, so
  // result.ptr marks the end.
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::u16string(digits, result.ptr);
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    // char may be signed, and a negative value would index outside kHex. Byte E9 becomes "%E9" and
    // a space "%20".
    const auto b = static_cast<unsigned char>(c);
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
      result += c;
    } else {
      result += '%';
      result += kHex[b >> 4];
      result += kHex[b & 0x0F];
    }
  }
  return result;
}

DWORD GetBits(std::span<const BYTE> bytes, int bitOffset, int count) {
  // A count of 200 becomes -56 here, so the loop does not run and the result is 0.
  const int bits = static_cast<signed char>(static_cast<unsigned char>(count & 0xFF));
  DWORD value = 0;
  for (int k = 0; k < bits; ++k) {
    // The wider type keeps an offset near the int limit from overflowing, and a negative position
    // is caught before it can index bytes.
    const long long bit = static_cast<long long>(bitOffset) + k;
    DWORD b = 0;
    if (bit >= 0 && static_cast<unsigned long long>(bit >> 3) < bytes.size())
      b = (bytes[static_cast<std::size_t>(bit >> 3)] >> (7 - (bit & 7))) & 1u;
    // Earlier bits move up as later ones arrive: from byte B4 (10110100), offset 2 and count 3
    // take bits 1, 1 and 0, giving 6. Past 32 bits the earliest fall off the top.
    value = (value << 1) | b;
  }
  return value;
}

// --- Code pages --------------------------------------------------------------------------------

std::u16string MultiByteToWString(std::string_view text, unsigned codePage) {
  std::u16string result;
  if (text.empty()) return result;
  // Whatever a failed conversion left is dropped, so the caller sees the same empty text as for
  // empty input and cannot tell the two apart.
  if (!platform::MultiByteToWide(text, codePage, result)) result.clear();
  return result;
}

std::string WStringToMultiByte(std::u16string_view text, unsigned codePage) {
  std::string result;
  if (text.empty()) return result;
  if (!platform::WideToMultiByte(text, codePage, result)) result.clear();
  return result;
}

std::string WStringToUtf8(std::u16string_view text) {
  return WStringToMultiByte(text, platform::CP_UTF8);
}
