#pragma once
// File-system operations that need more than std::filesystem: the trash, search permission,
// copies that replace their target whole, and files written atomically.

#include "platform/base/types.h"

#include <filesystem>
#include <span>

namespace platform {

// Moves a file or folder tree to the user's trash (the freedesktop trash). True when it is gone
// from its place.
bool MoveToTrash(const std::filesystem::path& path);

// True when the path is a folder this process may enter (search permission).
bool IsEnterableDirectory(const std::filesystem::path& path);

// Creates the folder and every missing parent; true when it is a folder afterwards.
bool CreateDirectories(const std::filesystem::path& path);

// Copies a regular file (a link is followed) to the path: the bytes go to a new temporary file in
// the target's folder, which gets the source's permission bits and last-write time and is then
// renamed over the target. An existing target is replaced whole, even when read-only; a link at
// the target is replaced, not followed; a folder at the target makes the copy fail. A failed copy
// leaves the target as it was.
bool CopyFileReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes the bytes to a new temporary file in the folder of path (permissions mode), flushes it to
// the disk and renames it over path. A failed write leaves the old file whole.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const BYTE> bytes,
                         unsigned mode = 0600);

// The user's home folder ($HOME, else the password database; empty when neither answers).
std::filesystem::path HomeFolder();

} // namespace platform
