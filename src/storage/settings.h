#pragma once
// The keyed property record in which every object, record, state, event, action and variable
// serialises itself.
//
// Bytes (all integers little-endian, no padding):
//   header  u32 8, u32 entry count (every entry written, duplicates included)
//   entry   u32 14, u32 entry size (14 + key bytes + data size), u16 key-name length (0 for a
//           numeric key, else the name's length with its NUL), u32 data size,
//           key (u32 number, or the name and a NUL), data
// A record without entries is zero bytes long.
//
// A record is either written (entries are appended, reads find nothing) or read (entries are
// looked up through an index built when it is switched to reading; writes fail). Keys are
// numbers 0 to 65535 or 8-bit names compared byte by byte; a number and a name spelling it are
// different keys.

#include "platform/base/types.h"
#include "storage/memory_read_stream.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

namespace unfs {

class Settings;

// An object that writes its members into a record and reads them back (WriteObject/ReadObject).
class ISerializable {
public:
  virtual ~ISerializable() = default;
  // Writes the members into record when save is set, else reads them from it.
  virtual int Serialize(Settings& record, bool save) = 0;
};

class Settings {
public:
  static constexpr std::uint32_t kHeaderSize = 8;
  static constexpr std::uint32_t kEntryHeadSize = 14;
  // A key name's length with its NUL must fit the u16 field.
  static constexpr std::size_t kMaxKeyNameLength = 65534;
  // Composed key names are cut to this many characters.
  static constexpr std::size_t kMaxComposedKeyLength = 259;

  // An empty record in write mode with current key 0. With autoIncrement, every typed read
  // and write moves a numeric key on by one afterwards.
  explicit Settings(bool autoIncrement = false);
  virtual ~Settings();
  Settings(const Settings&) = default;
  Settings& operator=(const Settings&) = default;
  Settings(Settings&&) noexcept = default;
  Settings& operator=(Settings&&) noexcept = default;

  // --- Key selection ---------------------------------------------------------------------
  // Selects the numeric key given by the low 16 bits of number.
  Settings& SelectKey(std::uint32_t number);
  // Selects a named key; the name is copied. A name holding a NUL is cut there; null selects
  // a key that nothing can be found under or written to.
  Settings& SelectNamedKey(const char* name);
  Settings& SelectNamedKey(std::string_view name);
  // A value below 0x10000 selects that numeric key; any other value selects a key that
  // nothing can be found under or written to.
  Settings& SelectKeyValue(std::uint32_t value);
  // Selects the name "first.second" (resp. "first.text"), cut to kMaxComposedKeyLength.
  Settings& SelectComposedKey(int first, int second);
  Settings& SelectComposedKey(int first, std::string_view text);

  bool IsNumericKey() const { return key_.kind == Key::Kind::Number; }
  bool IsNamedKey() const { return key_.kind == Key::Kind::Name; }
  std::uint16_t GetKeyNumber() const { return key_.number; }
  const std::string& GetKeyName() const { return key_.name; }

  bool IsReadMode() const { return reading_; }
  bool IsAutoIncrement() const { return autoIncrement_; }

  // --- Core operations -------------------------------------------------------------------
  // Appends one entry with the current key. False, and nothing appended, in read mode, for a
  // key that cannot be stored, for a name or size beyond the format's limits and when the
  // bytes held are not a record. Does not move the key on.
  bool WriteRaw(const void* data, std::size_t size);
  // Copies min(size, stored size) bytes of the current key's data into buffer (when not null)
  // and answers the stored size; 0 when the key is absent or the record is being written.
  std::uint32_t ReadRaw(void* buffer, std::size_t size) const;
  // True when the current key has an entry (read mode only); size receives its data size.
  bool HasKey(std::uint32_t* size = nullptr) const;
  std::uint32_t GetDataSize() const { return ReadRaw(nullptr, 0); }

  // Empties the record: no bytes, key 0, write mode, no index.
  void Clear();
  // Switches to write mode. With a size other than 0 the record is first cleared and made
  // that many zero bytes, to be filled through the pointer and then indexed with SetMode(0).
  // Answers the first record byte (null for an empty record or when the memory is lacking).
  std::uint8_t* GetBuffer(std::size_t size);
  // 0: read mode, building the index; false when the bytes do not hold even a header.
  // Other values: write mode on an emptied record; true.
  bool SetMode(int mode);
  bool Reindex() { return SetMode(0); }
  // Replaces the record by the bytes (an empty buffer keeps the bytes held) and indexes them.
  bool LoadFromBytes(const MemoryReadStream& bytes);
  bool LoadFromMemory(const void* data, std::size_t size);
  // Replaces the record by a file's content and indexes it; false and an empty record when
  // the file cannot be read whole or is empty.
  bool LoadFromFile(std::u16string_view path);
  // Appends the whole record to out; false (nothing appended) for an empty record.
  bool GetRecordBytes(MemoryReadStream& out) const;
  const std::uint8_t* GetRecordData() const { return bytes_.Data(); }
  std::size_t GetRecordSize() const { return bytes_.Size(); }

