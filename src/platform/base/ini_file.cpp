/*
 * Reads, edits and writes INI text as a list of lines, so that comments, blank lines and unknown
 * text survive a change. Loading decodes the bytes by their byte-order mark and classifies each
 * line; saving joins the stored texts and encodes them the same way. Lookups go through an index
 * from lower-cased names to line numbers, built on first use. Since the index holds positions,
 * whatever changes the lines must clear indexed_. The two profile functions at the end load the
 * file anew for each call and keep nothing between calls.
 */
#include "platform/base/ini_file.h"

#include "platform/base/fs_path.h"
#include "platform/base/native_file.h"
#include "platform/base/temp_file.h"
#include "platform/base/encoding.h"

#include <filesystem>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::u16string_view kBlanks = u" \t";

std::u16string_view Trim(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::u16string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

std::u16string Lower(std::u16string_view text) {
  return ToLowerText(text);
}

// The code-page conversions end at a NUL: the runs between NULs are converted one by one and
// every NUL is kept, so that a stray NUL byte cuts neither the rest of the file read nor the rest
// of the file written back.
std::u16string AnsiToWide(std::string_view bytes) {
  std::u16string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nul = bytes.find('\0', start);
    std::u16string run;
    // When no NUL is left, npos as the count takes the whole rest. The bytes "a", NUL, "b" give
    // the runs "a" and "b" with the NUL put back between them; a NUL at the very end leaves an
    // empty last run.
    MultiByteToWide(bytes.substr(start, nul == std::string_view::npos ? nul : nul - start),
                    kAnsiCodePage, run);
    out += run;
    if (nul == std::string_view::npos) return out;
    out.push_back(u'\0');
    start = nul + 1;
  }
}

std::string WideToAnsi(std::u16string_view text) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nul = text.find(u'\0', start);
    std::string run;
    WideToMultiByte(text.substr(start, nul == std::u16string_view::npos ? nul : nul - start),
                    kAnsiCodePage, run);
    out += run;
    if (nul == std::u16string_view::npos) return out;
    out.push_back('\0');
    start = nul + 1;
  }
}

std::u16string DecodeUtf16(const BYTE* data, std::size_t size, bool bigEndian) {
  std::u16string out;
  out.reserve(size / 2);
  // Testing i + 1 keeps the second byte of the pair inside the data, so an odd last byte is
  // dropped. The bytes 41 00 give 0x0041 in little-endian order and 0x4100 in big-endian order.
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const unsigned a = data[i];
    const unsigned b = data[i + 1];
    out.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
  }
  return out;
}

// The mark is cut off the text and remembered only in encoding, from which ToBytes writes it
// again. Without a known mark the bytes count as ANSI text.
std::u16string Decode(const BYTE* data, std::size_t size, IniEncoding& encoding) {
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
    encoding = IniEncoding::Utf16Le;
    return DecodeUtf16(data + 2, size - 2, false);
  }
  if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
    encoding = IniEncoding::Utf16Be;
    return DecodeUtf16(data + 2, size - 2, true);
  }
  if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
    encoding = IniEncoding::Utf8;
    return Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data + 3), size - 3));
  }
  encoding = IniEncoding::Ansi;
  return AnsiToWide(std::string_view(reinterpret_cast<const char*>(data), size));
}

bool ReadFileBytes(const fs::path& path, std::vector<BYTE>& bytes) {
  NativeFile file;
  if (!file.Open(path, kFileRead, FileDisposition::OpenExisting)) return false;
  UINT64 size = 0;
  // The size is checked before the buffer is allocated, so an oversized file costs no memory. A
  // read that comes up short below also counts as failure, so a partial file is never parsed.
  if (!file.GetSize(size) || size > IniFile::kMaxFileBytes) return false;
  bytes.resize(static_cast<std::size_t>(size));
  return file.Read(bytes.data(), bytes.size()) == bytes.size();
}

} // namespace

std::u16string StripProfileQuotes(std::u16string_view value) {
  // The size test keeps a lone quote from being taken as both ends of a pair. Only the outer pair
  // goes: ""a"" becomes "a" with its inner quotes, and "" becomes empty.
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::u16string(value);
}

IniFile::Line IniFile::ParseLine(std::u16string text) {
  Line line;
  const std::u16string_view trimmed = Trim(text);
  if (!trimmed.empty() && trimmed.front() == u'[') {
    line.kind = LineKind::Section;
    std::u16string_view name = trimmed.substr(1);
    // Text after the bracket is ignored, so "[ Main ] x" names the section "Main"; without a
    // closing bracket the rest of the line is the name.
    const std::size_t close = name.find(u']');
    if (close != std::u16string_view::npos) name = name.substr(0, close);
    line.name = Trim(name);
  } else if (!trimmed.empty() && trimmed.front() != u';') {
    // The first "=" divides the line, so "a=b=c" is the key "a" with the value "b=c". A line
    // without one stays Other and is only carried along.
    const std::size_t equals = trimmed.find(u'=');
    if (equals != std::u16string_view::npos) {
      line.kind = LineKind::Key;
      line.name = Trim(trimmed.substr(0, equals));
      line.value = Trim(trimmed.substr(equals + 1));
    }
  }
  // The move comes last because trimmed is a view into text and would not survive it.
  line.text = std::move(text);
  return line;
}

