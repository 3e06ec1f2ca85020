/*
 * Keeps keyed values in one flat byte buffer that is at once the working store and the serialised
 * record. Writes append to that buffer through AppendEntry; reads go through Find, which looks the
 * current key up in two maps that BuildIndex fills from the bytes. The typed calls end in Advance,
 * so a run of reads steps through numeric keys just as the run of writes did. Buffer, current key
 * and mode flag are shared by all calls: select a key before using a value, and call SetMode(0)
 * after filling or appending bytes before reading them.
 */
#include "storage/settings.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

namespace unfs {

static_assert(std::endian::native == std::endian::little,
              "the record stores values in the memory order of a little-endian machine");

namespace {

constexpr std::size_t kNumericKeyBytes = 4;
constexpr std::uint32_t kMaxEntrySize = std::numeric_limits<std::uint32_t>::max();

// Copies bytewise because fields are not aligned. With the name "ab" the first entry's data starts
// at 8 + 14 + 3 = 25, where a direct 32-bit access would be undefined.
std::uint32_t LoadU32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::uint16_t LoadU16(const std::uint8_t* p) {
  std::uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void StoreU32(std::uint8_t* p, std::uint32_t v) {
  std::memcpy(p, &v, sizeof v);
}
void StoreU16(std::uint8_t* p, std::uint16_t v) {
  std::memcpy(p, &v, sizeof v);
}

// The function objects give a total order even for pointers into unrelated memory, which the
// built-in comparisons do not promise.
bool Overlaps(const void* p, const std::uint8_t* begin, std::size_t size) {
  if (!p || !begin || size == 0) return false;
  const auto* q = static_cast<const std::uint8_t*>(p);
  return std::greater_equal<>()(q, begin) && std::less<>()(q, begin + size);
}

} // namespace

Settings::Settings(bool autoIncrement) : autoIncrement_(autoIncrement) {}

Settings::~Settings() {
  Clear();
}

// --- Key selection -------------------------------------------------------------------------

Settings& Settings::SelectKey(std::uint32_t number) {
  key_.kind = Key::Kind::Number;
  // Higher bits are dropped, so 0x10005 selects key 5; SelectKeyValue refuses such a value
  // instead.
  key_.number = static_cast<std::uint16_t>(number & 0xFFFF);
  key_.name.clear();
  return *this;
}

Settings& Settings::SelectNamedKey(const char* name) {
  // Must come first, since building a string_view from null is undefined.
  if (!name) {
    key_.kind = Key::Kind::None;
    key_.number = 0;
    key_.name.clear();
    return *this;
  }
  return SelectNamedKey(std::string_view(name));
}

Settings& Settings::SelectNamedKey(std::string_view name) {
  // Names are stored with a NUL and indexed up to the first one, so a name with an inner NUL could
  // not be found again uncut.
  const std::size_t nul = name.find('\0');
  if (nul != std::string_view::npos) name = name.substr(0, nul);
  try {
    // The kind changes only once the copy has succeeded. If memory runs out the key becomes None,
    // and later writes fail instead of landing under a wrong name.
    key_.name.assign(name);
    key_.kind = Key::Kind::Name;
  } catch (const std::exception&) {
    key_.name.clear();
    key_.kind = Key::Kind::None;
  }
  key_.number = 0;
  return *this;
}

Settings& Settings::SelectKeyValue(std::uint32_t value) {
  if (value < 0x10000) return SelectKey(value);
  key_.kind = Key::Kind::None;
  key_.number = 0;
  key_.name.clear();
  return *this;
}

Settings& Settings::SelectComposedKey(int first, int second) {
  // A 32-bit int needs at most 11 characters ("-2147483648"), so the conversion cannot run out of
  // room.
  char text[16];
  const auto end = std::to_chars(text, text + sizeof text, second).ptr;
  return SelectComposedKey(first, std::string_view(text, static_cast<std::size_t>(end - text)));
}

Settings& Settings::SelectComposedKey(int first, std::string_view text) {
  char buffer[kMaxComposedKeyLength];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, first).ptr;
  std::size_t length = static_cast<std::size_t>(end - buffer);
  buffer[length++] = '.';
  // The number and dot always stay whole and only the text is cut: first = 12 uses 3 characters
  // and leaves 256 for the text.
  const std::size_t rest = std::min(text.size(), kMaxComposedKeyLength - length);
  std::memcpy(buffer + length, text.data(), rest);
  return SelectNamedKey(std::string_view(buffer, length + rest));
}

void Settings::Advance() {
  // Typed calls come here whether or not they succeeded, which keeps later keys in step. Named
  // keys stay put, and None stays None until another key is selected.
  if (!autoIncrement_ || key_.kind != Key::Kind::Number) return;
  if (key_.number == 0xFFFF) {
    // Past the last number there is no key left to store values under.
    key_.kind = Key::Kind::None;
    key_.number = 0;
  } else {
    ++key_.number;
  }
}

// --- Core operations -----------------------------------------------------------------------

bool Settings::AppendEntry(const void* data, std::size_t size, std::size_t zeroTail) {
  // Null data is accepted with size 0, which stores a key with an empty value.
  if (reading_ || key_.kind == Key::Kind::None || (!data && size != 0)) return false;
  const bool named = key_.kind == Key::Kind::Name;
  if (named && key_.name.size() > kMaxKeyNameLength) return false;
  const std::size_t keyBytes = named ? key_.name.size() + 1 : kNumericKeyBytes;
  const std::size_t fixed = kEntryHeadSize + keyBytes;
  // Subtracting from the limit, one part at a time, avoids a sum that could wrap. The key part is
  // at most 65535 bytes, so the first subtraction cannot go below zero.
  if (size > kMaxEntrySize - fixed || zeroTail > kMaxEntrySize - fixed - size) return false;
  const std::size_t dataSize = size + zeroTail;
  const std::size_t entrySize = fixed + dataSize;

  const std::size_t old = bytes_.Size();
  std::uint32_t count = 0;
  if (old != 0) {
    // Bytes shorter than a header (a buffer handed out by GetBuffer and never filled) or a
    // full count cannot take another entry.
    if (old < kHeaderSize) return false;
    count = LoadU32(bytes_.Data() + 4);
    if (count == std::numeric_limits<std::uint32_t>::max()) return false;
  }
  // Only the first entry brings the header along. A 4-byte value under a numeric key then takes 8
  // + 14 + 4 + 4 = 30 bytes, and the next such entry adds 22.
  const std::size_t header = old == 0 ? kHeaderSize : 0;
  if (entrySize + header > std::numeric_limits<std::size_t>::max() - old) return false;

  // Data that lies inside this record must survive the buffer growing.
  std::vector<std::uint8_t> copy;
  try {
    if (Overlaps(data, bytes_.Data(), old)) {
      const auto* p = static_cast<const std::uint8_t*>(data);
      copy.assign(p, p + size);
      data = copy.data();
    }
  } catch (const std::exception&) {
    return false;
  }
  // Everything that can fail happens before the header or count is stored, so a refused write
  // never leaves a count without its entry.
  if (!bytes_.Resize(old + header + entrySize)) return false;

  // Fetched after the resize, because growing may move the buffer.
  std::uint8_t* out = bytes_.Data();
  if (header != 0) StoreU32(out, kHeaderSize);
  StoreU32(out + 4, count + 1);
  std::uint8_t* entry = out + old + header;
  StoreU32(entry, kEntryHeadSize);
  StoreU32(entry + 4, static_cast<std::uint32_t>(entrySize));
  // Zero can stand for a numeric key because even an empty name has length 1 with its NUL. The
  // longest allowed name gives 65535, which still fits.
  StoreU16(entry + 8, named ? static_cast<std::uint16_t>(keyBytes) : 0);
  StoreU32(entry + 10, static_cast<std::uint32_t>(dataSize));
  std::uint8_t* p = entry + kEntryHeadSize;
  if (named) {
    std::memcpy(p, key_.name.data(), key_.name.size());
    p[key_.name.size()] = 0;
  } else {
    StoreU32(p, key_.number);
  }
  p += keyBytes;
  // Data may be null when size is 0, and memcpy must not be given null even for zero bytes.
  if (size != 0) std::memcpy(p, data, size);
  std::memset(p + size, 0, zeroTail);
  return true;
}

bool Settings::WriteRaw(const void* data, std::size_t size) {
  return AppendEntry(data, size, 0);
}

const Settings::Slot* Settings::Find() const {
  // Also hides the old index that GetBuffer(0) leaves in the maps when it switches to write mode.
  // The returned pointer refers to a map node and holds only until the index is cleared.
  if (!reading_) return nullptr;
  switch (key_.kind) {
  case Key::Kind::Number: {
    const auto it = numbers_.find(key_.number);
    return it == numbers_.end() ? nullptr : &it->second;
  }
  case Key::Kind::Name: {
    const auto it = names_.find(std::string_view(key_.name));
    return it == names_.end() ? nullptr : &it->second;
  }
  case Key::Kind::None:
    break;
  }
  return nullptr;
}

std::uint32_t Settings::ReadRaw(void* buffer, std::size_t size) const {
  const Slot* slot = Find();
  if (!slot) return 0;
  // The result is the stored size, not the copied one: asking for 4 bytes of a 2-byte value
  // changes the first 2 and answers 2, while asking for 1 byte of a 4-byte value answers 4.
  const std::size_t n = std::min<std::size_t>(size, slot->size);
  if (buffer && n != 0) std::memcpy(buffer, bytes_.Data() + slot->offset, n);
  return slot->size;
}

bool Settings::HasKey(std::uint32_t* size) const {
  const Slot* slot = Find();
  if (size) *size = slot ? slot->size : 0;
  return slot != nullptr;
}

// The auto-increment setting survives, as it belongs to the object and not to the record.
void Settings::Clear() {
  bytes_.Clear();
  key_ = Key();
  reading_ = false;
  numbers_.clear();
  names_.clear();
}

std::uint8_t* Settings::GetBuffer(std::size_t size) {
  reading_ = false;
  if (size != 0) {
    // This also puts the current key back to number 0, so loading non-empty memory loses the
    // caller's key selection.
    Clear();
    if (!bytes_.Resize(size)) {
      bytes_.Clear();
      return nullptr;
    }
  }
  return bytes_.Data();
}

// Requires at least kHeaderSize bytes, which SetMode checks; the count read and the first
// subtraction rely on it.
void Settings::BuildIndex() {
  // Entries are taken as long as they lie whole inside the bytes: the walk stops at the first
  // one whose head, key or data would run past its entry or past the record, so that nothing
  // outside the bytes is ever read.
  const std::uint8_t* base = bytes_.Data();
  const std::size_t total = bytes_.Size();
  const std::uint32_t count = LoadU32(base + 4);
  std::size_t offset = kHeaderSize;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Offset never passes total, since each step is at most the bytes left, so this subtraction
    // cannot wrap.
    if (total - offset < kEntryHeadSize) break;
    const std::uint8_t* entry = base + offset;
    const std::uint32_t entrySize = LoadU32(entry + 4);
    const std::uint16_t nameLength = LoadU16(entry + 8);
    const std::uint32_t dataSize = LoadU32(entry + 10);
    // The lower bound also guarantees that the walk moves forward.
    if (entrySize < kEntryHeadSize || entrySize > total - offset) break;
    const std::size_t keyBytes = nameLength == 0 ? kNumericKeyBytes : nameLength;
    if (keyBytes > entrySize - kEntryHeadSize) break;
    const std::size_t dataOffset = kEntryHeadSize + keyBytes;
    // Each check makes the next subtraction valid. With entry size 22 and a numeric key, the key's
    // 4 bytes fit in the 8 after the head, data starts at 18 and may hold up to 4 bytes. Smaller
    // data passes too, as the walk steps by entry size.
    if (dataSize > entrySize - dataOffset) break;
    // An offset from the record's start rather than a pointer, so the index stays correct in a
    // copied Settings.
    const Slot slot{offset + dataOffset, dataSize};
    if (nameLength == 0) {
      // Stored numbers beyond 16 bits can never be selected; such an entry is stepped over.
      const std::uint32_t number = LoadU32(entry + kEntryHeadSize);
      // A later entry with the same key replaces the earlier one, so the last value written is the
      // one read.
      if (number < 0x10000) numbers_.insert_or_assign(static_cast<std::uint16_t>(number), slot);
    } else {
      const char* name = reinterpret_cast<const char*>(entry + kEntryHeadSize);
      const void* nul = std::memchr(name, 0, nameLength);
      if (!nul) break;
      const std::string_view key(name,
                                 static_cast<std::size_t>(static_cast<const char*>(nul) - name));
      const auto it = names_.find(key);
      if (it != names_.end())
        it->second = slot;
      else
        names_.emplace(std::string(key), slot);
    }
    offset += entrySize;
  }
}

