// The writing side of CResourcePackage: the file map, the marker, the record blocks, the file
// table and the resource form.

#include "storage/resource_package.h"

#include "platform/base/folder_writer.h"
#include "platform/base/fs_path.h"
#include "storage/file_utils.h"
#include "storage/string_utils.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

namespace {

// Drops the answer of fclose, which is enough for sources and for early failure returns; the paths
// that report success close through CloseWritten instead.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenFile(std::u16string_view path, const char* mode) {
  return FilePtr(std::fopen(platform::ResolveFsPath(path).c_str(), mode));
}

bool WriteExact(std::FILE* f, const void* data, std::size_t size) {
  return std::fwrite(data, 1, size, f) == size;
}

// Writes the low byte first whatever the byte order of the machine: 0x01500102 becomes 02 01 50
// 01, which Le32 in the reader puts together again.
bool WriteU32(std::FILE* f, std::uint32_t value) {
  const unsigned char b[4] = {
      static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
      static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  return WriteExact(f, b, 4);
}

// Writes two bytes per UTF-16 unit, low byte first, without a NUL; the reader relies on the length
// that the caller writes before it.
bool WriteName(std::FILE* f, std::u16string_view name) {
  std::vector<unsigned char> bytes(name.size() * 2);
  for (std::size_t i = 0; i < name.size(); ++i) {
    bytes[2 * i] = static_cast<unsigned char>(name[i]);
    bytes[2 * i + 1] = static_cast<unsigned char>(name[i] >> 8);
  }
  return WriteExact(f, bytes.data(), bytes.size());
}

// Closes a file that was written; false when the last bytes could not be flushed.
bool CloseWritten(FilePtr& file) {
  // release() gives up ownership first, so the deleter does not close the same stream a second
  // time.
  return std::fclose(file.release()) == 0;
}

// The size of an existing regular file; false when there is none.
bool SourceSize(std::u16string_view path, std::uint64_t& size) {
  DWORD high = 0;
  if (GetPathKind(path) != kPathKindFile) return false;
  const DWORD low = GetFileSizeByName(path, &high);
  // A high part of 1 and a low part of 0x40000000 give 0x140000000, that is 5 GiB.
  size = (static_cast<std::uint64_t>(high) << 32) | low;
  return true;
}

std::u16string ResourceName(const platform::ResourceId& id) {
  if (!id.IsNumber()) return id.Text();
  return u"#" + IntToWString(id.Number());
}

// The writer and ExtractResourceFiles both build the names here, so they agree on them; numbers
// start at 1.
std::u16string FileResourceName(std::size_t number) {
  return u"FILE" + IntToWString(static_cast<int>(number));
}

} // namespace

// --- File map ------------------------------------------------------------------------------------

std::size_t CResourcePackage::AddFile(std::u16string_view source, std::u16string_view base,
                                      std::u16string_view storedFolder) {
  std::u16string stored = CombinePath(storedFolder, MakeRelativePath(base, source));
  // Stored names are Windows names: the file system's "/" becomes "\".
  std::replace(stored.begin(), stored.end(), u'/', u'\\');
  // Only a name the reader extracts is stored: a source outside the base folder keeps its full
  // path, which no reader writes anywhere.
  std::vector<std::u16string> components;
  // The length limit keeps 2 x 524287 bytes of name plus a NUL of 2 bytes within 1 MiB. The
  // components are not used here: the split serves only as the reader's own test of the name.
  if (stored.size() > kMaxNameLength || !SplitStoredName(stored, components)) return 0;
  // The source path is the key, so adding the same source again replaces its stored name and
  // leaves the count as it was.
  files_.Set(std::u16string(source), stored, true);
  return files_.Size();
}

std::size_t CResourcePackage::AddFolder(std::u16string_view folder,
                                        std::u16string_view storedFolder) {
  std::vector<std::u16string> paths;
  FindFilesByExtension(folder, u"*", u"*", true, false, paths);
  // The answer of AddFile is not looked at: a refused name is left out and the rest are still
  // added. The count answered below also includes files that were in the map before.
  for (const auto& path : paths) AddFile(path, folder, storedFolder);
  return files_.Size();
}

