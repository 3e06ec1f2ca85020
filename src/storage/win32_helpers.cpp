/*
 * Converts, splits and compares 8-bit text and paths, reads escaped entries from INI files and
 * keeps a process-wide stopwatch. The path functions cut at the position FolderEnd finds, while
 * those that touch the disk first turn the UTF-8 bytes into a file system path. The profile
 * readers escape the key, look it up and unescape what they find, so the two escape templates have
 * to stay exact opposites. Apart from the timer's statics, the functions keep no state between
 * calls.
 */
#include "storage/win32_helpers.h"

#include "platform/base/fs_path.h"
#include "platform/base/ini_file.h"
#include "platform/base/native_file.h"
#include "platform/base/system_info.h"
#include "platform/base/encoding.h"
#include "storage/narrow_path_utils.h"
#include "storage/storage.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One body serves both character widths. The "=" is replaced because it separates key from value
// in an INI line, and "%" is doubled so that a literal "%3D" in the text survives the round trip:
// a=5% becomes "a%3D5%%", quotes included.
template <class String, class View> String EscapeText(View text) {
  using Char = typename String::value_type;
  String out;
  out.reserve(text.size() + 2);
  out.push_back(Char('"'));
  for (Char c : text) {
    switch (c) {
    case Char('\\'):
      out.push_back(Char('\\'));
      out.push_back(Char('\\'));
      break;
    case Char('\r'):
      out.push_back(Char('\\'));
      out.push_back(Char('r'));
      break;
    case Char('\n'):
      out.push_back(Char('\\'));
      out.push_back(Char('n'));
      break;
    case Char('='):
      out.push_back(Char('%'));
      out.push_back(Char('3'));
      out.push_back(Char('D'));
      break;
    case Char('%'):
      out.push_back(Char('%'));
      out.push_back(Char('%'));
      break;
    default:
      out.push_back(c);
    }
  }
  out.push_back(Char('"'));
  return out;
}

// A single left-to-right pass that consumes both characters of a pair at once. The three
// characters \\n therefore give a backslash and the letter n, not a backslash and a line feed.
// Chained replacements over the whole text would get this wrong.
template <class String, class View> String UnescapeText(View text) {
  using Char = typename String::value_type;
  String out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Char c = text[i];
    if (c == Char('\\') && i + 1 < text.size()) {
      const Char next = text[i + 1];
      if (next == Char('\\')) {
        out.push_back(Char('\\'));
        ++i;
        continue;
      }
      if (next == Char('n')) {
        out.push_back(Char('\n'));
        ++i;
        continue;
      }
      if (next == Char('r')) {
        out.push_back(Char('\r'));
        ++i;
        continue;
      }
    } else if (c == Char('%') && i + 1 < text.size()) {
      if (text[i + 1] == Char('%')) {
        out.push_back(Char('%'));
        ++i;
        continue;
      }
      // The match is exact, so "%3d" with a small d is left as it stands. The length test comes
      // first to keep the look-ahead inside the text.
      if (i + 2 < text.size() && text[i + 1] == Char('3') && text[i + 2] == Char('D')) {
        out.push_back(Char('='));
        i += 2;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsSeparatorA(char c) {
  return c == '\\' || c == '/';
}

// Length of a leading "X:" drive.
std::size_t DriveLength(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
                 ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))
             ? 2
             : 0;
}

// Index one past the last separator (or past the drive).
std::size_t FolderEnd(std::string_view path) {
  // Without a separator the drive still counts as the folder: "C:a.txt" gives 2, which splits it
  // into "C:" and "a.txt". A bare name gives 0, so its folder is empty.
  const std::size_t last = path.find_last_of("\\/");
  if (last != std::string_view::npos) return last + 1;
  return DriveLength(path);
}

fs::path FsPathA(std::string_view path) {
  return platform::ResolveFsPath(platform::Utf8ToUtf16(path));
}

} // namespace

// --- Texts of language files -------------------------------------------------------------------

