/*
 * Finds, matches, lists, copies and deletes files for callers that hold paths as UTF-16 text, and
 * ends with a registry read and a file read. Paths stay text while they are split, joined or
 * numbered, and platform::ResolveFsPath turns them into std::filesystem paths when the disk is
 * needed. KindOf and ListFolder are the base: pattern lookup, the recursive search and the folder
 * copy build on them. A copy of files into a folder settles the target name first, then makes the
 * folder, then writes. The std::filesystem queries and changes take an error_code, so a failure
 * reaches the caller as a return value, and operations on several items go on after a failed one
 * and report it at the end.
 */
#include "storage/file_utils.h"

#include "platform/ui/browse_for_folder.h"
#include "platform/ui/window.h"
#include "platform/base/fs_path.h"
#include "platform/base/shell.h"
#include "platform/base/encoding.h"
#include "storage/string_utils.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char16_t c) {
  return c == u'\\' || c == u'/';
}

// A path made only of separators becomes empty, so a caller has to take an empty result as the
// root where that matters, as FindInFolder does.
std::u16string TrimTrailingSeparators(std::u16string_view path) {
  while (!path.empty() && IsSeparator(path.back())) path.remove_suffix(1);
  return std::u16string(path);
}

// The kind of what lies at a file-system path: a link counts as what it leads to, a dangling one
// as a file.
int KindOf(const fs::path& path) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link is still found here; status would
  // report it as missing. An entry that cannot be queried counts as absent.
  const auto own = fs::symlink_status(path, ec);
  if (ec || own.type() == fs::file_type::not_found) return kPathKindNone;
  if (own.type() == fs::file_type::directory) return kPathKindFolder;
  // Only here is the link followed. If its target is gone or unreadable, status gives no directory
  // type and the link falls through to the file case, as do sockets and other special entries.
  if (own.type() == fs::file_type::symlink && fs::is_directory(fs::status(path, ec)))
    return kPathKindFolder;
  return kPathKindFile;
}

struct DirectoryItem {
  std::u16string name;
  fs::path path;
  bool folder = false; // a folder, or a link to one
  bool linked = false; // reached through a link
};

// The items of a folder in name order (without regard to case, then exact).
std::vector<DirectoryItem> ListFolder(const fs::path& folder) {
  std::vector<DirectoryItem> items;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  // increment runs after the body and sets ec anew, so an error left by is_symlink for one item
  // does not end the loop.
  for (; !ec && it != end; it.increment(ec)) {
    DirectoryItem item;
    item.path = it->path();
    item.name = platform::FromFsPath(item.path.filename());
    const int kind = KindOf(item.path);
    item.folder = kind == kPathKindFolder;
    item.linked = it->is_symlink(ec);
    items.push_back(std::move(item));
  }
  std::sort(items.begin(), items.end(), [](const DirectoryItem& a, const DirectoryItem& b) {
    const std::u16string la = platform::ToLowerText(a.name), lb = platform::ToLowerText(b.name);
    // The exact comparison settles ties on file systems that tell case apart: "A.txt" and "a.txt"
    // are equal in lower case but still need a fixed order.
    return la != lb ? la < lb : a.name < b.name;
  });
  return items;
}

