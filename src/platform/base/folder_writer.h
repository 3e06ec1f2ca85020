#pragma once
// The file edge of the writers of project data: files created inside a folder without following
// links.

#include "platform/base/native_file.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Creates files below one folder. A file's name arrives as its components; each must be a plain
// name (IsPlainName) that is no symbolic link on disk, so whatever is created stays inside the
// folder.
class FolderWriter {
public:
  FolderWriter() = default;
  ~FolderWriter();
  FolderWriter(const FolderWriter&) = delete;
  FolderWriter& operator=(const FolderWriter&) = delete;

  // Opens the folder, creating it and its missing parents first. The folder itself may be
  // reached through links: it is the caller's.
  bool Open(const std::filesystem::path& folder);
  // Creates (or truncates) the regular file named by components and opens it for writing in out,
  // making the missing folders on the way (an existing folder that differs only in case is used,
  // as on Windows). False when a component is refused, is a link, a file is in the way, or the
  // file cannot be created.
  bool CreateFile(const std::vector<std::u16string>& components, NativeFile& out);

private:
  int OpenSubfolder(int parent, const std::string& name);
  int fd_ = -1;
};

} // namespace platform