bool Settings::SetMode(int mode) {
  // Old slots describe earlier bytes and must go before the bytes are replaced or indexed again.
  numbers_.clear();
  names_.clear();
  if (mode != 0) {
    bytes_.Clear();
    reading_ = false;
    return true;
  }
  // Set before the size check, so a record too short to index is still in read mode: reads find
  // nothing and writes are refused.
  reading_ = true;
  if (bytes_.Size() < kHeaderSize) return false;
  try {
    BuildIndex();
  } catch (const std::exception&) {
    // Out of memory half-way: what was indexed stays readable.
  }
  return true;
}

bool Settings::LoadFromBytes(const MemoryReadStream& bytes) {
  return LoadFromMemory(bytes.Data(), bytes.Size());
}

bool Settings::LoadFromMemory(const void* data, std::size_t size) {
  if (!data && size != 0) {
    Clear();
    return Reindex();
  }
  if (size != 0) {
    // GetBuffer discards the current bytes before the copy below, so the source has to be moved
    // out first. The nested call gets separate storage and does not come back here.
    if (Overlaps(data, bytes_.Data(), bytes_.Size())) {
      // The caller handed in this record's own bytes (through GetBuffer).
      MemoryReadStream copy(data, size);
      if (copy.Size() != size) {
        Clear();
        return Reindex();
      }
      return LoadFromMemory(copy.Data(), copy.Size());
    }
    std::uint8_t* out = GetBuffer(size);
    if (!out) return Reindex();
    std::memcpy(out, data, size);
  } else {
    // The held bytes stay and are merely indexed again, including entries appended since the last
    // indexing.
    GetBuffer(0);
  }
  return Reindex();
}

