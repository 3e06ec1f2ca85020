#pragma once
// Helpers of the tests of the text, interaction, window, control and media records: saving and
// loading through stored bytes, reading stored entries, and a desktop of a chosen size.

#include "model/property_base.h"
#include "platform/base/system_values.h"
#include "storage/settings.h"

#include "common/test_integration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace records_test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes SaveBytes(CPropertyBase& record) {
  unfs::Settings settings;
  EXPECT_EQ(record.Serialize(kSerializeAll, settings, 1), 1);
  return Bytes(settings.GetRecordData(), settings.GetRecordData() + settings.GetRecordSize());
}

inline void LoadBytes(CPropertyBase& record, const Bytes& bytes) {
  unfs::Settings settings;
  ASSERT_TRUE(settings.LoadFromMemory(bytes.data(), bytes.size()));
  EXPECT_EQ(record.Serialize(kSerializeAll, settings, 0), 1);
}

// The stored entries of a record (numeric keys), last one of each key.
inline std::map<std::uint32_t, Bytes> Entries(const Bytes& bytes) {
  std::map<std::uint32_t, Bytes> out;
  std::size_t at = 8;
  while (at + 18 <= bytes.size()) {
    std::uint32_t size = 0, dataSize = 0, key = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    std::memcpy(&dataSize, bytes.data() + at + 10, 4);
    std::memcpy(&key, bytes.data() + at + 14, 4);
    out[key] = Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at + 18),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + 18 + dataSize));
    at += size;
  }
  return out;
}

inline std::int32_t Int32Of(const Bytes& data) {
  std::int32_t value = 0;
  if (data.size() >= 4) std::memcpy(&value, data.data(), 4);
  return value;
}

inline std::u16string WideOf(const Bytes& data) {
  std::u16string text(data.size() / 2, u'\0');
  std::memcpy(text.data(), data.data(), text.size() * 2);
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

// A record written key by key.
class RecordWriter {
public:
  RecordWriter& Int(std::uint32_t key, std::int32_t value) {
    settings_.SelectKey(key).WriteInt32(value);
    return *this;
  }
  RecordWriter& Wide(std::uint32_t key, std::u16string_view text) {
    settings_.SelectKey(key).WriteWString(text);
    return *this;
  }
  RecordWriter& Nested(std::uint32_t key, RecordWriter& child) {
    settings_.SelectKey(key).WriteNested(child.settings_);
    return *this;
  }
  Bytes GetBytes() const {
    return Bytes(settings_.GetRecordData(), settings_.GetRecordData() + settings_.GetRecordSize());
  }

private:
  unfs::Settings settings_;
};

// A desktop of the given size while the object lives.
class ScopedDesktop {
public:
  ScopedDesktop(LONG width, LONG height) { TestPlatform().SetScreenSize(SIZE{width, height}); }
  ~ScopedDesktop() { TestPlatform().SetScreenSize(std::nullopt); }
  ScopedDesktop(const ScopedDesktop&) = delete;
  ScopedDesktop& operator=(const ScopedDesktop&) = delete;
};

// Every own 4-byte entry (keys below 1000, other than those in keep) changed to a value of its
// own; loading that into a fresh record and saving it again must give the same entries.
inline void ExpectIntsRoundTrip(CPropertyBase& source, CPropertyBase& fresh,
                                const std::vector<std::uint32_t>& keep = {}) {
  const Bytes saved = SaveBytes(source);
  const auto entries = Entries(saved);
  unfs::Settings changed;
  for (const auto& [key, data] : entries) {
    changed.SelectKey(key);
    const bool kept = std::find(keep.begin(), keep.end(), key) != keep.end();
    if (key < 1000 && data.size() == 4 && !kept) {
      changed.WriteInt32(static_cast<std::int32_t>(7000 + key));
    } else {
      changed.WriteRaw(data.data(), data.size());
    }
  }
  changed.SetMode(0);
  EXPECT_EQ(fresh.Serialize(kSerializeAll, changed, 0), 1);
  const auto reread = Entries(SaveBytes(fresh));
  for (const auto& [key, data] : entries) {
    SCOPED_TRACE("key " + std::to_string(key));
    ASSERT_TRUE(reread.count(key));
    const bool kept = std::find(keep.begin(), keep.end(), key) != keep.end();
    if (key < 1000 && data.size() == 4 && !kept) {
      EXPECT_EQ(Int32Of(reread.at(key)), static_cast<std::int32_t>(7000 + key));
    } else {
      EXPECT_EQ(reread.at(key), data);
    }
  }
  EXPECT_EQ(reread.size(), entries.size());
}

} // namespace records_test
