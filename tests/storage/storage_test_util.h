/*
 * Supplies bytes, files and storage calls for tests that compare what a container holds. RawEntry
 * and BuildContainer put a container together field by field with PutU32 and PutU64, while U32At
 * and U64At decode numbers from such bytes. ReadEntryOf and WriteEntryOf go through a storage
 * object instead and work with the wide and the narrow one alike, and the flavour structs give
 * both sets of types the same member names.
 */
#pragma once
// Shared helpers of the storage tests: a private scratch folder and whole-file reads and writes.

#include "common/temp_folder.h"
#include "storage/container_format.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace storage_test {

// The test's private folder, with its paths in the forms the storage takes.
class ScratchFolder : public test_common::TempFolder {
public:
  // A path as the wide storage takes it.
  std::u16string Wide(const std::string& name) const {
    // Each byte becomes one UTF-16 unit, so the path must be plain ASCII to come out right.
    const std::string s = (*this / name).string();
    return std::u16string(s.begin(), s.end());
  }
  std::string Narrow(const std::string& name) const { return (*this / name).string(); }
};

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Deterministic content for entry number i.
inline std::string Content(int i, std::size_t size) {
  std::string bytes(size, '\0');
  // i + 1 keeps entry 0 from starting at zero, and neighbouring entries get different starting
  // values. The unsigned product wraps, which is well defined.
  std::uint32_t x = 2654435761u * static_cast<std::uint32_t>(i + 1);
  for (auto& c : bytes) {
    x = x * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

// The casts to unsigned char come first, since a plain char of 0x80 or more may be negative and
// would fill the upper bits with ones. The four bytes at offset must exist.
inline std::uint32_t U32At(const std::string& bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset])) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + 1])) << 8) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + 2])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + 3])) << 24);
}

inline std::uint64_t U64At(const std::string& bytes, std::size_t offset) {
  return U32At(bytes, offset) | (static_cast<std::uint64_t>(U32At(bytes, offset + 4)) << 32);
}

// Appends the low byte first, whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
inline void PutU32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void PutU64(std::string& s, std::uint64_t v) {
  PutU32(s, static_cast<std::uint32_t>(v));
  PutU32(s, static_cast<std::uint32_t>(v >> 32));
}

// A record of a hand-made container.
struct RawEntry {
  // Also picks the layout: 52 gives 32-bit offset and size fields, and other values give the
  // 56-byte layout with 64-bit ones.
  std::uint32_t headSize = 56;
  std::string nameBytes; // as stored, terminator included; empty for a free slot
  std::string data;
};

// Builds container bytes by hand: data, records, header (16 or 12 bytes), trailer.
inline std::string BuildContainer(const std::vector<RawEntry>& entries,
                                  std::uint32_t headerSize = 16,
                                  const std::string& preceding = "") {
  std::string data, dir;
  for (const RawEntry& e : entries) {
    // Counted from the start of the data, so bytes in front of the container do not shift it.
    const std::uint64_t offset = data.size();
    data += e.data;
    const auto nameCount = static_cast<std::uint32_t>(e.nameBytes.size());
    PutU32(dir, e.headSize);
    // The full record size, name included: a 56-byte head with a 6-byte name gives 62.
    PutU32(dir, e.headSize + nameCount);
    // This layout has the name length before the offset, the other one has it last. The fields
    // must add up to 52 or 56 bytes, or the name would not start where the head size says.
    if (e.headSize == 52) {
      PutU32(dir, nameCount);
      PutU32(dir, static_cast<std::uint32_t>(offset));
      PutU32(dir, static_cast<std::uint32_t>(e.data.size()));
      PutU32(dir, 0x20);
      PutU64(dir, 1000);
      PutU64(dir, 2000);
      PutU64(dir, 3000);
      PutU32(dir, 0);
    } else {
      PutU64(dir, offset);
      PutU64(dir, e.data.size());
      PutU32(dir, 0x20);
      PutU64(dir, 1000);
      PutU64(dir, 2000);
      PutU64(dir, 3000);
      PutU32(dir, nameCount);
    }
    dir += e.nameBytes;
  }
  std::string out = preceding + data + dir;
  PutU32(out, static_cast<std::uint32_t>(entries.size()));
  PutU32(out, static_cast<std::uint32_t>(dir.size()));
  // The data size takes 8 or 4 bytes, which with the two counts before it makes the header 16 or
  // 12 bytes long.
  if (headerSize == 16)
    PutU64(out, data.size());
  else
    PutU32(out, static_cast<std::uint32_t>(data.size()));
  PutU32(out, 0x21666E75u);
  // The total covers data, directory, header and the 12-byte trailer but not the preceding bytes,
  // so the start can be found by counting back from the end. Without entries it is 16 + 12 = 28.
  PutU32(out, static_cast<std::uint32_t>(dir.size() + data.size() + headerSize + 12));
  PutU32(out, headerSize);
  return out;
}