// Matches the whole name without regard to case, where * takes any run of characters, even none,
// and ? takes exactly one. It needs no recursion because only the latest star has to be
// remembered. With "*ab" and "aab", the star first takes nothing, "a" matches, then "b" fails
// against the second "a"; the star grows to one character and "ab" matches the rest.
bool MatchPlain(std::u16string_view pattern, std::u16string_view name) {
  std::size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
  while (n < name.size()) {
    // The star is tested before the plain comparison, so a star in the pattern acts as a wildcard
    // even where the name itself holds a star.
    if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == u'?' || platform::ToLowerChar(pattern[p]) ==
                                                                platform::ToLowerChar(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::u16string_view::npos) {
      // Go back to just after the latest star and let it take one more character. starN only
      // grows, so the loop ends.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

bool HasWildcards(std::u16string_view text) {
  return text.find_first_of(u"*?") != std::u16string_view::npos;
}

// folder + name where the name is always taken as a plain name: a name such as "a:b" that the
// path helpers would call absolute still ends up inside the folder.
std::u16string JoinFolderAndName(std::u16string_view folder, std::u16string_view name) {
  // Without a folder the result is the bare name, with no separator that would turn it into a path
  // from the root.
  if (folder.empty()) return std::u16string(name);
  std::u16string result(folder);
  SetTrailingSeparator(result, u"\\");
  result.append(name);
  return result;
}

// A cheap test for "already copied": the contents are not compared. If either file cannot be
// queried the answer is false, which makes MakeUniqueCopyName go on to another name.
bool SameSizeAndTime(const fs::path& a, const fs::path& b) {
  // One code per call, since a later call that succeeds would clear the error of an earlier one.
  std::error_code ec1, ec2, ec3, ec4;
  const auto sizeA = fs::file_size(a, ec1), sizeB = fs::file_size(b, ec2);
  const auto timeA = fs::last_write_time(a, ec3), timeB = fs::last_write_time(b, ec4);
  return !ec1 && !ec2 && !ec3 && !ec4 && sizeA == sizeB && timeA == timeB;
}

// True when inner is outer or lies below it on the disk.
bool IsSameOrInside(const fs::path& inner, const fs::path& outer) {
  std::error_code ec;
  // weakly_canonical resolves links and dots and accepts a path whose last parts do not exist, so
  // two spellings of one place compare equal.
  const fs::path base = fs::weakly_canonical(outer, ec);
  if (ec) return false;
  // Climbs from inner one folder at a time: /a/b/c, /a/b, /a matches an outer of /a. Whole
  // components are compared, so /ab is not taken as lying inside /a.
  for (fs::path p = fs::weakly_canonical(inner, ec); !ec; p = p.parent_path()) {
    if (p == base) return true;
    // The root is its own parent; without this stop the climb would not end.
    if (p == p.parent_path()) break;
  }
  return false;
}

// Copies a folder's items into target (which exists): files, and with subfolders the real
// subfolders with their contents. Linked folders and special files are skipped.
bool CopyFolderItems(const fs::path& source, const fs::path& target, bool subfolders) {
  bool ok = true;
  std::error_code ec;
  for (const DirectoryItem& item : ListFolder(source)) {
    const fs::path destination = target / item.path.filename();
    if (item.folder) {
      // A skipped folder does not count as a failure. Leaving out linked ones also keeps a link
      // that points back up the tree from making the recursion endless.
      if (!subfolders || item.linked) continue;
      fs::create_directory(destination, ec);
      // The result of create_directory is not used, because a folder that is already there is
      // fine. symlink_status rejects a link at this place, so the contents are not written through
      // it to somewhere outside the target.
      if (!fs::is_directory(fs::symlink_status(destination, ec))) {
        ok = false;
        continue;
      }
      // The call stands before "&& ok" so that it runs even after an earlier failure; swapped, the
      // first error would skip the remaining items.
      ok = CopyFolderItems(item.path, destination, true) && ok;
    } else if (fs::is_regular_file(item.path, ec)) {
      ok = platform::CopyFileReplacing(item.path, destination) && ok;
    }
  }
  return ok;
}

// The owner of a shell operation: the given window, else the player's main window.
HWND OwnerOrMainWindow(HWND owner) {
  return owner ? owner : platform::GetMainWindowHandle();
}

} // namespace

// --- Path kinds and folders --------------------------------------------------------------------

int GetPathKind(std::u16string_view path, bool pattern) {
  // With pattern set, wildcards count only in the last part of the path, and the answer is the
  // kind of the first match in ListFolder's name order. The check for an empty path also allows
  // path.back() below.
  if (path.empty()) return kPathKindNone;
  if (pattern) {
    const std::u16string name = GetFileNameOfPath(path);
    if (HasWildcards(name)) {
      const std::u16string folder = GetFolderOfPath(path);
      // A pattern without a folder part searches the current directory.
      const fs::path where = folder.empty() ? fs::path(".") : platform::ResolveFsPath(folder);
      for (const DirectoryItem& item : ListFolder(where)) {
        if (MatchesFilePattern(name, item.name))
          return item.folder ? kPathKindFolder : kPathKindFile;
      }
      return kPathKindNone;
    }
  }
  const int kind = KindOf(platform::ResolveFsPath(path));
  // A trailing separator names a folder; a file of that name does not answer.
  return kind == kPathKindFile && IsSeparator(path.back()) ? kPathKindNone : kind;
}

bool IsEnterableFolder(std::u16string_view path) {
  return !path.empty() && platform::IsEnterableDirectory(platform::ResolveFsPath(path));
}

// True means the folder is there afterwards. An empty path also gives true, since there is nothing
// to create, and CreateParentFolders relies on this for a file name without a folder.
bool CreateFolderChain(std::u16string_view path) {
  // Walk up to the first folder that exists (or a drive or the root), then create downwards;
  // no recursion, so that a path of very many components cannot exhaust the stack.
  // Longer paths than the system's limit (4096 bytes) can never be made.
  constexpr std::size_t kMaxFsPath = 4095;
  // The limit is in bytes of the converted path, so the UTF-16 length cannot be used for it.
  if (platform::ToFsPath(path).native().size() > kMaxFsPath) return false;
  std::vector<std::u16string> missing;
  std::u16string copy = TrimTrailingSeparators(path);
  for (;;) {
    std::u16string parent = GetFolderOfPath(copy);
    // The size test guarantees progress: each further round works on a shorter path, whatever the
    // split returns.
    if (platform::EqualsNoCase(parent, copy) || parent.size() >= copy.size())
      break; // a drive or the root
    if (GetPathKind(copy) == kPathKindFolder) break;
    // Deepest first: for a\b\c where only a exists, the list is a\b\c, a\b. The loop below runs
    // through it backwards, so that each parent exists before its child.
    missing.push_back(std::move(copy));
    copy = TrimTrailingSeparators(parent);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    std::error_code ec;
    fs::create_directory(platform::ResolveFsPath(*it), ec);
    // The outcome is judged by what is on the disk, not by ec, so a folder that another process
    // made in the meantime counts as success.
    if (GetPathKind(*it) != kPathKindFolder) return false; // a file in the way, or no permission
  }
  return true;
}

bool CreateParentFolders(std::u16string_view filePath) {
  return CreateFolderChain(GetFolderOfPath(filePath));
}

// Returns the low 32 bits and puts the high ones into high, if given: 5 GiB is 0x140000000, so the
// result is 0x40000000 and high is 1. An empty file, a missing one and a folder all give 0 in both
// parts.
DWORD GetFileSizeByName(std::u16string_view path, DWORD* high) {
  if (high) *high = 0;
  if (path.empty()) return 0;
  const fs::path where = platform::ResolveFsPath(path);
  std::error_code ec;
  if (!fs::is_regular_file(where, ec)) return 0;
  const std::uintmax_t size = fs::file_size(where, ec);
  if (ec) return 0;
  if (high) *high = static_cast<DWORD>(static_cast<UINT64>(size) >> 32);
  return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

bool MatchesFilePattern(std::u16string_view pattern, std::u16string_view name) {
  if (MatchPlain(pattern, name)) return true;
  // "x.*" also matches "x"; "x." matches a name "x" without any dot.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*")
    return MatchPlain(pattern.substr(0, pattern.size() - 2), name);
  // So "*." matches "Makefile" but not "a.txt". FindFilesByExtension gets such a pattern from an
  // empty extension.
  if (!pattern.empty() && pattern.back() == u'.' && name.find(u'.') == std::u16string_view::npos)
    return MatchPlain(pattern.substr(0, pattern.size() - 1), name);
  return false;
}

namespace {

// Appends to list in a fixed order: the files of this folder, pattern by pattern, then each
// subfolder's contents followed by the subfolder's own path. A file that fits two patterns is
// listed twice.
void FindInFolder(const std::u16string& folder, const std::vector<std::u16string>& patterns,
                  bool recurse, bool listFolders, std::vector<std::u16string>& list) {
  // The folder comes without a trailing separator, so the root arrives as an empty text. It is
  // read as "/", while the results still start with a single backslash.
  const std::vector<DirectoryItem> items =
      ListFolder(platform::ResolveFsPath(folder.empty() ? std::u16string(u"/") : folder));
  for (const std::u16string& pattern : patterns) {
    for (const DirectoryItem& item : items) {
      if (!item.folder && MatchesFilePattern(pattern, item.name))
        list.push_back(folder + u"\\" + item.name);
    }
  }
  if (!recurse && !listFolders) return;
  for (const DirectoryItem& item : items) {
    if (!item.folder) continue;
    const std::u16string path = folder + u"\\" + item.name;
    // Linked folders are not entered, which keeps link cycles from recursing forever, but they are
    // still listed below when folders are wanted.
    if (recurse && !item.linked) FindInFolder(path, patterns, recurse, listFolders, list);
    if (listFolders) list.push_back(path);
  }
}

} // namespace

// Extensions are separated by commas and have no dot: baseName "*" with "txt,log" gives the
// patterns "*.txt" and "*.log". The result is the size of the whole list, so entries that were in
// it before the call are counted too.
int FindFilesByExtension(std::u16string_view folder, std::u16string_view baseName,
                         std::u16string_view extensions, bool recurse, bool listFolders,
                         std::vector<std::u16string>& list) {
  std::vector<std::u16string> patterns;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = extensions.find(u',', start);
    const std::u16string_view extension =
        extensions.substr(start, comma == std::u16string_view::npos ? comma : comma - start);
    patterns.push_back(std::u16string(baseName) + u"." + std::u16string(extension));
    if (comma == std::u16string_view::npos) break;
    start = comma + 1;
  }
  FindInFolder(TrimTrailingSeparators(folder), patterns, recurse, listFolders, list);
  return static_cast<int>(list.size());
}

// --- Path lists --------------------------------------------------------------------------------

std::vector<std::u16string> SplitPathList(std::u16string_view text) {
  std::vector<std::u16string> items;
  std::u16string current;
  auto finish = [&]() {
    // Drops the carriage return of a Windows line end, so "a\r\nb||c" gives a, b and c; the empty
    // item between the bars is left out.
    if (!current.empty() && current.back() == u'\r') current.pop_back();
    if (!current.empty()) items.push_back(std::move(current));
    // A moved-from string has an unspecified value, so it must be cleared before the next item is
    // collected.
    current.clear();
  };
  for (char16_t c : text) {
    if (c == u'|' || c == u'\n')
      finish();
    else
      current.push_back(c);
  }
  // The last item has no separator after it and would be lost without this call.
  finish();
  return items;
}

// Keeps the paths in the double-NUL form of the Windows shell: "a|b" becomes a, NUL, b, NUL, NUL.
// A null text leaves the buffer empty, which GetPaths reads as no paths.
void CPathList::SetPaths(const char16_t* text) {
  buffer_.clear();
  if (!text) return;
  buffer_ = text;
  for (char16_t& c : buffer_) {
    if (c == u'|' || c == u'\n') c = u'\0';
  }
  buffer_.append(2, u'\0');
}

std::vector<std::u16string> CPathList::GetPaths() const {
  std::vector<std::u16string> paths;
  std::size_t start = 0;
  while (start < buffer_.size() && buffer_[start] != u'\0') {
    // The NULs appended by SetPaths ensure that find succeeds here. An empty entry ends the list,
    // as the double-NUL form demands.
    const std::size_t end = buffer_.find(u'\0', start);
    paths.push_back(buffer_.substr(start, end - start));
    start = end + 1;
  }
  return paths;
}

// --- Shell operations --------------------------------------------------------------------------

CFileOperation::CFileOperation(bool quiet) {
  if (!quiet) fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
}

bool CFileOperation::DeleteFiles(std::u16string_view text, bool permanent) {
  return DeleteFiles(SplitPathList(text), permanent);
}

// Returns true only if each item was removed; an empty list gives false. Items that fail do not
// stop the others.
bool CFileOperation::DeleteFiles(const std::vector<std::u16string>& paths, bool permanent) {
  if (paths.empty()) return false;
  platform::ScopedWindowDisabler disabled(platform::GetMainWindowHandle());
  bool ok = true;
  for (const std::u16string& item : paths) {
    const fs::path where = platform::ResolveFsPath(item);
    std::error_code ec;
    // Nothing there, or a root folder, which is never deleted.
    if (where.empty() || !where.has_relative_path() ||
        fs::symlink_status(where, ec).type() == fs::file_type::not_found || ec) {
      ok = false;
      continue;
    }
    if (permanent) {
      // remove_all takes a folder with its contents but removes a link itself, not what it points
      // to.
      fs::remove_all(where, ec);
      ok = !ec && ok;
    } else {
      ok = platform::MoveToTrash(where) && ok;
    }
  }
  return ok;
}

// Returns 1 when everything was copied, otherwise -1, even if part of the items arrived. The
// target folder may already have been created when -1 is returned.
int CopyFolderContents(std::u16string_view source, std::u16string_view target, bool recurse,
                       DWORD flags, HWND owner) {
  if (GetPathKind(source) != kPathKindFolder || target.empty()) return -1;
  // recurse can only narrow the copy: false adds FOF_FILESONLY, but true does not take it away if
  // the caller's flags contain it.
  const DWORD effective = (flags ? flags : FOF_NO_UI) | (recurse ? 0 : FOF_FILESONLY);
  const bool subfolders = (effective & FOF_FILESONLY) == 0;
  const fs::path from = platform::ResolveFsPath(source);
  // The target has to exist before the check below, because equivalent reports an error for a
  // missing path.
  if (!CreateFolderChain(target)) return -1;
  const fs::path to = platform::ResolveFsPath(target);
  std::error_code ec;
  // With subfolders, a target below the source would be copied into itself. Without them such a
  // target is allowed, as the copy does not enter it.
  if (fs::equivalent(from, to, ec) || (subfolders && IsSameOrInside(to, from))) return -1;
  platform::ScopedWindowDisabler disabled(OwnerOrMainWindow(owner));
  return CopyFolderItems(from, to, subfolders) ? 1 : -1;
}

// Changes target until it is free. For a taken a.txt it tries a(1).txt, then a(2).txt; the result
// is 1 if the first name was free and 2 for a(1).txt. -1 means that source is a folder or that
// target now names a file of the same size and time, and 0 that the numbers ran out.
int MakeUniqueCopyName(std::u16string_view source, std::u16string& target) {
  // Source and target being the same path is left to the caller, which has to check for it before
  // copying.
  if (IsSameText(source, target)) return 1;
  if (GetPathKind(source) == kPathKindFolder) return -1;
  const fs::path from = platform::ResolveFsPath(source);
  const std::u16string base = GetFileBaseName(source);
  const std::u16string extension = GetLowerExtension(source);
  int n = 1;
  for (;;) {
    const int kind = GetPathKind(target);
    if (kind == kPathKindNone) return n;
    if (kind == kPathKindFile && SameSizeAndTime(from, platform::ResolveFsPath(target))) return -1;
    // The number is put after the source's base name, not after the last target, so the names do
    // not grow into a(1)(2).txt.
    target = JoinFolderAndName(GetFolderOfPath(target),
                               base + u"(" + IntToWString(n) + u")" + extension);
    ++n;
    if (n > 999) return 0;
  }
}

namespace {

// The target of a copy into a folder, named as the source; empty when the name is unusable.
std::u16string CopyTarget(std::u16string_view source, std::u16string_view folder) {
  const std::u16string name = GetFileNameOfPath(source);
  return platform::IsPlainName(name) ? JoinFolderAndName(folder, name) : std::u16string();
}

// The text comparison is quick and also works for files that do not exist. equivalent finds one
// file behind two spellings or links, and gives false when the target is not there yet.
bool IsSameFile(std::u16string_view a, std::u16string_view b) {
  if (IsSameText(a, b)) return true;
  std::error_code ec;
  return fs::equivalent(platform::ResolveFsPath(a), platform::ResolveFsPath(b), ec);
}

} // namespace

// Returns 1 after a copy, 2 if no copy was needed and -1 on failure. On 1 source becomes the path
// of the copy, and on 2 it names a file that already holds the data, so the caller can go on using
// source in both cases.
int CopyFileWithPolicy(std::u16string& source, std::u16string_view folder, bool overwrite,
                       DWORD flags) {
  if (GetPathKind(source) != kPathKindFile) return -1;
  std::u16string target = CopyTarget(source, folder);
  if (target.empty()) return -1;
  if (!overwrite) {
    const int unique = MakeUniqueCopyName(source, target);
    if (unique == 0) return -1;
    if (unique == -1) {
      // target was left at the existing file with the same size and time, and the caller is
      // pointed to it.
      source = target;
      return 2;
    }
  }
  // Also needed with overwrite set, where no search for a free name has compared the two paths.
  if (IsSameFile(target, source)) return 2;
  if (!CreateParentFolders(target)) return -1;
  bool copied = false;
  {
    platform::ScopedWindowDisabler disabled(platform::GetMainWindowHandle());
    copied = platform::CopyFileReplacing(platform::ResolveFsPath(source),
                                         platform::ResolveFsPath(target));
  }
  if (!copied) return -1;
  source = target;
  return 1;
}

// Replaces each usable path by its target and returns 1 only if all went well. The paths are
// replaced before the folder is made, so they may already be changed when -1 is returned.
int CopyFilesToFolder(std::vector<std::u16string>& paths, std::u16string_view folder,
                      bool overwrite, DWORD flags) {
  if (paths.empty()) return -1;
  // The original paths are needed for the copy loop, since the first loop overwrites paths.
  const std::vector<std::u16string> sources = paths;
  std::vector<bool> usable(paths.size(), false);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::u16string target = CopyTarget(sources[i], folder);
    if (target.empty()) continue; // a name that would not stay inside the folder
    if (!overwrite) MakeUniqueCopyName(sources[i], target);
    paths[i] = target;
    usable[i] = true;
  }
  if (!CreateFolderChain(folder)) return -1;
  platform::ScopedWindowDisabler disabled(platform::GetMainWindowHandle());
  bool ok = true;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (!usable[i] || GetPathKind(sources[i]) != kPathKindFile) {
      ok = false;
      continue;
    }
    // The file is already in place, which counts as success.
    if (IsSameFile(sources[i], paths[i])) continue;
    ok = platform::CopyFileReplacing(platform::ResolveFsPath(sources[i]),
                                     platform::ResolveFsPath(paths[i])) &&
         ok;
  }
  return ok ? 1 : -1;
}