// The source must be spelled as it was for AddFile, since keys are compared case-sensitively.
int CResourcePackage::RemoveFile(std::u16string_view source) {
  return files_.Remove(std::u16string(source));
}

DWORD CResourcePackage::GetTotalSize() const {
  // Summed in 64 bits and checked after each file, so the sum cannot wrap: two files of 3 GiB pass
  // the limit at the second one and answer 0xFFFFFFFF.
  std::uint64_t total = 0;
  for (const auto& [source, stored] : files_) {
    std::uint64_t size = 0;
    if (!SourceSize(source, size)) continue;
    if (size > 0xFFFFFFFFull) return 0xFFFFFFFF;
    total += size;
    if (total > 0xFFFFFFFFull) return 0xFFFFFFFF;
  }
  return static_cast<DWORD>(total);
}

// --- Package -----------------------------------------------------------------------------------

int CResourcePackage::AppendMarker(std::u16string_view path) {
  // Mode "a+b" would create a missing file, so its existence is checked first.
  if (GetPathKind(path) != kPathKindFile) return 0;
  FilePtr file;
  // The wait comes before each retry and not before the first try, so a file that stays locked
  // holds the caller for about four seconds.
  for (int attempt = 0; attempt < 5 && !file; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
    file = OpenFile(path, "a+b");
  }
  if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return 0;
  const long size = std::ftell(file.get());
  if (size < 0) return 0;
  // The reader looks from 2 MiB on: a shorter executable is padded with zero bytes first.
  if (static_cast<unsigned long>(size) < kMarkerSearchStart) {
    // A file of 0x180000 bytes gets 0x80000 zeros, so that the marker starts exactly at 0x200000,
    // the first offset FindMarker reads.
    const std::vector<unsigned char> zeros(kMarkerSearchStart - static_cast<std::size_t>(size));
    if (!WriteExact(file.get(), zeros.data(), zeros.size())) return 0;
  }
  // The marker goes out without a NUL: FindMarker answers the offset right after its last
  // character, and the first block is expected there.
  const std::string marker = GetMarkerText();
  if (!WriteExact(file.get(), marker.data(), marker.size())) return 0;
  return CloseWritten(file) ? 1 : 0;
}

int CResourcePackage::AppendSettingsBlock(std::u16string_view path, int magic,
                                          const unfs::Settings& record) {
  if (GetPathKind(path) != kPathKindFile) return 0;
  MemoryReadStream bytes;
  // The record is turned into bytes before the file is opened, so an empty one leaves the file
  // untouched. The upper limit is the longest block ReadSettingsBlock accepts.
  if (!record.GetRecordBytes(bytes) || bytes.Size() > 0x7FFFFFFF) return 0;
  FilePtr file = OpenFile(path, "a+b");
  if (!file) return 0;
  if (!WriteU32(file.get(), static_cast<std::uint32_t>(magic)) ||
      !WriteU32(file.get(), static_cast<std::uint32_t>(bytes.Size())) ||
      !WriteExact(file.get(), bytes.Data(), bytes.Size()))
    return 0;
  return CloseWritten(file) ? 1 : 0;
}

