// The container file format: byte layouts as written, the forms that are read, and refusal of
// damaged files.
#include "storage/container_format.h"
#include "storage/container_storage.h"
#include "storage/storage_file.h"

#include "storage_test_util.h"

#include <gtest/gtest.h>

#include <memory>

using namespace storage_test;

namespace {

// Reads a whole entry through the handle calls. GetSize sets the buffer and the result is cut to
// what Read delivered, so a short read shows up as a shorter string. A negative handle gives a
// marker text instead of a test failure, so the caller's comparison prints it. Being a template,
// it serves both the wide and the 8-bit storage classes.
template <class Storage, class View> std::string ReadEntry(Storage& storage, View name) {
  const auto handle = storage.OpenFile(name, unfsws::GENERIC_READ, unfsws::OPEN_EXISTING);
  if (handle < 0) return "<absent>";
  std::string bytes(static_cast<std::size_t>(storage.GetSize(handle)), '\0');
  const auto got = storage.Read(handle, bytes.data(), static_cast<DWORD>(bytes.size()));
  storage.CloseHandle(handle);
  bytes.resize(got);
  return bytes;
}

// Keeps the order of the enumeration, so callers can compare order as well as content. A null from
// Next ends the list, and each name is copied into a string of its own.
std::vector<std::u16string> NamesOf(unfsws::IStorage& storage) {
  std::vector<std::u16string> names;
  auto e = storage.Enumerate(u"*");
  while (unfsws::FileInfo* info = e->Next()) names.emplace_back(info->Name());
  return names;
}

// The 8-bit overload, picked by the storage's type. Its names are compared as raw bytes, not as
// decoded text.
std::vector<std::string> NamesOf(unfs::IStorage& storage) {
  std::vector<std::string> names;
  auto e = storage.Enumerate("*");
  while (unfs::FileInfo* info = e->Next()) names.emplace_back(info->Name());
  return names;
}

// --- Layouts as written ------------------------------------------------------------------------

TEST(ContainerFormat, OneEntryWideIsTheDocumentedLayout) {
  // The expected file is 5 data bytes, a 68-byte record, a 16-byte header and a 12-byte trailer,
  // 101 in all. The name takes 12 bytes, five letters and a zero in UTF-16, so the record is 56 +
  // 12 = 68.
  ScratchFolder dir;
  WriteAll(dir / "hello.txt", "12345");
  unfsws::StorageOpenFile c;
  ASSERT_EQ(c.Open(dir.Wide("one.dat"), 8), 1);
  ASSERT_EQ(c.AddFile(dir.Wide("hello.txt"), u"abcde"), 1);
  ASSERT_EQ(c.Close(), 1);
  const std::string bytes = ReadAll(dir / "one.dat");
  ASSERT_EQ(bytes.size(), 101u);
  EXPECT_EQ(bytes.substr(0, 5), "12345");
  // The record starts at 5, right behind the data: head size at +0, record length at +4, then the
  // 64-bit data offset at +8 and data size at +16.
  EXPECT_EQ(U32At(bytes, 5), 56u);
  EXPECT_EQ(U32At(bytes, 9), 68u);
  EXPECT_EQ(U64At(bytes, 13), 0u);
  EXPECT_EQ(U64At(bytes, 21), 5u);
  // The name's byte count fills the last four bytes of the 56-byte head, at 5 + 52 = 57. It
  // includes the terminating zero, and the name follows at 61.
  EXPECT_EQ(U32At(bytes, 57), 12u);
  EXPECT_EQ(bytes.substr(61, 12), std::string("a\0b\0c\0d\0e\0\0\0", 12));
  // The header starts at 5 + 68 = 73 with the entry count and the directory size, followed by the
  // 64-bit data size at 81.
  EXPECT_EQ(U32At(bytes, 73), 1u);
  EXPECT_EQ(U32At(bytes, 77), 68u);
  EXPECT_EQ(U64At(bytes, 81), 5u);
  // The trailer starts at 101 - 12 = 89. Its magic is "unf!" read as a little-endian number,
  // followed by the container's total size and the header size.
  EXPECT_EQ(U32At(bytes, 89), 0x21666E75u);
  EXPECT_EQ(U32At(bytes, 93), 101u);
  EXPECT_EQ(U32At(bytes, 97), 16u);
}

TEST(ContainerFormat, OneEntryEightBitStoresTheNameAsBytes) {
  ScratchFolder dir;
  WriteAll(dir / "hello.txt", "12345");
  unfs::StorageOpenFile c;
  ASSERT_EQ(c.Open(dir.Narrow("one.dat"), 8), 1);
  ASSERT_EQ(c.AddFile(dir.Narrow("hello.txt"), "abcde"), 1);
  ASSERT_EQ(c.Close(), 1);
  const std::string bytes = ReadAll(dir / "one.dat");
  // Only the name shrinks against the wide layout: 6 bytes instead of 12, so the record is 56 + 6
  // = 62 and the file 95 bytes.
  ASSERT_EQ(bytes.size(), 5u + 62u + 28u);
  EXPECT_EQ(U32At(bytes, 9), 62u);
  EXPECT_EQ(U32At(bytes, 57), 6u);
  EXPECT_EQ(bytes.substr(61, 6), std::string("abcde\0", 6));
  // The header now starts at 5 + 62 = 67 and the trailer 16 bytes later, at 83. The fields at +4
  // are the directory size and the container's total size.
  EXPECT_EQ(U32At(bytes, 67 + 4), 62u);
  EXPECT_EQ(U32At(bytes, 67 + 16 + 4), 95u);
}

TEST(ContainerFormat, FileTimesAndAttributesAreStoredInTheRecord) {
  ScratchFolder dir;
  WriteAll(dir / "src.bin", "xyz");
  unfsws::StorageOpenFile c;
  ASSERT_EQ(c.Open(dir.Wide("t.dat"), 8), 1);
  ASSERT_EQ(c.AddFile(dir.Wide("src.bin"), u"e"), 1);
  unfsws::FileInfo info;
  // Filling info from the entry first means that only the times and attributes set below differ
  // when it is handed back.
  ASSERT_EQ(c.GetFileInfo(u"e", info), 1);
  // All 24 bytes of the three times differ, so swapped fields, halves or byte order would show.
  info.creationTime = platform::Uint64ToFileTime(0x0102030405060708ull);
  info.lastWriteTime = platform::Uint64ToFileTime(0x1112131415161718ull);
  info.lastAccessTime = platform::Uint64ToFileTime(0x2122232425262728ull);
  info.attributes = 0x21;
  ASSERT_EQ(c.SetFileInfo(u"e", info), 1);
  ASSERT_EQ(c.Close(), 1); // the change is written back at Close
  // Parses the directory from the closed file, so the checks see what was stored and not what the
  // storage object held in memory.
  const container_format::Directory read = ReadDirectoryOf(dir / "t.dat");
  const container_format::Record* record = nullptr;
  for (const auto& r : read.records) {
    // A directory may also hold records marked free. Only one entry was added, so the record in
    // use is that one. The pointer refers into read, which has to outlive it.
    if (!r.free) record = &r;
  }
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->attributes, 0x21u);
  EXPECT_EQ(platform::FileTimeToUint64(record->creation), 0x0102030405060708ull);
  EXPECT_EQ(platform::FileTimeToUint64(record->lastWrite), 0x1112131415161718ull);
  EXPECT_EQ(platform::FileTimeToUint64(record->lastAccess), 0x2122232425262728ull);
}

