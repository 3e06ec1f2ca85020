/*
 * Exercises the resource package from both ends: a writer appends a marker, two settings blocks
 * and a file table to a copied executable, and a reader walks the same chain back. Each reader
 * step returns the offset the next one starts from, and 0 means the step failed, so the calls must
 * run in order: FindMarker, ReadSettingsBlock for the settings, again for the project data, then
 * ExtractFiles. Other tests skip the writer and feed hand-built blocks or tables to one step to
 * pin down its limits. A recording sink captures the progress calls, whose codes are 7 for start
 * with the total, 3 for a chunk with its size, and 9 for success.
 */
#include "storage/resource_package.h"

#include "package_test_support.h"
#include "platform/base/module_resources.h"
#include "platform/base/program_runner.h"
#include "platform/base/encoding.h"
#include "storage/string_utils.h"

#include <gtest/gtest.h>

using namespace package_test;

namespace {

constexpr std::size_t kMiB = 1 << 20;

// Builds a settings block as the reader expects it: magic, data length, then the data, so the data
// starts 8 bytes in. The length is taken from the data, which is why tests that need a wrong
// length put their bytes together by hand.
std::string Block(int magic, std::string_view data) {
  std::string out;
  PutU32(out, static_cast<std::uint32_t>(magic));
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  return out + std::string(data);
}

// Serializes the record the way it is stored in a block, so tests can work out block lengths from
// it instead of relying on a fixed size.
std::string RecordBytes(const unfs::Settings& record) {
  MemoryReadStream bytes;
  record.GetRecordBytes(bytes);
  return std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
}

unfs::Settings RecordWith(std::int32_t value) {
  unfs::Settings record;
  record.SelectKey(1).WriteInt32(value);
  return record;
}

std::int32_t ValueOf(unfs::Settings& record) {
  // None of the tests store -1 (they use 5, 11 and 22), so a read that leaves the variable
  // untouched cannot pass for a stored value.
  std::int32_t value = -1;
  record.SelectKey(1).ReadInt32(value);
  return value;
}

// A copy of a real executable with a whole package appended by the writer.
struct Package {
  fs::path exe;
  // File size taken right after the marker was appended, which is the offset of the first settings
  // block.
  DWORD settingsAt = 0;
};

// The caller must add its files to the writer first, because the table is written here. Each step
// adds to the end of the file, so the order of the calls fixes the order of the blocks that the
// reader later follows.
Package MakePackage(const TempFolder& temp, CResourcePackage& writer) {
  Package p;
  p.exe = temp / "player";
  fs::copy_file("/bin/true", p.exe);
  EXPECT_EQ(writer.AppendMarker(W(p.exe)), 1);
  // Must be measured between the marker and the first block; any later and it would no longer
  // point at the settings.
  p.settingsAt = static_cast<DWORD>(fs::file_size(p.exe));
  EXPECT_EQ(writer.AppendSettingsBlock(W(p.exe), CResourcePackage::kSettingsMagic, RecordWith(11)),
            1);
  EXPECT_EQ(
      writer.AppendSettingsBlock(W(p.exe), CResourcePackage::kProjectDataMagic, RecordWith(22)), 1);
  // Success is 0 here, unlike the two append calls above, which return 1. The last argument makes
  // the table start with its magic, so ExtractFiles has to be called with its flag set as well.
  EXPECT_EQ(writer.WriteFileTable(W(p.exe), CResourcePackage::kFileTableMagic, true), 0);
  return p;
}

} // namespace

TEST(ResourcePackage, MarkerTextIsComposed) {
  const std::string marker = CResourcePackage::GetMarkerText();
  EXPECT_EQ(marker.size(), CResourcePackage::kMarkerLength);
  // The text is checked in pieces. The next test scans this very binary, so a literal holding the
  // whole marker could end up in it and make that scan fail.
  EXPECT_EQ(marker.substr(0, 5), "ZYP50");
  EXPECT_EQ(marker.substr(5, 3), "_RE");
}