int BrowseForFolder(HWND owner, std::u16string_view root, std::u16string_view start,
                    std::u16string& chosen, std::u16string_view title) {
  platform::CBrowseForFolder picker;
  picker.SetOwner(owner);
  picker.SetTitle(title);
  if (!root.empty()) picker.SetRootFolder(root);
  if (!start.empty()) picker.SetInitialFolder(start);
  picker.SetEditBox(true);
  picker.SetStatusText(true);
  return picker.Browse(chosen) ? 1 : 0;
}

// --- Registry and files ------------------------------------------------------------------------

namespace {

// UTF-16 texts (with their NULs) to the ANSI code page, NULs kept in place.
std::string TextsToAnsi(const std::u16string& texts) {
  std::string out;
  std::size_t start = 0;
  while (start < texts.size()) {
    std::size_t end = texts.find(u'\0', start);
    if (end == std::u16string::npos) end = texts.size();
    std::string text;
    platform::WideToMultiByte(std::u16string_view(texts).substr(start, end - start),
                              platform::kAnsiCodePage, text);
    out += text;
    if (end < texts.size()) out.push_back('\0');
    start = end + 1;
  }
  return out;
}

} // namespace

// Everything after the last backslash is the value name: "Software\App\Path" reads Path in
// Software\App, and without a backslash the value is looked up directly under root. With data
// null, size receives the bytes needed, so a caller can ask first and fetch second.
bool RegQueryValueByPath(platform::HKEY root, std::string_view keyAndValue, DWORD* type, BYTE* data,
                         DWORD* size) {
  constexpr std::size_t kMaxPart = 4047;
  std::u16string text;
  if (!platform::MultiByteToWide(keyAndValue, platform::kAnsiCodePage, text)) return false;
  const std::size_t cut = text.rfind(u'\\');
  const std::u16string key = cut == std::u16string::npos ? std::u16string() : text.substr(0, cut);
  const std::u16string name = cut == std::u16string::npos ? text : text.substr(cut + 1);
  if (key.size() > kMaxPart || name.size() > kMaxPart) return false;
  const platform::RegistryStore store = platform::ProcessRegistry();
  if (!key.empty() && !store.KeyExists(root, key)) return false;
  platform::RegistryValue value;
  if (!store.QueryValue(root, key, name, value)) return false;

  std::vector<BYTE> bytes = value.data;
  if (value.type == platform::REG_SZ || value.type == platform::REG_EXPAND_SZ ||
      value.type == platform::REG_MULTI_SZ) {
    std::u16string units;
    // Registry text is little-endian UTF-16: bytes 41 00 give "A". An odd byte at the end is
    // dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    const std::string ansi = TextsToAnsi(units);
    bytes.assign(ansi.begin(), ansi.end());
  }
  if (type) *type = value.type;
  // Without size there is no way to tell how much data can hold, so only a query for existence or
  // type succeeds.
  if (!size) return data == nullptr;
  // Counted after the conversion, so for texts this is the ANSI length and not the stored one.
  const DWORD needed = static_cast<DWORD>(bytes.size());
  if (data && *size < needed) {
    *size = needed;
    return false;
  }
  if (data) std::copy(bytes.begin(), bytes.end(), data);
  *size = needed;
  return true;
}

// Reads the file to its end and discards the contents. The result tells only whether it could be
// opened.
bool ReadFileThrough(std::u16string_view path) {
  if (path.empty()) return false;
  const fs::path where = platform::ResolveFsPath(path);
  // Append mode also asks for write access, so a file that may only be read gives false.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(where.c_str(), "a+b"),
                                                       &std::fclose);
  if (!file) return false;
  // Where reading starts in append mode is up to the C library, so the position is set explicitly.
  std::rewind(file.get());
  std::array<char, 40960> chunk{};
  // A short block means the end or a read error: 100000 bytes come as 40960, 40960 and 18080, and
  // the last one ends the loop.
  while (std::fread(chunk.data(), 1, chunk.size(), file.get()) == chunk.size()) {
  }
  return true;
}