TEST(ContainerFormat, ContainerWithoutEntriesIsWrittenAndRead) {
  ScratchFolder dir;
  {
    unfsws::StorageOpenFile c;
    ASSERT_EQ(c.Open(dir.Wide("empty.dat"), 8), 1);
    ASSERT_EQ(c.Close(), 1);
  }
  const std::string bytes = ReadAll(dir / "empty.dat");
  // Just the 16-byte header and the 12-byte trailer, which puts the magic at 16 and the total size
  // at 20.
  ASSERT_EQ(bytes.size(), 28u);
  EXPECT_EQ(U32At(bytes, 0), 0u);
  EXPECT_EQ(U32At(bytes, 4), 0u);
  EXPECT_EQ(U32At(bytes, 16), 0x21666E75u);
  EXPECT_EQ(U32At(bytes, 20), 28u);
  unfsws::StorageOpenFile c;
  ASSERT_EQ(c.Open(dir.Wide("empty.dat"), 4), 1);
  EXPECT_TRUE(NamesOf(c).empty());
}

// --- Forms that are read -----------------------------------------------------------------------

TEST(ContainerFormat, PrecedingBytesAreKeptAndSkipped) {
  ScratchFolder dir;
  const std::string prefix = "ELF-like executable bytes in front";
  WriteAll(dir / "app.bin", BuildContainer({{56, std::string("a\0\0\0", 4), "first"}}, 16, prefix));
  WriteAll(dir / "more.txt", "second!");
  {
    unfsws::StorageOpenFile c;
    ASSERT_EQ(c.Open(dir.Wide("app.bin"), 4), 1);
    // The container begins where the foreign bytes end, and entry data is found behind that point.
    EXPECT_EQ(c.GetDataStart(), prefix.size());
    EXPECT_EQ(ReadEntry(c, u"a"), "first");
    ASSERT_EQ(c.AddFile(dir.Wide("more.txt"), u"b"), 1);
    ASSERT_EQ(c.Close(), 1);
  }
  // Checked after an addition, because a change to the container must not move or alter what lies
  // in front of it.
  EXPECT_EQ(ReadAll(dir / "app.bin").substr(0, prefix.size()), prefix);
  unfsws::StorageOpenFile c;
  ASSERT_EQ(c.Open(dir.Wide("app.bin"), 2), 1);
  EXPECT_EQ(ReadEntry(c, u"a"), "first");
  EXPECT_EQ(ReadEntry(c, u"b"), "second!");
}