void IniFile::Parse(const BYTE* data, std::size_t size) {
  lines_.clear();
  indexed_ = false;
  encoding_ = IniEncoding::Ansi;
  if (!data || size == 0) return;
  const std::u16string text = Decode(data, size, encoding_);
  std::size_t start = 0;
  while (start < text.size()) {
    // CR, LF and CR LF each end a line. In "a", CR LF, CR LF, "b" the pairs are stepped over as
    // one end each, giving "a", an empty line and "b". A line end at the close of the text adds no
    // empty line after it.
    std::size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string::npos) end = text.size();
    lines_.push_back(ParseLine(text.substr(start, end - start)));
    if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
      ++end;
    start = end + 1;
  }
}

bool IniFile::Load(std::u16string_view path) {
  std::vector<BYTE> bytes;
  if (!ReadFileBytes(ResolveFsPath(path), bytes)) {
    Parse(nullptr, 0);
    return false;
  }
  Parse(bytes.data(), bytes.size());
  return true;
}

// Every line is written with CR LF whatever ended it in the source, and the last line gets one
// too.
std::vector<BYTE> IniFile::ToBytes() const {
  std::u16string text;
  for (const Line& line : lines_) {
    text += line.text;
    text += u"\r\n";
  }
  std::vector<BYTE> out;
  switch (encoding_) {
  case IniEncoding::Utf16Le:
  case IniEncoding::Utf16Be: {
    const bool big = encoding_ == IniEncoding::Utf16Be;
    out.reserve(2 + 2 * text.size());
    out.push_back(big ? 0xFE : 0xFF);
    out.push_back(big ? 0xFF : 0xFE);
    for (char16_t c : text) {
      const BYTE low = static_cast<BYTE>(c & 0xFF);
      const BYTE high = static_cast<BYTE>(c >> 8);
      out.push_back(big ? high : low);
      out.push_back(big ? low : high);
    }
    break;
  }
  case IniEncoding::Utf8: {
    const std::string utf8 = Utf16ToUtf8(text);
    out = {0xEF, 0xBB, 0xBF};
    out.insert(out.end(), utf8.begin(), utf8.end());
    break;
  }
  case IniEncoding::Ansi: {
    const std::string narrow = WideToAnsi(text);
    out.assign(narrow.begin(), narrow.end());
    break;
  }
  }
  return out;
}

bool IniFile::Save(std::u16string_view path) const {
  const fs::path target = ResolveFsPath(path);
  fs::path folder = target.parent_path();
  // A bare file name has no parent path; the temporary file then goes into the current folder,
  // which is where the target lies.
  if (folder.empty()) folder = ".";
  const std::vector<BYTE> bytes = ToBytes();
  TempFile temp;
  if (!temp.Create(folder, ".ini-", ".tmp")) return false;
  // The target is replaced only after every byte has been written, so a short write ends here with
  // the old file untouched.
  if (temp.File().Write(bytes.data(), bytes.size()) != bytes.size()) {
    temp.Discard();
    return false;
  }
  if (!temp.ReplaceKeepingPermissions(target)) {
    temp.Discard();
    return false;
  }
  return temp.Release().Close();
}

void IniFile::BuildIndex() const {
  if (indexed_) return;
  sections_.clear();
  // Points at the section being filled. Map nodes stay where they are when others are added, so
  // the pointer holds through the loop. It is null before the first section and inside a repeated
  // one, whose keys are therefore left out.
  SectionIndex* current = nullptr;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == LineKind::Section) {
      if (current) current->end = i;
      auto [it, added] = sections_.try_emplace(Lower(line.name));
      // A later section of the same name is not looked into: the first one wins.
      current = added ? &it->second : nullptr;
      if (current) current->line = i;
      continue;
    }
    // try_emplace leaves an existing entry alone, which makes the first key of a name win.
    if (current && line.kind == LineKind::Key) current->keys.try_emplace(Lower(line.name), i);
  }
  if (current) current->end = lines_.size();
  indexed_ = true;
}

// The result points into sections_ and holds until the next rebuild. Callers that edit therefore
// take their positions from it before they change lines_ and clear indexed_.
const IniFile::SectionIndex* IniFile::FindSection(std::u16string_view section) const {
  BuildIndex();
  auto it = sections_.find(Lower(Trim(section)));
  return it == sections_.end() ? nullptr : &it->second;
}

