/*
 * Finds, reads and rewrites the resources stored in module files, working on the file's bytes
 * alone. Opening collects entries from a PE resource directory and from the appended table, merges
 * them into one sorted list with one entry per key, and keeps the file open, because entries hold
 * offsets and the data is read on demand. An update runs Begin, Update and End in that order:
 * Begin loads the table's entries and notes where the code ends, Update edits them in memory, and
 * End writes code, table and trailer to a new file.
 */
#include "platform/base/module_resources.h"

#include "platform/base/fs_path.h"
#include "platform/base/native_file.h"
#include "platform/base/temp_file.h"
#include "platform/base/encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <sys/types.h>
#include <tuple>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The last eight bytes of a module that carries our resource table.
constexpr char kTrailerMagic[8] = {'V', 'N', 'T', 'R', 'R', 'S', 'C', '1'};
// Table offset (8 bytes), table size (8) and magic (8); LocateTable and End both depend on this
// layout.
constexpr std::size_t kTrailerSize = 24;
constexpr std::uint32_t kTableVersion = 1;
// Stands where a text's length would, so no stored text may have this length; PutId caps lengths
// below it.
constexpr std::uint16_t kNumberMark = 0xFFFF;
// How much of a PE resource section is read to walk its directory.
constexpr std::uint64_t kMaxPeDirectoryBytes = 64u << 20;

