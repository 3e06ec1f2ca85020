#pragma once
// A temporary file with a unique name (mkstemp style) in a given folder, created and kept open,
// so that no other file can take its name. It is removed when it goes unless it was renamed.

#include "platform/base/native_file.h"

#include <filesystem>
#include <string_view>

namespace platform {

class TempFile {
public:
  TempFile() = default;
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // Makes folder/<prefix><six unique characters><suffix>, open for reading and writing, readable
  // and writable by the owner only. Discards a file made before.
  bool Create(const std::filesystem::path& folder, std::string_view prefix,
              std::string_view suffix);
  bool IsOpen() const { return file_.IsOpen(); }

  NativeFile& File() { return file_; }
  const std::filesystem::path& Path() const { return path_; }

  // Flushes the file to the disk (when sync is set), renames it over target and flushes the
  // folder. The file stays open under its new name; it is no longer temporary.
  bool CommitTo(const std::filesystem::path& target, bool sync);
  // Gives the file the permissions of the regular file at target (the usual ones of a new file
  // when there is none) and commits it there with sync: the file that replaces another keeps
  // what its owner allowed.
  bool ReplaceKeepingPermissions(const std::filesystem::path& target);
  // Hands the open file over (after CommitTo, or to keep it); the name is forgotten.
  NativeFile Release();
  // Closes and removes the file.
  void Discard();

private:
  NativeFile file_;
  std::filesystem::path path_;
};

} // namespace platform
