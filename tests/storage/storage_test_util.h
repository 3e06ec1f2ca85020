#pragma once
// Shared helpers of the storage tests: a private scratch folder and whole-file reads and writes.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace storage_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
  ScratchFolder() {
    std::random_device rd;
    for (int i = 0; i < 100; ++i) {
      const auto candidate = std::filesystem::temp_directory_path() /
                             ("vantorel-storage-" + std::to_string(rd()) + std::to_string(i));
      std::error_code ec;
      if (std::filesystem::create_directory(candidate, ec)) {
        path_ = candidate;
        break;
      }
    }
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // A path as the wide storage takes it.
  std::u16string Wide(const std::string& name) const {
    const std::string s = (path_ / name).string();
    return std::u16string(s.begin(), s.end());
  }
  std::string Narrow(const std::string& name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};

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
  std::uint32_t x = 2654435761u * static_cast<std::uint32_t>(i + 1);
  for (auto& c : bytes) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

inline std::uint32_t U32At(const std::string& bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset])) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + 1])) << 8) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + 2])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + 3])) << 24);
}

inline std::uint64_t U64At(const std::string& bytes, std::size_t offset) {
  return U32At(bytes, offset) | (static_cast<std::uint64_t>(U32At(bytes, offset + 4)) << 32);
}

} // namespace storage_test
