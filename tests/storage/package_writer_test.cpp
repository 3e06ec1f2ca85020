/*
 * Exercises the package writer on files in scratch folders: source files are gathered in a map,
 * then stored as a file table or as resources of a module, and icons are copied into executables.
 * The results are read back through a second package object or straight from the module's
 * resources. A recording sink captures the progress codes, and can also answer with a stop. The
 * executables are copies of a system program, run again after several of the changes to show that
 * they still start, while failed changes are compared byte for byte with the original.
 */
#include "storage/icon_copier.h"
#include "storage/resource_package.h"

#include "package_test_support.h"
#include "platform/base/module_resources.h"
#include "platform/base/program_runner.h"
#include "storage/string_utils.h"

#include <gtest/gtest.h>

using namespace package_test;
using platform::ModuleResources;
using platform::ResourceId;

namespace {

constexpr std::size_t kMiB = 1 << 20;

// An empty result stands both for a module that does not open and for a missing resource.
std::vector<BYTE> Load(const fs::path& module, const ResourceId& type, const ResourceId& name) {
  ModuleResources resources;
  std::vector<BYTE> data;
  if (resources.Open(module)) resources.Load(type, name, data);
  return data;
}

// There is no range check: at + size must lie within the bytes.
std::vector<BYTE> Slice(const std::string& bytes, std::size_t at, std::size_t size) {
  return std::vector<BYTE>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
}

// Each char goes through BYTE first, because a signed char of 0x80 or more would otherwise spread
// its sign bit over the higher bytes. Building the value by shifts reads little-endian on any
// host.
std::uint32_t U32At(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<BYTE>(b[at])) |
         static_cast<std::uint32_t>(static_cast<BYTE>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<BYTE>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<BYTE>(b[at + 3])) << 24;
}

} // namespace

