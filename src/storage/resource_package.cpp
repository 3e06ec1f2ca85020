#include "storage/resource_package.h"

#include "platform/base/folder_writer.h"
#include "platform/base/fs_path.h"
#include "storage/file_utils.h"
#include "storage/storage_paths.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenExistingForReading(std::u16string_view path) {
  if (GetPathKind(path) != kPathKindFile) return nullptr;
  return FilePtr(std::fopen(platform::ResolveFsPath(path).c_str(), "rb"));
}

// The file's size; -1 when it cannot be told. The position is left at the start.
long long FileSize(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(f);
  if (std::fseek(f, 0, SEEK_SET) != 0) return -1;
  return size;
}

bool ReadExact(std::FILE* f, void* out, std::size_t size) {
  return std::fread(out, 1, size, f) == size;
}

std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool ReadU32(std::FILE* f, std::uint32_t& value) {
  unsigned char b[4];
  if (!ReadExact(f, b, 4)) return false;
  value = Le32(b);
  return true;
}

// The number in the marker; read through a volatile so that the composed text is never folded
// into the program's bytes.
volatile int gMarkerNumber = 50;

} // namespace

// --- Progress ------------------------------------------------------------------------------

int CResourcePackage::Notify(int code, std::intptr_t value) {
  if (!sink) return 0;
  lastAnswer_ = sink->OnResourceProgress(code, value);
  return lastAnswer_;
}

// --- Names -------------------------------------------------------------------------------------

bool SplitStoredName(std::u16string_view name, std::vector<std::u16string>& components) {
  components.clear();
  if (!storage_detail::IsContainedName<storage_detail::WideNames>(name)) return false;
  for (std::size_t start = 0; start <= name.size();) {
    std::size_t end = start;
    while (end < name.size() && !storage_detail::IsSeparator<storage_detail::WideNames>(name[end]))
      ++end;
    const std::u16string_view part = name.substr(start, end - start);
    // Two separators in a row count as one, as the Windows file system takes them; a name that
    // ends in a separator names no file.
    if (part.empty() && end < name.size()) {
      start = end + 1;
      continue;
    }
    if (part != u".") {
      if (!platform::IsPlainName(part)) {
        components.clear();
        return false;
      }
      components.emplace_back(part);
    }
    start = end + 1;
  }
  return !components.empty();
}

// --- Reading -------------------------------------------------------------------------------

std::string CResourcePackage::GetMarkerText() {
  const std::string_view format = "ZYP%d_RESOURCES_HEADER";
  const std::size_t at = format.find("%d");
  char digits[16];
  const auto done = std::to_chars(digits, digits + sizeof(digits), static_cast<int>(gMarkerNumber));
  std::string text(format.substr(0, at));
  text.append(digits, done.ptr);
  text.append(format.substr(at + 2));
  return text;
}

