#pragma once
// The file-system edge. Stored names use "\" and may differ in case from the disk; they become
// "/" paths in UTF-8 only here, where the file system is called.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// A stored or composed wide path as a file-system path: "\" becomes "/", UTF-16 becomes UTF-8.
std::filesystem::path ToFsPath(std::u16string_view path);
// A file-system path as wide text (the separators stay "/").
std::u16string FromFsPath(const std::filesystem::path& path);

// ToFsPath, and when that names nothing on disk, a match without regard to case, component by
// component; components that match nothing are kept as given (so a file can still be created).
std::filesystem::path ResolveFsPath(std::u16string_view path);

// True when name can be one item inside a folder: not empty, not "." or "..", and without "/",
// "\" or NUL, so that whatever is made under that name stays in the folder.
bool IsPlainName(std::u16string_view name);

// True for "/..." paths of this system (the Windows forms are told apart by the string helpers).
bool IsFsRootedPath(std::u16string_view path);

} // namespace platform