// The player finds its package by the marker: its own bytes must never hold it.
TEST(ResourcePackage, BuiltBinariesNeverHoldTheMarker) {
  const fs::path self = platform::GetRunningModulePath();
  // Assumes the test binary lies exactly one folder below the build root. The CMakeCache.txt check
  // stops the test if that layout changes, before a wrong tree is scanned.
  const fs::path build = self.parent_path().parent_path();
  ASSERT_TRUE(fs::exists(build / "CMakeCache.txt")) << build;
  const std::string marker = CResourcePackage::GetMarkerText();
  int scanned = 0;
  bool sawSelf = false, sawLibrary = false;
  for (auto& entry : fs::recursive_directory_iterator(build)) {
    if (!entry.is_regular_file() || entry.is_symlink()) continue;
    const std::string bytes = ReadAll(entry.path());
    // The literal is split because E is a hex digit: written in one piece, the escape would
    // swallow it and no longer mean the byte 0x7F followed by "ELF".
    const bool elf = bytes.compare(0, 4,
                                   "\x7f"
                                   "ELF") == 0;
    const bool archive = bytes.compare(0, 7, "!<arch>") == 0;
    if (!elf && !archive) continue;
    ++scanned;
    // These flags and the count keep the test from passing on an empty scan: it must have met this
    // binary, the storage library and at least one more file.
    sawSelf |= fs::equivalent(entry.path(), self);
    sawLibrary |= entry.path().filename() == "libvantorel_storage.a";
    EXPECT_EQ(bytes.find(marker), std::string::npos) << entry.path();
  }
  EXPECT_TRUE(sawSelf);
  EXPECT_TRUE(sawLibrary);
  EXPECT_GT(scanned, 2);
}

TEST(ResourcePackage, WriterToReaderRoundTripOnARunningElf) {
  TempFolder temp;
  WriteAll(temp / "src" / "a.txt", "alpha");
  WriteAll(temp / "src" / "Res" / "b.bin", Pattern(3 * kMiB + 5, 1));
  WriteAll(temp / "src" / "Res" / "deep" / "c.dat", Pattern(100, 2));
  CResourcePackage writer;
  writer.AddFolder(W(temp / "src"), u"Data");
  writer.AddFile(W(temp / "src" / "gone.txt"), W(temp / "src"), u""); // missing: length 0
  const Package p = MakePackage(temp, writer);
  // The copied program still runs and exits with 0, so the bytes appended behind it do not disturb
  // the loader.
  EXPECT_EQ(platform::RunProgramAndWait(p.exe, {}, temp.Path()), 0);

  CResourcePackage reader;
  RecordingSink sink;
  reader.sink = &sink;
  const DWORD at = reader.FindMarker(W(p.exe));
  // The result points just past the marker, not at it. The marker itself begins exactly at the
  // search start, which can hold only while the copied executable is no longer than that.
  EXPECT_EQ(at, CResourcePackage::kMarkerSearchStart + CResourcePackage::kMarkerLength);
  EXPECT_EQ(at, p.settingsAt);
  unfs::Settings settings, data;
  const DWORD next =
      reader.ReadSettingsBlock(W(p.exe), CResourcePackage::kSettingsMagic, at, settings);
  // The 8 bytes are the block's magic and length, 4 each; the record follows, and the next block
  // begins right behind it.
  EXPECT_EQ(next, at + 8 + RecordBytes(RecordWith(11)).size());
  EXPECT_EQ(ValueOf(settings), 11);
  const DWORD table = reader.ReadSettingsBlock(W(p.exe), CResourcePackage::kProjectDataMagic,
                                               static_cast<int>(next), data);
  // Stops the test here, since a table offset of 0 would make the extraction below meaningless.
  ASSERT_NE(table, 0u);
  EXPECT_EQ(ValueOf(data), 22);
  // The chain cannot be entered at the wrong block.
  EXPECT_EQ(reader.ReadSettingsBlock(W(p.exe), CResourcePackage::kSettingsMagic,
                                     static_cast<int>(next), data),
            0u);

  // An existing file in the work folder is overwritten.
  WriteAll(temp / "work" / "Data" / "a.txt", "old content, longer");
  ASSERT_EQ(reader.ExtractFiles(W(p.exe), W(temp / "work"), CResourcePackage::kFileTableMagic,
                                static_cast<int>(table), true),
            1);
  EXPECT_EQ(FilesBelow(temp / "work"),
            (std::vector<std::string>{"Data/Res/b.bin", "Data/Res/deep/c.dat", "Data/a.txt"}));
  // The old content was longer than these five bytes, so equality also shows that none of its tail
  // is left.
  EXPECT_EQ(ReadAll(temp / "work" / "Data" / "a.txt"), "alpha");
  EXPECT_EQ(ReadAll(temp / "work" / "Data" / "Res" / "b.bin"), Pattern(3 * kMiB + 5, 1));
  EXPECT_EQ(ReadAll(temp / "work" / "Data" / "Res" / "deep" / "c.dat"), Pattern(100, 2));

  // Comes to 3145838 bytes. The missing gone.txt adds nothing to the total, gets no chunk call and
  // leaves no file, while b.bin needs four calls: three full chunks of 1 MiB and one of 5 bytes.
  const std::intptr_t total = 5 + 3 * kMiB + 5 + 100;
  // In the map's order: "Res\b.bin", "Res\deep\c.dat", "a.txt".
  const std::vector<Call> expected = {{7, total, {}}, {3, kMiB, {}}, {3, kMiB, {}}, {3, kMiB, {}},
                                      {3, 5, {}},     {3, 100, {}},  {3, 5, {}},    {9, 0, {}}};
  EXPECT_EQ(sink.calls, expected);
}