TEST(ContainerFormat, StoredNamesDecodeByTheirForm) {
  ScratchFolder dir;
  // The name's length and last bytes decide its form. An odd length cannot be UTF-16. An even one
  // is UTF-16 when its last two bytes are both zero, as in "x", while "abc" ends in a letter and
  // one zero and is 8-bit.
  WriteAll(dir / "names.dat", BuildContainer({
                                  {56, std::string("ab\0", 3), "1"},       // odd: 8-bit
                                  {56, std::string("abc\0", 4), "22"},     // letter before end
                                  {56, std::string("x\0\0\0", 4), "333"},  // UTF-16
                                  {56, std::string("\xE9t\xE9\0", 4), "4"} // 8-bit, ANSI
                              }));
  unfsws::StorageOpenFile wide;
  ASSERT_EQ(wide.Open(dir.Wide("names.dat"), 2), 1);
  EXPECT_EQ(NamesOf(wide), (std::vector<std::u16string>{u"ab", u"abc", u"x", u"\u00E9t\u00E9"}));
  EXPECT_EQ(ReadEntry(wide, u"x"), "333");
  // The 8-bit flavour keeps the bytes up to the first zero.
  unfs::StorageOpenFile narrow;
  // For "x" both flavours agree, since its first byte is the letter and its second a zero. A
  // longer UTF-16 name would come back here as its first letter alone.
  ASSERT_EQ(narrow.Open(dir.Narrow("names.dat"), 2), 1);
  EXPECT_EQ(NamesOf(narrow), (std::vector<std::string>{"ab", "abc", "x", "\xE9t\xE9"}));
}

