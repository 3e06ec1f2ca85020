/*
 * Converts stored wide paths to file-system paths and back, and finds names on disk whose letter
 * case differs. ResolveFsPath converts first and walks the folders only when the converted path
 * names nothing.
 */
#include "platform/base/fs_path.h"

#include "platform/base/encoding.h"

#include <system_error>

namespace platform {

namespace fs = std::filesystem;

fs::path ToFsPath(std::u16string_view path) {
  std::u16string copy(path);
  for (auto& c : copy) {
    if (c == u'\\') c = u'/';
  }
  return fs::path(Utf16ToUtf8(copy));
}

std::u16string FromFsPath(const fs::path& path) {
  return Utf8ToUtf16(path.native());
}

bool IsPlainName(std::u16string_view name) {
  // The explicit length 3 keeps the NUL in the set of refused characters; a plain literal would
  // end before it.
  return !name.empty() && name != u"." && name != u".." &&
         name.find_first_of(std::u16string_view(u"/\\\0", 3)) == std::u16string_view::npos;
}

bool IsFsRootedPath(std::u16string_view path) {
  return !path.empty() && path[0] == u'/';
}

fs::path ResolveFsPath(std::u16string_view path) {
  fs::path direct = ToFsPath(path);
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as present and is returned as
  // given.
  if (direct.empty() || fs::symlink_status(direct, ec).type() != fs::file_type::not_found)
    return direct;

  fs::path result = direct.has_root_path() ? direct.root_path() : fs::path();
  bool matching = true;
  for (const auto& part : direct.relative_path()) {
    if (part.empty()) continue;
    fs::path candidate = result / part;
    if (matching && fs::symlink_status(candidate, ec).type() == fs::file_type::not_found) {
      bool found = false;
      const fs::path folder = result.empty() ? fs::path(".") : result;
      const std::u16string wanted = FromFsPath(part);
      fs::directory_iterator it(folder, ec), end;
      for (; !ec && it != end; it.increment(ec)) {
        fs::path name = it->path().filename();
        if (EqualsNoCase(FromFsPath(name), wanted)) {
          candidate = result / name;
          found = true;
          break;
        }
      }
      // From the first unmatched component on, nothing is looked up any more and the rest is
      // appended as given.
      if (!found) matching = false;
    }
    result = candidate;
  }
  return result;
}

} // namespace platform
