#include "storage/container_format.h"

#include <algorithm>
#include <cstring>

namespace container_format {

namespace {

DWORD GetU32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
         (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

UINT64 GetU64(const BYTE* p) {
  return static_cast<UINT64>(GetU32(p)) | (static_cast<UINT64>(GetU32(p + 4)) << 32);
}

FILETIME GetTime(const BYTE* p) {
  return FILETIME{GetU32(p), GetU32(p + 4)};
}

void PutU32(std::string& out, DWORD v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU64(std::string& out, UINT64 v) {
  PutU32(out, static_cast<DWORD>(v & 0xFFFFFFFFu));
  PutU32(out, static_cast<DWORD>(v >> 32));
}

void PutTime(std::string& out, FILETIME t) {
  PutU32(out, t.dwLowDateTime);
  PutU32(out, t.dwHighDateTime);
}

bool ReadExact(platform::NativeFile& file, UINT64 offset, void* buffer, std::size_t size) {
  return file.ReadAt(offset, buffer, size) == size;
}

// Parses one record at pos of the directory; false when it does not fit.
bool ParseRecord(const BYTE* dir, std::size_t dirSize, std::size_t pos, Reader reader,
                 Record& record) {
  if (dirSize - pos < 8) return false;
  const BYTE* p = dir + pos;
  record.headSize = GetU32(p);
  record.recordLength = GetU32(p + 4);
  const bool oldForm = record.headSize == kOldRecordHeadSize;
  if (!oldForm && (record.headSize != kRecordHeadSize || reader == Reader::Older)) return false;
  if (record.recordLength < record.headSize || record.recordLength > dirSize - pos) return false;
  DWORD nameCount = 0;
  DWORD secondCount = 0;
  if (oldForm) {
    nameCount = GetU32(p + 8);
    record.offset = GetU32(p + 12);
    record.size = GetU32(p + 16);
    record.attributes = GetU32(p + 20);
    record.creation = GetTime(p + 24);
    record.lastWrite = GetTime(p + 32);
    record.lastAccess = GetTime(p + 40);
    // The current reader does not look at the second text; the older one keeps it.
    if (reader == Reader::Older) secondCount = GetU32(p + 48);
  } else {
    record.offset = GetU64(p + 8);
    record.size = GetU64(p + 16);
    record.attributes = GetU32(p + 24);
    record.creation = GetTime(p + 28);
    record.lastWrite = GetTime(p + 36);
    record.lastAccess = GetTime(p + 44);
    nameCount = GetU32(p + 52);
  }
  const UINT64 texts = static_cast<UINT64>(nameCount) + secondCount;
  if (texts > record.recordLength - record.headSize) return false;
  record.free = nameCount == 0;
  const char* text = reinterpret_cast<const char*>(p + record.headSize);
  record.name = std::string_view(text, nameCount);
  record.secondText = std::string_view(text + nameCount, secondCount);
  return true;
}

constexpr char kChangeMarkMagic[8] = {'u', 'n', 'f', '~', 'm', 'a', 'r', 'k'};
constexpr std::size_t kMarkedTail = kHeaderSize + kTrailerSize;
constexpr std::size_t kMarkScanChunk = 1 << 20;

// The count bytes at the end of the file (count < the mark's size) are the start of the change
// mark of a container ending at fileSize - count: the write of the mark was cut short.
bool IsCutMark(platform::NativeFile& file, UINT64 fileSize, std::size_t count) {
  const UINT64 at = fileSize - count;
  std::string expected;
  if (at < kMarkedTail || !BuildChangeMark(file, at, expected)) return false;
  std::string found(count, '\0');
  return ReadExact(file, at, found.data(), count) && expected.compare(0, count, found) == 0;
}

// A whole change mark at offset at, for the container that ends there.
bool IsWholeMark(platform::NativeFile& file, UINT64 at) {
  std::string expected;
  if (at < kMarkedTail || !BuildChangeMark(file, at, expected)) return false;
  std::string found(kChangeMarkSize, '\0');
  return ReadExact(file, at, found.data(), found.size()) && found == expected;
}

// The last whole change mark that ends at or before limit and agrees with the container in front
// of it, whose directory is read into out.
bool ReadBeforeLastMark(platform::NativeFile& file, UINT64 limit, Reader reader, Directory& out) {
  if (limit < kMarkedTail + kChangeMarkSize) return false;
  // Candidate offsets lie in front of high.
  UINT64 high = limit - kChangeMarkSize + 1;
  std::vector<char> window(static_cast<std::size_t>(std::min<UINT64>(high, kMarkScanChunk)) +
                           sizeof kChangeMarkMagic);
  while (high > kMarkedTail) {
    const UINT64 low = high > kMarkScanChunk ? high - kMarkScanChunk : 0;
    const std::size_t count = static_cast<std::size_t>(
        std::min<UINT64>(high - low + sizeof kChangeMarkMagic - 1, window.size()));
    const std::size_t got = file.ReadAt(low, window.data(), count);
    for (std::size_t i = got; i >= sizeof kChangeMarkMagic; --i) {
      const std::size_t at = i - sizeof kChangeMarkMagic;
      if (low + at >= high ||
          std::memcmp(window.data() + at, kChangeMarkMagic, sizeof kChangeMarkMagic) != 0)
        continue;
      if (IsWholeMark(file, low + at) && ReadDirectory(file, low + at, reader, out)) return true;
    }
    high = low;
  }
  return false;
}

} // namespace

bool BuildChangeMark(platform::NativeFile& file, UINT64 end, std::string& mark) {
  if (end < kMarkedTail) return false;
  mark.assign(kChangeMarkMagic, sizeof kChangeMarkMagic);
  mark.resize(sizeof kChangeMarkMagic + kMarkedTail);
  if (!ReadExact(file, end - kMarkedTail, mark.data() + sizeof kChangeMarkMagic, kMarkedTail))
    return false;
  PutU64(mark, end);
  return true;
}

bool ReadDirectoryOfFile(platform::NativeFile& file, UINT64 fileSize, Reader reader,
                         Directory& out) {
  if (ReadDirectory(file, fileSize, reader, out)) {
    // A container that ends the file but starts behind a whole change mark is what a change cut
    // short was writing (a container file stored as an entry): the file's own container is the
    // one in front of the mark. Writers in place leave their marks inside the data area.
    Directory marked;
    if (out.dataStart > 0 && ReadBeforeLastMark(file, out.dataStart, reader, marked))
      out = std::move(marked);
    return true;
  }
  // The mark's own write cut short: its first bytes end the file.
  for (std::size_t count = 1; count < kChangeMarkSize && count <= fileSize; ++count) {
    if (IsCutMark(file, fileSize, count) && ReadDirectory(file, fileSize - count, reader, out))
      return true;
  }
  // A whole mark with the change's bytes behind it.
  if (ReadBeforeLastMark(file, fileSize, reader, out)) return true;
  out = Directory();
  return false;
}

bool HasTrailer(platform::NativeFile& file, UINT64 end) {
  BYTE trailer[kTrailerSize];
  if (end < kTrailerSize || !ReadExact(file, end - kTrailerSize, trailer, kTrailerSize))
    return false;
  return GetU32(trailer) == kMagic;
}

bool ReadDirectory(platform::NativeFile& file, UINT64 end, Reader reader, Directory& out) {
  out = Directory();
  UINT64 fileSize = 0;
  if (!file.GetSize(fileSize) || end > fileSize || end < kTrailerSize) return false;
  BYTE trailer[kTrailerSize];
  if (!ReadExact(file, end - kTrailerSize, trailer, kTrailerSize) || GetU32(trailer) != kMagic)
    return false;
  const DWORD headerSize = GetU32(trailer + 8);
  if (headerSize != kHeaderSize && headerSize != kOldHeaderSize) return false;
  const UINT64 fixedTail = static_cast<UINT64>(headerSize) + kTrailerSize;
  if (end < fixedTail) return false;
  BYTE header[kHeaderSize] = {};
  if (!ReadExact(file, end - fixedTail, header, headerSize)) return false;
  out.headerSize = headerSize;
  out.entryCount = GetU32(header);
  out.directorySize = GetU32(header + 4);
  out.dataSize = headerSize == kHeaderSize ? GetU64(header + 8) : GetU32(header + 8);

  // Everything described must lie inside the file before the header.
  const UINT64 room = end - fixedTail;
  if (out.directorySize > room || out.dataSize > room - out.directorySize) return false;
  out.end = end;
  out.dataStart = room - out.directorySize - out.dataSize;
  if (reader == Reader::Older) {
    // The older form places its data area by the total length: file end minus that length. It
    // may reach in front of the data written back to back before the directory, never beyond
    // the start of the file, and its data area ends before the directory.
    const UINT64 total = GetU32(trailer + 4);
    if (total > end || total < fixedTail + out.directorySize + out.dataSize) return false;
    out.dataStart = end - total;
  }
  // Every record takes at least 52 bytes of the directory.
  if (out.entryCount > out.directorySize / kOldRecordHeadSize) return false;

  // Only the records are needed: none, none of the bytes.
  const std::size_t dirSize = out.entryCount > 0 ? out.directorySize : 0;
  out.bytes = std::make_unique_for_overwrite<char[]>(dirSize);
  const BYTE* dir = reinterpret_cast<const BYTE*>(out.bytes.get());
  if (dirSize > 0 && !ReadExact(file, room - out.directorySize, out.bytes.get(), dirSize))
    return false;
  out.records.reserve(out.entryCount);
  // Records are parsed up to the entry count; directory bytes behind them are not read. Entries
  // need not tile the data area (a gap is free space, two entries may share bytes), but each
  // lies inside it.
  std::size_t pos = 0;
  UINT64 tiled = 0;
  out.tiled = true;
  while (out.records.size() < out.entryCount) {
    Record record;
    if (pos >= dirSize || !ParseRecord(dir, dirSize, pos, reader, record)) return false;
    if (record.size > out.dataSize || record.offset > out.dataSize - record.size) return false;
    out.tiled = out.tiled && record.offset == tiled;
    tiled += record.size;
    pos += record.recordLength;
    out.records.push_back(record);
  }
  out.tiled = out.tiled && tiled == out.dataSize;
  return true;
}

void AppendRecordHead(std::string& out, UINT64 offset, UINT64 size, DWORD attributes,
                      FILETIME creation, FILETIME lastWrite, FILETIME lastAccess, DWORD nameCount) {
  PutU32(out, kRecordHeadSize);
  PutU32(out, kRecordHeadSize + nameCount);
  PutU64(out, offset);
  PutU64(out, size);
  PutU32(out, attributes);
  PutTime(out, creation);
  PutTime(out, lastWrite);
  PutTime(out, lastAccess);
  PutU32(out, nameCount);
}

void AppendHeaderAndTrailer(std::string& out, DWORD entryCount, DWORD directorySize,
                            UINT64 dataSize) {
  PutU32(out, entryCount);
  PutU32(out, directorySize);
  PutU64(out, dataSize);
  PutU32(out, kMagic);
  PutU32(out, static_cast<DWORD>(static_cast<UINT64>(directorySize) + (dataSize & 0xFFFFFFFFu) +
                                 kHeaderSize + kTrailerSize));
  PutU32(out, kHeaderSize);
}

bool BuildOlderTail(const std::vector<Record>& records, std::string& out) {
  out.clear();
  UINT64 dataSize = 0;
  UINT64 dirSize = 0;
  for (const Record& r : records) {
    if (r.offset > 0xFFFFFFFFu || r.size > 0xFFFFFFFFu) return false;
    dataSize += r.size;
    dirSize += kOldRecordHeadSize + (r.free ? 0 : r.name.size()) + r.secondText.size();
  }
  if (dataSize > 0xFFFFFFFFu || dirSize > 0xFFFFFFFFu || records.size() > 0xFFFFFFFFu ||
      dirSize + dataSize + kOldHeaderSize + kTrailerSize > 0xFFFFFFFFu)
    return false;
  for (const Record& r : records) {
    const DWORD nameCount = r.free ? 0 : static_cast<DWORD>(r.name.size());
    const DWORD secondCount = static_cast<DWORD>(r.secondText.size());
    PutU32(out, kOldRecordHeadSize);
    PutU32(out, kOldRecordHeadSize + nameCount + secondCount);
    PutU32(out, nameCount);
    PutU32(out, static_cast<DWORD>(r.offset));
    PutU32(out, static_cast<DWORD>(r.size));
    PutU32(out, r.attributes);
    PutTime(out, r.creation);
    PutTime(out, r.lastWrite);
    PutTime(out, r.lastAccess);
    PutU32(out, secondCount);
    if (nameCount) out.append(r.name);
    out.append(r.secondText);
  }
  PutU32(out, static_cast<DWORD>(records.size()));
  PutU32(out, static_cast<DWORD>(dirSize));
  PutU32(out, static_cast<DWORD>(dataSize));
  PutU32(out, kMagic);
  PutU32(out, static_cast<DWORD>(dirSize + dataSize + kOldHeaderSize + kTrailerSize));
  PutU32(out, kOldHeaderSize);
  return true;
}

} // namespace container_format