int CResourcePackage::WriteFileTable(std::u16string_view path, int magic, bool append) {
  // Clears the answer kept from an earlier run; otherwise an old stop request would end this one
  // at its first file.
  lastAnswer_ = 0;
  FilePtr file;
  // Only the appended form starts with the magic. A table in a file of its own replaces what the
  // file held and is read with readMagic false.
  if (append) {
    if (GetPathKind(path) != kPathKindFile) return kTableFileMissing;
    file = OpenFile(path, "a+b");
    if (!file) return kTableOpenFailed;
    if (!WriteU32(file.get(), static_cast<std::uint32_t>(magic))) return kTableMagicFailed;
  } else {
    file = OpenFile(path, "wb");
    if (!file) return kTableOpenFailed;
  }

  // Bytes 0 to 3 hold the count and 4 to 7 the total, low byte first; the other 32 stay zero. A
  // count of 300 (0x12C) is stored as 2C 01 00 00.
  unsigned char header[kFileTableHeaderSize] = {};
  const std::uint32_t count = static_cast<std::uint32_t>(files_.Size());
  const std::uint32_t total = GetTotalSize();
  for (int i = 0; i < 4; ++i) {
    header[i] = static_cast<unsigned char>(count >> (8 * i));
    header[4 + i] = static_cast<unsigned char>(total >> (8 * i));
  }
  if (!WriteExact(file.get(), header, sizeof(header))) return kTableHeaderFailed;

  std::unique_ptr<unsigned char[]> buffer;
  try {
    buffer.reset(new unsigned char[kCopyChunkSize]);
  } catch (const std::bad_alloc&) {
    return kTableDataFailed;
  }
  bool skipped = false;
  for (const auto& [source, stored] : files_) {
    // lastAnswer_ holds the answer to the latest notification only. Checking it here stops between
    // two entries.
    if (lastAnswer_ != 0) return kTableStopped;
    NotifyText(kProgressFileBegins, source);
    if (!WriteU32(file.get(), static_cast<std::uint32_t>(stored.size())))
      return kTableNameLengthFailed;
    if (!WriteName(file.get(), stored)) return kTableNameFailed;

    std::uint64_t size = 0;
    FilePtr input;
    if (SourceSize(source, size)) input = OpenFile(source, "rb");
    if (!input) {
      NotifyText(kProgressSourceMissing, source);
      // The header has already counted this file, so it still needs an entry; a data length of 0
      // makes the reader pass over it without creating a file.
      if (!WriteU32(file.get(), 0)) return kTableEmptyEntryFailed;
      continue;
    }
    if (size > 0xFFFFFFFFull) {
      // The entry still needs its data length, or the table could not be read past it.
      NotifyText(kProgressSourceTooLarge, source);
      if (!WriteU32(file.get(), 0)) return kTableEmptyEntryFailed;
      skipped = true;
      continue;
    }
    if (!WriteU32(file.get(), static_cast<std::uint32_t>(size))) return kTableSizeFailed;
    // Copies in pieces of at most 1 MiB: a source of 2.5 MiB takes three rounds of 1, 1 and 0.5
    // MiB. An empty source takes none, and its entry looks like that of a missing one.
    for (std::uint64_t left = size; left > 0;) {
      const std::size_t chunk =
          static_cast<std::size_t>(std::min<std::uint64_t>(left, kCopyChunkSize));
      // A source that ends before its size would leave the table unreadable.
      if (std::fread(buffer.get(), 1, chunk, input.get()) != chunk ||
          !WriteExact(file.get(), buffer.get(), chunk))
        return kTableDataFailed;
      // Lowered before the sink is told, so that a stop answered to the last piece does not end
      // the run here: the entry is whole by then, and the check at the top of the loop acts before
      // the next file.
      left -= chunk;
      // A stop request in the middle of a file leaves an entry shorter than its length.
      if (Notify(kProgressBytesCopied, static_cast<std::intptr_t>(chunk)) != 0 && left > 0)
        return kTableStopped;
    }
    input.reset();
    NotifyText(kProgressFileStored, source);
  }
  // Buffered bytes may fail only when they are flushed, so completion is reported after the close
  // has succeeded.
  if (!CloseWritten(file)) return kTableDataFailed;
  Notify(kProgressComplete, 0);
  return skipped ? kTableSourceSkipped : kTableWritten;
}

// --- Resource form -----------------------------------------------------------------------------

