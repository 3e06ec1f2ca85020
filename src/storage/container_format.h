#pragma once
// The container file format, read from the end of the file (all integers little-endian, no
// padding):
//
//   [preceding bytes] [data area] [directory] [header] [trailer]
//   trailer (12): u32 magic "unf!" (0x21666E75), u32 total length, u32 header size
//   header  (16): u32 entry count, u32 directory size, u64 data-area size
//   header of the older form (12): u32 entry count, u32 directory size, u32 data-area size
//   record (56 + name): u32 head size 56, u32 record length, u64 offset, u64 size, u32 attributes,
//           creation, last-write and last-access FILETIME, u32 name byte count (0: free slot),
//           name bytes
//   record of the older form (52 + texts): u32 52, u32 record length, u32 name byte count,
//           u32 offset, u32 size, u32 attributes, three FILETIME, u32 second-text byte count,
//           name bytes, second-text bytes
//
// A change mark (44 bytes) is what a writer puts right behind the trailer of a container it
// changes in place, before any other byte goes there: the 8 bytes "unf~mark", a copy of the 28
// bytes of header and trailer in front of it, and its own file offset (u64). Everything the change
// writes follows it; the change ends with a new directory, header and trailer at the end of the
// file. A change cut short (the process killed part-way) leaves a file that does not end in a
// trailer, and the reader then takes the container in front of the mark: the file holds it whole,
// as it was before the change. The mark is found from the end of the file: a mark being written is
// the file's last bytes, a whole one is searched for backwards; either must agree with the header,
// trailer and offset in front of it, and the container there must read.
//
// Writers tile the data area with the entries in directory order; free slots keep their place
// and size. Readers take entries that do not tile it as they are: a gap is free space nobody
// recorded, two entries may cover the same bytes. The reader checks every count, size, length
// and offset against the file's real size, the data area and the buffers it holds, and refuses
// what does not fit.

#include "platform/base/file_time.h"
#include "platform/base/native_file.h"
#include "platform/base/types.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace container_format {

inline constexpr DWORD kMagic = 0x21666E75u;
inline constexpr DWORD kTrailerSize = 12;
inline constexpr DWORD kHeaderSize = 16;
inline constexpr DWORD kOldHeaderSize = 12;
inline constexpr DWORD kRecordHeadSize = 56;
inline constexpr DWORD kOldRecordHeadSize = 52;
inline constexpr std::size_t kChangeMarkSize = 44;

// One directory record as stored. Its texts are views: into the bytes of the Directory that read
// it, or, for records handed to BuildOlderTail, into strings of the caller that outlive the call.
struct Record {
  DWORD headSize = kRecordHeadSize;
  DWORD recordLength = kRecordHeadSize;
  UINT64 offset = 0;
  UINT64 size = 0;
  DWORD attributes = 0x80;
  FILETIME creation;
  FILETIME lastWrite;
  FILETIME lastAccess;
  bool free = true;
  std::string_view name;       // the name bytes with their terminator, as stored (empty when free)
  std::string_view secondText; // older form only: the second text with its NUL, or empty
};

// What the reader found. It holds the directory bytes its records' texts view, so it moves but is
// not copied.
struct Directory {
  Directory() = default;
  Directory(Directory&&) = default;
  Directory& operator=(Directory&&) = default;
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;

  DWORD headerSize = kHeaderSize;
  DWORD entryCount = 0;
  DWORD directorySize = 0;
  UINT64 dataSize = 0;
  UINT64 dataStart = 0; // file offset of the data area
  UINT64 end = 0;       // file offset just past the trailer
  std::vector<Record> records;
  // The entries follow each other from the start of the data area without gaps or shared bytes
  // and fill it, as every writer leaves them.
  bool tiled = true;
  // The directory bytes as read (directorySize of them).
  std::unique_ptr<char[]> bytes;
};

// Which forms a reader takes.
enum class Reader {
  Current, // header 16 (or the older 12), records of 56 or 52 bytes; an empty directory too
  Older    // the older implementation: records of 52 bytes only
};

// True when the file ends in a trailer with the magic (the last 12 bytes before end).
bool HasTrailer(platform::NativeFile& file, UINT64 end);

// Reads the directory of the container that ends at end (normally the file's size). False for
// anything that is not a well-formed container: no magic, an unknown header size, sizes or
// counts that do not fit the file, fewer records than the count, records that run outside the
// directory or entries outside the data area. The current form finds the data area right in
// front of the directory; the older reader places it at end minus the trailer's total length.
bool ReadDirectory(platform::NativeFile& file, UINT64 end, Reader reader, Directory& out);

// Reads the directory of the container in a file of fileSize bytes: the one that ends at the end
// of the file, or, when there is none, the one in front of the change mark of a change that did
// not finish (see above).
bool ReadDirectoryOfFile(platform::NativeFile& file, UINT64 fileSize, Reader reader,
                         Directory& out);

// The change mark for a container that ends at end (whose last 28 bytes are read from the file);
// false when they cannot be read.
bool BuildChangeMark(platform::NativeFile& file, UINT64 end, std::string& mark);

// Appends the 56-byte head of a record of the current form; the caller appends the nameCount
// name bytes behind it.
void AppendRecordHead(std::string& out, UINT64 offset, UINT64 size, DWORD attributes,
                      FILETIME creation, FILETIME lastWrite, FILETIME lastAccess, DWORD nameCount);
// Appends the 16-byte header and the trailer behind a directory of directorySize bytes.
void AppendHeaderAndTrailer(std::string& out, DWORD entryCount, DWORD directorySize,
                            UINT64 dataSize);

// The bytes that follow the data area in the older form: 52-byte records with their second texts,
// the 12-byte header and the trailer with header size 12 and total length directory + data + 24.
// The data-area size is the sum of the record sizes. False when a size or offset does not fit its
// 32-bit field.
bool BuildOlderTail(const std::vector<Record>& records, std::string& out);

} // namespace container_format
