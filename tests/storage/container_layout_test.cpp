// Containers whose directories other writers lay out differently from ours, built byte by byte:
// fewer entries counted than records present, gaps in the data area, entries over the same
// bytes, and where the older form puts its data area. Each is read with the expected entries, and
// a change to it leaves every other entry whole.
#include "storage/container_storage.h"
#include "storage/old_container.h"

#include "storage_test_util.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>

using namespace storage_test;
using namespace storage_constants;

namespace {

struct HandRecord {
  std::string name; // ASCII; empty for a free slot
  std::uint64_t offset = 0, size = 0;
};

// A container laid out by hand: preceding bytes, the data area as given, the records (56-byte
// heads with UTF-16 names, or 52-byte heads with 8-bit names), the header and the trailer. The
// header counts count records (all of them by default); the trailer's total length is total
// (directory + data + header + trailer by default).
struct HandContainer {
  HandContainer(std::string prefix, std::string data, std::vector<HandRecord> records,
                bool olderForm = false, std::optional<std::uint32_t> count = std::nullopt,
                std::optional<std::uint32_t> total = std::nullopt)
      : prefix(std::move(prefix)), data(std::move(data)), records(std::move(records)),
        olderForm(olderForm), count(count), total(total) {}

  std::string prefix, data;
  std::vector<HandRecord> records;
  bool olderForm = false;
  std::optional<std::uint32_t> count, total;