bool Settings::LoadFromFile(std::u16string_view path) {
  numbers_.clear();
  names_.clear();
  // The load result is not consulted: Reindex answers from the bytes now held. Unlike a load from
  // memory, this keeps the selected key.
  bytes_.LoadFile(path);
  return Reindex();
}

bool Settings::GetRecordBytes(MemoryReadStream& out) const {
  if (bytes_.Empty()) return false;
  return out.Append(bytes_.Data(), bytes_.Size());
}

// --- Typed values --------------------------------------------------------------------------

Settings& Settings::ReadInt8(bool& value) {
  // Compared rather than copied, because a bool holding a byte such as 2 would be invalid. An
  // empty value leaves the target alone.
  if (const Slot* slot = Find(); slot && slot->size != 0) value = bytes_.Data()[slot->offset] != 0;
  Advance();
  return *this;
}

Settings& Settings::WriteCString(const char* text) {
  return WriteString(text ? std::string_view(text) : std::string_view());
}

Settings& Settings::WriteString(std::string_view text) {
  // The extra zero byte is part of the stored size: "abc" takes 4 bytes and an empty text 1.
  AppendEntry(text.data(), text.size(), 1);
  Advance();
  return *this;
}

Settings& Settings::ReadString(std::string& text) {
  if (const Slot* slot = Find()) {
    const char* p = reinterpret_cast<const char*>(bytes_.Data() + slot->offset);
    const void* nul = slot->size != 0 ? std::memchr(p, 0, slot->size) : nullptr;
    const std::size_t length =
        nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - p) : slot->size;
    try {
      text.assign(p, length);
    } catch (const std::exception&) {
    }
  }
  Advance();
  return *this;
}