std::u16string EscapeTextValueW(std::u16string_view text) {
  return EscapeText<std::u16string>(text);
}
std::string EscapeTextValueA(std::string_view text) {
  return EscapeText<std::string>(text);
}
std::u16string UnescapeTextValueW(std::u16string_view text) {
  return UnescapeText<std::u16string>(text);
}
std::string UnescapeTextValueA(std::string_view text) {
  return UnescapeText<std::string>(text);
}

// --- 8-bit text ----------------------------------------------------------------------------------

char* CopyTextBoundedA(char* buffer, const char* text, int n) {
  if (!buffer || n < 1) return buffer;
  // i stops at n - 1 at the latest, which reserves the last place for the NUL: with n = 4, "hello"
  // becomes "hel". A null text leaves i at 0 and yields an empty string.
  int i = 0;
  if (text) {
    for (; i < n - 1 && text[i] != '\0'; ++i) buffer[i] = text[i];
  }
  buffer[i] = '\0';
  return buffer;
}

char* ToUpperCopyA(const char* text, char* buffer) {
  if (!buffer) return buffer;
  // Each character is read before its place is written and the length never changes, so buffer may
  // be the same array as text.
  std::size_t i = 0;
  if (text) {
    for (; text[i] != '\0'; ++i) buffer[i] = AsciiUpper(text[i]);
  }
  buffer[i] = '\0';
  return buffer;
}

char* ToLowerCopyA(const char* text, char* buffer) {
  if (!buffer) return buffer;
  std::size_t i = 0;
  if (text) {
    for (; text[i] != '\0'; ++i) buffer[i] = AsciiLower(text[i]);
  }
  buffer[i] = '\0';
  return buffer;
}

char* ToUpperInPlaceA(char* text) {
  for (char* p = text; p && *p; ++p) *p = AsciiUpper(*p);
  return text;
}

char* ToLowerInPlaceA(char* text) {
  for (char* p = text; p && *p; ++p) *p = AsciiLower(*p);
  return text;
}

char ToUpperUnlessA(char c, int keep) {
  return keep ? c : AsciiUpper(c);
}

void TrimRightCharA(char* text, char c) {
  if (!text) return;
  std::size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == c) text[--length] = '\0';
}

void ReplaceCharA(char* text, char from, char to) {
  for (char* p = text; p && *p; ++p) {
    if (*p == from) *p = to;
  }
}

void AppendCharIfMissingA(std::string& text, char c) {
  if (!text.empty() && text.back() != c) text.push_back(c);
}

int CountLinesA(const char* text) {
  if (!text || !*text) return 0;
  // The last line counts even when nothing follows its line feed: "a" gives 1 and "a\n" gives 2.
  int lines = 1;
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') ++lines;
  }
  return lines;
}

const char* NextInMultiString(const char* text) {
  if (!text) return nullptr;
  // This looks at the character behind the string's NUL, so the list must end with an extra NUL. A
  // lone ordinary string would be read past its end.
  const char* next = text + std::strlen(text) + 1;
  return *next ? next : nullptr;
}

int CompareIntsDescending(const void* a, const void* b) {
  const int x = *static_cast<const int*>(a);
  const int y = *static_cast<const int*>(b);
  // With x = 1 and y = 3 the result is 1, which sorts the 3 first.
  return (y > x) - (y < x);
}

