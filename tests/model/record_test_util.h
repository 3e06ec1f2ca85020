#pragma once
// Helpers of the record tests: the stored bytes of a record, loading bytes back, the list of
// entries a record holds, and small picture files for the picture records.

#include "common/temp_folder.h"
#include "model/property_base.h"
#include "storage/settings.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace record_test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes BytesOf(const unfs::Settings& record) {
  return Bytes(record.GetRecordData(), record.GetRecordData() + record.GetRecordSize());
}

// The record saved with every flag.
inline Bytes Save(CPropertyBase& record) {
  unfs::Settings settings;
  EXPECT_EQ(record.Serialize(kSerializeAll, settings, 1), 1);
  return BytesOf(settings);
}

inline unfs::Settings Reader(const Bytes& bytes) {
  unfs::Settings settings;
  EXPECT_TRUE(settings.LoadFromMemory(bytes.data(), bytes.size()));
  return settings;
}

inline void Load(CPropertyBase& record, const Bytes& bytes) {
  unfs::Settings settings = Reader(bytes);
  EXPECT_EQ(record.Serialize(kSerializeAll, settings, 0), 1);
}

// One stored entry: its numeric key and its data.
struct Entry {
  std::uint32_t key = 0;
  Bytes data;
};

// The entries of a record in stored order, duplicates included (numeric keys only).
inline std::vector<Entry> Entries(const Bytes& bytes) {
  std::vector<Entry> out;
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  if (bytes.size() < 8) return out;
  std::size_t at = 8;
  while (at + 14 <= bytes.size()) {
    const std::uint32_t size = u32(at + 4);
    std::uint16_t nameLength = 0;
    std::memcpy(&nameLength, bytes.data() + at + 8, 2);
    const std::uint32_t dataSize = u32(at + 10);
    EXPECT_EQ(nameLength, 0u);
    Entry entry;
    entry.key = u32(at + 14);
    entry.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + 18),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + 18 + dataSize));
    out.push_back(std::move(entry));
    at += size;
  }
  return out;
}

// (key, data size) of every own entry (keys below 1000), in stored order.
inline std::vector<std::pair<std::uint32_t, std::size_t>> OwnLayout(const Bytes& bytes) {
  std::vector<std::pair<std::uint32_t, std::size_t>> out;
  for (const Entry& e : Entries(bytes)) {
    if (e.key < 1000) out.emplace_back(e.key, e.data.size());
  }
  return out;
}

// The test's private folder, with the names of its files as the records take them.
class TempFolder : public test_common::TempFolder {
public:
  std::u16string File(const std::string& name) const { return (*this / name).u16string(); }
};

// Writes a 24-bit bottom-up BMP of w x h whose pixel (x, y) (top-down) is pixel(x, y) as
// {blue, green, red}.
template <class PixelFn>
void WriteBmp24(const std::filesystem::path& path, int w, int h, PixelFn pixel) {
  const int stride = (w * 3 + 3) & ~3;
  const std::uint32_t imageSize = static_cast<std::uint32_t>(stride * h);
  Bytes file(54 + imageSize, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(file.data() + at, &v, 4); };
  auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(file.data() + at, &v, 2); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<std::uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(w));
  put32(22, static_cast<std::uint32_t>(h));
  put16(26, 1);
  put16(28, 24);
  put32(34, imageSize);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = file.data() + 54 + static_cast<std::size_t>((h - 1 - y) * stride);
    for (int x = 0; x < w; ++x) {
      const std::vector<std::uint8_t> bgr = pixel(x, y);
      std::memcpy(row + x * 3, bgr.data(), 3);
    }
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

} // namespace record_test
