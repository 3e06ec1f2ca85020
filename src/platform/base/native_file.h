#pragma once
// An open file of the file system: the descriptor behind the Win32-style file handles of the
// storage layer, with positioned reads and writes, truncation, file times and permissions.

#include "platform/base/file_time.h"
#include "platform/base/types.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace platform {

// Access bits of NativeFile::Open.
inline constexpr unsigned kFileRead = 1;
inline constexpr unsigned kFileWrite = 2;

// What Open does when the file exists or not (the Win32 creation dispositions).
enum class FileDisposition {
  CreateNew = 1,       // create; fail when it exists
  CreateAlways = 2,    // create, or empty an existing file
  OpenExisting = 3,    // open; fail when it is missing
  OpenAlways = 4,      // open, or create when missing
  TruncateExisting = 5 // open and empty; fail when it is missing
};

// What the file system says about a file or folder.
struct FileStatus {
  bool isDirectory = false;
  bool isRegular = false;
  bool writable = false;   // the owner may write to it
  bool searchable = false; // this process may enter it (folders)
  UINT64 size = 0;
  unsigned permissions = 0; // the permission bits (07777)
  FILETIME creation;        // the birth time where the file system keeps one, else last write
  FILETIME lastAccess;
  FILETIME lastWrite;
};

class NativeFile {
public:
  NativeFile() = default;
  ~NativeFile();
  NativeFile(NativeFile&& other) noexcept;
  NativeFile& operator=(NativeFile&& other) noexcept;
  NativeFile(const NativeFile&) = delete;
  NativeFile& operator=(const NativeFile&) = delete;

  // Opens with kFileRead and/or kFileWrite; a file made here gets the usual permissions
  // (0666 less the umask). A folder is refused. Closes what was open before.
  bool Open(const std::filesystem::path& path, unsigned access, FileDisposition disposition);
  bool IsOpen() const { return fd_ >= 0; }
  // True when the descriptor closed without error (false when none was open).
  bool Close();

  // Read at the current position (or at offset), until count bytes, the end or an error; the
  // number of bytes read.
  std::size_t Read(void* buffer, std::size_t count);
  std::size_t ReadAt(UINT64 offset, void* buffer, std::size_t count);
  // Write all bytes at the current position (or at offset); fewer than count on failure (also
  // when the platform integration cuts a write short, as a full disk would).
  std::size_t Write(const void* buffer, std::size_t count);
  std::size_t WriteAt(UINT64 offset, const void* buffer, std::size_t count);

  // Moves the position: method 0 from the start, 1 from the current position, 2 from the end.
  bool Seek(std::int64_t distance, int method, UINT64* position = nullptr);
  UINT64 Tell() const;
  // Sets the file's length (cutting or extending with zeros).
  bool Truncate(UINT64 size);
  bool GetSize(UINT64& size) const;
  // Flushes the file's data and length to the disk.
  bool Sync();

  bool GetStatus(FileStatus& status) const;
  // Sets last-access and last-write times (null leaves one as it is); the creation time cannot
  // be set on this system and is ignored.
  bool SetTimes(const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite);
  bool SetPermissions(unsigned permissions);

  int Descriptor() const { return fd_; }
  // Takes over an open descriptor (closing what was open before).
  void Adopt(int descriptor);

private:
  int fd_ = -1;
};

// Copies size bytes from offset from of source to offset to of target (neither position moves);
// false when the source ends early or a write fails.
bool CopyFileBytes(NativeFile& source, UINT64 from, NativeFile& target, UINT64 to, UINT64 size);

// The status of a path (links are followed); false when nothing is there.
bool QueryPathStatus(const std::filesystem::path& path, FileStatus& status);
// The permissions a newly created file gets: 0666 less the umask.
unsigned DefaultFilePermissions();
// Flushes a folder's entries (a rename or a new file in it) to the disk.
bool SyncFolder(const std::filesystem::path& folder);

// For tests: runs body(context) in a forked child whose file-size limit (RLIMIT_FSIZE) is
// limitBytes, with SIGXFSZ ignored so that a write beyond the limit fails with EFBIG. Answers the
// child's exit status, or -1 when it could not run or ended by a signal.
int RunWithFileSizeLimit(UINT64 limitBytes, int (*body)(void*), void* context);

} // namespace platform