int CompareLeadingNoCase(const char* a, const char* b, int n) {
  const std::size_t la = a ? std::strlen(a) : 0;
  const std::size_t lb = b ? std::strlen(b) : 0;
  // A negative n is caught before it is cast to an unsigned size. Equal lengths answer -1 here,
  // even for identical texts: "ab" against "ab" with n = 3 is -1, so 0 is returned only after n
  // characters were really compared. Null counts as an empty text.
  if (n < 0 || la < static_cast<std::size_t>(n) || lb < static_cast<std::size_t>(n))
    return lb < la ? 1 : -1;
  for (int i = 0; i < n; ++i) {
    // Comparing as unsigned places bytes from 0x80 up after ASCII, whether or not plain char is
    // signed on the platform.
    const unsigned char x = static_cast<unsigned char>(AsciiUpper(a[i]));
    const unsigned char y = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool AssignIfDifferentA(std::string& target, const char* text) {
  const std::string_view value = text ? std::string_view(text) : std::string_view();
  if (target == value) return false;
  target.assign(value);
  return true;
}

void ReplaceCharWithTextA(std::string& target, char c, const char* text) {
  const std::string_view replacement = text ? std::string_view(text) : std::string_view();
  // The result is built apart from target, so inserted text is not scanned for c again, and text
  // may even point into target.
  std::string out;
  out.reserve(target.size());
  for (char ch : target) {
    if (ch == c) {
      out.append(replacement);
    } else {
      out.push_back(ch);
    }
  }
  target = std::move(out);
}

// Call it again with the returned pointer until it answers null. "a,,b" gives "a", an empty token
// and "b", but "a," gives only "a", because the rest after the delimiter is empty. On null, out
// keeps its previous token.
const char* NextTokenA(const char* text, char delimiter, std::string& out) {
  if (!text || !*text) return nullptr;
  const char* end = text;
  while (*end && *end != delimiter) ++end;
  out.assign(text, static_cast<std::size_t>(end - text));
  return *end ? end + 1 : end;
}

bool WildcardMatchA(const char* text, const char* pattern, bool caseSensitive) {
  return MatchWildcardA(text ? text : "", pattern ? pattern : "", caseSensitive);
}

// --- 8-bit paths ---------------------------------------------------------------------------------

void AddTrailingBackslashA(std::string& path) {
  if (path.empty() || path.back() != '\\') path.push_back('\\');
}

void CombinePathA(std::string_view folder, std::string_view name, std::string& out) {
  // Working on a local copy lets folder or name be a view of out. An empty folder also receives a
  // backslash, so "" and "a" combine to "\a".
  std::string combined(folder);
  AddTrailingBackslashA(combined);
  combined.append(name);
  out = std::move(combined);
}

void GetFolderOfPathA(std::string_view path, std::string& out) {
  out.assign(path.substr(0, FolderEnd(path)));
}

void GetFileNameOfPathIntoA(std::string_view path, std::string& out) {
  out.assign(path.substr(FolderEnd(path)));
}

void GetFileBaseNameA(std::string_view path, std::string& out) {
  std::string_view name = path.substr(FolderEnd(path));
  // Only the name is searched, so a dot in a folder is ignored. "a.tar.gz" gives "a.tar", and
  // ".cfg" gives an empty base name.
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  out.assign(name);
}

void GetLowerExtensionA(std::string_view path, std::string& out) {
  const std::string_view name = path.substr(FolderEnd(path));
  const std::size_t dot = name.find_last_of('.');
  // out is emptied before the name is read, so path must not be a view of out.
  out.clear();
  if (dot == std::string_view::npos) return;
  for (char c : name.substr(dot)) out.push_back(AsciiLower(c));
}

void SetFileExtensionA(std::string& path, std::string_view extension) {
  std::size_t separator = path.find_last_of('\\');
  if (separator == std::string::npos) separator = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // The position test keeps a dot in a folder name from being taken for the extension: in
  // "C:\a.b\file" the dot at 4 lies before the separator at 6, so "." is appended. The extension
  // is passed without its own dot.
  if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) {
    path.erase(dot + 1);
  } else {
    path.push_back('.');
  }
  path.append(extension);
}

void ChangeExtensionCopyA(std::string_view source, std::string& out, std::string_view extension) {
  std::string result(source);
  const std::size_t dot = result.find_last_of('.');
  if (dot != std::string::npos) {
    result.erase(dot + 1);
  } else {
    result.push_back('.');
  }
  result.append(extension);
  out = std::move(result);
}

bool IsEnterableFolderA(const char* path) {
  return path && CanChangeToFolderA(path);
}

int FindDeepestExistingFolderA(std::string_view path) {
  // Tries the longest part first, so the first success is the deepest folder. "C:\a\b\c.txt" is
  // tested at lengths 7, 5 and 3; a last component without a separator behind it is not tested.
  for (std::size_t end = path.size(); end > 0; --end) {
    if (!IsSeparatorA(path[end - 1])) continue;
    const std::string part(path.substr(0, end));
    if (CanChangeToFolderA(part.c_str())) return static_cast<int>(end);
  }
  return 0;
}

int GetTrueCasePathA(std::string_view path, std::string& out) {
  const std::u16string wide = platform::Utf8ToUtf16(path);
  const fs::path resolved = platform::ResolveFsPath(wide);
  std::error_code ec;
  // The error_code overload does not throw; a failed query counts as a missing path, which is then
  // copied.
  if (path.empty() || !fs::exists(resolved, ec)) {
    out.assign(path);
    return 1;
  }
  out = platform::Utf16ToUtf8(platform::FromFsPath(resolved));
  return 1;
}

void ShortenPathA(std::string_view path, std::string& out, int maximum) {
  if (maximum < 0 || path.size() < static_cast<std::size_t>(maximum)) {
    out.assign(path);
    return;
  }
  // "C:\dir\sub\file.txt" has 19 characters. With maximum 18 it starts as "C:.." and takes
  // "\file.txt" (13) and "\sub" (17); "\dir" would make 21, so the result is "C:..\sub\file.txt".
  std::string result(path.substr(0, DriveLength(path)));
  result += "..";
  std::string tail;
  std::size_t end = path.size();
  while (end > 0) {
    const std::size_t separator = path.find_last_of("\\/", end - 1);
    if (separator == std::string_view::npos || separator < DriveLength(path)) break;
    const std::string_view piece = path.substr(separator, end - separator);
    // Components are added only while the total stays below maximum, which leaves room for a NUL
    // in a buffer of that size.
    if (result.size() + tail.size() + piece.size() >= static_cast<std::size_t>(maximum)) break;
    tail.insert(0, piece);
    end = separator;
  }
  out = result + tail;
}

int GetLongPathViaShellA(std::string_view path, std::string& out) {
  if (path.empty()) return 0;
  std::error_code ec;
  const fs::path resolved = FsPathA(path);
  if (!fs::exists(resolved, ec)) return 0;
  // canonical needs an existing path, and out is assigned only after it succeeds.
  const fs::path full = fs::canonical(resolved, ec);
  if (ec) return 0;
  out = platform::Utf16ToUtf8(platform::FromFsPath(full));
  return 1;
}

int WriteTextFileA(std::string_view path, std::string_view text) {
  platform::NativeFile file;
  if (!file.Open(FsPathA(path), platform::kFileWrite, platform::FileDisposition::CreateAlways))
    return 0;
  const bool written = file.Write(text.data(), text.size()) == text.size();
  // Close stands first so that the file is closed even after a short write; a failing close also
  // makes the answer 0.
  return file.Close() && written ? 1 : 0;
}

// Start with cursor equal to buffer and keep the buffer unchanged between calls, since the folder
// is read from its start each time. For the folder "C:\dir" with "a.txt" and "b.txt", the calls
// give "C:\dir\a.txt", then "C:\dir\b.txt" with a null cursor, then false.
bool GetNextMultiSelectFile(const char*& cursor, const char* buffer, std::string& out) {
  if (!cursor || !buffer || !*buffer) return false;
  const char* name = cursor;
  if (cursor == buffer) {
    // The first name follows the folder; a buffer without one holds a single full path.
    name = buffer + std::strlen(buffer) + 1;
    if (!*name) {
      out.assign(buffer);
      cursor = nullptr;
      return true;
    }
  }
  if (!*name) {
    cursor = nullptr;
    return false;
  }
  // A root such as "C:\" already ends in a backslash, so trailing ones are stripped before exactly
  // one is added.
  std::string folder(buffer);
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  out = folder + "\\" + name;
  cursor = NextInMultiString(name);
  return true;
}

// --- Profiles, version, timer -------------------------------------------------------------------

void ReadIniStringW(std::u16string& value, std::u16string_view key, const char* file,
                    const char* section) {
  if (!file || !section) return;
  // The added quotes are part of the key that is looked up: Size=5 is searched as "Size%3D5" with
  // its quotes, so the file has to spell its keys that way.
  const std::u16string escaped = EscapeTextValueW(key.empty() ? std::u16string_view(value) : key);
  platform::IniFile ini;
  ini.Load(platform::Utf8ToUtf16(file));
  const auto read = ini.GetString(platform::Utf8ToUtf16(section), escaped);
  if (read && !read->empty()) value = UnescapeTextValueW(*read);
}

void ReadIniStringA(std::string& value, std::string_view key, const char* file,
                    const char* section) {
  if (!file || !section) return;
  const std::string escaped = EscapeTextValueA(key.empty() ? std::string_view(value) : key);
  // The INI lookup works on UTF-16, so the key is widened from the ANSI code page and the result
  // narrowed back before it is unescaped. An absent or empty entry returns before value is
  // touched.
  std::u16string wideKey;
  platform::MultiByteToWide(escaped, platform::kAnsiCodePage, wideKey);
  platform::IniFile ini;
  ini.Load(platform::Utf8ToUtf16(file));
  const auto read = ini.GetString(platform::Utf8ToUtf16(section), wideKey);
  if (!read || read->empty()) return;
  std::string narrow;
  platform::WideToMultiByte(*read, platform::kAnsiCodePage, narrow);
  value = UnescapeTextValueA(narrow);
}

// These numbers are not those of GetWindowsVersionCode: 5 means NT 5.x here but ME there, and NT
// 3.51 is 3 here but 1 there.
int GetWindowsVersionSimple() {
  const platform::OsVersion version = platform::GetOsVersion();
  switch (version.platformId) {
  case platform::VER_PLATFORM_WIN32_WINDOWS:
    return version.major == 4 && version.minor == 0 ? 2 : 4;
  case platform::VER_PLATFORM_WIN32_NT:
    if (version.major <= 4) return 3;
    if (version.major == 5) return 5;
    return -1;
  case platform::VER_PLATFORM_WIN32s:
    return 0;
  default:
    return -1;
  }
}

float PerformanceTimer(int command) {
  using Clock = std::chrono::steady_clock;
  using Count = long long; // nanoseconds
  constexpr double kFrequency = 1e9;
  // base is the zero point of the application time and lastMark that of the elapsed time. Both are
  // 0 until TimerReset, so without a reset the times count from the clock's own epoch.
  static Count base = 0;
  static Count stopMark = 0;
  static Count lastMark = 0;
  static bool stopped = false;

  const Count now =
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
  // While stopped, the time stands still at stopMark, and the commands that use current see that
  // frozen moment.
  const Count current = stopped ? stopMark : now;
  switch (command) {
  case TimerReset:
    base = current;
    lastMark = current;
    return 0.0f;
  case TimerStart:
    // Moving base forward by the pause removes it from the application time: base 10, stopped at
    // 14 and started at 20 gives base 16, so at 21 the timer reads 5. Starting a running timer
    // leaves base alone.
    if (stopped) base += now - stopMark;
    stopMark = 0;
    stopped = false;
    return 0.0f;
  case TimerStop:
    // A second stop keeps the first mark, because current is already stopMark.
    stopMark = current;
    stopped = true;
    return 0.0f;
  case TimerAdvance:
    // Adds 100,000,000 nanoseconds. On a running timer this has no effect, as the next stop
    // overwrites the mark.
    stopMark += static_cast<Count>(kFrequency / 10);
    return 0.0f;
  case TimerAbsoluteTime:
    return static_cast<float>(static_cast<double>(now) / kFrequency);
  case TimerApplicationTime:
    // The subtraction is done on whole nanoseconds before narrowing to float, which keeps short
    // spans precise even when the clock's own value is large.
    return static_cast<float>(static_cast<double>(current - base) / kFrequency);
  case TimerElapsedTime: {
    const double elapsed = static_cast<double>(current - lastMark) / kFrequency;
    lastMark = current;
    return static_cast<float>(elapsed);
  }
  default:
    return -1.0f;
  }
}
