#pragma once
// Helpers of the package tests: a private temporary folder, whole-file reads and writes, a
// recording progress sink and a builder of file tables byte by byte.

#include "platform/base/fs_path.h"
#include "storage/res_manager_notify.h"
#include "storage_test_util.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace package_test {

namespace fs = std::filesystem;

inline fs::path ModuleData() {
  return fs::path(VANTOREL_TEST_DATA) / "modules";
}

using TempFolder = storage_test::ScratchFolder;

// The wide form of a file-system path, as callers hand paths to the package code.
inline std::u16string W(const fs::path& path) {
  return platform::FromFsPath(path);
}

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void AppendAll(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes of a recognisable pattern.
inline std::string Pattern(std::size_t size, unsigned seed) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    s[i] = static_cast<char>((i * 31 + seed * 7 + i / 251) & 0xFF);
  return s;
}

// Every file below root, relative, sorted.
inline std::vector<std::string> FilesBelow(const fs::path& root) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_directory()) names.push_back(fs::relative(it->path(), root).generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct Call {
  int code;
  std::intptr_t value;
  std::u16string text; // for the codes that carry a text
  friend bool operator==(const Call& a, const Call& b) {
    return a.code == b.code && a.value == b.value;
  }
};

// Records every call; answers stopAnswer from the stopAfter-th call on (0-based), else 0.
class RecordingSink : public IResManagerNotify {
public:
  int OnResourceProgress(int code, std::intptr_t value) override {
    Call call{code, value, {}};
    if (code == 1 || code == 2 || code == 100 || code == 102 || code == 104 || code == 6) {
      call.text = ResourceProgressText(value);
      call.value = 0;
    }
    calls.push_back(call);
    return calls.size() > stopAfter ? stopAnswer : 0;
  }
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const auto& c : calls) codes.push_back(c.code);
    return codes;
  }
  std::vector<Call> calls;
  std::size_t stopAfter = SIZE_MAX;
  int stopAnswer = 1;
};

inline void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// A file table (or block) built by hand.
class TableBuilder {
public:
  TableBuilder& File(std::u16string_view name, std::string_view data) {
    entries_.push_back({std::u16string(name), std::string(data),
                        static_cast<std::uint32_t>(name.size()),
                        static_cast<std::uint32_t>(data.size())});
    return *this;
  }
  // An entry whose stored lengths are given apart from what follows.
  TableBuilder& Raw(std::u16string_view name, std::uint32_t nameLength, std::string_view data,
                    std::uint32_t dataLength) {
    entries_.push_back({std::u16string(name), std::string(data), nameLength, dataLength});
    return *this;
  }
  std::string Bytes(std::uint32_t count = UINT32_MAX) const {
    std::string out;
    std::uint32_t total = 0;
    for (const auto& e : entries_) total += static_cast<std::uint32_t>(e.data.size());
    PutU32(out, count == UINT32_MAX ? static_cast<std::uint32_t>(entries_.size()) : count);
    PutU32(out, total);
    out.append(32, '\0');
    for (const auto& e : entries_) {
      PutU32(out, e.nameLength);
      for (char16_t c : e.name) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
      }
      PutU32(out, e.dataLength);
      out += e.data;
    }
    return out;
  }

private:
  struct Entry {
    std::u16string name;
    std::string data;
    std::uint32_t nameLength;
    std::uint32_t dataLength;
  };
  std::vector<Entry> entries_;
};

} // namespace package_test