TEST(ResourcePackage, FindMarkerLooksFromTwoMiBAcrossChunkEdges) {
  TempFolder temp;
  const std::string marker = CResourcePackage::GetMarkerText();
  struct Case {
    const char* what;
    std::size_t markerAt; // SIZE_MAX: none
    std::size_t fileSize;
    DWORD expected;
  };
  // A found marker gives markerAt + 22, its length: placed at 4 MiB - 10 it ends at 4 MiB + 12. A
  // marker that starts even partly before 2 MiB is not seen, and neither is one whose last bytes
  // are missing.
  const Case cases[] = {
      {"straddles the 4 MiB chunk edge", 4 * kMiB - 10, 5 * kMiB, 4 * kMiB + 12},
      {"at the search start", 2 * kMiB, 3 * kMiB, 2 * kMiB + 22},
      {"ends the file", 7 * kMiB - 22, 7 * kMiB, 7 * kMiB},
      {"at the start of the second chunk", 4 * kMiB, 4 * kMiB + 22, 4 * kMiB + 22},
      {"only before 2 MiB", 2 * kMiB - 22, 3 * kMiB, 0},
      {"straddles the search start", 2 * kMiB - 11, 3 * kMiB, 0},
      {"cut short by the file's end", 2 * kMiB + 5, 2 * kMiB + 15, 0},
      {"none", SIZE_MAX, 2 * kMiB + 10, 0},
      {"file shorter than 2 MiB", SIZE_MAX, 1000, 0},
  };
  for (const Case& c : cases) {
    // The marker begins with Z, so every filler byte looks like a possible start and the search
    // must recover from each false one, also when the real marker follows directly.
    std::string bytes(c.fileSize, 'Z'); // many partial starts of the marker
    // Clips the marker to the room left in the file. In the cut-short case only 10 of its 22 bytes
    // fit, and without the clipping the replacement would lengthen the file and complete the
    // marker.
    if (c.markerAt != SIZE_MAX)
      bytes.replace(c.markerAt, std::min(marker.size(), c.fileSize - c.markerAt), marker, 0,
                    std::min(marker.size(), c.fileSize - c.markerAt));
    WriteAll(temp / "f", bytes);
    CResourcePackage reader;
    EXPECT_EQ(reader.FindMarker(W(temp / "f")), c.expected) << c.what;
  }
  // The first of two markers wins.
  std::string two(6 * kMiB, '\0');
  two.replace(5 * kMiB, 22, marker);
  two.replace(3 * kMiB, 22, marker);
  WriteAll(temp / "two", two);
  CResourcePackage reader;
  EXPECT_EQ(reader.FindMarker(W(temp / "two")), 3 * kMiB + 22);
  // The bare player and a missing file have none.
  fs::copy_file("/bin/true", temp / "bare");
  EXPECT_EQ(reader.FindMarker(W(temp / "bare")), 0u);
  EXPECT_EQ(reader.FindMarker(W(temp / "missing")), 0u);
  // A folder is also answered with 0, like a file that cannot be found.
  EXPECT_EQ(reader.FindMarker(W(temp.Path())), 0u);
}