int CResourcePackage::StoreFilesAsResources(std::u16string_view executable,
                                            const platform::ResourceId& type) {
  lastAnswer_ = 0;
  // File i uses keys 2i and 2i + 1 of the description, so the last one allowed, 32767, ends at key
  // 65535.
  if (files_.Size() > kMaxResourceFiles) return 0;
  platform::ResourceUpdate update;
  if (!update.Begin(platform::ResolveFsPath(executable), false)) return 0;

  unfs::Settings description;
  // Keys 0 and 1 hold the count and the total, which is why the files are numbered from 1 and
  // their keys begin at 2.
  description.SelectKey(0).WriteUInt32(static_cast<std::uint32_t>(files_.Size()));
  description.SelectKey(1).WriteUInt32(GetTotalSize());
  std::size_t number = 0;
  for (const auto& [source, stored] : files_) {
    // Advanced before a source can be skipped, so numbers follow the place in the map. With the
    // second of three sources missing, FILE1 and FILE3 are stored under keys 2, 3, 6 and 7, the
    // count stays 3, and ExtractResourceFiles takes the absent key 5 as "not stored".
    ++number;
    if (lastAnswer_ != 0) {
      update.End(true);
      return 0;
    }
    NotifyText(kProgressFileBegins, source);
    std::uint64_t size = 0;
    FilePtr input;
    if (SourceSize(source, size)) input = OpenFile(source, "rb");
    if (!input) {
      NotifyText(kProgressSourceMissing, source);
      continue;
    }
    std::vector<unsigned char> data;
    // Compared in 64 bits before the size is narrowed for resize, and before any memory is taken
    // for the file.
    if (size > kMaxResourceFileSize) {
      NotifyText(kProgressSourceTooLarge, source);
      continue;
    }
    try {
      data.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
      NotifyText(kProgressSourceTooLarge, source);
      continue;
    }
    // A source that ends early (or fails to read) fails the whole operation: storing nothing
    // for it would lose it silently.
    if (std::fread(data.data(), 1, data.size(), input.get()) != data.size()) {
      update.End(true);
      return 0;
    }
    input.reset();
    if (!update.Update(type, FileResourceName(number), platform::kResourceLanguageEnUs, data.data(),
                       data.size())) {
      NotifyText(kProgressUpdateFailed, source);
      Notify(kProgressBytesCopied, static_cast<std::intptr_t>(size));
      update.End(true);
      return 0;
    }
    NotifyText(kProgressFileStored, source);
    Notify(kProgressBytesCopied, static_cast<std::intptr_t>(size));
    // The keys are added only once the resource was accepted, so the description lists no file
    // that was skipped.
    const std::uint32_t key = static_cast<std::uint32_t>(2 * number);
    description.SelectKey(key).WriteUInt32(static_cast<std::uint32_t>(size));
    description.SelectKey(key + 1).WriteWString(stored);
  }

  Notify(kProgressResourcesDone, 0);
  MemoryReadStream bytes;
  description.GetRecordBytes(bytes);
  // Stored last, because only now is it known which files the list holds.
  if (!update.Update(type, u"DESCRIPTION_FILES", platform::kResourceLanguageEnUs, bytes.Data(),
                     bytes.Size())) {
    Notify(kProgressDescriptionFailed, 0);
    update.End(true);
    return 0;
  }
  // A stop request from the sink discards everything: nothing was stored.
  const bool discard = lastAnswer_ != 0;
  // End is called in both cases, to commit or to discard; a discarded update answers 0 even when
  // End itself succeeds.
  if (!update.End(discard) || discard) return 0;
  Notify(kProgressComplete, 0);
  return 1;
}

int CResourcePackage::StoreRecordAsResource(std::u16string_view executable,
                                            const platform::ResourceId& type,
                                            const platform::ResourceId& name,
                                            const unfs::Settings& record) {
  MemoryReadStream bytes;
  // Done before the update begins, so a record without bytes leaves the executable alone.
  if (!record.GetRecordBytes(bytes)) return 0;
  platform::ResourceUpdate update;
  if (!update.Begin(platform::ResolveFsPath(executable), false)) return 0;
  // Only for the sink, while Update gets the id itself. Kept in a variable because NotifyText
  // passes the address of its characters.
  const std::u16string text = ResourceName(name);
  if (!update.Update(type, name, platform::kResourceLanguageEnUs, bytes.Data(), bytes.Size())) {
    NotifyText(kProgressUpdateFailed, text);
    update.End(true);
    return 0;
  }
  if (!update.End(false)) return 0;
  NotifyText(kProgressRecordStored, text);
  return 1;
}

