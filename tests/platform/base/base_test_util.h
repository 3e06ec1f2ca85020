/*
 * Lets tests lay out files as exact bytes below a throwaway folder, then read them back or list
 * the resulting tree for comparison.
 */
#pragma once
// Small helpers of the base tests: a temporary folder that goes with its owner and whole-file
// reads and writes.

#include "platform/base/types.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel_test {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty vector, the same as an empty file.
inline std::vector<BYTE> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// Replaces earlier content; the parent folder must already exist, because opening a stream creates
// no folders.
inline void WriteAll(const fs::path& path, const std::vector<BYTE>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<BYTE> Bytes(std::string_view text) {
  return std::vector<BYTE>(text.begin(), text.end());
}

class TempFolder {
public:
  TempFolder() {
    // The random suffix keeps test runs at the same time out of each other's folders.
    std::random_device rd;
    path_ = fs::temp_directory_path() / ("vantorel-base-" + std::to_string(rd()));
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    // The error code overload reports failure without throwing, which would end the program inside
    // a destructor.
    fs::remove_all(path_, ec);
  }
  const fs::path& operator*() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

private:
  fs::path path_;
};

inline std::vector<std::string> FilesBelow(const fs::path& root) {
  std::vector<std::string> names;
  // The walk yields subfolders as well as files, in unspecified order, hence the sort below.
  for (auto& e : fs::recursive_directory_iterator(root))
    names.push_back(fs::relative(e.path(), root).string());
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace vantorel_test