TEST(ResourcePackage, ReadSettingsBlockRefusesBadBlocks) {
  TempFolder temp;
  const std::string record = RecordBytes(RecordWith(5));
  const int magic = CResourcePackage::kSettingsMagic;
  std::string cut = Block(magic, record);
  // Drops the last data byte while the stored length still counts it.
  cut.resize(cut.size() - 1);
  std::string longer;
  PutU32(longer, static_cast<std::uint32_t>(magic));
  // A large length that is still positive as a signed 32-bit number, so a check for negative
  // values alone would let it through.
  PutU32(longer, 0x7FFFFFF0);
  longer += record;
  std::string negative;
  PutU32(negative, static_cast<std::uint32_t>(magic));
  // Reads as -1 when taken as a signed 32-bit number.
  PutU32(negative, 0xFFFFFFFF);
  negative += record;
  struct Case {
    const char* what;
    std::string bytes;
    int offset;
  };
  // Every case must return 0. The cut head keeps 6 bytes, which is a full magic but only half of
  // the length, and a block of length 0 is refused even though its head is complete.
  const Case cases[] = {
      {"other magic", Block(CResourcePackage::kProjectDataMagic, record), 0},
      {"length 0", Block(magic, ""), 0},
      {"data ends before its length", cut, 0},
      {"length beyond the file", longer, 0},
      {"negative length", negative, 0},
      {"head cut", Block(magic, record).substr(0, 6), 0},
      {"offset beyond the file", Block(magic, record), 1000},
      {"negative offset", Block(magic, record), -1},
  };
  for (const Case& c : cases) {
    WriteAll(temp / "f", c.bytes);
    CResourcePackage reader;
    unfs::Settings target;
    EXPECT_EQ(reader.ReadSettingsBlock(W(temp / "f"), magic, c.offset, target), 0u) << c.what;
  }
  // The next block begins at p + 8 + n.
  WriteAll(temp / "f", std::string(100, 'x') + Block(magic, record) + "tail");
  CResourcePackage reader;
  unfs::Settings target;
  // The offset may lie anywhere in the file, and bytes after the block are ignored. With n bytes
  // of record the result is 108 + n, where "tail" begins.
  EXPECT_EQ(reader.ReadSettingsBlock(W(temp / "f"), magic, 100, target), 100 + 8 + record.size());
  EXPECT_EQ(ValueOf(target), 5);
  EXPECT_EQ(reader.ReadSettingsBlock(W(temp / "missing"), magic, 0, target), 0u);
}