DWORD CResourcePackage::FindMarker(std::u16string_view path) {
  FilePtr file = OpenExistingForReading(path);
  if (!file || std::fseek(file.get(), kMarkerSearchStart, SEEK_SET) != 0) return 0;
  const std::string marker = GetMarkerText();
  const std::size_t keep = marker.size() - 1;
  // Offsets must stay within the first 2 GiB: they are carried as signed 32-bit values.
  constexpr std::uint64_t kLimit = static_cast<std::uint64_t>(std::numeric_limits<int>::max());

  std::unique_ptr<char[]> buffer;
  try {
    buffer.reset(new char[kMarkerSearchChunk + keep]);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::uint64_t base = kMarkerSearchStart; // file offset of buffer[0]
  std::size_t carried = 0;
  while (base + carried < kLimit) {
    const std::size_t got = std::fread(buffer.get() + carried, 1, kMarkerSearchChunk, file.get());
    if (got == 0) break;
    const std::size_t held = carried + got;
    const std::string_view view(buffer.get(), held);
    const std::size_t at = view.find(marker);
    if (at != std::string_view::npos) {
      const std::uint64_t after = base + at + marker.size();
      return after <= kLimit ? static_cast<DWORD>(after) : 0;
    }
    // The last bytes may begin a marker that ends in the next chunk.
    carried = std::min(keep, held);
    std::memmove(buffer.get(), buffer.get() + held - carried, carried);
    base += held - carried;
  }
  return 0;
}

DWORD CResourcePackage::ReadSettingsBlock(std::u16string_view path, int magic, int offset,
                                          unfs::Settings& record) {
  if (offset < 0) return 0;
  FilePtr file = OpenExistingForReading(path);
  if (!file) return 0;
  const long long size = FileSize(file.get());
  if (size < 0 || offset > size || std::fseek(file.get(), offset, SEEK_SET) != 0) return 0;
  std::uint32_t storedMagic = 0, length = 0;
  if (!ReadU32(file.get(), storedMagic) || !ReadU32(file.get(), length)) return 0;
  if (static_cast<int>(storedMagic) != magic) return 0;
  // A block of no bytes, or one longer than what the file holds after its head, is refused
  // before anything is allocated.
  const long long available = size - offset - 8;
  if (length == 0 || length > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ||
      static_cast<long long>(length) > available)
    return 0;
  MemoryReadStream bytes;
  if (!bytes.Resize(length) || !ReadExact(file.get(), bytes.Data(), length)) return 0;
  if (!record.LoadFromBytes(bytes)) return 0;
  return static_cast<DWORD>(static_cast<std::uint64_t>(offset) + 8 + length);
}

int CResourcePackage::ExtractFiles(std::u16string_view path, std::u16string_view target, int magic,
                                   int offset, bool readMagic) {
  FilePtr file = OpenExistingForReading(path);
  if (!file) return 0;
  const long long size = FileSize(file.get());
  if (size < 0) return 0;
  if (readMagic) {
    std::uint32_t storedMagic = 0;
    if (offset < 0 || offset > size || std::fseek(file.get(), offset, SEEK_SET) != 0 ||
        !ReadU32(file.get(), storedMagic) || static_cast<int>(storedMagic) != magic)
      return 0;
  }

  std::unique_ptr<unsigned char[]> buffer;
  try {
    buffer.reset(new unsigned char[kCopyChunkSize]);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (!ReadExact(file.get(), buffer.get(), kFileTableHeaderSize)) return 0;
  const std::uint32_t count = Le32(buffer.get());
  Notify(kProgressRunBegins, static_cast<std::intptr_t>(Le32(buffer.get() + 4)));

  platform::FolderWriter folder;
  bool folderOpen = false;
  bool allWritten = true;
  std::vector<std::u16string> components;
  std::u16string name;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t nameLength = 0;
    if (!ReadU32(file.get(), nameLength) || nameLength == 0 || nameLength > kMaxNameLength)
      return 0;
    if (!ReadExact(file.get(), buffer.get(), 2 * static_cast<std::size_t>(nameLength))) return 0;
    name.resize(nameLength);
    for (std::uint32_t c = 0; c < nameLength; ++c)
      name[c] = static_cast<char16_t>(buffer[2 * c] | (buffer[2 * c + 1] << 8));
    std::uint32_t dataLength = 0;
    if (!ReadU32(file.get(), dataLength)) return 0;
    const long position = std::ftell(file.get());
    // Data that runs past the end of the file: the table is cut short.
    if (position < 0 || static_cast<long long>(dataLength) > size - position) return 0;
    if (dataLength == 0) continue; // the source was missing when the package was written

    platform::NativeFile out;
    if (!folderOpen) folderOpen = folder.Open(platform::ResolveFsPath(target));
    if (!folderOpen || !SplitStoredName(name, components) || !folder.CreateFile(components, out)) {
      // This file fails; its data is passed over and the others are still extracted.
      allWritten = false;
      if (std::fseek(file.get(), static_cast<long>(dataLength), SEEK_CUR) != 0) return 0;
      continue;
    }
    std::uint32_t left = dataLength;
    bool written = true;
    while (left > 0) {
      const std::size_t chunk = std::min<std::size_t>(left, kCopyChunkSize);
      if (!ReadExact(file.get(), buffer.get(), chunk)) return 0; // data ends early
      left -= static_cast<std::uint32_t>(chunk);
      if (written && out.Write(buffer.get(), chunk) != chunk) written = false;
      if (written) Notify(kProgressChunk, static_cast<std::intptr_t>(chunk));
    }
    if (!out.Close()) written = false;
    if (!written) allWritten = false;
  }
  if (!allWritten) return 0;
  Notify(kProgressRunEnds, 0);
  return 1;
}