// The directory of a container file as the reader finds it (empty when it is none).
inline container_format::Directory ReadDirectoryOf(const std::filesystem::path& path) {
  container_format::Directory dir;
  platform::NativeFile file;
  UINT64 size = 0;
  // The steps depend on each other and stop at the first failure. A new Directory is returned
  // then, so nothing half filled in dir gets out.
  if (!file.Open(path, platform::kFileRead, platform::FileDisposition::OpenExisting) ||
      !file.GetSize(size) ||
      !container_format::ReadDirectory(file, size, container_format::Reader::Current, dir))
    return container_format::Directory();
  return dir;
}

} // namespace storage_test

#include "storage/container_storage.h"
#include "storage/storage_file.h"

namespace storage_test {

// The two flavours, for typed tests.
struct WideFlavour {
  using Container = unfsws::StorageOpenFile;
  using File = unfsws::StorageFile;
  using Folder = unfsws::StorageFolder;
  using Storage = unfsws::Storage;
  using FileInfo = unfsws::FileInfo;
  using String = std::u16string;
  static String Path(const ScratchFolder& dir, const std::string& name) { return dir.Wide(name); }
  static String Name(const std::string& name) { return String(name.begin(), name.end()); }
};

// Must keep the same member names as WideFlavour, so that a typed test compiles with either.
struct NarrowFlavour {
  using Container = unfs::StorageOpenFile;
  using File = unfs::StorageFile;
  using Folder = unfs::StorageFolder;
  using Storage = unfs::Storage;
  using FileInfo = unfs::FileInfo;
  using String = std::string;
  static String Path(const ScratchFolder& dir, const std::string& name) { return dir.Narrow(name); }
  static String Name(const std::string& name) { return name; }
};

// The whole content of an entry, or "<absent>".
template <class S, class V> std::string ReadEntryOf(S& storage, const V& name) {
  const auto handle =
      storage.OpenFile(name, storage_constants::GENERIC_READ, storage_constants::OPEN_EXISTING);
  // A negative handle means that the entry could not be opened.
  if (handle < 0) return "<absent>";
  std::string bytes(static_cast<std::size_t>(storage.GetSize(handle)), '\0');
  std::size_t done = 0;
  // One Read may return less than asked for, so it is repeated, with at most 1 << 20 bytes
  // requested at a time.
  while (done < bytes.size()) {
    const auto got =
        storage.Read(handle, bytes.data() + done,
                     static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20)));
    // Without this a read that yields nothing would loop forever. The string is then cut to the
    // bytes received, so a short read shows up as shorter content.
    if (got == 0) break;
    done += got;
  }
  storage.CloseHandle(handle);
  bytes.resize(done);
  return bytes;
}

// Writes bytes as the named entry through a write handle.
template <class S, class V> bool WriteEntryOf(S& storage, const V& name, const std::string& bytes) {
  const auto handle =
      storage.OpenFile(name, storage_constants::GENERIC_WRITE, storage_constants::CREATE_ALWAYS);
  if (handle < 0) return false;
  // A short write ends in DiscardHandle and false. Otherwise the result of CloseHandle decides, so
  // a failure on closing counts as a failed write.
  if (storage.Write(handle, bytes.data(), static_cast<DWORD>(bytes.size())) != bytes.size()) {
    storage.DiscardHandle(handle);
    return false;
  }
  return storage.CloseHandle(handle);
}

// Names of the files in a folder that look like temporary files of the storage.
inline std::vector<std::string> TempFilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    const std::string name = item.path().filename().string();
    // The length test comes before substr, since size() - 4 would wrap for a name such as "ufs"
    // and substr would throw.
    if (name.rfind("ufs", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".tmp")
      found.push_back(name);
  }
  return found;
}

} // namespace storage_test