std::uint16_t Get16(const BYTE* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened to unsigned before its shift, since a top byte of 0x80 or more shifted by
// 24 would not fit a signed int.
std::uint32_t Get32(const BYTE* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t Get64(const BYTE* p) {
  return static_cast<std::uint64_t>(Get32(p)) | (static_cast<std::uint64_t>(Get32(p + 4)) << 32);
}
void Put16(std::vector<BYTE>& out, std::uint16_t v) {
  out.push_back(static_cast<BYTE>(v));
  out.push_back(static_cast<BYTE>(v >> 8));
}
// Low byte first, whatever the host's byte order: 0x00000102 is appended as 02 01 00 00, which
// Get32 turns back into the same value.
void Put32(std::vector<BYTE>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
}
void Put64(std::vector<BYTE>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the fstat check then turns
// away whatever is not a regular file. The caller owns the descriptor, and -1 stands for every
// failure.
int OpenReadOnly(const fs::path& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Uses pread, so the descriptor's own position plays no part. A short read is continued where it
// stopped; reaching the end of the file before size bytes is a failure, and out may then be partly
// filled.
bool ReadAt(int fd, std::uint64_t offset, void* out, std::size_t size) {
  auto* p = static_cast<BYTE*>(out);
  while (size > 0) {
    const ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

// The sort key of the merged list. It refers to the entry's own ids instead of copying them, so
// the result must not outlive the entry.
std::tuple<const ResourceId&, const ResourceId&, WORD> KeyOf(const ResourceInfo& i) {
  return {i.type, i.name, i.language};
}

} // namespace

// --- ResourceId ----------------------------------------------------------------------------

ResourceId::ResourceId(std::u16string_view text) {
  // At most five digits are taken, so the sum cannot overflow before the range check. "#123"
  // becomes the number 123 and "#65535" still fits, while "#65536", "#12a" and a lone "#" stay
  // texts.
  if (text.size() >= 2 && text[0] == u'#') {
    std::uint32_t value = 0;
    bool digits = text.size() <= 6;
    for (std::size_t i = 1; digits && i < text.size(); ++i) {
      if (text[i] < u'0' || text[i] > u'9')
        digits = false;
      else
        value = value * 10 + static_cast<std::uint32_t>(text[i] - u'0');
    }
    if (digits && value <= 0xFFFF) {
      number_ = static_cast<WORD>(value);
      return;
    }
  }
  text_ = ToUpperText(text);
}

bool operator<(const ResourceId& a, const ResourceId& b) {
  // With exactly one number among the two, a sorts first only when it is the text.
  if (a.IsNumber() != b.IsNumber()) return !a.IsNumber();
  if (a.IsNumber()) return a.number_ < b.number_;
  return a.text_ < b.text_;
}

// --- Module files --------------------------------------------------------------------------------

class ModuleFile {
public:
  // Takes ownership of fd and closes it in the destructor. The size is taken once here; if fstat
  // fails it stays 0, and reads of one byte or more are then refused.
  explicit ModuleFile(int fd) : fd_(fd) {
    struct stat st {};
    if (::fstat(fd_, &st) == 0) size_ = static_cast<std::uint64_t>(st.st_size);
  }
  ~ModuleFile() { ::close(fd_); }
  ModuleFile(const ModuleFile&) = delete;
  ModuleFile& operator=(const ModuleFile&) = delete;

  std::uint64_t Size() const { return size_; }
  bool Read(std::uint64_t offset, void* out, std::size_t size) const {
    // The offset is compared first so that size_ - offset cannot wrap below zero; a sum of offset
    // and size could overflow with values taken from a file.
    if (offset > size_ || size > size_ - offset) return false;
    return ReadAt(fd_, offset, out, size);
  }
  int Fd() const { return fd_; }

private:
  int fd_;
  std::uint64_t size_ = 0;
};

namespace {

// Reads little-endian values from a range of a module file.
class RangeReader {
public:
  // Positions are offsets from the start of the file, not of the range. begin must not exceed end,
  // or Left would wrap; ReadTable meets this by being called only for a valid location.
  RangeReader(const ModuleFile& file, std::uint64_t begin, std::uint64_t end)
      : file_(file), pos_(begin), end_(end) {}
  std::uint64_t Position() const { return pos_; }
  std::uint64_t Left() const { return end_ - pos_; }
  // The position moves only after a whole read, so it never passes end_.
  bool Bytes(void* out, std::size_t size) {
    if (size > Left() || !file_.Read(pos_, out, size)) return false;
    pos_ += size;
    return true;
  }
  bool U16(std::uint16_t& v) {
    BYTE b[2];
    if (!Bytes(b, 2)) return false;
    v = Get16(b);
    return true;
  }
  bool U32(std::uint32_t& v) {
    BYTE b[4];
    if (!Bytes(b, 4)) return false;
    v = Get32(b);
    return true;
  }
  // Passes over data without reading it, which lets ReadTable list large resources at the cost of
  // their headers alone.
  bool Skip(std::uint64_t size) {
    if (size > Left()) return false;
    pos_ += size;
    return true;
  }
  bool Id(ResourceId& id) {
    std::uint16_t length = 0;
    if (!U16(length)) return false;
    if (length == kNumberMark) {
      std::uint16_t number = 0;
      if (!U16(number)) return false;
      id = ResourceId(number);
      return true;
    }
    // An empty text is refused because a ResourceId without text counts as the number 0. Checking
    // the length against what is left also comes before the buffer is allocated.
    if (length == 0 || static_cast<std::uint64_t>(length) * 2 > Left()) return false;
    std::vector<BYTE> raw(static_cast<std::size_t>(length) * 2);
    if (!Bytes(raw.data(), raw.size())) return false;
    std::u16string text(length, u'\0');
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char16_t>(Get16(&raw[2 * i]));
    id = ResourceId(std::u16string_view(text));
    return true;
  }

private:
  const ModuleFile& file_;
  std::uint64_t pos_;
  std::uint64_t end_;
};

struct TableLocation {
  bool present = false; // the trailer's magic is there
  bool valid = false;   // and the trailer describes a table inside the file
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

// Tells three cases apart: no trailer, a trailer that fits the file, and one that does not. Open
// ignores the last, while Begin refuses to edit such a file.
TableLocation LocateTable(const ModuleFile& file) {
  TableLocation where;
  if (file.Size() < kTrailerSize) return where;
  BYTE trailer[kTrailerSize];
  if (!file.Read(file.Size() - kTrailerSize, trailer, kTrailerSize)) return where;
  if (std::memcmp(trailer + 16, kTrailerMagic, sizeof(kTrailerMagic)) != 0) return where;
  where.present = true;
  where.offset = Get64(trailer);
  where.size = Get64(trailer + 8);
  // The table must end exactly where the trailer starts. In a 1000-byte file limit is 976, so a
  // table at offset 900 must have size 76. The 8-byte minimum covers the version and the entry
  // count.
  const std::uint64_t limit = file.Size() - kTrailerSize;
  where.valid = where.offset <= limit && where.size == limit - where.offset && where.size >= 8;
  return where;
}

// Reads the entries of our table; with data, their bytes too. False when it is malformed.
bool ReadTable(const ModuleFile& file, const TableLocation& where, std::vector<ResourceInfo>& out) {
  RangeReader in(file, where.offset, where.offset + where.size);
  std::uint32_t version = 0, count = 0;
  if (!in.U32(version) || !in.U32(count) || version != kTableVersion) return false;
  // Rejects an oversized count before the loop. On a later failure out keeps the entries read so
  // far, so callers drop it when the answer is false.
  if (count > ModuleResources::kMaxEntries) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    ResourceInfo info;
    if (!in.Id(info.type) || !in.Id(info.name) || !in.U16(info.language) || !in.U32(info.size))
      return false;
    // Taken after the header fields, so it is the file offset of the data's first byte, ready for
    // ModuleFile::Read.
    info.offset = in.Position();
    if (!in.Skip(info.size)) return false;
    out.push_back(std::move(info));
  }
  // Leftover bytes mean that the count and the table size disagree, which makes the table
  // malformed.
  return in.Left() == 0;
}

// --- PE resource directory -------------------------------------------------------------------

struct PeSection {
  std::uint32_t virtualAddress = 0;
  std::uint32_t rawSize = 0;
  std::uint32_t rawOffset = 0;
};

class PeReader {
public:
  explicit PeReader(const ModuleFile& file) : file_(file) {}

  // Follows the chain of PE headers: the DOS header gives the position of the PE header, whose
  // optional header gives the address of the resource directory, and the section table turns that
  // address into a file offset. False means that no directory could be loaded; once it is loaded
  // the answer is true, even if Walk finds no usable entry.
  bool Read(std::vector<ResourceInfo>& out) {
    BYTE dos[64];
    if (!file_.Read(0, dos, sizeof(dos)) || dos[0] != 'M' || dos[1] != 'Z') return false;
    const std::uint64_t pe = Get32(dos + 0x3C);
    BYTE head[24];
    if (!file_.Read(pe, head, sizeof(head)) || std::memcmp(head, "PE\0\0", 4) != 0) return false;
    const std::uint16_t sections = Get16(head + 6);
    const std::uint16_t optionalSize = Get16(head + 20);
    std::vector<BYTE> optional(optionalSize);
    if (optionalSize < 2 || !file_.Read(pe + 24, optional.data(), optional.size())) return false;
    std::size_t countAt = 0;
    // The PE32 and PE32+ optional headers differ in length before the count of data directories,
    // at 92 and 108. The 8-byte directory records follow that count, and the resource directory is
    // the third, so its address lies at 112 or 128.
    switch (Get16(optional.data())) {
    case 0x10B:
      countAt = 92;
      break;
    case 0x20B:
      countAt = 108;
      break;
    default:
      return false;
    }
    if (optional.size() < countAt + 4 + 3 * 8 || Get32(&optional[countAt]) < 3) return false;
    const std::uint32_t resourceRva = Get32(&optional[countAt + 4 + 2 * 8]);
    if (resourceRva == 0) return false;

    std::vector<BYTE> table(static_cast<std::size_t>(sections) * 40);
    if (!file_.Read(pe + 24 + optionalSize, table.data(), table.size())) return false;
    for (std::uint16_t s = 0; s < sections; ++s) {
      const BYTE* p = &table[static_cast<std::size_t>(s) * 40];
      // Section headers are 40 bytes long; the fields taken are the virtual address, the raw size
      // and the raw file offset.
      sections_.push_back({Get32(p + 12), Get32(p + 16), Get32(p + 20)});
    }

    // The directory, its names and its data entries lie in the section that holds it, from the
    // directory's start to the end of the section's bytes in the file.
    std::uint64_t begin = 0, span = 0;
    if (!MapRva(resourceRva, 16, begin, &span)) return false;
    // Bounds the memory taken for the directory; offsets beyond the bytes kept fail in Has, and
    // their entries are skipped.
    span = std::min(span, kMaxPeDirectoryBytes);
    directory_.resize(static_cast<std::size_t>(span));
    if (!file_.Read(begin, directory_.data(), directory_.size())) return false;

    Walk(0, 0, {}, {}, out);
    return true;
  }

private:
  // The file offset of size bytes at rva; with spanOut, how many bytes of the section follow.
  bool MapRva(std::uint64_t rva, std::uint64_t size, std::uint64_t& offset,
              std::uint64_t* spanOut = nullptr) const {
    // The first section whose file bytes hold the whole range decides. With a section at address
    // 0x3000, raw size 0x400 and raw offset 0x1200, rva 0x3010 gives offset 0x1210 and a span of
    // 0x3F0, if the file is long enough.
    for (const PeSection& s : sections_) {
      if (rva < s.virtualAddress) continue;
      const std::uint64_t into = rva - s.virtualAddress;
      if (into >= s.rawSize || size > s.rawSize - into) continue;
      offset = static_cast<std::uint64_t>(s.rawOffset) + into;
      if (offset > file_.Size() || size > file_.Size() - offset) return false;
      if (spanOut) *spanOut = std::min<std::uint64_t>(s.rawSize - into, file_.Size() - offset);
      return true;
    }
    return false;
  }

  // Guards the accesses to directory_: offsets come from the file, so each range is tested here
  // before it is indexed. Comparing at first keeps the subtraction from wrapping.
  bool Has(std::uint64_t at, std::uint64_t size) const {
    return at <= directory_.size() && size <= directory_.size() - at;
  }

  bool Name(std::uint32_t field, ResourceId& id) const {
    // A clear top bit means a number in the low 16 bits. A set one means an offset from the
    // directory's start to a 16-bit length followed by that many UTF-16 units.
    if ((field & 0x80000000u) == 0) {
      id = ResourceId(static_cast<WORD>(field & 0xFFFF));
      return true;
    }
    const std::uint64_t at = field & 0x7FFFFFFFu;
    if (!Has(at, 2)) return false;
    const std::uint16_t length = Get16(&directory_[at]);
    if (length == 0 || !Has(at + 2, static_cast<std::uint64_t>(length) * 2)) return false;
    std::u16string text(length, u'\0');
    for (std::size_t i = 0; i < length; ++i)
      text[i] = static_cast<char16_t>(Get16(&directory_[at + 2 + 2 * i]));
    id = ResourceId(std::u16string_view(text));
    return true;
  }

  // Descends the three levels of the tree, type, name and language, carrying down the ids found so
  // far. An unusable entry is skipped and the others are still read; an entry outside the
  // directory ends its table.
  void Walk(std::uint64_t at, int level, const ResourceId& type, const ResourceId& name,
            std::vector<ResourceInfo>& out) {
    if (!Has(at, 16)) return;
    // The 16-byte table header ends with two counts, named and numbered entries; both kinds follow
    // as one array of 8-byte records.
    const std::uint32_t count =
        static_cast<std::uint32_t>(Get16(&directory_[at + 12])) + Get16(&directory_[at + 14]);
    for (std::uint32_t i = 0; i < count; ++i) {
      // The budget is shared by all levels and is spent on skipped entries too. Limiting out alone
      // would not be enough, since subdirectories that point at each other could be walked many
      // times without adding a resource.
      if (budget_ == 0 || out.size() >= ModuleResources::kMaxEntries) return;
      --budget_;
      const std::uint64_t entry = at + 16 + 8ull * i;
      if (!Has(entry, 8)) return;
      const std::uint32_t nameField = Get32(&directory_[entry]);
      const std::uint32_t dataField = Get32(&directory_[entry + 4]);
      const bool subdirectory = (dataField & 0x80000000u) != 0;
      const std::uint64_t target = dataField & 0x7FFFFFFFu;
      if (level < 2) {
        ResourceId id;
        if (!subdirectory || !Name(nameField, id)) continue;
        if (level == 0)
          Walk(target, 1, id, {}, out);
        else
          Walk(target, 2, type, id, out);
        continue;
      }
      // At the language level an entry must lead to a 16-byte data record and carry a numeric
      // language.
      if (subdirectory || (nameField & 0x80000000u) != 0 || !Has(target, 16)) continue;
      ResourceInfo info;
      info.type = type;
      info.name = name;
      info.language = static_cast<WORD>(nameField & 0xFFFF);
      info.size = Get32(&directory_[target + 4]);
      // Offsets inside the tree count from the directory's start, but the data record holds an
      // image address, so it has to go through the sections.
      if (!MapRva(Get32(&directory_[target]), info.size, info.offset)) continue;
      out.push_back(std::move(info));
    }
  }

  const ModuleFile& file_;
  std::vector<PeSection> sections_;
  std::vector<BYTE> directory_;
  std::size_t budget_ = ModuleResources::kMaxEntries;
};

} // namespace

// --- ModuleResources ---------------------------------------------------------------------------

ModuleResources::ModuleResources() = default;
// Defined here, where ModuleFile is complete, as the unique_ptr needs the whole type to delete it.
ModuleResources::~ModuleResources() = default;

bool ModuleResources::IsOpen() const {
  return file_ != nullptr;
}

// Pointers handed out by Find lead into items_ and end here; Open calls this first, so they do not
// outlive a reopening either.
void ModuleResources::Close() {
  file_.reset();
  items_.clear();
}

bool ModuleResources::Open(const fs::path& module) {
  Close();
  const int fd = OpenReadOnly(module);
  if (fd < 0) return false;
  file_ = std::make_unique<ModuleFile>(fd);

  std::vector<ResourceInfo> pe;
  // A failure in one source does not affect the other, and neither makes Open fail.
  if (!PeReader(*file_).Read(pe)) pe.clear();
  std::vector<ResourceInfo> own;
  const TableLocation where = LocateTable(*file_);
  if (!where.valid || !ReadTable(*file_, where, own)) own.clear();

  // Later entries of the same key win: the PE directory first, then our table.
  auto less = [](const ResourceInfo& a, const ResourceInfo& b) { return KeyOf(a) < KeyOf(b); };
  std::vector<ResourceInfo> all = std::move(pe);
  all.insert(all.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
  // Stability matters: entries with equal keys keep their order, PE before table. For type 10,
  // name 1, language 1033 in both, the loop skips the PE entry because its neighbour has the same
  // key and keeps the table's. An element is moved out only after its comparison and is not looked
  // at again.
  std::stable_sort(all.begin(), all.end(), less);
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i + 1 < all.size() && KeyOf(all[i]) == KeyOf(all[i + 1])) continue;
    items_.push_back(std::move(all[i]));
  }
  return true;
}

const ResourceInfo* ModuleResources::Find(const ResourceId& type, const ResourceId& name,
                                          WORD language) const {
  for (const ResourceInfo& i : items_) {
    if (i.type == type && i.name == name && i.language == language) return &i;
  }
  return nullptr;
}

const ResourceInfo* ModuleResources::Find(const ResourceId& type, const ResourceId& name) const {
  if (const ResourceInfo* i = Find(type, name, kResourceLanguageNeutral)) return i;
  if (const ResourceInfo* i = Find(type, name, kResourceLanguageEnUs)) return i;
  // Open left items_ sorted by language within a name, so the first match has the lowest language
  // number.
  for (const ResourceInfo& i : items_) {
    if (i.type == type && i.name == name) return &i;
  }
  return nullptr;
}

bool ModuleResources::Read(const ResourceInfo& info, std::vector<BYTE>& out) const {
  out.clear();
  if (!file_) return false;
  try {
    // The size comes from the module, so a failed allocation is answered with false instead of an
    // exception.
    out.resize(info.size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!file_->Read(info.offset, out.data(), out.size())) {
    out.clear();
    return false;
  }
  return true;
}

// The caller provides at least info.size bytes at out.
bool ModuleResources::ReadInto(const ResourceInfo& info, void* out) const {
  return file_ && file_->Read(info.offset, out, info.size);
}

bool ModuleResources::Load(const ResourceId& type, const ResourceId& name,
                           std::vector<BYTE>& out) const {
  const ResourceInfo* info = Find(type, name);
  if (!info) {
    out.clear();
    return false;
  }
  return Read(*info, out);
}

std::vector<ResourceId> ModuleResources::EnumNames(const ResourceId& type) const {
  std::vector<ResourceId> names;
  for (const ResourceInfo& i : items_) {
    // Within a type the items are sorted by name, so the languages of one name are neighbours and
    // comparing with the last name added is enough.
    if (i.type == type && (names.empty() || !(names.back() == i.name))) names.push_back(i.name);
  }
  return names;
}

// --- ResourceUpdate ------------------------------------------------------------------------------

ResourceUpdate::ResourceUpdate() = default;
ResourceUpdate::~ResourceUpdate() = default;

bool ResourceUpdate::Begin(const fs::path& module, bool deleteExisting) {
  active_ = false;
  entries_.clear();
  std::error_code ec;
  // Resolves symbolic links, so that End replaces the real file, not a link to it, and puts its
  // temporary file in the real file's folder.
  fs::path resolved = fs::canonical(module, ec);
  if (ec) return false;
  const int fd = OpenReadOnly(resolved);
  if (fd < 0) return false;
  ModuleFile file(fd);
  codeSize_ = file.Size();
  const TableLocation where = LocateTable(file);
  if (where.present) {
    std::vector<ResourceInfo> own;
    // A trailer without a readable table stops the update; going on would count the damaged table
    // as code and append another behind it.
    if (!where.valid || !ReadTable(file, where, own)) return false;
    // Everything from here on is left out of the rewrite, even with deleteExisting. For a
    // 1000-byte module with its table at 900, End copies 900 bytes.
    codeSize_ = where.offset;
    if (!deleteExisting) {
      try {
        for (const ResourceInfo& i : own) {
          Entry e{i.type, i.name, i.language, std::vector<BYTE>(i.size)};
          if (!file.Read(i.offset, e.data.data(), e.data.size())) return false;
          entries_.push_back(std::move(e));
        }
      } catch (const std::bad_alloc&) {
        entries_.clear();
        return false;
      }
    }
  }
  module_ = std::move(resolved);
  active_ = true;
  return true;
}

bool ResourceUpdate::Update(const ResourceId& type, const ResourceId& name, WORD language,
                            const void* data, std::size_t size) {
  if (!active_ || (!data && size != 0) || size > 0xFFFFFFFFu) return false;
  auto key = [&](const Entry& e) { return std::tie(e.type, e.name, e.language); };
  const auto wanted = std::tie(type, name, language);
  // The binary search needs entries_ in key order; inserting at the place it finds keeps that
  // order for later calls and for the written table.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), wanted,
                             [&](const Entry& e, const auto& k) { return key(e) < k; });
  const bool found = it != entries_.end() && key(*it) == wanted;
  // Only a null pointer removes, and removing an absent entry succeeds too. A non-null pointer
  // with size 0 stores an empty resource.
  if (!data) {
    if (found) entries_.erase(it);
    return true;
  }
  try {
    // The copy is made before the entries are touched, so a failed allocation keeps the old data,
    // and data may point into the entry being replaced.
    std::vector<BYTE> bytes(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    if (found)
      it->data = std::move(bytes);
    else
      entries_.insert(it, Entry{type, name, language, std::move(bytes)});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

namespace {

// The counterpart of RangeReader::Id: the number 10 is written as FF FF 0A 00, and the text "AB"
// as 02 00 41 00 42 00.
void PutId(std::vector<BYTE>& out, const ResourceId& id) {
  if (id.IsNumber()) {
    Put16(out, kNumberMark);
    Put16(out, id.Number());
    return;
  }
  const std::size_t length = std::min<std::size_t>(id.Text().size(), kNumberMark - 1);
  Put16(out, static_cast<std::uint16_t>(length));
  for (std::size_t i = 0; i < length; ++i) Put16(out, id.Text()[i]);
}

} // namespace

bool ResourceUpdate::End(bool discard) {
  if (!active_) return false;
  // Cleared before any work, so the update is over however End returns; another attempt has to
  // start with Begin.
  active_ = false;
  std::vector<Entry> entries = std::move(entries_);
  entries_.clear();
  if (discard) return true;

  NativeFile source;
  source.Adopt(OpenReadOnly(module_));
  UINT64 size = 0;
  // A failed open leaves source closed and GetSize answers false. A module now shorter than
  // codeSize_ has changed since Begin and is not rewritten.
  if (!source.GetSize(size) || size < codeSize_) return false;
  TempFile temp;
  if (!temp.Create(module_.parent_path(), "." + module_.filename().string() + ".", ""))
    return false;
  NativeFile& out = temp.File();
  auto write = [&out](const std::vector<BYTE>& bytes) {
    return out.Write(bytes.data(), bytes.size()) == bytes.size();
  };
  // CopyFileBytes writes at explicit offsets and leaves the file position alone, so the seek to
  // the end is needed before the plain writes that follow.
  bool ok = CopyFileBytes(source, 0, out, 0, codeSize_) && out.Seek(0, 2);
  try {
    // Without entries neither table nor trailer is written, and the module ends with its code.
    if (ok && !entries.empty()) {
      std::vector<BYTE> head;
      Put32(head, kTableVersion);
      Put32(head, static_cast<std::uint32_t>(entries.size()));
      std::uint64_t tableSize = head.size();
      ok = write(head);
      for (const Entry& e : entries) {
        if (!ok) break;
        std::vector<BYTE> entryHead;
        PutId(entryHead, e.type);
        PutId(entryHead, e.name);
        Put16(entryHead, e.language);
        Put32(entryHead, static_cast<std::uint32_t>(e.data.size()));
        ok = write(entryHead) && write(e.data);
        // The sum must match the bytes written, or LocateTable will reject the table. One entry
        // with numeric type and name and 5 data bytes gives 8 + 14 + 5 = 27; after 1000 bytes of
        // code the trailer starts at 1027.
        tableSize += entryHead.size() + e.data.size();
      }
      std::vector<BYTE> trailer;
      Put64(trailer, codeSize_);
      Put64(trailer, tableSize);
      trailer.insert(trailer.end(), kTrailerMagic, kTrailerMagic + sizeof(kTrailerMagic));
      ok = ok && write(trailer);
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  return ok && temp.ReplaceKeepingPermissions(module_);
}

} // namespace platform