std::optional<std::u16string> IniFile::GetString(std::u16string_view section,
                                                 std::u16string_view key) const {
  const SectionIndex* index = FindSection(section);
  if (!index) return std::nullopt;
  auto it = index->keys.find(Lower(Trim(key)));
  if (it == index->keys.end()) return std::nullopt;
  return StripProfileQuotes(lines_[it->second].value);
}

void IniFile::SetString(std::u16string_view section, std::u16string_view key,
                        std::u16string_view value) {
  const std::u16string name(Trim(key));
  Line line;
  line.kind = LineKind::Key;
  line.name = name;
  line.value = std::u16string(Trim(value));
  // The text keeps the value as given, blanks included, while the value field is trimmed as
  // ParseLine would do when reading that line back.
  line.text = name + u"=" + std::u16string(value);

  const SectionIndex* index = FindSection(section);
  if (!index) {
    Line header;
    header.kind = LineKind::Section;
    header.name = std::u16string(Trim(section));
    header.text = u"[" + header.name + u"]";
    lines_.push_back(std::move(header));
    lines_.push_back(std::move(line));
    indexed_ = false;
    return;
  }
  auto it = index->keys.find(Lower(name));
  if (it != index->keys.end()) {
    lines_[it->second] = std::move(line);
    indexed_ = false;
    return;
  }
  // The new line goes right after the last key, ahead of trailing blank lines and comments, or
  // right after the header when there is no key. With the header at 2, keys at 3 and 5 and the end
  // at 8, it goes in at 6.
  std::size_t at = index->line + 1;
  for (std::size_t i = index->line + 1; i < index->end; ++i) {
    if (lines_[i].kind == LineKind::Key) at = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
  indexed_ = false;
}

bool IniFile::DeleteKey(std::u16string_view section, std::u16string_view key) {
  const SectionIndex* index = FindSection(section);
  if (!index) return false;
  auto it = index->keys.find(Lower(Trim(key)));
  if (it == index->keys.end()) return false;
  // Only the indexed line goes. If the section repeats the key further down, the next index finds
  // that one.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(it->second));
  indexed_ = false;
  return true;
}

bool IniFile::DeleteSection(std::u16string_view section) {
  const SectionIndex* index = FindSection(section);
  if (!index) return false;
  // The range runs from the header up to the next section line or the end of the file, so comments
  // and blank lines in between go with it.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index->line),
               lines_.begin() + static_cast<std::ptrdiff_t>(index->end));
  indexed_ = false;
  return true;
}

std::vector<std::u16string> IniFile::GetSectionNames() const {
  BuildIndex();
  std::vector<std::u16string> names;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != LineKind::Section) continue;
    auto it = sections_.find(Lower(lines_[i].name));
    // Comparing the line number drops repeated sections, since the index holds only the first
    // header of each name.
    if (it != sections_.end() && it->second.line == i) names.push_back(lines_[i].name);
  }
  return names;
}

std::vector<std::u16string> IniFile::GetKeyNames(std::u16string_view section) const {
  std::vector<std::u16string> names;
  const SectionIndex* index = FindSection(section);
  if (!index) return names;
  // This walks the lines rather than the index, whose map is sorted by name, to keep the file
  // order; a key that occurs twice is listed twice.
  for (std::size_t i = index->line + 1; i < index->end; ++i) {
    if (lines_[i].kind == LineKind::Key) names.push_back(lines_[i].name);
  }
  return names;
}

std::u16string GetPrivateProfileString(std::u16string_view section, std::u16string_view key,
                                       std::u16string_view fallback, std::u16string_view path) {
  IniFile file;
  // The result of Load can be ignored: a failed load leaves the content empty, so the lookup finds
  // nothing and the fallback is answered. A key that is present with an empty value answers the
  // empty text, not the fallback.
  file.Load(path);
  std::optional<std::u16string> value = file.GetString(section, key);
  if (!value) return std::u16string(fallback);
  return *value;
}

bool WritePrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                               std::u16string_view path) {
  // All null: the profile cache is flushed; writes here are never cached.
  if (!section) return key == nullptr && value == nullptr;
  IniFile file;
  const bool existed = file.Load(path);
  // A missing file is a fresh start, but one that exists and could not be loaded, for example
  // because it is too large, must not be replaced by the single new entry.
  if (!existed) {
    std::error_code ec;
    if (fs::exists(ResolveFsPath(path), ec)) return false; // there, but not readable
  }
  if (!key) {
    // Removing what is not there succeeds without a write, so it neither creates a file nor
    // rewrites one.
    if (!file.DeleteSection(section)) return true;
  } else if (!value) {
    if (!file.DeleteKey(section, key)) return true;
  } else {
    file.SetString(section, key, value);
  }
  return file.Save(path);
}

} // namespace platform