TEST(ContainerFormat, OldRecordsAreReadAndWrittenBackInTheCurrentForm) {
  ScratchFolder dir;
  // The record head is 52 bytes, four fewer than the current 56, and the name is stored as 8-bit
  // text.
  WriteAll(dir / "old.dat", BuildContainer({{52, std::string("old.txt\0", 8), "legacy"}}));
  WriteAll(dir / "n.txt", "new");
  {
    unfsws::StorageOpenFile c;
    ASSERT_EQ(c.Open(dir.Wide("old.dat"), 4), 1);
    EXPECT_EQ(ReadEntry(c, u"old.txt"), "legacy");
    unfsws::FileInfo info;
    ASSERT_EQ(c.GetFileInfo(u"old.txt", info), 1);
    EXPECT_EQ(platform::FileTimeToUint64(info.creationTime), 1000u);
    EXPECT_EQ(platform::FileTimeToUint64(info.lastWriteTime), 2000u);
    EXPECT_EQ(platform::FileTimeToUint64(info.lastAccessTime), 3000u);
    // Adding an unrelated entry is enough to have the old record written anew, though nothing
    // changed it directly.
    ASSERT_EQ(c.AddFile(dir.Wide("n.txt"), u"n"), 1);
    ASSERT_EQ(c.Close(), 1);
  }
  const container_format::Directory read = ReadDirectoryOf(dir / "old.dat");
  ASSERT_FALSE(read.records.empty());
  EXPECT_EQ(read.records[0].headSize, 56u);
  // The wide flavour stores names as UTF-16, so the 8 bytes of the old name, zero included, become
  // 16.
  EXPECT_EQ(read.records[0].name, std::string("o\0l\0d\0.\0t\0x\0t\0\0\0", 16));
}

TEST(ContainerFormat, TwelveByteHeaderOfTheOlderFormIsRead) {
  ScratchFolder dir;
  // The last argument is the header size, 12 here instead of 16. Together with the 52-byte record
  // head this puts both older forms into one file.
  WriteAll(dir / "h12.dat", BuildContainer({{52, std::string("a.txt\0", 6), "12345"}}, 12));
  unfs::StorageOpenFile c;
  ASSERT_EQ(c.Open(dir.Narrow("h12.dat"), 2), 1);
  EXPECT_EQ(ReadEntry(c, std::string_view("a.txt")), "12345");
}

// --- Damaged files ----------------------------------------------------------------------------

struct Damage {
  const char* what;
  std::size_t offsetFromEnd; // where the u32 goes, counted back from the end of the file
  std::uint32_t value;
};

TEST(ContainerFormat, DamagedSizesAndCountsAreRefused) {
  // Two entries, so records, header and trailer all lie at known distances from the end.
  const std::string good = BuildContainer(
      {{56, std::string("a\0\0\0", 4), "aaaa"}, {56, std::string("b\0\0\0", 4), "bbbbbb"}});
  // From the end: trailer 12 (magic 12, total 8, header size 4), header 16 (count 28, dir 24,
  // data 20/16), second record at 28 + 60, first at 28 + 120.
  const std::size_t second = 28 + 60, first = 28 + 120;
  // Record fields are reached by subtracting their place in the record: first - 4 is the first
  // record's length, first - 52 its name count, second - 16 and second - 20 the low and high
  // halves of the second entry's size. The huge values catch sums that wrap: 0xFFFFFFF0 + 16 is 0
  // in 32 bits.
  const Damage cases[] = {
      {"magic", 12, 0x12345678u},
      {"header size 20", 4, 20},
      {"header size 0", 4, 0},
      {"header size huge", 4, 0xFFFFFFF0u},
      {"entry count beyond records", 28, 3},
      {"entry count huge", 28, 0xFFFFFFFFu},
      {"directory size beyond file", 24, 10000},
      {"directory size huge", 24, 0xFFFFFFF0u},
      {"data size beyond file", 20, 100000},
      {"data size high half", 16, 1},
      {"record head size", first, 60},
      {"record head size zero", first, 0},
      {"record length zero", first - 4, 0},
      {"record length beyond directory", first - 4, 500},
      {"name count beyond record", first - 52, 200},
      {"size beyond data", second - 16, 1000},
      {"size high half", second - 20, 0x80000000u},
  };
  ScratchFolder dir;
  for (const Damage& d : cases) {
    // Each case starts from the intact bytes, so exactly one field is wrong at a time.
    std::string bytes = good;
    const std::size_t at = bytes.size() - d.offsetFromEnd;
    // Numbers in the file are little-endian, so the lowest byte goes first.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((d.value >> (8 * i)) & 0xFF);
    WriteAll(dir / "bad.dat", bytes);
    unfsws::StorageOpenFile c;
    EXPECT_EQ(c.Open(dir.Wide("bad.dat"), 2), -7) << d.what;
    unfs::StorageOpenFile n;
    EXPECT_EQ(n.Open(dir.Narrow("bad.dat"), 4), -7) << d.what;
  }
  // The undamaged bytes must open, which shows that the refusals above came from the damage and
  // not from the way the file was built.
  WriteAll(dir / "bad.dat", good);
  unfsws::StorageOpenFile c;
  EXPECT_EQ(c.Open(dir.Wide("bad.dat"), 2), 1);
}