TEST(PackageWriter, FileMapNamesAndSizes) {
  CResourcePackage writer;
  // The base folder is cut from the source path and the stored folder put in front: C:\P\Res\a.png
  // without C:\P, below Resources.
  EXPECT_EQ(writer.AddFile(u"C:\\P\\Res\\a.png", u"C:\\P", u"Resources"), 1u);
  std::u16string stored;
  ASSERT_EQ(writer.Files().Get(u"C:\\P\\Res\\a.png", stored), 1);
  EXPECT_EQ(stored, u"Resources\\Res\\a.png");
  EXPECT_EQ(writer.AddFile(u"/p/x/b.txt", u"/p/", u""), 2u);
  writer.Files().Get(u"/p/x/b.txt", stored);
  // Stored names use backslashes even when the source path has slashes, and an empty stored folder
  // adds no separator.
  EXPECT_EQ(stored, u"x\\b.txt");
  // With false as the last argument Set changes an entry that exists but does not add one.
  EXPECT_EQ(writer.Files().Set(u"other", u"o", false), 0);
  EXPECT_EQ(writer.Files().Set(u"/p/x/b.txt", u"renamed", false), 1);
  EXPECT_EQ(writer.RemoveFile(u"C:\\P\\Res\\a.png"), 1);
  EXPECT_EQ(writer.RemoveFile(u"C:\\P\\Res\\a.png"), 0);
  EXPECT_EQ(writer.Files().Size(), 1u);
  writer.ClearFiles();
  EXPECT_EQ(writer.Files().Size(), 0u);

  TempFolder temp;
  WriteAll(temp / "d" / "one", "12345");
  WriteAll(temp / "d" / "sub" / "two", "678");
  EXPECT_EQ(writer.AddFolder(W(temp / "d"), u"Base"), 2u);
  writer.AddFile(W(temp / "missing"), W(temp.Path()), u"");
  // The sum is 5 + 3; the missing file stays in the map and counts as nothing.
  EXPECT_EQ(writer.GetTotalSize(), 8u);
  std::vector<std::u16string> names;
  // The map goes by source path, which also fixes the order of entries in everything written from
  // it.
  for (const auto& [source, name] : writer.Files()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Base\\one", u"Base\\sub\\two", u"missing"}));

  // A source of 4 GiB (sparse) makes the sum unknown.
  std::ofstream(temp / "huge").close();
  // 4 GiB is 4294967296, one more than 32 bits can hold. The largest 32-bit value therefore serves
  // as the answer for an unknown total.
  fs::resize_file(temp / "huge", 4ull << 30);
  writer.AddFile(W(temp / "huge"), W(temp.Path()), u"");
  EXPECT_EQ(writer.GetTotalSize(), 0xFFFFFFFFu);
}

TEST(PackageWriter, MarkerAndBlocksAppendToExistingFilesOnly) {
  TempFolder temp;
  CResourcePackage writer;
  const std::string marker = CResourcePackage::GetMarkerText();
  WriteAll(temp / "small", "exe");
  ASSERT_EQ(writer.AppendMarker(W(temp / "small")), 1);
  const std::string small = ReadAll(temp / "small");
  EXPECT_EQ(small.size(), 2 * kMiB + 22); // padded with zero bytes up to 2 MiB
  EXPECT_EQ(small.substr(0, 3), "exe");
  // Starting behind "exe", the first byte that is not zero is found at exactly 2 MiB, so the
  // padding is all zeros and the marker follows it directly.
  EXPECT_EQ(small.find_first_not_of('\0', 3), 2 * kMiB);
  EXPECT_EQ(small.substr(2 * kMiB), marker);

  WriteAll(temp / "large", std::string(3 * kMiB, 'x'));
  ASSERT_EQ(writer.AppendMarker(W(temp / "large")), 1);
  // A file already longer than 2 MiB gets no padding; the marker goes straight to its end.
  EXPECT_EQ(ReadAll(temp / "large").substr(3 * kMiB), marker);
  // The position returned is the one behind the 22 bytes of the marker, where appended blocks
  // would begin.
  EXPECT_EQ(writer.FindMarker(W(temp / "large")), 3 * kMiB + 22);
  EXPECT_EQ(writer.AppendMarker(W(temp / "missing")), 0);

  unfs::Settings empty, record;
  record.SelectKey(3).WriteInt32(7);
  // An empty record is refused before anything is written, so the file keeps its bytes.
  EXPECT_EQ(writer.AppendSettingsBlock(W(temp / "small"), CResourcePackage::kSettingsMagic, empty),
            0);
  EXPECT_EQ(ReadAll(temp / "small"), small);
  EXPECT_EQ(
      writer.AppendSettingsBlock(W(temp / "missing"), CResourcePackage::kSettingsMagic, record), 0);
  // Appending must not create the file it was asked to extend.
  EXPECT_FALSE(fs::exists(temp / "missing"));
  ASSERT_EQ(writer.AppendSettingsBlock(W(temp / "small"), CResourcePackage::kSettingsMagic, record),
            1);
  const std::string block = ReadAll(temp / "small").substr(small.size());
  EXPECT_EQ(U32At(block, 0), 0x01500100u);
  // The second number is the length of what follows: 30 bytes behind two numbers of 4 make the 38
  // of the whole block.
  EXPECT_EQ(U32At(block, 4), 30u);
  EXPECT_EQ(block.size(), 38u);
}

TEST(PackageWriter, FileTableEntriesAndProgress) {
  TempFolder temp;
  WriteAll(temp / "src" / "big.bin", Pattern(kMiB + 10, 5));
  CResourcePackage writer;
  RecordingSink sink;
  writer.sink = &sink;
  writer.AddFolder(W(temp / "src"), u"");
  const std::u16string missing = W(temp / "src") + u"\\zz-missing";
  writer.AddFile(missing, W(temp / "src"), u"");

  // With true as the last argument the target has to exist already; the calls with false create
  // it.
  EXPECT_EQ(writer.WriteFileTable(W(temp / "none"), CResourcePackage::kFileTableMagic, true),
            CResourcePackage::kTableFileMissing);
  ASSERT_EQ(writer.WriteFileTable(W(temp / "t.dat"), 0, false), 0);
  const std::string table = ReadAll(temp / "t.dat");
  EXPECT_EQ(U32At(table, 0), 2u); // begins with the file count
  // The header is the file count, the sum of the data sizes and 32 zero bytes, and the entries
  // follow from byte 40.
  EXPECT_EQ(U32At(table, 4), kMiB + 10);
  EXPECT_EQ(table.substr(8, 32), std::string(32, '\0'));
  // The missing source keeps its place with data length 0.
  EXPECT_EQ(U32At(table, table.size() - 4), 0u);
  const std::u16string big = W(temp / "src") + u"\\big.bin";
  // The big file begins (1), reports its two chunks of 1 MiB and 10 bytes (20, 20) and ends (2).
  // The other file begins (1) and is reported missing (100), without an end of its own. The
  // closing 5 belongs to the whole table.
  const std::vector<int> codes = {1, 20, 20, 2, 1, 100, 5};
  EXPECT_EQ(sink.Codes(), codes);
  EXPECT_EQ(sink.calls[0].text, big);
  EXPECT_EQ(sink.calls[1].value, static_cast<std::intptr_t>(kMiB));
  EXPECT_EQ(sink.calls[2].value, 10);
  EXPECT_EQ(sink.calls[5].text, missing);

  CResourcePackage reader;
  EXPECT_EQ(reader.ExtractFiles(W(temp / "t.dat"), W(temp / "work"), 0, 0, false), 1);
  // The entry without data does not turn into an empty file on extraction.
  EXPECT_EQ(FilesBelow(temp / "work"), std::vector<std::string>{"big.bin"});
}

// The writer applies the reader's rule when a file is added, so one bad name cannot make a
// finished table fail on extraction.
TEST(PackageWriter, NamesTheReaderRefusesAreNeverStored) {
  TempFolder temp;
  WriteAll(temp / "base" / "in.txt", "inside");
  WriteAll(temp / "elsewhere" / "out.txt", "outside");
  CResourcePackage writer;
  const std::u16string base = W(temp / "base");
  EXPECT_EQ(writer.AddFile(W(temp / "base" / "in.txt"), base, u"Res"), 1u);
  // Outside the base folder, or a stored folder that is absolute or climbs out.
  EXPECT_EQ(writer.AddFile(W(temp / "elsewhere" / "out.txt"), base, u"Res"), 0u);
  EXPECT_EQ(writer.AddFile(W(temp / "base" / "in.txt"), base, u"..\\up"), 0u);
  EXPECT_EQ(writer.AddFile(W(temp / "base" / "in.txt"), base, u"C:\\abs"), 0u);
  // The three refused additions answered 0 and left the map as it was.
  EXPECT_EQ(writer.Files().Size(), 1u);

  ASSERT_EQ(writer.WriteFileTable(W(temp / "t.dat"), 0, false), 0);
  EXPECT_EQ(U32At(ReadAll(temp / "t.dat"), 0), 1u);
  CResourcePackage reader;
  EXPECT_EQ(reader.ExtractFiles(W(temp / "t.dat"), W(temp / "work"), 0, 0, false), 1);
  // The stored name is Res\in.txt, and its backslash becomes a folder level when the file is
  // extracted.
  EXPECT_EQ(FilesBelow(temp / "work"), std::vector<std::string>{"Res/in.txt"});
}

TEST(PackageWriter, SinkStopsTheTable) {
  TempFolder temp;
  // At 3 MiB this file takes several chunks, so a stop after its first chunk leaves the entry
  // unfinished.
  WriteAll(temp / "src" / "a", Pattern(3 * kMiB, 1));
  WriteAll(temp / "src" / "b", "b");
  for (std::size_t stopAfter : {0u, 1u}) {
    CResourcePackage writer;
    RecordingSink sink;
    sink.stopAfter = stopAfter; // the first call (file begins) or the first chunk answers 1
    writer.sink = &sink;
    writer.AddFolder(W(temp / "src"), u"");
    EXPECT_EQ(writer.WriteFileTable(W(temp / "t.dat"), 0, false), CResourcePackage::kTableStopped);
    CResourcePackage reader;
    // A table that was broken off is refused by the reader instead of being taken for a shorter
    // one.
    EXPECT_EQ(reader.ExtractFiles(W(temp / "t.dat"), W(temp / "work"), 0, 0, false), 0);
  }
}

TEST(PackageWriter, SourcesOfFourGiBGetAnEntryWithoutData) {
  TempFolder temp;
  fs::create_directories(temp / "src");
  std::ofstream(temp / "src" / "huge").close();
  fs::resize_file(temp / "src" / "huge", 4ull << 30); // sparse: nothing is read from it
  WriteAll(temp / "src" / "small", "small");
  CResourcePackage writer;
  RecordingSink sink;
  writer.sink = &sink;
  writer.AddFolder(W(temp / "src"), u"");
  EXPECT_EQ(writer.WriteFileTable(W(temp / "t.dat"), 0, false),
            CResourcePackage::kTableSourceSkipped);
  // The huge file begins (1) and is reported as too large (104) with no chunk and no end, then the
  // small one runs through 1, 20 and 2. The result differs from 0 so that the caller learns of the
  // gap.
  EXPECT_EQ(sink.Codes(), (std::vector<int>{1, 104, 1, 20, 2, 5}));
  // The table stays readable past the skipped entry.
  CResourcePackage reader;
  EXPECT_EQ(reader.ExtractFiles(W(temp / "t.dat"), W(temp / "work"), 0, 0, false), 1);
  EXPECT_EQ(FilesBelow(temp / "work"), std::vector<std::string>{"small"});
}

TEST(PackageWriter, ResourceFormRoundTripOnARunningElf) {
  TempFolder temp;
  WriteAll(temp / "src" / "a.txt", "alpha");
  WriteAll(temp / "src" / "sub" / "b.bin", Pattern(2 * kMiB + 3, 9));
  const fs::path exe = temp / "player";
  fs::copy_file("/bin/true", exe);
  CResourcePackage writer;
  RecordingSink sink;
  writer.sink = &sink;
  // The name starts with a digit so that it sorts first and takes number 1.
  writer.AddFile(W(temp / "src" / "0-missing"), W(temp / "src"), u"");
  writer.AddFolder(W(temp / "src"), u"Files");
  ASSERT_EQ(writer.StoreFilesAsResources(W(exe), u"PACKAGE"), 1);
  // The order differs from that of a file table: 2 comes before 20, and even the file of more than
  // 2 MiB reports a single 20. The closing 4 and 5 belong to the executable as a whole.
  EXPECT_EQ(sink.Codes(), (std::vector<int>{1, 100, 1, 2, 20, 1, 2, 20, 4, 5}));
  EXPECT_EQ(platform::RunProgramAndWait(exe, {}, temp.Path()), 0);
  // Numbers follow the map's order; the missing first file's number is skipped.
  EXPECT_TRUE(Load(exe, u"PACKAGE", u"FILE1").empty());
  EXPECT_EQ(Load(exe, u"PACKAGE", u"FILE2").size(), 5u);

  CResourcePackage reader;
  RecordingSink readSink;
  reader.sink = &readSink;
  ASSERT_EQ(reader.ExtractResourceFiles(W(exe), u"PACKAGE", W(temp / "work")), 1);
  EXPECT_EQ(ReadAll(temp / "work" / "Files" / "a.txt"), "alpha");
  EXPECT_EQ(ReadAll(temp / "work" / "Files" / "sub" / "b.bin"), Pattern(2 * kMiB + 3, 9));
  // Code 7 announces the total, 5 + 2 MiB + 3, then each file reports its size with 3, and 9 ends
  // the run. Calls compare by code and value only, so the texts can stay empty.
  const std::vector<Call> expected = {{7, static_cast<std::intptr_t>(2 * kMiB + 8), {}},
                                      {3, 5, {}},
                                      {3, 2 * kMiB + 3, {}},
                                      {9, 0, {}}};
  EXPECT_EQ(readSink.calls, expected);

  // A missing module and a module without this resource type share the answer -1, apart from the 0
  // of a failed extraction.
  EXPECT_EQ(reader.ExtractResourceFiles(W(temp / "nothing"), u"PACKAGE", W(temp / "work")), -1);
  EXPECT_EQ(reader.ExtractResourceFiles(W(exe), u"OTHER", W(temp / "work")), -1);
}

TEST(PackageWriter, ResourceFormRefusesHostileNamesAndStops) {
  TempFolder temp;
  const fs::path module = temp / "module";
  fs::copy_file("/bin/true", module);
  unfs::Settings description;
  // The description is built by hand because the writer would refuse these names. Keys 0 and 1
  // hold 3, and file i uses keys 2i and 2i + 1, so the third name is under key 7 and its bytes are
  // in FILE3.
  description.SelectKey(0).WriteUInt32(3);
  description.SelectKey(1).WriteUInt32(3);
  const std::u16string names[] = {u"..\\escape.txt", u"/tmp/abs.txt", u"fine.txt"};
  platform::ResourceUpdate update;
  ASSERT_TRUE(update.Begin(module, false));
  for (std::uint32_t i = 1; i <= 3; ++i) {
    description.SelectKey(2 * i).WriteUInt32(1);
    description.SelectKey(2 * i + 1).WriteWString(names[i - 1]);
    ASSERT_TRUE(update.Update(u"PKG", u"FILE" + IntToWString(static_cast<int>(i)), 1033, "x", 1));
  }
  MemoryReadStream bytes;
  description.GetRecordBytes(bytes);
  ASSERT_TRUE(update.Update(u"PKG", u"DESCRIPTION_FILES", 1033, bytes.Data(), bytes.Size()));
  ASSERT_TRUE(update.End(false));
  CResourcePackage reader;
  // The target lies one level down in stage, so that a name climbing out of work would show up in
  // the listing of stage. The refused names make the answer 0, yet the good file is still
  // extracted.
  EXPECT_EQ(reader.ExtractResourceFiles(W(module), u"PKG", W(temp / "stage" / "work")), 0);
  EXPECT_EQ(FilesBelow(temp / "stage"), std::vector<std::string>{"work/fine.txt"});

  // A stop request from the sink leaves the executable as it was.
  WriteAll(temp / "src" / "a", "a");
  const fs::path exe = temp / "player";
  fs::copy_file("/bin/true", exe);
  const std::string before = ReadAll(exe);
  CResourcePackage writer;
  RecordingSink sink;
  // From 0 on, the very first call already asks to stop.
  sink.stopAfter = 0;
  writer.sink = &sink;
  writer.AddFolder(W(temp / "src"), u"");
  EXPECT_EQ(writer.StoreFilesAsResources(W(exe), u"PKG"), 0);
  EXPECT_EQ(ReadAll(exe), before);
  EXPECT_EQ(writer.StoreFilesAsResources(W(temp / "missing"), u"PKG"), 0);
}

TEST(PackageWriter, RecordResourcesRoundTrip) {
  TempFolder temp;
  const fs::path exe = temp / "player";
  fs::copy_file("/bin/true", exe);
  CResourcePackage package;
  RecordingSink sink;
  package.sink = &sink;
  unfs::Settings record, empty, loaded;
  record.SelectKey(9).WriteWString(u"nine");
  // An empty record is not worth a resource and is refused.
  EXPECT_EQ(package.StoreRecordAsResource(W(exe), 10, u"EMPTY", empty), 0);
  ASSERT_EQ(package.StoreRecordAsResource(W(exe), 10, u"Settings", record), 1);
  // Stored as Settings and found as SETTINGS: resource names compare without regard to case.
  ASSERT_EQ(package.ReadRecordFromResource(W(exe), 10, u"SETTINGS", loaded), 1);
  std::u16string text;
  loaded.SelectKey(9).ReadWString(text);
  EXPECT_EQ(text, u"nine");
  // The calls are counted before the failing read below, which could add its own. The last one,
  // code 10, carries the size of the record.
  ASSERT_EQ(sink.calls.size(), 3u);
  EXPECT_EQ(sink.calls[0].code, 6);
  EXPECT_EQ(sink.calls[0].text, u"SETTINGS");
  EXPECT_EQ(sink.calls[1].code, 8);
  EXPECT_EQ(sink.calls[2].code, 10);
  EXPECT_EQ(sink.calls[2].value, static_cast<std::intptr_t>(record.GetRecordSize()));
  EXPECT_EQ(package.ReadRecordFromResource(W(exe), 10, u"OTHER", loaded), 0);
  EXPECT_EQ(platform::RunProgramAndWait(exe, {}, temp.Path()), 0);
}

TEST(IconCopier, CopiesTheImagesOfAnIcoFile) {
  TempFolder temp;
  const fs::path exe = temp / "player";
  fs::copy_file("/bin/true", exe);
  const fs::path ico = ModuleData() / "sample.ico";
  CResourcePackage package;
  ASSERT_EQ(package.ReplaceIcon(W(exe), W(ico), 0), 1);
  EXPECT_EQ(platform::RunProgramAndWait(exe, {}, temp.Path()), 0);

  const std::string file = ReadAll(ico);
  // The expected group is derived from the icon file: the 6 bytes of the header are the same in
  // both forms.
  std::vector<BYTE> group(file.begin(), file.begin() + 6);
  for (std::size_t d = 0; d < 2; ++d) {
    const std::size_t entry = 6 + 16 * d;
    // In the file each directory entry takes 16 bytes, with the image's size at +8 and its offset
    // at +12. Image d becomes icon resource d + 1.
    EXPECT_EQ(Load(exe, platform::RT_ICON, static_cast<WORD>(d + 1)),
              Slice(file, U32At(file, entry + 12), U32At(file, entry + 8)));
    // A group entry keeps the first 12 bytes and replaces the 4-byte offset by a 2-byte resource
    // number, low byte first, so it takes 14 bytes.
    group.insert(group.end(), file.begin() + static_cast<std::ptrdiff_t>(entry),
                 file.begin() + static_cast<std::ptrdiff_t>(entry + 12));
    group.push_back(static_cast<BYTE>(d + 1));
    group.push_back(0);
  }
  EXPECT_EQ(Load(exe, platform::RT_GROUP_ICON, 128), group);
}

TEST(IconCopier, CopiesAGroupOfAModule) {
  TempFolder temp;
  const fs::path dll = ModuleData() / "icons.dll";
  ModuleResources source;
  ASSERT_TRUE(source.Open(dll));
  struct Case {
    int index;
    ResourceId group;
    std::vector<WORD> icons;
  };
  // Index 0 is the named group with icons 1 and 2, index 1 the numbered group 101 with icon 3.
  for (const Case& c : {Case{0, u"MAINICON", {1, 2}}, Case{1, 101, {3}}}) {
    const fs::path exe = temp / ("player" + std::to_string(c.index));
    fs::copy_file("/bin/true", exe);
    CResourcePackage package;
    ASSERT_EQ(package.ReplaceIcon(W(exe), W(dll), c.index), 1);
    std::vector<BYTE> expected;
    source.Load(platform::RT_GROUP_ICON, c.group, expected);
    // The group lands under 128 whatever it was called in the source. Its bytes are unchanged
    // because the icons keep their numbers.
    EXPECT_EQ(Load(exe, platform::RT_GROUP_ICON, 128), expected);
    for (WORD id : c.icons) {
      source.Load(platform::RT_ICON, id, expected);
      EXPECT_EQ(Load(exe, platform::RT_ICON, id), expected);
    }
    // A module of this system (no extension) is a source as well.
    const fs::path copy = temp / ("copy" + std::to_string(c.index));
    fs::copy_file("/bin/true", copy);
    // The executable filled above now has a group of its own, so it can serve as the source at
    // index 0.
    ASSERT_EQ(package.ReplaceIcon(W(copy), W(exe), 0), 1);
    EXPECT_EQ(Load(copy, platform::RT_GROUP_ICON, 128), Load(exe, platform::RT_GROUP_ICON, 128));
  }
}

// An icon file laid out by hand: the header, one directory entry per image (size and offset as
// given), then the bytes behind the directory.
std::string IconFile(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& images,
                     const std::string& bytes) {
  // The length is given because the literal contains zero bytes; without it the string would end
  // before its first character.
  std::string out("\0\0\1\0", 4);
  out.push_back(static_cast<char>(images.size()));
  out.push_back('\0');
  for (const auto& [size, offset] : images) {
    // These 8 bytes describe a 16 by 16 image with one plane and 32 bits per pixel. With the size
    // and offset behind them each entry takes 16 bytes.
    out += std::string("\x10\x10\0\0\1\0\x20\0", 8);
    PutU32(out, size);
    PutU32(out, offset);
  }
  return out + bytes;
}

TEST(IconCopier, ImagesLieInsideTheFileWithoutSharingBytes) {
  TempFolder temp;
  const fs::path exe = temp / "player";
  fs::copy_file("/bin/true", exe);
  const std::string before = ReadAll(exe);
  const std::string bytes = "AAAABBBBBB";
  // Two entries make a directory of 6 + 32 bytes.
  struct Case {
    const char* what;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> images;
    int answer;
  };
  // The ten image bytes take 38 to 47. In the second case the first image ends at 43 while the
  // next starts at 42; in the third, 30 to 33 lie in the directory; in the fourth, 42 + 7 = 49
  // passes the end at 48. The last case meets exactly at 42 and is the only valid one.
  const Case cases[] = {
      {"two entries over the same bytes", {{10, 38}, {10, 38}}, 0},
      {"two images that overlap", {{5, 38}, {6, 42}}, 0},
      {"an image over the directory", {{4, 30}, {6, 42}}, 0},
      {"an image beyond the end", {{4, 38}, {7, 42}}, 0},
      {"two images back to back", {{4, 38}, {6, 42}}, 1},
  };
  for (const Case& c : cases) {
    WriteAll(temp / "hand.ico", IconFile(c.images, bytes));
    CResourcePackage package;
    EXPECT_EQ(package.ReplaceIcon(W(exe), W(temp / "hand.ico"), 0), c.answer) << c.what;
    // The one case that succeeds has to stay last in the table, because the earlier ones compare
    // the shared executable with its first bytes.
    if (c.answer == 0) {
      EXPECT_EQ(ReadAll(exe), before) << c.what;
    }
  }
  EXPECT_EQ(Load(exe, platform::RT_ICON, 1), Slice(bytes, 0, 4));
  EXPECT_EQ(Load(exe, platform::RT_ICON, 2), Slice(bytes, 4, 6));
}

TEST(IconCopier, FailuresLeaveTheExecutableUnchanged) {
  TempFolder temp;
  const fs::path exe = temp / "player";
  fs::copy_file("/bin/true", exe);
  const std::string before = ReadAll(exe);
  const std::string ico = ReadAll(ModuleData() / "sample.ico");
  // Only the third byte of the header differs: 2 instead of the 1 that marks an icon file.
  WriteAll(temp / "bad-type.ico", std::string("\0\0\2\0", 4) + ico.substr(4));
  // Only the last byte is gone, so the header and directory are intact and just the image data
  // falls short.
  WriteAll(temp / "cut.ico", ico.substr(0, ico.size() - 1));
  WriteAll(temp / "notes.txt", "text");
  CResourcePackage package;
  EXPECT_EQ(package.ReplaceIcon(W(exe), W(ModuleData() / "icons.dll"), 2), 0); // two groups only
  EXPECT_EQ(package.ReplaceIcon(W(exe), W(ModuleData() / "icons.dll"), -1), 0);
  EXPECT_EQ(package.ReplaceIcon(W(exe), W(temp / "bad-type.ico"), 0), 0);
  EXPECT_EQ(package.ReplaceIcon(W(exe), W(temp / "cut.ico"), 0), 0);
  EXPECT_EQ(package.ReplaceIcon(W(exe), W(temp / "notes.txt"), 0), 0);
  EXPECT_EQ(package.ReplaceIcon(W(exe), W(temp / "missing.ico"), 0), 0);
  // One comparison covers all six failures, as even a single change would remain in the file.
  EXPECT_EQ(ReadAll(exe), before);
  EXPECT_EQ(package.ReplaceIcon(W(temp / "missing"), W(ModuleData() / "sample.ico"), 0), 0);
  // No tool beside the test binary: nothing runs.
  EXPECT_FALSE(package.RunReplaceIcon(W(exe), W(ModuleData() / "sample.ico"), 0));
}