TEST(ResourcePackage, DatVariantHoldsTheTableWithoutMagic) {
  TempFolder temp;
  WriteAll(temp / "src" / "one.txt", "1");
  WriteAll(temp / "src" / "two.txt", "22");
  CResourcePackage writer;
  writer.AddFolder(W(temp / "src"), u"");
  std::u16string dat = W(temp / "player.exe");
  SetFileExtension(dat, u"dat");
  // With the flag false no magic is written, so the file opens directly with the entry count, and
  // it has to be read with the flag false and offset 0.
  EXPECT_EQ(writer.WriteFileTable(dat, 0, false), 0);
  const std::string bytes = ReadAll(temp / "player.dat");
  // The explicit length of 8 is needed because the text holds zero bytes and would otherwise end
  // after the first one. Two files of 1 and 2 bytes give count 2 and total 3.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\2\0\0\0\3\0\0\0", 8)); // count, then total

  CResourcePackage reader;
  RecordingSink sink;
  reader.sink = &sink;
  EXPECT_EQ(reader.ExtractFiles(dat, W(temp / "work"), 0, 0, false), 1);
  EXPECT_EQ(ReadAll(temp / "work" / "two.txt"), "22");
  EXPECT_EQ(sink.Codes(), (std::vector<int>{7, 3, 3, 9}));
  // With the flag set, the same file fails: its first bytes are no magic.
  EXPECT_EQ(reader.ExtractFiles(dat, W(temp / "work"), CResourcePackage::kFileTableMagic, 0, true),
            0);
}

TEST(ResourcePackage, ProgressComesInChunksOfOneMiB) {
  TempFolder temp;
  // Two and a half MiB, so the last chunk is a partial one and must be reported with its real
  // size, not as a full MiB.
  const std::size_t size = 5 * kMiB / 2;
  WriteAll(temp / "t.dat", TableBuilder().File(u"big.bin", Pattern(size, 3)).Bytes());
  CResourcePackage reader;
  RecordingSink sink;
  reader.sink = &sink;
  ASSERT_EQ(reader.ExtractFiles(W(temp / "t.dat"), W(temp / "work"), 0, 0, false), 1);
  const std::vector<Call> expected = {{7, static_cast<std::intptr_t>(size), {}},
                                      {3, kMiB, {}},
                                      {3, kMiB, {}},
                                      {3, kMiB / 2, {}},
                                      {9, 0, {}}};
  EXPECT_EQ(sink.calls, expected);
  CResourceProgressRun run;
  // Replays the recorded calls through the progress counter, tying what the extraction reports to
  // what the counter expects: the chunk sizes must add up to the announced total.
  for (const Call& c : sink.calls) run.Apply(c.code, c.value);
  EXPECT_EQ(run.Percent(), 100);
}

TEST(ResourcePackage, ProgressPercentagesNeverOverflowOrDivideByZero) {
  // A total of 0 gives 0 percent whatever was done, and fractions are cut off, not rounded.
  EXPECT_EQ(ResourceProgressPercent(0, 0), 0);
  EXPECT_EQ(ResourceProgressPercent(5, 0), 0);
  EXPECT_EQ(ResourceProgressPercent(1, 3), 33);
  // 3 GiB of 4 GiB: done x 100 overflows 32 bits.
  EXPECT_EQ(ResourceProgressPercent(3ull << 30, 4ull << 30), 75);
  // Here done x 100 would overflow even 64 bits. One byte short of the total must still read 99,
  // so the result may not be rounded up either.
  EXPECT_EQ(ResourceProgressPercent(UINT64_MAX - 1, UINT64_MAX), 99);
  // More done than announced is held at 100 instead of giving 225.
  EXPECT_EQ(ResourceProgressPercent(9, 4), 100);
  CResourceProgressRun run;
  EXPECT_EQ(run.Apply(3, 10), 0); // chunks before a start: no total, no division
  // A start discards what was counted before it. The total is 4294967280 and the next chunk is
  // 2147483639, one byte under half, hence 49; had the earlier 10 bytes been kept, the result
  // would be 50. The chunk after that brings the sum to exactly the total.
  run.Apply(7, 0xFFFFFFF0);
  EXPECT_EQ(run.Apply(3, 0x7FFFFFF7), 49);
  EXPECT_EQ(run.Apply(3, 0x7FFFFFF9), 100);
  run.Apply(9, 0);
  EXPECT_FALSE(run.IsRunning());
}