int CResourcePackage::ExtractResourceFiles(std::u16string_view module,
                                           const platform::ResourceId& type,
                                           std::u16string_view target) {
  platform::ModuleResources resources;
  // -1 means that there is no module or no description to work from; once a description is found,
  // failures answer 0.
  if (!resources.Open(platform::ResolveFsPath(module))) return -1;
  const platform::ResourceInfo* info = resources.Find(type, u"DESCRIPTION_FILES");
  if (!info) return -1;
  std::vector<BYTE> bytes;
  unfs::Settings description;
  if (!resources.Read(*info, bytes) ||
      !description.LoadFromBytes(MemoryReadStream(std::move(bytes))))
    return 0;
  std::uint32_t count = 0, total = 0;
  description.SelectKey(0).ReadUInt32(count);
  description.SelectKey(1).ReadUInt32(total);
  Notify(kProgressRunBegins, static_cast<std::intptr_t>(total));

  platform::FolderWriter folder;
  // A folder that cannot be opened does not end the run here: each listed file then counts as
  // failed in the loop.
  const bool folderOpen = folder.Open(platform::ResolveFsPath(target));
  // Keys above 65535 cannot be stored: a longer list cannot be described whole.
  bool allWritten = count <= kMaxResourceFiles;
  // A count of 40000 still extracts files 1 to 32767, but the answer is already fixed at 0.
  const std::uint32_t last = std::min<std::uint32_t>(count, kMaxResourceFiles);
  std::vector<unsigned char> chunk(kCopyChunkSize);
  std::vector<std::u16string> components;
  for (std::uint32_t c = 1; c <= last; ++c) {
    if (!description.SelectKey(2 * c + 1).HasKey()) continue; // not stored
    std::u16string name;
    description.ReadWString(name);
    const platform::ResourceInfo* file = resources.Find(type, FileResourceName(c));
    platform::NativeFile out;
    // The order matters: SplitStoredName fills components and refuses names that leave the target
    // before CreateFile uses them.
    if (!file || !folderOpen || !SplitStoredName(name, components) ||
        !folder.CreateFile(components, out)) {
      allWritten = false;
      continue;
    }
    bool written = true;
    for (std::uint64_t done = 0; written && done < file->size;) {
      const std::size_t n =
          static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), file->size - done));
      // A copy of the entry is narrowed to one slice, so that a large resource needs only the 1
      // MiB buffer. For 2.5 MiB the offsets grow by 0, 1 and 2 MiB, and the last slice is 0.5 MiB
      // long.
      platform::ResourceInfo part = *file;
      part.offset += done;
      part.size = static_cast<std::uint32_t>(n);
      written = resources.ReadInto(part, chunk.data()) && out.Write(chunk.data(), n) == n;
      done += n;
    }
    // Close stands first so that it also runs after a failed write; the other order would skip it.
    written = out.Close() && written;
    if (!written) {
      allWritten = false;
      continue;
    }
    // Sent once per file with its whole size, and only for files written whole, so failed ones do
    // not move the progress on.
    Notify(kProgressChunk, static_cast<std::intptr_t>(file->size));
  }
  // Sent also when some files failed, unlike in ExtractFiles; the return value tells the two
  // apart.
  Notify(kProgressRunEnds, 0);
  return allWritten ? 1 : 0;
}

int CResourcePackage::ReadRecordFromResource(std::u16string_view module,
                                             const platform::ResourceId& type,
                                             const platform::ResourceId& name,
                                             unfs::Settings& record) {
  platform::ModuleResources resources;
  if (!resources.Open(platform::ResolveFsPath(module))) return 0;
  const platform::ResourceInfo* info = resources.Find(type, name);
  std::vector<BYTE> bytes;
  if (!info || !resources.Read(*info, bytes)) return 0;
  const std::uint32_t size = info->size;
  Notify(kProgressRecordLoading, static_cast<std::intptr_t>(size));
  const bool loaded = record.LoadFromBytes(MemoryReadStream(std::move(bytes)));
  // The second notification follows a successful load only, so a sink that gets the loading code
  // without this one knows the record was refused.
  if (loaded) Notify(kProgressRecordLoaded, static_cast<std::intptr_t>(size));
  return loaded ? 1 : 0;
}
