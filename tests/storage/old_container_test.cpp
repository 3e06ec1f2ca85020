// The older container implementation: its form on disk, replacement, free slots, the marker and
// what a failed change leaves.
#include "storage/container_storage.h"
#include "storage/old_container.h"

#include "storage_test_util.h"

#include "common/test_integration.h"

#include <gtest/gtest.h>

using namespace storage_test;
using namespace storage_constants;

namespace {

// Reads a whole entry through a handle. An entry that cannot be opened gives "<absent>", which
// keeps it apart from an empty one, and the text is cut to the bytes really read so that a short
// read shows up in the comparison.
std::string ReadOld(CUnfsFile& file, std::string_view name) {
  const int h = file.OpenFile(name, GENERIC_READ, OPEN_EXISTING);
  if (h < 0) return "<absent>";
  std::string bytes(static_cast<std::size_t>(file.Size(h)), '\0');
  DWORD got = 0;
  file.Read(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got);
  file.CloseHandle(h);
  bytes.resize(got);
  return bytes;
}

class OldContainer : public ::testing::Test {
protected:
  // Writes a source file into the scratch folder and returns its path for AddFile. The tests reuse
  // the name "s", so each call replaces the previous source.
  std::string Source(const std::string& name, const std::string& bytes) {
    WriteAll(dir_ / name, bytes);
    return dir_.Narrow(name);
  }
  ScratchFolder dir_;
};

TEST_F(OldContainer, OneEntryIsTheDocumentedLayout) {
  CUnfsFile file;
  ASSERT_EQ(file.Open(dir_.Narrow("old.dat"), 8), 1);
  ASSERT_EQ(file.AddFile(Source("a.txt", "12345"), "a.txt"), 1);
  ASSERT_EQ(file.Close(), 1);
  const std::string bytes = ReadAll(dir_ / "old.dat");
  // 87 bytes are 5 of data, a record of 58, and two closing groups of 12 bytes each.
  ASSERT_EQ(bytes.size(), 87u);
  EXPECT_EQ(bytes.substr(0, 5), "12345");
  // The record starts right behind the data, at 5. Its first field is 52, the distance to the
  // name, so the name lies at 5 + 52 = 57; the next field is the record's full length, 52 + 6,
  // with the name's terminator counted.
  EXPECT_EQ(U32At(bytes, 5), 52u);
  EXPECT_EQ(U32At(bytes, 9), 58u);
  EXPECT_EQ(U32At(bytes, 13), 6u);
  EXPECT_EQ(U32At(bytes, 17), 0u);
  EXPECT_EQ(U32At(bytes, 21), 5u);
  // This is the field at 48 within the record, the length of the second text; the entry has none.
  EXPECT_EQ(U32At(bytes, 53), 0u);
  EXPECT_EQ(bytes.substr(57, 6), std::string("a.txt\0", 6));
  // Behind the record come the number of entries, the 58 bytes their records take, and 5.
  EXPECT_EQ(U32At(bytes, 63), 1u);
  EXPECT_EQ(U32At(bytes, 67), 58u);
  EXPECT_EQ(U32At(bytes, 71), 5u);
  EXPECT_EQ(U32At(bytes, 75), 0x21666E75u);
  // The size of the whole file is stored too, so it has to change whenever data or records do.
  EXPECT_EQ(U32At(bytes, 79), 87u);
  EXPECT_EQ(U32At(bytes, 83), 12u);
  // The current reader takes the older form too.
  unfs::StorageOpenFile current;
  ASSERT_EQ(current.Open(dir_.Narrow("old.dat"), 2), 1);
  EXPECT_EQ(ReadEntryOf(current, std::string_view("a.txt")), "12345");
}

// The data starts as a 12 bytes, b 1, c 20 and d 1, one behind the other. Deleting leaves free
// slots that stay in the entry list and are offered to later additions.
TEST_F(OldContainer, ReplacementFreeSlotsAndBestFit) {
  CUnfsFile file;
  ASSERT_EQ(file.Open(dir_.Narrow("c.dat"), 8), 1);
  ASSERT_EQ(file.AddFile(Source("s", std::string(12, 'a')), "a"), 1);
  ASSERT_EQ(file.AddFile(Source("s", "b"), "b"), 1);
  ASSERT_EQ(file.AddFile(Source("s", std::string(20, 'c')), "c"), 1);
  ASSERT_EQ(file.AddFile(Source("s", "d"), "d"), 1);
  ASSERT_EQ(file.Delete("A"), 1); // names compare without regard to case
  ASSERT_EQ(file.Delete("c"), 1);
  // Ten bytes fit both the free 12 and the free 20, and the smaller slot is taken. The entry uses
  // bytes 0 to 9, and the 2 bytes left over become a free slot of their own at offset 10.
  ASSERT_EQ(file.AddFile(Source("s", std::string(10, 'e')), "e"), 1);
  const auto& entries = file.GetEntries();
  // The five are e, the free rest of 2, b, the free 20 and d.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(*entries[0].GetName(), "e");
  EXPECT_EQ(entries[0].size, 10u);
  EXPECT_TRUE(entries[1].IsFree());
  EXPECT_EQ(entries[1].size, 2u);
  EXPECT_EQ(entries[1].offset, 10u);
  // The same name in another case replaces the entry, so asking for "d" afterwards gives the new
  // bytes.
  ASSERT_EQ(file.AddFile(Source("s", "new D"), "D"), 1);
  EXPECT_EQ(ReadOld(file, "d"), "new D");
  ASSERT_EQ(file.Close(), 1);
  // A second object reads everything back from disk, which shows that free slots survive Close
  // without disturbing the entries around them.
  CUnfsFile again;
  ASSERT_EQ(again.Open(dir_.Narrow("c.dat"), 4), 1);
  EXPECT_EQ(ReadOld(again, "e"), std::string(10, 'e'));
  EXPECT_EQ(ReadOld(again, "b"), "b");
  EXPECT_EQ(ReadOld(again, "D"), "new D");
  EXPECT_EQ(again.Find("c"), -1);
}

TEST_F(OldContainer, DeletingMergesFreeNeighboursAndTheOnlyEntry) {
  CUnfsFile file;
  ASSERT_EQ(file.Open(dir_.Narrow("m.dat"), 8), 1);
  for (const char* name : {"a", "b", "c", "d"})
    ASSERT_EQ(file.AddFile(Source("s", std::string(4, name[0])), name), 1);
  ASSERT_EQ(file.Delete("a"), 1);
  ASSERT_EQ(file.Delete("c"), 1);
  ASSERT_EQ(file.Delete("b"), 1); // between two free slots: one slot covers all three
  ASSERT_EQ(file.GetEntries().size(), 2u);
  EXPECT_TRUE(file.GetEntries()[0].IsFree());
  // Three entries of 4 bytes have become one slot of 12, with d as the other remaining entry.
  EXPECT_EQ(file.GetEntries()[0].size, 12u);
  ASSERT_EQ(file.Delete("d"), 1); // the last: dropped with the free slot before it
  EXPECT_TRUE(file.GetEntries().empty());
  ASSERT_EQ(file.Close(), 1);
  // With no data and no records left, only the two closing groups of 12 bytes remain.
  EXPECT_EQ(ReadAll(dir_ / "m.dat").size(), 24u);
}

TEST_F(OldContainer, ModeEightWithoutAdditionsLeavesAnEmptyFile) {
  WriteAll(dir_ / "e.dat", "previous content");
  CUnfsFile file;
  ASSERT_EQ(file.Open(dir_.Narrow("e.dat"), 8), 1);
  // Opening with mode 8 does not touch the file yet; the earlier content goes away only at Close.
  EXPECT_EQ(ReadAll(dir_ / "e.dat"), "previous content");
  ASSERT_EQ(file.Close(), 1);
  EXPECT_EQ(ReadAll(dir_ / "e.dat"), "");
  // An existing file that is no container answers 0, a missing one -1.
  EXPECT_EQ(file.IsStorage(dir_.Narrow("e.dat")), 0);
  EXPECT_EQ(file.IsStorage(dir_.Narrow("absent.dat")), -1);
}

// A progress sink that stops a copy after the first chunk.
class StopAfterFirstChunk : public IUnfsProgress {
public:
  // Any answer other than 0 stops the copy here. A copy that reports done equal to total in its
  // first call is therefore let through.
  int OnProgress(CUnfsStorage*, UINT64 done, UINT64 total) override {
    ++calls;
    return done < total ? 1 : 0;
  }
  int calls = 0;
};

// An addition under an existing name must not give up the old entry before the new bytes are
// complete.
TEST_F(OldContainer, FailedReplacementKeepsTheOldEntry) {
  {
    CUnfsFile file;
    ASSERT_EQ(file.Open(dir_.Narrow("r.dat"), 8), 1);
    ASSERT_EQ(file.AddFile(Source("s", "the old entry"), "data.bin"), 1);
    ASSERT_EQ(file.Close(), 1);
  }
  const std::string before = ReadAll(dir_ / "r.dat");
  CUnfsFile file;
  ASSERT_EQ(file.Open(dir_.Narrow("r.dat"), 4), 1);
  StopAfterFirstChunk stop;
  file.SetProgressSink(&stop);
  // The source is 3 MiB and 5 bytes, large enough that the first progress call still has bytes to
  // come and the sink answers 1. The name differs only in case, so this is a replacement.
  EXPECT_EQ(file.AddFile(Source("big", Content(3, 3 * 1048576 + 5)), "DATA.BIN"), 0);
  EXPECT_EQ(stop.calls, 1);
  EXPECT_EQ(ReadOld(file, "data.bin"), "the old entry");
  EXPECT_EQ(file.AddFile(Source("missing-dir/none", ""), "x"), 0);
  // The container on disk is compared while still open, and again after Close: failed additions
  // count as no change at all.
  EXPECT_EQ(ReadAll(dir_ / "r.dat"), before);
  // The sink is declared after the file object and is destroyed before it, so it is taken out here
  // to leave no pointer to a dead object.
  file.SetProgressSink(nullptr);
  ASSERT_EQ(file.Close(), 1);
  EXPECT_EQ(ReadAll(dir_ / "r.dat"), before);
  EXPECT_TRUE(TempFilesIn(dir_.Path()).empty());
}

// The changes are one addition and one deletion, so a container written halfway would differ from
// the old bytes in both data and directory.
TEST_F(OldContainer, FailedCloseLeavesTheOldContainer) {
  {
    CUnfsFile file;
    ASSERT_EQ(file.Open(dir_.Narrow("f.dat"), 8), 1);
    ASSERT_EQ(file.AddFile(Source("s", "first"), "one"), 1);
    ASSERT_EQ(file.Close(), 1);
  }
  const std::string before = ReadAll(dir_ / "f.dat");
  CUnfsFile file;
  ASSERT_EQ(file.Open(dir_.Narrow("f.dat"), 4), 1);
  ASSERT_EQ(file.AddFile(Source("s", Content(1, 50000)), "two"), 1);
  ASSERT_EQ(file.Delete("one"), 1);
  // The limit is set only after the changes have succeeded, so it hits the writing done by Close:
  // 1000 bytes are far too few for the 50000 of the new entry. It is lifted at once, before other
  // files are used.
  TestPlatform().SetWriteBudget(1000);
  EXPECT_EQ(file.Close(), 0);
  TestPlatform().SetWriteBudget(-1);
  // A failed Close still ends the session. The changes are lost and the object cannot be asked to
  // try again.
  EXPECT_EQ(file.IsOpen(), 0);
  EXPECT_EQ(ReadAll(dir_ / "f.dat"), before);
  EXPECT_TRUE(TempFilesIn(dir_.Path()).empty());
}

// Bytes written through a handle are held in a temporary file beside the container until the
// handle is closed, when they become the entry.
TEST_F(OldContainer, WriteHandlesUseATemporaryFileInTheContainersFolder) {
  std::filesystem::create_directory(dir_ / "store");
  CUnfsFile file;
  ASSERT_EQ(file.Open(dir_.Narrow("store/w.dat"), 8), 1);
  const int h = file.OpenFile("entry", GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_GE(h, 0);
  // The container sits in a subfolder so that the two places can be told apart: the temporary file
  // is in store and not in the scratch folder above it.
  EXPECT_EQ(TempFilesIn(dir_ / "store").size(), 1u);
  EXPECT_TRUE(TempFilesIn(dir_.Path()).empty());
  DWORD written = 0;
  EXPECT_EQ(file.Write(h, "written", 7, &written), 1);
  EXPECT_EQ(written, 7u);
  EXPECT_EQ(file.Size(h), 7);
  EXPECT_EQ(file.CloseHandle(h), 1);
  // A closed handle is refused by a second CloseHandle and by Read, as is a number that OpenFile
  // did not return here.
  EXPECT_EQ(file.CloseHandle(h), 0);
  EXPECT_EQ(file.Read(h, nullptr, 0, nullptr), 0);
  EXPECT_EQ(file.Read(0x7777, nullptr, 0, nullptr), 0);
  EXPECT_EQ(ReadOld(file, "entry"), "written");
  const int r = file.OpenFile("entry", GENERIC_READ, OPEN_EXISTING);
  // The distance counts back from the end: 7 - 2 = 5, which Tell confirms.
  EXPECT_EQ(file.Seek(r, 2, 2), 1); // from the end: size - distance
  EXPECT_EQ(file.Tell(r), 5);
  // An entry cannot be deleted while a handle reads from it.
  EXPECT_EQ(file.Delete("entry"), 0); // open for reading
  EXPECT_EQ(file.CloseHandle(r), 0);
  ASSERT_EQ(file.Close(), 1);
  EXPECT_TRUE(TempFilesIn(dir_ / "store").empty());
}

// Each entry's content is its own name, so sizes and extracted bytes can be checked without a
// second table.
TEST_F(OldContainer, FindAndExtract) {
  CUnfsFile file;
  ASSERT_EQ(file.Open(dir_.Narrow("x.dat"), 8), 1);
  for (const char* name : {"Lang\\de.lng", "lang\\en.lng", "readme.txt"})
    ASSERT_EQ(file.AddFile(Source("s", name), name), 1);
  UnfsFindData data;
  // The search ignores case but returns each name as stored, in the order of the entries.
  const int search = file.FindFirst("LANG\\*.LNG", &data);
  ASSERT_GE(search, 0);
  EXPECT_STREQ(data.cFileName, "Lang\\de.lng");
  EXPECT_EQ(file.FindNext(search, &data), 1);
  EXPECT_STREQ(data.cFileName, "lang\\en.lng");
  // The name lang\en.lng has 11 characters, and so has its content.
  EXPECT_EQ(data.nFileSizeLow, 11u);
  EXPECT_EQ(file.FindNext(search, &data), 0);
  EXPECT_EQ(file.FindClose(search), 1);
  // A search without a first match gives no handle, so there is nothing to close.
  EXPECT_EQ(file.FindFirst("*.none", &data), -1);
  // Find answers the position in the entry list, counted from 0.
  EXPECT_EQ(file.Find("README.TXT"), 2);
  WriteAll(dir_ / "out.txt", "older");
  EXPECT_EQ(file.Extract("readme.txt", dir_.Narrow("out.txt")), 1);
  // The older target is replaced as a whole.
  EXPECT_EQ(ReadAll(dir_ / "out.txt"), "readme.txt");
  EXPECT_EQ(file.Extract("absent", dir_.Narrow("out.txt")), 0);
}

TEST_F(OldContainer, SecondTextsAndTheMarker) {
  {
    CUnfsFile file;
    ASSERT_EQ(file.Open(dir_.Narrow("t.dat"), 8), 1);
    ASSERT_EQ(file.AddFile(Source("s", "abc"), "a.txt"), 1);
    ASSERT_EQ(file.SetEntrySecondText("A.TXT", "note"), 1);
    ASSERT_EQ(file.Close(), 1);
  }
  const std::string bytes = ReadAll(dir_ / "t.dat");
  // The record starts behind the 3 bytes of data. Its full length at +4 is 52 fixed bytes, 6 for
  // "a.txt" and 5 for "note", each with its terminator; the field at +48 holds the 5 alone.
  EXPECT_EQ(U32At(bytes, 3 + 4), 52u + 6u + 5u);
  EXPECT_EQ(U32At(bytes, 3 + 48), 5u);
  CUnfsFile file;
  ASSERT_EQ(file.Open(dir_.Narrow("t.dat"), 4), 1);
  ASSERT_EQ(*file.GetEntries()[0].GetSecondText(), "note");
  // The directory again behind a copy of the data, then the marker and some trailing bytes.
  CUnfsFolder folder;
  ASSERT_EQ(folder.Open(dir_.Narrow(""), 4), 1);
  // The handle needs both rights, since the directory is written through it and then searched and
  // read back.
  const int h = folder.OpenFile("m.dat", GENERIC_WRITE | GENERIC_READ, CREATE_ALWAYS);
  ASSERT_GE(h, 0);
  DWORD written = 0;
  ASSERT_EQ(folder.Write(h, "abc", 3, &written), 1);
  ASSERT_EQ(file.WriteDirectoryWithMarker(folder, h), 1);
  // Bytes behind the directory are the point of the marker form: the directory is still found
  // although it no longer ends the file.
  ASSERT_EQ(folder.Write(h, "tail", 4, &written), 1);
  EXPECT_EQ(file.FindMarker(folder, h), 19u);
  CUnfsFile marked;
  EXPECT_EQ(marked.ReadDirectoryWithMarker(folder, h), 1);
  ASSERT_EQ(marked.GetEntries().size(), 1u);
  EXPECT_EQ(*marked.GetEntries()[0].GetName(), "a.txt");
  folder.CloseHandle(h);
  EXPECT_EQ(marked.IsStorageWithMarker(dir_.Narrow("m.dat")), 1);
  // An ordinary container without the marker is not taken for one that has it.
  EXPECT_EQ(marked.IsStorageWithMarker(dir_.Narrow("t.dat")), 0);
}

TEST_F(OldContainer, CurrentFormRecordsAreNotTakenByTheOlderReader) {
  unfs::StorageOpenFile current;
  ASSERT_EQ(current.Open(dir_.Narrow("new.dat"), 8), 1);
  ASSERT_EQ(current.AddFile(Source("s", "x"), "x"), 1);
  ASSERT_EQ(current.Close(), 1);
  CUnfsFile file;
  EXPECT_EQ(file.Open(dir_.Narrow("new.dat"), 4), 0);
  // IsStorage recognises the file although Open refuses it, so a 1 from it does not promise that
  // this class can read the entries.
  EXPECT_EQ(file.IsStorage(dir_.Narrow("new.dat")), 1);
  // Without bit 4 or 8 nothing opens, so nothing can be written over the file on Close.
  EXPECT_EQ(file.Open(dir_.Narrow("new.dat"), 2), 0);
  EXPECT_EQ(file.IsOpen(), 0);
}

// Modes 4 and 2 do not create a missing folder; mode 8 makes the whole chain, here sub and deeper.
TEST_F(OldContainer, FolderStorage) {
  CUnfsFolder folder;
  EXPECT_EQ(folder.Open(dir_.Narrow("sub"), 4), 0);
  EXPECT_EQ(folder.Open(dir_.Narrow("sub"), 2), 0);
  ASSERT_EQ(folder.Open(dir_.Narrow("sub/deeper"), 8), 1);
  EXPECT_EQ(folder.IsStorage(dir_.Narrow("sub")), 1);
  ASSERT_EQ(folder.AddFile(Source("s", "copy"), "item"), 1);
  // A folder has no entry list, so Find answers 0 for an item that is there and -1 otherwise.
  EXPECT_EQ(folder.Find("item"), 0);
  EXPECT_EQ(folder.Find("..\\s"), -1);
  UnfsFindData data;
  const int search = folder.FindFirst("it*", &data);
  ASSERT_GE(search, 0);
  EXPECT_STREQ(data.cFileName, "item");
  EXPECT_EQ(folder.FindNext(search, &data), 0);
  EXPECT_EQ(folder.FindClose(search), 1);
  EXPECT_EQ(folder.Extract("item", dir_.Narrow("back.txt")), 1);
  EXPECT_EQ(ReadAll(dir_ / "back.txt"), "copy");
  EXPECT_EQ(folder.Delete("item"), 1);
  EXPECT_EQ(folder.Find("item"), -1);
  EXPECT_EQ(folder.Close(), 1);
  EXPECT_EQ(folder.Close(), 0);
  // A plain CUnfsStorage can be created, and its calls answer failure: 0 from Open, -1 from Find
  // and OpenFile.
  CUnfsStorage none;
  EXPECT_EQ(none.Open("x", 4), 0);
  EXPECT_EQ(none.Find("x"), -1);
  EXPECT_EQ(none.OpenFile("x", GENERIC_READ, OPEN_EXISTING), -1);
}

} // namespace
