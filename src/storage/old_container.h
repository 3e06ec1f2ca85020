#pragma once
// The older, 8-bit-only container implementation: the interface CUnfsStorage (whose operations
// do nothing), the container file CUnfsFile and the disk folder CUnfsFolder. CUnfsFile writes the
// older form of the container (12-byte header, 52-byte records that may carry a second text) and
// can add the marker "unfs_alt_header" behind the trailer.
//
// The container file is not written while a session changes it: the directory changes in memory,
// the data of new entries goes to a staging file, and Close builds the whole new container in a
// temporary file in the container's folder, which is then renamed over the old file. A failed
// addition or Close leaves the old container whole, and a replacement keeps the old entry until
// the new data is complete. Temporary files get unique names "ufs*.tmp" and are kept open.

#include "platform/base/file_time.h"
#include "platform/base/native_file.h"
#include "platform/base/temp_file.h"
#include "platform/base/types.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CUnfsStorage;

// Progress of a copy: called after each chunk; a non-zero answer stops the copy.
class IUnfsProgress {
public:
  virtual ~IUnfsProgress() = default;
  virtual int OnProgress(CUnfsStorage* storage, UINT64 done, UINT64 total) = 0;
};

// What FindFirst and FindNext report of an item.
struct UnfsFindData {
  DWORD dwFileAttributes = 0;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh = 0;
  DWORD nFileSizeLow = 0;
  char cFileName[260] = {};
  char cAlternateFileName[14] = {};
};

class CUnfsStorage {
public:
  CUnfsStorage() = default;
  virtual ~CUnfsStorage() = default;
  CUnfsStorage(const CUnfsStorage&) = delete;
  CUnfsStorage& operator=(const CUnfsStorage&) = delete;

  virtual int Open(std::string_view path, int mode) { return 0; }
  virtual int Close() { return 0; }
  virtual int IsStorage(std::string_view path) { return 0; }
  virtual int IsOpen() { return open_ ? 1 : 0; }
  virtual int FindFirst(std::string_view pattern, UnfsFindData* data) { return 0; }
  virtual int FindNext(int handle, UnfsFindData* data) { return 0; }
  virtual int FindClose(int handle) { return 0; }
  virtual int AddFile(std::string_view diskPath, std::string_view name) { return 0; }
  virtual int Extract(std::string_view name, std::string_view diskPath) { return 0; }
  virtual int Delete(std::string_view name) { return 0; }
  virtual int Find(std::string_view name) { return -1; }
  virtual int OpenFile(std::string_view name, DWORD access, DWORD disposition) { return -1; }
  virtual int Write(int handle, const void* buffer, DWORD count, DWORD* written) { return 0; }
  virtual int Read(int handle, void* buffer, DWORD count, DWORD* read) { return 0; }
  virtual int Tell(int handle) { return 0; }
  virtual int Seek(int handle, int distance, int method) { return 0; }
  virtual int CloseHandle(int handle) { return 0; }
  virtual int Size(int handle) { return 0; }
  virtual int SetEnd(int handle, int position) { return 0; }
  virtual void SetProgressSink(IUnfsProgress* sink) { sink_ = sink; }

protected:
  bool open_ = false;
  IUnfsProgress* sink_ = nullptr;
};

// Upper-cases an ASCII letter unless caseSensitive is set.
char UnfsUpperChar(char c, bool caseSensitive);

class CUnfsFolder : public CUnfsStorage {
public:
  CUnfsFolder() = default;
  ~CUnfsFolder() override;

  // Mode bit 4 opens an existing folder, bit 8 creates a missing one: 1, else 0.
  int Open(std::string_view path, int mode) override;
  int Close() override;
  int IsStorage(std::string_view path) override;
  int FindFirst(std::string_view pattern, UnfsFindData* data) override;
  int FindNext(int handle, UnfsFindData* data) override;
  int FindClose(int handle) override;
  int AddFile(std::string_view diskPath, std::string_view name) override;
  int Extract(std::string_view name, std::string_view diskPath) override;
  int Delete(std::string_view name) override;
  // 0 when the item exists, -1 when not.
  int Find(std::string_view name) override;
  int OpenFile(std::string_view name, DWORD access, DWORD disposition) override;
  int Write(int handle, const void* buffer, DWORD count, DWORD* written) override;
  int Read(int handle, void* buffer, DWORD count, DWORD* read) override;
  int Tell(int handle) override;
  int Seek(int handle, int distance, int method) override;
  // Closes the handle and answers 0.
  int CloseHandle(int handle) override;
  int Size(int handle) override;
  int SetEnd(int handle, int position) override;

  // The open file behind a handle, or null.
  platform::NativeFile* FileOf(int handle);
  const std::string& GetPath() const { return path_; }

private:
  // Folder path + "\" + name; empty when closed or when the name would leave the folder.
  std::string ItemPath(std::string_view name) const;

  std::string path_;
  int mode_ = 0;
  std::map<int, platform::NativeFile> files_;
  struct Search {
    std::vector<UnfsFindData> items;
    std::size_t next = 0;
  };
  std::map<int, Search> searches_;
};

