#pragma once
// The project package appended to the player's executable, read and written.
//
// Layout (integers little-endian; offsets are byte offsets of the executable file):
//   marker              22 8-bit characters (GetMarkerText), at or after offset 2 MiB
//   settings block      int32 0x01500100, int32 n, n bytes of an unfs::Settings record
//   project-data block  int32 0x01500101, int32 n, n bytes of an unfs::Settings record
//   file-table block    int32 0x01500102, then the file table
// The blocks follow each other: a block at p ends at p + 8 + n. The file table may instead lie
// in a file of its own (from offset 0, without magic):
//   header    u32 file count, u32 total data bytes (for progress only), 32 bytes of zero
//   per file  u32 name length L (UTF-16 units), L units of the name ("\" separated, relative to
//             the target folder), u32 data length D, D bytes of data (D = 0: no file)
//
// Every file written from a package or a resource stays inside its target folder: a name that
// is absolute, climbs out with "..", has an empty component or holds a NUL is refused, and the
// refusal counts as a failure of that file. Outputs never follow a symbolic link.

#include "platform/base/module_resources.h"
#include "platform/base/types.h"
#include "storage/map_ex.h"
#include "storage/res_manager_notify.h"
#include "storage/settings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CResourcePackage {
public:
  // --- Format ------------------------------------------------------------------------------
  static constexpr DWORD kMarkerSearchStart = 0x200000;
  static constexpr std::size_t kMarkerSearchChunk = 0x200000;
  static constexpr std::size_t kMarkerLength = 22;
  static constexpr int kSettingsMagic = 0x01500100;
  static constexpr int kProjectDataMagic = 0x01500101;
  static constexpr int kFileTableMagic = 0x01500102;
  static constexpr std::size_t kFileTableHeaderSize = 40;
  // A name and its NUL must fit the reader's buffer of 1 MiB.
  static constexpr std::uint32_t kMaxNameLength = 524287;
  static constexpr std::size_t kCopyChunkSize = 0x100000;
  // Sources of the resource form are stored up to 100 MiB.
  static constexpr std::uint64_t kMaxResourceFileSize = 0x6400000;
  // Keys 2i and 2i + 1 of the description record must stay below 65536.
  static constexpr std::size_t kMaxResourceFiles = 32767;
  // Group id under which ReplaceIcon stores the copied icon.
  static constexpr WORD kIconGroupId = 128;

  // --- Progress codes sent to the sink ------------------------------------------------------
  enum : int {
    kProgressFileBegins = 1,
    kProgressFileStored = 2,
    kProgressChunk = 3,
    kProgressResourcesDone = 4,
    kProgressComplete = 5,
    kProgressRecordStored = 6,
    kProgressRunBegins = 7,
    kProgressRecordLoading = 8,
    kProgressRunEnds = 9,
    kProgressRecordLoaded = 10,
    kProgressBytesCopied = 20,
    kProgressSourceMissing = 100,
    kProgressUpdateFailed = 102,
    kProgressDescriptionFailed = 103,
    kProgressSourceTooLarge = 104,
  };

  // --- Answers of WriteFileTable -----------------------------------------------------------
  enum : int {
    kTableWritten = 0,
    kTableFileMissing = 1,
    kTableOpenFailed = 2,
    kTableMagicFailed = 3,
    kTableHeaderFailed = 4,
    kTableNameLengthFailed = 5,
    kTableNameFailed = 6,
    kTableEmptyEntryFailed = 7,
    kTableSizeFailed = 8,
    kTableDataFailed = 9,
    kTableStopped = 100,
    // The table is complete and readable, but one or more sources of 4 GiB or more were stored
    // as entries without data.
    kTableSourceSkipped = 104,
  };

  // Source path -> stored name, ordered by source path (UTF-16 units, case-sensitive): a CMapEx
  // with the insert flag of the writer's operations.
  class FileMap {
  public:
    using Map = CMapEx<std::u16string, std::u16string>;
    // 1 after storing; without insert only an existing key is changed (a missing one gives 0).
    int Set(const std::u16string& key, const std::u16string& value, bool insert) {
      if (!insert && !map_.Contains(key)) return 0;
      map_.Set(key, value);
      return 1;
    }
    // 1 with the value when found, 0 otherwise.
    int Get(const std::u16string& key, std::u16string& value) const {
      return map_.Get(key, value) ? 1 : 0;
    }
    bool Contains(const std::u16string& key) const { return map_.Contains(key); }
    // 1 removed, 0 when absent.
    int Remove(const std::u16string& key) { return map_.Remove(key) ? 1 : 0; }
    void Clear() { map_.Clear(); }
    std::size_t Size() const { return static_cast<std::size_t>(map_.GetCount()); }
    Map::const_iterator begin() const { return map_.begin(); }
    Map::const_iterator end() const { return map_.end(); }

  private:
    Map map_;
  };

  CResourcePackage() = default;
  ~CResourcePackage() = default;
  CResourcePackage(const CResourcePackage&) = delete;
  CResourcePackage& operator=(const CResourcePackage&) = delete;

  // --- Reading -------------------------------------------------------------------------------

  // The marker, composed when asked for, so that it never lies among the player's own bytes.
  static std::string GetMarkerText();
  // The offset just after the first marker at or after 2 MiB (and within the first 2 GiB);
  // 0 when there is none or the file cannot be read.
  DWORD FindMarker(std::u16string_view path);
  // Reads the block at offset into record: magic, length n, n bytes of a record. Answers
  // offset + 8 + n, the next block's offset; 0 on any failure (also a block that ends early,
  // whose length exceeds the file, or whose record is empty).
  DWORD ReadSettingsBlock(std::u16string_view path, int magic, int offset, unfs::Settings& record);
  // Extracts the file table into the folder target: from offset after a magic (readMagic), or
  // from the file's start without one. 1 when the table was read to its end and every file was
  // written whole; 0 otherwise. A file that cannot be written (a refused name among them) is
  // skipped and the others are still extracted; a table that is cut short ends the run. Sends 7,
  // 3 per chunk written and, on success, 9.
  int ExtractFiles(std::u16string_view path, std::u16string_view target, int magic, int offset,
                   bool readMagic);

  // --- Writing -------------------------------------------------------------------------------

  // Stores the source under CombinePath(storedFolder, MakeRelativePath(base, source)) (with "\"
  // separators); answers the number of files in the map. A name that the reader would refuse (a
  // source outside the base folder keeps its full path; a stored folder may climb out) is not
  // stored: the answer is then 0 and the map stays as it was.
  std::size_t AddFile(std::u16string_view source, std::u16string_view base,
                      std::u16string_view storedFolder);
  // AddFile of every file below folder (recursing), with folder as base.
  std::size_t AddFolder(std::u16string_view folder, std::u16string_view storedFolder);
  int RemoveFile(std::u16string_view source);
  void ClearFiles() { files_.Clear(); }
  // The sum of the sizes of the map's files (a missing one counts 0); 0xFFFFFFFF when a file has
  // 4 GiB or more or the sum does not fit 32 bits.
  DWORD GetTotalSize() const;
  // Appends the marker to an existing file; a file shorter than 2 MiB is first padded with zero
  // bytes up to 2 MiB, so that the marker lies where FindMarker looks. Up to 5 tries one second
  // apart when the file cannot be opened. 1 done, 0 failed.
  int AppendMarker(std::u16string_view path);
  // Appends magic, length and the record's bytes to an existing file. 1 done; 0 when the file
  // is missing, the record is empty or a write fails.
  int AppendSettingsBlock(std::u16string_view path, int magic, const unfs::Settings& record);
  // Writes the file table of the map: appended after magic (append), or as a file of its own.
  // Answers kTableWritten, kTableSourceSkipped or a failure code.
  int WriteFileTable(std::u16string_view path, int magic, bool append);

  // --- Resources -----------------------------------------------------------------------------

  // Stores the map's files as resources "FILE<i>" of the type and the description record
  // "DESCRIPTION_FILES". 1 when everything was stored; 0 on any failure (nothing is changed).
  int StoreFilesAsResources(std::u16string_view executable, const platform::ResourceId& type);
  // Stores the record's bytes as one resource. 1 done; 0 when the record is empty or the update
  // fails.
  int StoreRecordAsResource(std::u16string_view executable, const platform::ResourceId& type,
                            const platform::ResourceId& name, const unfs::Settings& record);
  // Writes the files that "DESCRIPTION_FILES" lists into target. 1 when every listed file was
  // written whole, 0 otherwise, -1 when the module or its description is missing.
  int ExtractResourceFiles(std::u16string_view module, const platform::ResourceId& type,
                           std::u16string_view target);
  // Loads a resource's bytes into record: the result of LoadFromBytes; 0 when it is missing.
  int ReadRecordFromResource(std::u16string_view module, const platform::ResourceId& type,
                             const platform::ResourceId& name, unfs::Settings& record);

  // --- Icons ---------------------------------------------------------------------------------

  // Copies an icon into the executable's resources as group 128: group number index of a module
  // (".exe", ".dll", ".plm" or no extension) or the images of an ".ico" file. 1 when the icon
  // was copied and stored, 0 otherwise (the executable unchanged).
  int ReplaceIcon(std::u16string_view executable, std::u16string_view source, int index);
  // Runs the tool "replaceicon.exe" beside the running executable with the executable path, the
  // icon source path and the index as its arguments and waits for it; true when it exited with 0.
  bool RunReplaceIcon(std::u16string_view executable, std::u16string_view source, int index);

  // The progress sink, set by the caller; null when none.
  IResManagerNotify* sink = nullptr;

  FileMap& Files() { return files_; }
  const FileMap& Files() const { return files_; }

private:
  // Tells the sink (when there is one) and keeps its answer.
  int Notify(int code, std::intptr_t value);
  int NotifyText(int code, const std::u16string& text) {
    return Notify(code, reinterpret_cast<std::intptr_t>(text.c_str()));
  }

  FileMap files_;
  int lastAnswer_ = 0;
};

// Splits a stored name into the components of a path inside a target folder ("\" and "/"
// separate them, several in a row count as one; "." components are dropped). False for a name
// that is absolute in any form ("/x", "\x", "C:\x", "C:x", "\\server\x"), has a ".." component,
// ends in a separator, holds a NUL or names nothing.
bool SplitStoredName(std::u16string_view name, std::vector<std::u16string>& components);