  std::string Bytes() const {
    std::string dir;
    for (const HandRecord& r : records) {
      std::string name;
      for (char c : r.name) {
        name.push_back(c);
        if (!olderForm) name.push_back('\0');
      }
      if (!r.name.empty()) name.append(olderForm ? 1 : 2, '\0');
      const auto nameCount = static_cast<std::uint32_t>(name.size());
      PutU32(dir, olderForm ? 52 : 56);
      PutU32(dir, (olderForm ? 52 : 56) + nameCount);
      if (olderForm) {
        PutU32(dir, nameCount);
        PutU32(dir, static_cast<std::uint32_t>(r.offset));
        PutU32(dir, static_cast<std::uint32_t>(r.size));
      } else {
        PutU64(dir, r.offset);
        PutU64(dir, r.size);
      }
      PutU32(dir, 0x20);
      PutU64(dir, 1000);
      PutU64(dir, 2000);
      PutU64(dir, 3000);
      PutU32(dir, olderForm ? 0 : nameCount);
      dir += name;
    }
    const std::uint32_t headerSize = olderForm ? 12 : 16;
    std::string out = prefix + data + dir;
    PutU32(out, count.value_or(static_cast<std::uint32_t>(records.size())));
    PutU32(out, static_cast<std::uint32_t>(dir.size()));
    if (olderForm)
      PutU32(out, static_cast<std::uint32_t>(data.size()));
    else
      PutU64(out, data.size());
    PutU32(out, 0x21666E75u);
    PutU32(out,
           total.value_or(static_cast<std::uint32_t>(dir.size() + data.size() + headerSize + 12)));
    PutU32(out, headerSize);
    return out;
  }
};

using Entries = std::map<std::string, std::string>;

Entries ReadAllEntries(unfs::StorageOpenFile& c) {
  Entries out;
  unfs::IStorageFilesEnum* e = c.Enumerate("*");
  while (unfs::FileInfo* info = e->Next()) {
    const auto h = c.OpenFile(info->Name(), GENERIC_READ, OPEN_EXISTING);
    std::string bytes(static_cast<std::size_t>(c.GetSize(h)), '\0');
    bytes.resize(c.Read(h, bytes.data(), static_cast<DWORD>(bytes.size())));
    c.CloseHandle(h);
    out[std::string(info->Name())] = bytes;
  }
  e->Release();
  return out;
}

Entries ReadAllEntries(CUnfsFile& c) {
  Entries out;
  for (const CUnfsEntry& entry : c.GetEntries()) {
    if (entry.IsFree()) continue;
    const int h = c.OpenFile(*entry.GetName(), GENERIC_READ, OPEN_EXISTING);
    std::string bytes(static_cast<std::size_t>(c.Size(h)), '\0');
    DWORD got = 0;
    c.Read(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got);
    c.CloseHandle(h);
    bytes.resize(got);
    out[*entry.GetName()] = bytes;
  }
  return out;
}

struct LayoutCase {
  const char* what;
  HandContainer container;
  Entries read; // empty: the file is refused
};

TEST(ContainerLayout, DirectoriesOfOtherWritersAreReadAsTheyStand) {
  const LayoutCase cases[] = {
      {"count smaller than the records present",
       {"", "aaaabbbbbb", {{"a", 0, 4}, {"b", 4, 6}}, false, 1},
       {{"a", "aaaa"}}},
      {"a gap in the data area",
       {"", "aaaa----bbbbbb", {{"a", 0, 4}, {"b", 8, 6}}},
       {{"a", "aaaa"}, {"b", "bbbbbb"}}},
      {"entries out of order",
       {"", "bbbbbbaaaa", {{"a", 6, 4}, {"b", 0, 6}}},
       {{"a", "aaaa"}, {"b", "bbbbbb"}}},
      {"two entries over the same bytes",
       {"", "abcdefgh", {{"a", 0, 6}, {"b", 2, 6}}},
       {{"a", "abcdef"}, {"b", "cdefgh"}}},
      {"a free slot over a named entry's bytes",
       {"", "abcdefgh", {{"a", 0, 8}, {"", 4, 4}}},
       {{"a", "abcdefgh"}}},
      {"count 0 with data", {"", "stale", {}}, {}},
      {"an entry beyond the data area", {"", "abcd", {{"a", 2, 4}}}, {}},
  };
  ScratchFolder dir;
  WriteAll(dir / "new.txt", "XYZ");
  for (const LayoutCase& c : cases) {
    WriteAll(dir / "c.dat", c.container.Bytes());
    const bool refused = c.read.empty() && !c.container.records.empty();
    {
      unfs::StorageOpenFile read;
      ASSERT_EQ(read.Open(dir.Narrow("c.dat"), 2), refused ? -7 : 1) << c.what;
      if (refused) continue;
      EXPECT_EQ(ReadAllEntries(read), c.read) << c.what;
    }
    // Replacing entry a (or adding it) rewrites the container first: no other entry changes.
    {
      unfs::StorageOpenFile change;
      ASSERT_EQ(change.Open(dir.Narrow("c.dat"), 4), 1) << c.what;
      ASSERT_EQ(change.AddFile(dir.Narrow("new.txt"), "a"), 1) << c.what;
      ASSERT_EQ(change.Close(), 1) << c.what;
    }
    Entries expected = c.read;
    expected["a"] = "XYZ";
    unfs::StorageOpenFile again;
    ASSERT_EQ(again.Open(dir.Narrow("c.dat"), 2), 1) << c.what;
    EXPECT_EQ(ReadAllEntries(again), expected) << c.what;
  }
}

TEST(ContainerLayout, DeletingAnEntryOverSharedBytesKeepsTheOther) {
  ScratchFolder dir;
  WriteAll(dir / "c.dat", HandContainer{"", "abcdefgh", {{"a", 0, 6}, {"b", 2, 6}}}.Bytes());
  WriteAll(dir / "big.txt", std::string(6, 'Z'));
  {
    unfsws::StorageOpenFile c;
    ASSERT_EQ(c.Open(dir.Wide("c.dat"), 4), 1);
    ASSERT_EQ(c.Delete(u"a"), 1);
    // The freed space is reused at once by a file of its size.
    ASSERT_EQ(c.AddFile(dir.Wide("big.txt"), u"c"), 1);
    ASSERT_EQ(c.Close(), 1);
  }
  unfs::StorageOpenFile c;
  ASSERT_EQ(c.Open(dir.Narrow("c.dat"), 2), 1);
  EXPECT_EQ(ReadAllEntries(c), (Entries{{"b", "cdefgh"}, {"c", "ZZZZZZ"}}));
}

TEST(ContainerLayout, OlderFormPlacesItsDataAreaByTheTotalLength) {
  const std::string prefix = "0123456789";
  const LayoutCase cases[] = {
      {"a 10-byte prefix before the data area",
       {prefix, "abcde", {{"a.txt", 0, 5}}, true},
       {{"a.txt", "abcde"}}},
      // 10 + 5 + 58 + 24 bytes in all: the data area starts at the start of the file.
      {"a total length that covers the prefix",
       {prefix, "abcde", {{"a.txt", 0, 5}}, true, std::nullopt, 10 + 5 + 58 + 24},
       {{"a.txt", "01234"}}},
      {"a total length beyond the file size",
       {prefix, "abcde", {{"a.txt", 0, 5}}, true, std::nullopt, 10 + 5 + 58 + 24 + 1},
       {}},
      {"a total length that puts the data area over the directory",
       {prefix, "abcde", {{"a.txt", 0, 5}}, true, std::nullopt, 5 + 58 + 24 - 1},
       {}},
      {"two entries over the same bytes",
       {prefix, "abcdefgh", {{"a.txt", 0, 6}, {"b.txt", 2, 6}}, true},
       {{"a.txt", "abcdef"}, {"b.txt", "cdefgh"}}},
  };
  ScratchFolder dir;
  WriteAll(dir / "new.txt", "XYZ");
  for (const LayoutCase& c : cases) {
    WriteAll(dir / "old.dat", c.container.Bytes());
    {
      CUnfsFile read;
      ASSERT_EQ(read.Open(dir.Narrow("old.dat"), 4), c.read.empty() ? 0 : 1) << c.what;
      if (c.read.empty()) continue;
      EXPECT_EQ(ReadAllEntries(read), c.read) << c.what;
      ASSERT_EQ(read.AddFile(dir.Narrow("new.txt"), "a.txt"), 1) << c.what;
      ASSERT_EQ(read.Close(), 1) << c.what;
    }
    Entries expected = c.read;
    expected["a.txt"] = "XYZ";
    CUnfsFile again;
    ASSERT_EQ(again.Open(dir.Narrow("old.dat"), 4), 1) << c.what;
    EXPECT_EQ(ReadAllEntries(again), expected) << c.what;
  }
}

} // namespace
