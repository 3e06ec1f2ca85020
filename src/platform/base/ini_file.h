#pragma once
// INI files with the Windows profile rules: "[section]" lines and "key=value" lines; section and
// key names match without regard to letter case, the first section and the first key of a name
// win, names and values lose the blanks (spaces, tabs) around them, and a value read back loses
// one pair of surrounding double or single quotes. Lines starting with ";" are comments.
//
// A file is UTF-16 little-endian when it starts with FF FE, UTF-16 big-endian with FE FF, UTF-8
// with EF BB BF, and otherwise 8-bit text in the ANSI code page. Writing keeps the file's
// encoding (a new file is written as 8-bit text, as the profile functions of Windows do) and
// every line that was not changed, and replaces the file whole through a temporary file in the
// same folder, so that a failed write leaves the old file as it was.

#include "platform/base/types.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class IniEncoding : int { Ansi = 0, Utf16Le = 1, Utf16Be = 2, Utf8 = 3 };

class IniFile {
public:
  // Files larger than this are not read.
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

  IniFile() = default;

  // Replaces the content by the file's; false (and an empty content) when the file cannot be
  // read or is larger than kMaxFileBytes. A missing file reads as empty and answers false.
  bool Load(std::u16string_view path);
  // Replaces the content by the bytes (encoding from the byte-order mark).
  void Parse(const BYTE* data, std::size_t size);
  // Writes the content to the file, replacing it whole; false when any byte could not be
  // written (the old file then stays as it was).
  bool Save(std::u16string_view path) const;
  // The bytes Save writes: the encoding's byte-order mark, then the lines.
  std::vector<BYTE> ToBytes() const;

  IniEncoding GetEncoding() const { return encoding_; }
  void SetEncoding(IniEncoding encoding) { encoding_ = encoding; }

  // The value of the key in the section with one pair of surrounding quotes removed; none when
  // the section or the key is missing.
  std::optional<std::u16string> GetString(std::u16string_view section,
                                          std::u16string_view key) const;
  // Sets key=value in the section: the line of an existing key is replaced, a new key goes
  // after the section's last key, a new section goes at the end.
  void SetString(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  // Removes the key's line; false when there was none.
  bool DeleteKey(std::u16string_view section, std::u16string_view key);
  // Removes the section with its lines; false when there was none.
  bool DeleteSection(std::u16string_view section);

  // The section names in file order (first spelling of each name).
  std::vector<std::u16string> GetSectionNames() const;
  // The key names of the section in file order.
  std::vector<std::u16string> GetKeyNames(std::u16string_view section) const;

  bool IsEmpty() const { return lines_.empty(); }

private:
  enum class LineKind { Other, Section, Key };
  struct Line {
    LineKind kind = LineKind::Other;
    std::u16string text;  // the line as it stands in the file (without its line end)
    std::u16string name;  // section or key name, trimmed
    std::u16string value; // key value, trimmed, quotes kept
  };
  struct SectionIndex {
    std::size_t line = 0;                       // the section line
    std::size_t end = 0;                        // one past its last line
    std::map<std::u16string, std::size_t> keys; // lower-cased name -> first line
  };

  static Line ParseLine(std::u16string text);
  void BuildIndex() const;
  const SectionIndex* FindSection(std::u16string_view section) const;

  std::vector<Line> lines_;
  IniEncoding encoding_ = IniEncoding::Ansi;
  mutable bool indexed_ = false;
  mutable std::map<std::u16string, SectionIndex> sections_; // lower-cased name -> first section
};

// One pair of surrounding double or single quotes removed (both ends the same quote).
std::u16string StripProfileQuotes(std::u16string_view value);

// The value of the key in the section of the file, as GetPrivateProfileStringW answers it, or
// fallback when the file, the section or the key is missing. Nothing is cut: the whole value is
// answered.
std::u16string GetPrivateProfileString(std::u16string_view section, std::u16string_view key,
                                       std::u16string_view fallback, std::u16string_view path);
// Sets key=value in the section of the file (created when missing); a null value removes the
// key, a null key removes the section. False when the file could not be written whole.
bool WritePrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                               std::u16string_view path);

} // namespace platform