TEST(ResourcePackage, EntriesWithoutDataCreateNoFile) {
  TempFolder temp;
  WriteAll(temp / "t.dat", TableBuilder().File(u"empty.txt", "").File(u"x.txt", "x").Bytes());
  CResourcePackage reader;
  // An empty entry is skipped without counting as a failure, so the result is still 1 and the
  // entry after it is extracted.
  EXPECT_EQ(reader.ExtractFiles(W(temp / "t.dat"), W(temp / "work"), 0, 0, false), 1);
  EXPECT_EQ(FilesBelow(temp / "work"), std::vector<std::string>{"x.txt"});
}

TEST(ResourcePackage, LongNamesNeedNoSpecialForm) {
  TempFolder temp;
  std::u16string name;
  // Six folders of 200 characters plus the file name make 1214 characters, far beyond the classic
  // Windows path limit of 260, while each single part stays under the 255 that common Linux file
  // systems allow.
  for (int i = 0; i < 6; ++i) name += std::u16string(200, static_cast<char16_t>(u'a' + i)) + u"\\";
  name += u"file.txt";
  WriteAll(temp / "t.dat", TableBuilder().File(name, "deep").Bytes());
  CResourcePackage reader;
  ASSERT_EQ(reader.ExtractFiles(W(temp / "t.dat"), W(temp / "work"), 0, 0, false), 1);
  fs::path expected = temp / "work";
  for (int i = 0; i < 6; ++i) expected /= std::string(200, static_cast<char>('a' + i));
  EXPECT_EQ(ReadAll(expected / "file.txt"), "deep");
}

TEST(ResourcePackage, SeparatorsInARowCountAsOne) {
  TempFolder temp;
  // The second name mixes both kinds of separator in one run, and the run still splits only once,
  // with no empty folder name in between.
  WriteAll(temp / "t.dat",
           TableBuilder().File(u"e\\\\c.txt", "ec").File(u"d\\/\\f\\g.txt", "dfg").Bytes());
  CResourcePackage reader;
  ASSERT_EQ(reader.ExtractFiles(W(temp / "t.dat"), W(temp / "work"), 0, 0, false), 1);
  EXPECT_EQ(FilesBelow(temp / "work"), (std::vector<std::string>{"d/f/g.txt", "e/c.txt"}));
  EXPECT_EQ(ReadAll(temp / "work" / "e" / "c.txt"), "ec");
}

TEST(ResourcePackage, HostileNamesAreRefusedAndNothingLeavesTheWorkFolder) {
  TempFolder temp;
  // Covers rooted and drive names, server paths, steps to the parent folder, a name ending in a
  // separator and an embedded zero. The last one needs its explicit length of 5, or the string
  // would end at "nul".
  const std::u16string hostile[] = {u"/abs/x",
                                    u"\\rooted\\x",
                                    u"C:\\x",
                                    u"C:x",
                                    u"\\\\server\\share\\x",
                                    u"..\\up.txt",
                                    u"a\\..\\..\\up2.txt",
                                    u"a/../../up3.txt",
                                    u"dir\\",
                                    u"..",
                                    std::u16string(u"nul\0x", 5)};
  TableBuilder table;
  table.File(u"first.txt", "1");
  for (const auto& name : hostile) table.File(name, "evil");
  // Placed after the refused names to show that the run goes on past them; the "." part is
  // dropped, so the file lands directly in sub.
  table.File(u"sub\\.\\last.txt", "2");
  WriteAll(temp / "t.dat", table.Bytes());

  const fs::path work = temp / "stage" / "work";
  CResourcePackage reader;
  RecordingSink sink;
  reader.sink = &sink;
  // One refused name is enough to make the whole call return 0, even though the good entries are
  // written.
  EXPECT_EQ(reader.ExtractFiles(W(temp / "t.dat"), W(work), 0, 0, false), 0);
  // The good files on both sides of the hostile ones are extracted.
  EXPECT_EQ(FilesBelow(work), (std::vector<std::string>{"first.txt", "sub/last.txt"}));
  EXPECT_EQ(FilesBelow(temp / "stage"),
            (std::vector<std::string>{"work/first.txt", "work/sub/last.txt"}));
  EXPECT_EQ(FilesBelow(temp.Path()),
            (std::vector<std::string>{"stage/work/first.txt", "stage/work/sub/last.txt", "t.dat"}));
  EXPECT_FALSE(fs::exists("/abs/x"));
  EXPECT_EQ(sink.Codes(), (std::vector<int>{7, 3, 3})); // no 9: the run failed
}