Settings& Settings::WriteWString(std::u16string_view text) {
  // Sizes are in bytes, so two characters and the NUL unit take 6.
  AppendEntry(text.data(), text.size() * 2, 2);
  Advance();
  return *this;
}

Settings& Settings::ReadWString(std::u16string& text) {
  if (const Slot* slot = Find()) {
    // Read by bytes because the data may start at an odd address.
    const std::uint8_t* p = bytes_.Data() + slot->offset;
    const std::size_t units = slot->size / 2;
    std::size_t length = 0;
    while (length < units && (p[2 * length] != 0 || p[2 * length + 1] != 0)) ++length;
    try {
      // Built aside and then moved in, so running out of memory leaves the caller's text
      // unchanged.
      std::u16string result(length, u'\0');
      if (length != 0) std::memcpy(result.data(), p, 2 * length);
      text = std::move(result);
    } catch (const std::exception&) {
    }
  }
  Advance();
  return *this;
}

Settings& Settings::WriteBytes(const MemoryReadStream& bytes) {
  AppendEntry(bytes.Data(), bytes.Size(), 0);
  Advance();
  return *this;
}

Settings& Settings::ReadBytes(MemoryReadStream& bytes) {
  if (const Slot* slot = Find())
    bytes.Assign(bytes_.Data() + slot->offset, slot->size);
  else
    bytes.Clear();
  Advance();
  return *this;
}