  // --- Typed values ----------------------------------------------------------------------
  // Each writes or reads the current key and then, with auto-increment, moves a numeric key
  // on by one whether or not the key was found. A read of an absent key leaves the target as
  // it was; a shorter stored value replaces only the target's first bytes, a longer one is
  // cut to the target's width.
  Settings& WriteInt8(std::int8_t value) { return WriteValue(value); }
  Settings& WriteInt16(std::int16_t value) { return WriteValue(value); }
  Settings& WriteInt32(std::int32_t value) { return WriteValue(value); }
  Settings& WriteDword(DWORD value) { return WriteValue(value); }
  Settings& WriteUInt32(std::uint32_t value) { return WriteValue(value); }
  Settings& WriteColor(COLORREF value) { return WriteValue(value); }
  Settings& WriteDouble(double value) { return WriteValue(value); }
  Settings& WriteGuid(const GUID& value) { return WriteValue(value); }

  Settings& ReadInt8(std::int8_t& value) { return ReadValue(value); }
  Settings& ReadInt8(std::uint8_t& value) { return ReadValue(value); }
  Settings& ReadInt8(char& value) { return ReadValue(value); }
  // Any non-zero stored byte reads as true.
  Settings& ReadInt8(bool& value);
  Settings& ReadInt16(std::int16_t& value) { return ReadValue(value); }
  Settings& ReadInt16(std::uint16_t& value) { return ReadValue(value); }
  Settings& ReadInt32(std::int32_t& value) { return ReadValue(value); }
  Settings& ReadInt32(std::uint32_t& value) { return ReadValue(value); }
  Settings& ReadDword(DWORD& value) { return ReadValue(value); }
  Settings& ReadUInt32(std::uint32_t& value) { return ReadValue(value); }
  Settings& ReadColor(COLORREF& value) { return ReadValue(value); }
  Settings& ReadDouble(double& value) { return ReadValue(value); }
  Settings& ReadGuid(GUID& value) { return ReadValue(value); }

  // 8-bit text with a NUL; null is written as the empty text.
  Settings& WriteCString(const char* text);
  Settings& WriteString(std::string_view text);
  // The data up to its first NUL, or all of it when it holds none.
  Settings& ReadString(std::string& text);
  // UTF-16 text with a NUL unit.
  Settings& WriteWString(std::u16string_view text);
  // The data's units up to the first NUL unit, or all of them (an odd last byte is dropped).
  Settings& ReadWString(std::u16string& text);
  // The buffer's bytes as they are.
  Settings& WriteBytes(const MemoryReadStream& bytes);
  // The buffer is made exactly the stored data (read position 0): an absent key empties it.
  Settings& ReadBytes(MemoryReadStream& bytes);
  // Switches child to write mode (its content stays) and stores its whole record.
  Settings& WriteNested(Settings& child);
  // Replaces child by the stored record (a stored size of 0, or an absent key, keeps its
  // bytes) and switches it to read mode.
  Settings& ReadNested(Settings& child);
  // The object serialised into a record of its own with auto-increment on, stored nested.
  // With auto-increment on, each moves the key on twice.
  Settings& WriteObject(ISerializable& object);
  Settings& ReadObject(ISerializable& object);

private:
  struct Key {
    enum class Kind : std::uint8_t { Number, Name, None };
    Kind kind = Kind::Number;
    std::uint16_t number = 0;
    std::string name;
  };
  // Where one entry's data lies in the record.
  struct Slot {
    std::size_t offset = 0;
    std::uint32_t size = 0;
  };

  // Appends one entry whose data is size bytes at data followed by zeroTail zero bytes.
  bool AppendEntry(const void* data, std::size_t size, std::size_t zeroTail);
  const Slot* Find() const;
  void BuildIndex();
  void Advance();

  template <typename T> Settings& WriteValue(const T& value) {
    AppendEntry(&value, sizeof(T), 0);
    Advance();
    return *this;
  }
  template <typename T> Settings& ReadValue(T& value) {
    ReadRaw(&value, sizeof(T));
    Advance();
    return *this;
  }

  MemoryReadStream bytes_;
  Key key_;
  bool reading_ = false;
  std::map<std::uint16_t, Slot> numbers_;
  std::map<std::string, Slot, std::less<>> names_;
  bool autoIncrement_ = false;
};

// Writes (save) or reads the current key's value of 1, 2, 4 or 8 bytes; the key is not moved
// on. Answers the write's result, or whether the key was found.
template <typename T>
requires(std::is_trivially_copyable_v<T> && !std::is_const_v<T> && !std::is_same_v<T, bool> &&
         (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 ||
          sizeof(T) == 8)) bool SerializeValue(Settings& record, T* value, bool save) {
  if (!value) return false;
  if (save) return record.WriteRaw(value, sizeof(T));
  if (!record.HasKey()) return false;
  record.ReadRaw(value, sizeof(T));
  return true;
}

} // namespace unfs