TEST(ResourcePackage, OutputsNeverFollowSymbolicLinks) {
  TempFolder temp;
  const fs::path work = temp / "work";
  fs::create_directories(work);
  fs::create_directories(temp / "outside");
  WriteAll(temp / "outside" / "target.txt", "keep");
  // Two different traps: a linked folder in the middle of a path, and below it a link in the place
  // of the output file itself.
  fs::create_directory_symlink(temp / "outside", work / "linked");
  fs::create_symlink(temp / "outside" / "target.txt", work / "file.txt");
  WriteAll(temp / "t.dat", TableBuilder()
                               .File(u"linked\\new.txt", "evil")
                               .File(u"file.txt", "evil")
                               .File(u"ok.txt", "ok")
                               .Bytes());
  CResourcePackage reader;
  EXPECT_EQ(reader.ExtractFiles(W(temp / "t.dat"), W(work), 0, 0, false), 0);
  EXPECT_EQ(FilesBelow(temp / "outside"), std::vector<std::string>{"target.txt"});
  // The listing alone would miss a write through the file link, which changes the target's content
  // without adding a name.
  EXPECT_EQ(ReadAll(temp / "outside" / "target.txt"), "keep");
  EXPECT_EQ(ReadAll(work / "ok.txt"), "ok");
}