Settings& Settings::WriteNested(Settings& child) {
  // When child is this record, the switch to write mode lets the append succeed, and AppendEntry
  // copies the bytes aside before growing. An empty child gives an entry of size 0.
  child.GetBuffer(0);
  AppendEntry(child.bytes_.Data(), child.bytes_.Size(), 0);
  Advance();
  return *this;
}

Settings& Settings::ReadNested(Settings& child) {
  const Slot* slot = Find();
  const std::size_t size = slot ? slot->size : 0;
  if (size != 0) {
    const std::uint8_t* data = bytes_.Data() + slot->offset;
    // The nested data lies in the very bytes being replaced, hence the copy. Loading also resets
    // the key to 0, so Advance then counts from there.
    if (&child == this) {
      MemoryReadStream copy(data, size);
      LoadFromMemory(copy.Data(), copy.Size());
    } else {
      child.LoadFromMemory(data, size);
    }
  } else {
    child.GetBuffer(0);
    child.SetMode(0);
  }
  Advance();
  return *this;
}

Settings& Settings::WriteObject(ISerializable& object) {
  Settings temporary(true);
  try {
    // If the object throws, whatever it had written so far is still stored.
    object.Serialize(temporary, true);
  } catch (const std::exception&) {
  }
  WriteNested(temporary);
  // WriteNested has already advanced once, so with auto-increment key 5 becomes 7. ReadObject
  // moves the same way, and the two must stay matched for later keys to line up.
  Advance();
  return *this;
}

Settings& Settings::ReadObject(ISerializable& object) {
  Settings temporary(true);
  // For an absent key the temporary is empty but in read mode, so the object's scalar and text
  // reads leave its members as they were.
  ReadNested(temporary);
  try {
    object.Serialize(temporary, false);
  } catch (const std::exception&) {
  }
  Advance();
  return *this;
}

} // namespace unfs
