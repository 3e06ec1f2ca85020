/*
 * Turns names and paths into the forms the storage works with: file system paths, the NUL-ended
 * bytes of a directory record, and folded characters for comparing without regard to case. Stored
 * names make a round trip, the encoding functions writing what DecodeStoredName reads back. The
 * functions share no state, so they can be called in any order.
 */
#include "storage/storage_names.h"

#include "platform/base/encoding.h"
#include "platform/base/fs_path.h"

namespace storage_detail {

namespace {

// Stops at count when there is no NUL, so an unterminated field is not read past its end.
std::string CutAtNul(const BYTE* bytes, std::size_t count) {
  std::size_t n = 0;
  while (n < count && bytes[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(bytes), n);
}

} // namespace

std::filesystem::path WideNames::ToFs(View path) {
  return platform::ResolveFsPath(path);
}

WideNames::String WideNames::FromFs(const std::filesystem::path& path) {
  return platform::FromFsPath(path);
}

WideNames::String WideNames::Literal(std::string_view ascii) {
  return String(ascii.begin(), ascii.end());
}

std::string WideNames::EncodeStoredName(View name) {
  std::string bytes;
  AppendStoredName(bytes, name);
  return bytes;
}

void WideNames::AppendStoredName(std::string& out, View name) {
  const std::size_t at = out.size();
  // The buffer grows before p is taken, since a resize may move it. Each unit takes two bytes, low
  // byte first: "ab" adds 61 00 62 00 00 00.
  out.resize(at + name.size() * 2 + 2);
  char* p = out.data() + at;
  for (char16_t c : name) {
    *p++ = static_cast<char>(c & 0xFF);
    *p++ = static_cast<char>(c >> 8);
  }
  p[0] = p[1] = '\0';
}

WideNames::String WideNames::DecodeStoredName(const BYTE* bytes, std::size_t count, bool oldForm) {
  // bytes[count - 2] is the low byte of the last unit, zero in a terminated UTF-16 name: "a"
  // stored as 61 00 00 00 passes, while the 8-bit "abc" with its NUL has 63 there and goes through
  // the code page.
  if (!oldForm && count >= 2 && count % 2 == 0 && bytes[count - 2] == 0) {
    // Units up to the first NUL unit, counted first so that the name is made at its length.
    std::size_t units = 0;
    while (units < count / 2 && (bytes[2 * units] | bytes[2 * units + 1]) != 0) ++units;
    String name(units, u'\0');
    for (std::size_t i = 0; i < units; ++i)
      name[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return name;
  }
  String name;
  platform::MultiByteToWide(CutAtNul(bytes, count), platform::CP_ACP, name);
  return name;
}

char16_t WideNames::Upper(char16_t c) {
  return platform::ToUpperChar(c);
}

bool WideNames::EqualNoCase(View a, View b) {
  return platform::EqualsNoCase(a, b);
}

char16_t WideNames::FoldedChar(char16_t c) {
  return platform::ToLowerChar(c);
}

std::filesystem::path NarrowNames::ToFs(View path) {
  return platform::ResolveFsPath(platform::Utf8ToUtf16(path));
}

NarrowNames::String NarrowNames::FromFs(const std::filesystem::path& path) {
  return path.native();
}

std::string NarrowNames::EncodeStoredName(View name) {
  std::string bytes(name);
  bytes.push_back('\0');
  return bytes;
}

NarrowNames::String NarrowNames::DecodeStoredName(const BYTE* bytes, std::size_t count, bool) {
  return CutAtNul(bytes, count);
}

char NarrowNames::Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool NarrowNames::EqualNoCase(View a, View b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

} // namespace storage_detail