TEST(ResourcePackage, TruncatedOrOverlongTablesFailCleanly) {
  TempFolder temp;
  const std::string good =
      TableBuilder().File(u"a.txt", Pattern(300, 1)).File(u"b.txt", Pattern(2000, 2)).Bytes();
  // The table header takes 40 bytes, then come the name length (4), "a.txt" in UTF-16 (5 x 2 =
  // 10), the data length (4) and the data (300), so the second entry begins at 358. The cuts below
  // use the same sums.
  const std::size_t secondName = 40 + 4 + 10 + 4 + 300; // where the second entry begins
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"header cut", good.substr(0, 39)},
      {"first name length cut", good.substr(0, 42)},
      {"name cut", good.substr(0, 40 + 4 + 5)},
      {"data length cut", good.substr(0, 40 + 4 + 10 + 2)},
      {"first data cut", good.substr(0, 40 + 4 + 10 + 4 + 200)},
      {"second entry missing", good.substr(0, secondName)},
      {"last data cut", good.substr(0, good.size() - 1)},
      {"count larger than the entries", TableBuilder().File(u"a.txt", "a").Bytes(2)},
      {"name length 0", TableBuilder().Raw(u"", 0, "abc", 3).Bytes()},
      {"name length above 524287", TableBuilder().Raw(u"a", 524288, "", 0).Bytes()},
      {"data length beyond the file", TableBuilder().Raw(u"a.txt", 5, "abc", 0xFFFFFFF0).Bytes()},
  };
  for (const Case& c : cases) {
    WriteAll(temp / "t.dat", c.bytes);
    const fs::path work = temp / "work";
    // Removes what an earlier case extracted, since the check for an empty folder further down
    // would otherwise see those files.
    fs::remove_all(work);
    CResourcePackage reader;
    RecordingSink sink;
    reader.sink = &sink;
    EXPECT_EQ(reader.ExtractFiles(W(temp / "t.dat"), W(work), 0, 0, false), 0) << c.what;
    // A run may fail before the start call or after some chunks, but it must not end with the
    // success code.
    EXPECT_TRUE(sink.calls.empty() || sink.calls.back().code != 9) << c.what;
    // Nothing is created for an entry whose data cannot be there.
    if (std::string(c.what) == "data length beyond the file") {
      EXPECT_TRUE(FilesBelow(work).empty());
    }
  }
  // The same cuts of a package appended to an executable.
  CResourcePackage writer;
  WriteAll(temp / "src" / "a.txt", Pattern(5000, 4));
  writer.AddFolder(W(temp / "src"), u"");
  const Package p = MakePackage(temp, writer);
  const std::string whole = ReadAll(p.exe);
  // The cuts remove the marker's last byte, leave only the settings magic, fall 20 bytes into the
  // settings, drop all 5000 data bytes, and drop just the last one. The casts give the list a
  // single element type, which the loop needs.
  for (std::size_t cut :
       {p.settingsAt - 1, p.settingsAt + 4, p.settingsAt + 20,
        static_cast<DWORD>(whole.size() - 5000), static_cast<DWORD>(whole.size() - 1)}) {
    WriteAll(p.exe, whole.substr(0, cut));
    CResourcePackage reader;
    DWORD at = reader.FindMarker(W(p.exe));
    unfs::Settings a, b;
    // Each step runs only if the one before found its place, so a cut may stop the chain at any
    // point; all that matters is that extraction never reports 1.
    if (at) at = reader.ReadSettingsBlock(W(p.exe), CResourcePackage::kSettingsMagic, at, a);
    if (at)
      at = reader.ReadSettingsBlock(W(p.exe), CResourcePackage::kProjectDataMagic,
                                    static_cast<int>(at), b);
    const int extracted =
        at ? reader.ExtractFiles(W(p.exe), W(temp / "out"), CResourcePackage::kFileTableMagic,
                                 static_cast<int>(at), true)
           : 0;
    EXPECT_EQ(extracted, 0) << cut;
  }
}

TEST(SplitStoredName, AcceptsRelativeNamesOnly) {
  // Reused for all calls. The exact comparisons show that each successful call replaces the old
  // parts instead of adding to them.
  std::vector<std::u16string> parts;
  EXPECT_TRUE(SplitStoredName(u"Res\\img/a.png", parts));
  EXPECT_EQ(parts, (std::vector<std::u16string>{u"Res", u"img", u"a.png"}));
  // A "." part is dropped, but "." alone is refused below because no part would remain.
  EXPECT_TRUE(SplitStoredName(u".\\a", parts));
  EXPECT_EQ(parts, std::vector<std::u16string>{u"a"});
  // Separators in a row count as one.
  EXPECT_TRUE(SplitStoredName(u"e\\\\c.txt", parts));
  EXPECT_EQ(parts, (std::vector<std::u16string>{u"e", u"c.txt"}));
  EXPECT_TRUE(SplitStoredName(u"a/\\/b\\\\.\\c", parts));
  EXPECT_EQ(parts, (std::vector<std::u16string>{u"a", u"b", u"c"}));
  using namespace std::string_view_literals;
  // Any ".." is refused, even in "a\..\b", which would stay inside the folder. The sv suffix keeps
  // the embedded zero in the last name, which a plain pointer would end at.
  for (const std::u16string_view bad :
       {u""sv, u"."sv, u"/x"sv, u"\\x"sv, u"C:\\x"sv, u"C:x"sv, u"\\\\s\\x"sv, u"a\\..\\b"sv,
        u"a\\\\..\\b"sv, u"a\\"sv, u"a\\\\"sv, u"a\\\0b"sv})
    EXPECT_FALSE(SplitStoredName(bad, parts)) << platform::Utf16ToUtf8(bad);
}
