/*
 * Keeps bytes in a vector together with a read position that stays between 0 and the vector's
 * size; Remaining and Read subtract without a check and depend on that. Calls that replace the
 * content set the position back to 0, Append leaves it where it was, and Resize pulls it back when
 * the buffer gets shorter. Assign and LoadFile build the new content in a local vector and move it
 * in once it is complete.
 */
#include "storage/memory_read_stream.h"

#include "platform/base/fs_path.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>
#include <utility>

MemoryReadStream::MemoryReadStream(const void* data, std::size_t size) {
  Assign(data, size);
}

MemoryReadStream::MemoryReadStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

void MemoryReadStream::Clear() {
  bytes_.clear();
  position_ = 0;
}

bool MemoryReadStream::Assign(const void* data, std::size_t size) {
  if (!data && size != 0) {
    Clear();
    return false;
  }
  try {
    const auto* p = static_cast<const std::uint8_t*>(data);
    // A copy first, so that a source inside this buffer stays valid while it is read.
    std::vector<std::uint8_t> copy(p, p + size);
    bytes_ = std::move(copy);
  } catch (const std::bad_alloc&) {
    Clear();
    return false;
  }
  position_ = 0;
  return true;
}

bool MemoryReadStream::Append(const void* data, std::size_t size) {
  if (size == 0) return true;
  if (!data) return false;
  try {
    const auto* p = static_cast<const std::uint8_t*>(data);
    const auto* begin = bytes_.data();
    // Growing the vector can free the block p points into, so a source inside the buffer is copied
    // out before the insert.
    if (begin && p >= begin && p < begin + bytes_.size()) {
      std::vector<std::uint8_t> copy(p, p + size);
      bytes_.insert(bytes_.end(), copy.begin(), copy.end());
    } else {
      bytes_.insert(bytes_.end(), p, p + size);
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool MemoryReadStream::Resize(std::size_t size) {
  try {
    bytes_.resize(size);
  } catch (const std::exception&) {
    return false;
  }
  // Without this a position of 10 in a buffer cut to 4 bytes would make Remaining wrap round to a
  // huge number.
  if (position_ > bytes_.size()) position_ = bytes_.size();
  return true;
}

bool MemoryReadStream::SetPosition(std::size_t position) {
  if (position > bytes_.size()) return false;
  position_ = position;
  return true;
}

std::size_t MemoryReadStream::Read(void* out, std::size_t size) {
  if (!out) return 0;
  const std::size_t n = size < Remaining() ? size : Remaining();
  // An empty vector's data may be null, which memcpy does not accept even for 0 bytes.
  if (n != 0) std::memcpy(out, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

bool MemoryReadStream::LoadFile(std::u16string_view path) {
  Clear();
  try {
    const std::filesystem::path file = platform::ResolveFsPath(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size == 0 || size > bytes_.max_size()) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read, as when the file shrank after its size was taken, drops the local vector;
    // bytes_ is still empty from Clear.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) return false;
    bytes_ = std::move(bytes);
  } catch (const std::exception&) {
    Clear();
    return false;
  }
  return true;
}