TEST(ContainerFormat, ShortAndCutFilesAreNotContainers) {
  ScratchFolder dir;
  const std::string good = BuildContainer({{56, std::string("a\0\0\0", 4), "aaaa"}});
  // The whole container is 4 + 60 + 28 = 92 bytes. A cut of 12 leaves the trailer alone, 27 is one
  // byte short of header and trailer, and 40 keeps both with 12 bytes of the directory.
  for (std::size_t cut : {0, 4, 11, 12, 27, 40}) {
    // Keep the trailer but drop bytes in front of it, or keep only the start.
    WriteAll(dir / "cut.dat", cut < 12 ? good.substr(0, cut) : good.substr(good.size() - cut));
    unfsws::StorageOpenFile c;
    EXPECT_EQ(c.Open(dir.Wide("cut.dat"), 2), -7) << cut;
    // An intact trailer is enough for IsContainerFile, so it answers 1 for files that Open
    // refuses.
    EXPECT_EQ(unfsws::IsContainerFile(dir.Wide("cut.dat")), cut < 12 ? -2 : 1) << cut;
  }
  // The magic alone is not enough, since a trailer takes 12 bytes. A file that is too short
  // answers -2, a missing one -1.
  WriteAll(dir / "short.dat", "unf!");
  EXPECT_EQ(unfsws::IsContainerFile(dir.Wide("short.dat")), -2);
  EXPECT_EQ(unfsws::IsContainerFile(dir.Wide("missing.dat")), -1);
  WriteAll(dir / "good.dat", good);
  EXPECT_EQ(unfsws::IsContainerFile(dir.Wide("good.dat")), 1);
}

// Every file of the malformed corpus opens as "not a container", or opens and reads without
// touching anything outside the file (run under AddressSanitizer in CI).
TEST(ContainerFormat, MalformedCorpusIsReadSafely) {
  // The folder is located from the source path recorded at compile time, so the source tree must
  // still be there when the test runs.
  const std::filesystem::path corpus =
      std::filesystem::path(__FILE__).parent_path() / "data" / "containers";
  ASSERT_TRUE(std::filesystem::is_directory(corpus));
  int files = 0;
  for (const auto& item : std::filesystem::directory_iterator(corpus)) {
    ++files;
    const std::string path = item.path().string();
    unfsws::StorageOpenFile c;
    // Widens the path byte by byte, which is right for ASCII paths only.
    const int opened = c.Open(std::u16string(path.begin(), path.end()), 2);
    EXPECT_TRUE(opened == 1 || opened == -7) << path << " " << opened;
    if (opened != 1) continue;
    for (const std::u16string& name : NamesOf(c)) {
      const std::string bytes = ReadEntry(c, std::u16string_view(name));
      unfsws::FileInfo info;
      ASSERT_EQ(c.GetFileInfo(name, info), 1);
      // An entry that the directory accepted must deliver its full stated size, so a short read
      // fails here.
      EXPECT_EQ(bytes.size(), info.size) << path;
    }
  }
  // Keeps the test from passing on an empty or nearly empty folder.
  EXPECT_GT(files, 10);
}

} // namespace