// One directory record in memory.
class CUnfsEntry {
public:
  CUnfsEntry();

  DWORD headSize = 52;
  DWORD recordLength = 52;
  DWORD offset = 0;
  DWORD size = 0;
  DWORD attributes = 0x80;
  FILETIME creationTime;
  FILETIME lastWriteTime;
  FILETIME lastAccessTime;

  const std::optional<std::string>& GetName() const { return name_; }
  const std::optional<std::string>& GetSecondText() const { return secondText_; }
  bool IsFree() const { return !name_.has_value(); }
  void SetName(std::optional<std::string> name);
  void SetSecondText(std::optional<std::string> text);

  // Where the entry's bytes are now: an offset in the container file, or in the staging file.
  UINT64 source = 0;
  bool staged = false;
  unsigned id = 0;
  unsigned readers = 0;

private:
  void UpdateLength();
  std::optional<std::string> name_;
  std::optional<std::string> secondText_;
};

class CUnfsFile : public CUnfsStorage {
public:
  CUnfsFile();
  ~CUnfsFile() override;

  // Mode bit 4 reads an existing container, else bit 8 starts a new one: 1, else 0.
  int Open(std::string_view path, int mode) override;
  // Writes the directory when something changed: 1; 0 on failure (the storage is closed and the
  // file keeps its old container).
  int Close() override;
  // 1 when the file ends in a container trailer, 0 when not, -1 when it cannot be opened.
  int IsStorage(std::string_view path) override;
  int FindFirst(std::string_view pattern, UnfsFindData* data) override;
  int FindNext(int handle, UnfsFindData* data) override;
  int FindClose(int handle) override;
  int AddFile(std::string_view diskPath, std::string_view name) override;
  int Extract(std::string_view name, std::string_view diskPath) override;
  int Delete(std::string_view name) override;
  int Find(std::string_view name) override;
  int OpenFile(std::string_view name, DWORD access, DWORD disposition) override;
  int Write(int handle, const void* buffer, DWORD count, DWORD* written) override;
  int Read(int handle, void* buffer, DWORD count, DWORD* read) override;
  int Tell(int handle) override;
  int Seek(int handle, int distance, int method) override;
  int CloseHandle(int handle) override;
  int Size(int handle) override;
  int SetEnd(int handle, int position) override;

  // Reads the directory of the container file behind a folder handle: 1, else 0.
  int ReadDirectory(CUnfsFolder& folder, int handle);
  // Writes the directory, header and trailer at the file's current position: 1, else 0.
  int WriteDirectory(CUnfsFolder& folder, int handle);
  // The distance of the marker "unfs_alt_header" from the end of the file, 0 when absent.
  UINT64 FindMarker(CUnfsFolder& folder, int handle);
  // As IsStorage and ReadDirectory with every position from the end moved back by the marker.
  int IsStorageWithMarker(std::string_view path);
  int ReadDirectoryWithMarker(CUnfsFolder& folder, int handle);
  // WriteDirectory followed by the marker.
  int WriteDirectoryWithMarker(CUnfsFolder& folder, int handle);

  const std::vector<CUnfsEntry>& GetEntries() const { return entries_; }
  // Sets the second text of an entry (found without regard to case): 1, else 0.
  int SetEntrySecondText(std::string_view name, std::string_view text);

private:
  struct Handle {
    bool write = false;
    std::string name;
    unsigned entry = 0; // read handles: id of the entry
    UINT64 position = 0;
    std::unique_ptr<platform::TempFile> temp;
  };
  struct Search {
    std::string pattern;
    std::size_t index = 0;
  };

  void ResetDirectory();
  void CloseFiles();
  int ReadDirectoryAt(platform::NativeFile& file, UINT64 end);
  bool WriteDirectoryTo(platform::NativeFile& file, UINT64 position, bool marker);
  // Builds the new container in a temporary file and renames it over the old one.
  bool Rewrite();
  bool Matches(std::size_t index, const std::string& pattern) const;
  void Fill(const CUnfsEntry& entry, UnfsFindData* data) const;
  void FreeEntry(std::size_t index);
  std::size_t IndexOfId(unsigned id) const;
  int AddFromFile(platform::NativeFile& source, UINT64 size, DWORD attributes,
                  const FILETIME& creation, const FILETIME& lastWrite, const FILETIME& lastAccess,
                  std::string_view name);
  Handle* FindHandle(int handle);

  int mode_ = 0;
  std::string path_;
  std::string folder_;
  std::filesystem::path realPath_;
  DWORD magic_ = 0x21666E75u;
  DWORD totalLength_ = 0;
  DWORD headerSize_ = 12;
  DWORD entryCount_ = 0;
  DWORD directorySize_ = 0;
  DWORD dataSize_ = 0;
  std::vector<CUnfsEntry> entries_;
  UINT64 dataStart_ = 0;
  bool dirty_ = false;
  bool create_ = false; // mode 8: the file is made new at Close
  unsigned nextId_ = 1;
  platform::NativeFile file_;
  std::unique_ptr<platform::TempFile> staging_;
  std::map<int, Handle> handles_;
  std::map<int, Search> searches_;
};
