#pragma once
// A byte buffer with a read position: the form in which record bytes are handed between the
// property record, the package reader and writer and the plug-in data bag.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class MemoryReadStream {
public:
  MemoryReadStream() = default;
  // A copy of size bytes at data (null data gives an empty buffer).
  MemoryReadStream(const void* data, std::size_t size);
  explicit MemoryReadStream(std::vector<std::uint8_t> bytes);

  const std::uint8_t* Data() const { return bytes_.data(); }
  std::uint8_t* Data() { return bytes_.data(); }
  std::size_t Size() const { return bytes_.size(); }
  bool Empty() const { return bytes_.empty(); }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

  // Empties the buffer; the read position goes back to 0.
  void Clear();
  // Replaces the content by a copy of size bytes at data; the read position goes back to 0.
  // False (and the buffer emptied) when the memory cannot be had or data is null with size > 0.
  bool Assign(const void* data, std::size_t size);
  // Appends size bytes at data; false (and nothing appended) when the memory cannot be had.
  bool Append(const void* data, std::size_t size);
  // Makes the buffer size bytes long; new bytes are 0. The read position stays inside it.
  bool Resize(std::size_t size);

  std::size_t Position() const { return position_; }
  // Moves the read position; false (and no move) beyond the end.
  bool SetPosition(std::size_t position);
  std::size_t Remaining() const { return bytes_.size() - position_; }
  // Copies up to size bytes from the read position into out and moves the position past them;
  // answers the number of bytes copied.
  std::size_t Read(void* out, std::size_t size);

  // Replaces the buffer by the whole content of a file. Succeeds only when the file opens, is
  // not empty and is read whole; otherwise the buffer is left empty.
  bool LoadFile(std::u16string_view path);

  friend bool operator==(const MemoryReadStream& a, const MemoryReadStream& b) {
    return a.bytes_ == b.bytes_;
  }

private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};