namespace {

// The mark a change puts behind the container old: "unf~mark", the container's last 28 bytes and
// the mark's own offset.
std::string MarkBehind(const std::string& old) {
  // The parts are 8 + 28 + 8 = 44 bytes, with the offset at 36. The copied 28 bytes are the old
  // header and trailer, so old must be at least that long and have a 16-byte header.
  std::string mark = "unf~mark" + old.substr(old.size() - 28);
  PutU64(mark, old.size());
  return mark;
}

// The entry names the reader finds in bytes (a marker name when none).
std::vector<std::string> EntriesRead(const ScratchFolder& dir, const std::string& bytes) {
  // Calls the reader directly, without a storage object. The names come back as stored, with their
  // terminating zeros, and the marker name tells a refused file from a container without entries.
  WriteAll(dir / "m.dat", bytes);
  platform::NativeFile file;
  container_format::Directory found;
  UINT64 size = 0;
  if (!file.Open(dir / "m.dat", platform::kFileRead, platform::FileDisposition::OpenExisting) ||
      !file.GetSize(size) ||
      !container_format::ReadDirectoryOfFile(file, size, container_format::Reader::Current, found))
    return {"<none>"};
  std::vector<std::string> names;
  for (const auto& record : found.records) names.emplace_back(record.name);
  return names;
}

} // namespace

TEST(ContainerFormat, ChangeCutShortReadsAsTheContainerInFrontOfItsMark) {
  ScratchFolder dir;
  // The leading bytes make the mark's offset in the file differ from the container's own size, so
  // mixing up the two would show.
  const std::string old = BuildContainer({{56, std::string("a\0", 2), "12345"}}, 16, "lead");
  const std::string nested = BuildContainer({{56, std::string("n\0", 2), "nested"}});
  const std::string mark = MarkBehind(old);
  const std::vector<std::string> oldNames = {std::string("a\0", 2)};
  ASSERT_EQ(mark.size(), container_format::kChangeMarkSize);
  std::string built;
  {
    // The writer's own mark is the one the reader checks.
    WriteAll(dir / "m.dat", old);
    platform::NativeFile file;
    ASSERT_TRUE(
        file.Open(dir / "m.dat", platform::kFileRead, platform::FileDisposition::OpenExisting));
    ASSERT_TRUE(container_format::BuildChangeMark(file, old.size(), built));
  }
  EXPECT_EQ(built, mark);
  // The mark's write cut at every byte.
  for (std::size_t n = 0; n < mark.size(); ++n)
    EXPECT_EQ(EntriesRead(dir, old + mark.substr(0, n)), oldNames) << n;
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> names;
  };
  std::string wrongOffset = mark;
  // Byte 36 is the first of the offset, behind the 8-byte tag and the 28 copied bytes.
  wrongOffset[36] ^= 1;
  // The third case ends in a complete trailer, that of the nested container, and the mark must
  // still win, or the reader would answer "n". The last case has the same ending without a mark,
  // so there the nested container is the right answer. In the case before it, the last byte of old
  // differs from the copy in the mark.
  const std::vector<Case> cases = {
      {"whole mark, the change's bytes behind it", old + mark + std::string(5000, 'x'), oldNames},
      {"whole mark, a stored container file cut short behind it",
       old + mark + "stream" + nested.substr(0, 40), oldNames},
      {"whole mark, a stored container file ending the file", old + mark + "stream" + nested,
       oldNames},
      {"a mark that names another offset", old + wrongOffset + "xyz", {"<none>"}},
      {"a mark for other bytes than those in front of it",
       old.substr(0, old.size() - 1) + "\x11" + mark + "xyz",
       {"<none>"}},
      {"a container with no mark behind other bytes", "lead" + nested, {std::string("n\0", 2)}},
  };
  for (const Case& c : cases) EXPECT_EQ(EntriesRead(dir, c.bytes), c.names) << c.what;
}
