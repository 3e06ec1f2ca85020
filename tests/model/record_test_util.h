#pragma once
// Helpers of the record tests: the stored bytes of a record, loading bytes back, the list of
// entries a record holds, and small picture files for the picture records.

#include "common/temp_folder.h"
#include "model/property_base.h"
#include "storage/settings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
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

// A record class whose field list has one line more than Plain's: the field added (an int under
// addedKey, -1 its marker) is saved behind the others without changing their entries, loaded,
// cloned, assigned, skipped by a masked copy at its marker, compared (with compares), merged into
// a mixed record and, with applies, taken over by ApplyChanges. A merge changes no other entry
// but those in mergedAway (an item list that is no longer common).
template <class Plain, class Extended>
void ExpectAddedFieldFlows(int Extended::*added, std::uint32_t addedKey, bool compares,
                           bool applies, const std::vector<std::uint32_t>& mergedAway = {}) {
  Plain plain;
  Extended extended;
  const std::vector<Entry> plainEntries = Entries(Save(plain));
  const std::vector<Entry> extendedEntries = Entries(Save(extended));
  ASSERT_EQ(extendedEntries.size(), plainEntries.size() + 1);
  for (std::size_t i = 0; i < plainEntries.size(); ++i) {
    EXPECT_EQ(extendedEntries[i].key, plainEntries[i].key);
    EXPECT_EQ(extendedEntries[i].data, plainEntries[i].data) << "key " << plainEntries[i].key;
  }
  EXPECT_EQ(extendedEntries.back().key, addedKey);

  Extended source;
  source.*added = 42;
  Extended loaded;
  Load(loaded, Save(source));
  EXPECT_EQ(loaded.*added, 42) << "loaded";
  const std::unique_ptr<CPropertyBase> clone = source.Clone();
  ASSERT_NE(dynamic_cast<Extended*>(clone.get()), nullptr);
  EXPECT_EQ(static_cast<Extended&>(*clone).*added, 42) << "cloned";
  Extended assigned;
  assigned.AssignFrom(source);
  EXPECT_EQ(assigned.*added, 42) << "assigned";

  Extended marked;
  marked.*added = -1;
  Extended masked;
  masked.*added = 7;
  masked.SetMaskFlag(1);
  masked.CopyFrom(marked);
  EXPECT_EQ(masked.*added, 7) << "a masked copy skips the marker";
  masked.CopyFrom(source);
  EXPECT_EQ(masked.*added, 42) << "and takes a value";

  Extended same;
  same.*added = 42;
  if (compares) {
    EXPECT_EQ(source.IsEqual(&same), 1);
    EXPECT_EQ(source.IsEqual(&extended), 0) << "compared";
  }

  Extended mixed;
  mixed.MergeMixed(&source, 1);
  mixed.MergeMixed(&same, 0);
  EXPECT_EQ(mixed.*added, 42) << "an equal value stays";
  mixed.MergeMixed(&extended, 0);
  EXPECT_EQ(mixed.*added, -1) << "a differing value becomes the marker";
  const std::vector<Entry> mixedEntries = Entries(Save(mixed));
  const std::vector<Entry> sourceEntries = Entries(Save(source));
  ASSERT_EQ(mixedEntries.size(), sourceEntries.size());
  for (std::size_t i = 0; i < mixedEntries.size(); ++i) {
    const std::uint32_t key = mixedEntries[i].key;
    if (key != addedKey &&
        std::find(mergedAway.begin(), mergedAway.end(), key) == mergedAway.end()) {
      EXPECT_EQ(mixedEntries[i].data, sourceEntries[i].data) << "key " << mixedEntries[i].key;
    }
  }

  if (applies) {
    Extended target;
    EXPECT_EQ(target.ApplyChanges(&extended, &source), 1);
    EXPECT_EQ(target.*added, 42) << "applied";
  }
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
