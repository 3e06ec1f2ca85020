// The container storage: entries in and out, replacement, free space, deletion, handles, modes.
#include "storage/container_storage.h"

#include "storage_test_util.h"

#include <gtest/gtest.h>

#include <map>

using namespace storage_test;
using namespace storage_constants;

namespace {

// Runs each test below twice, once with the wide-string container and once with the 8-bit one; P
// and N turn plain literals into the paths and names of the flavour. Entries go in with AddFile,
// which takes a disk file made by Source, or through a write handle, and are read back through the
// container. Where the layout matters, tests look at the file on disk, which can lag behind the
// container: AddFile writes the directory back, while streamed entries wait for a later write-back
// such as Flush or Close. A container opened in mode 2 refuses new entries and deletions.
template <class F> class ContainerStorage : public ::testing::Test {
protected:
  using Container = typename F::Container;
  using String = typename F::String;

  String P(const std::string& name) { return F::Path(dir_, name); }
  static String N(const std::string& name) { return F::Name(name); }
  // A disk file holding bytes, as a path the storage takes.
  String Source(const std::string& name, const std::string& bytes) {
    // A later call with the same name overwrites the file. Tests rely on that with names like s:
    // AddFile has taken the bytes by the time it returns.
    WriteAll(dir_ / name, bytes);
    return P(name);
  }

  ScratchFolder dir_;
};

using Flavours = ::testing::Types<WideFlavour, NarrowFlavour>;
TYPED_TEST_SUITE(ContainerStorage, Flavours);

TYPED_TEST(ContainerStorage, ManyEntriesRoundTrip) {
  std::map<std::string, std::string> expected;
  {
    typename TestFixture::Container c;
    ASSERT_EQ(c.Open(this->P("many.dat"), 8), 1);
    for (int i = 0; i < 300; ++i) {
      const std::string name = "dir\\entry" + std::to_string(i) + ".bin";
      // Sizes jump about below 70000, starting with an empty entry: 0 bytes for i 0, 7919 for i 1,
      // 1271 for i 9. Odd entries come from a disk file and even ones through a write handle, so
      // both ways are mixed in one container.
      const std::string bytes = Content(i, static_cast<std::size_t>((i * 7919) % 70000));
      if (i % 2)
        ASSERT_EQ(c.AddFile(this->Source("src.bin", bytes), this->N(name)), 1) << i;
      else
        ASSERT_TRUE(WriteEntryOf(c, this->N(name), bytes)) << i;
      expected[name] = bytes;
    }
    // Some replacements and deletions in between.
    for (int i = 0; i < 300; i += 17) {
      const std::string name = "dir\\entry" + std::to_string(i) + ".bin";
      // i runs over the 18 multiples of 17 from 0 to 289: the nine odd ones are deleted and the
      // nine even ones replaced, which leaves 291 entries.
      if (i % 2) {
        ASSERT_EQ(c.Delete(this->N(name)), 1);
        expected.erase(name);
      } else {
        const std::string bytes = Content(1000 + i, static_cast<std::size_t>(i) * 13);
        ASSERT_TRUE(WriteEntryOf(c, this->N(name), bytes));
        expected[name] = bytes;
      }
    }
    ASSERT_EQ(c.Close(), 1);
  }
  EXPECT_TRUE(TempFilesIn(this->dir_.Path()).empty());
  typename TestFixture::Container c;
  ASSERT_EQ(c.Open(this->P("many.dat"), 2), 1);
  auto e = c.Enumerate(this->N("*"));
  // An old copy left by a replacement, or a deleted entry still listed, would raise the count,
  // which lookups by name alone would not show.
  EXPECT_EQ(e->Count(), expected.size());
  for (const auto& [name, bytes] : expected) {
    ASSERT_EQ(ReadEntryOf(c, this->N(name)), bytes) << name;
    typename TypeParam::FileInfo info;
    ASSERT_EQ(c.GetFileInfo(this->N(name), info), 1);
    EXPECT_EQ(info.size, bytes.size());
  }
}

TYPED_TEST(ContainerStorage, NamesAreExactForLookupsButNotForReplacementOrDeletion) {
  typename TestFixture::Container c;
  ASSERT_EQ(c.Open(this->P("case.dat"), 8), 1);
  ASSERT_EQ(c.AddFile(this->Source("a", "lower"), this->N("data.txt")), 1);
  EXPECT_EQ(c.Exists(this->N("DATA.TXT")), -1);
  EXPECT_EQ(ReadEntryOf(c, this->N("DATA.TXT")), "<absent>");
  // Replaces data.txt, and the entry takes the new spelling. Had a second entry been added
  // instead, the old name would still be found and the Delete below would leave one behind.
  ASSERT_EQ(c.AddFile(this->Source("b", "upper!"), this->N("DATA.TXT")), 1);
  EXPECT_EQ(c.Exists(this->N("data.txt")), -1);
  EXPECT_EQ(ReadEntryOf(c, this->N("DATA.TXT")), "upper!");
  EXPECT_EQ(c.Delete(this->N("Data.Txt")), 1);
  EXPECT_EQ(c.Exists(this->N("DATA.TXT")), -1);
  EXPECT_EQ(c.Delete(this->N("data.txt")), -1);
}

// A directory may hold names that differ only in case: deleting without regard to case takes
// the first of them, then the other.
TYPED_TEST(ContainerStorage, DeletingOneOfTwoNamesThatDifferInCaseLeavesTheOther) {
  // Built by hand because AddFile would replace the first name by the second instead of keeping
  // both. The explicit length 8 keeps the closing zero of the 7-character name in the string;
  // without it the string would end before that zero.
  WriteAll(this->dir_ / "two.dat", BuildContainer({{56, std::string("Doc.txt\0", 8), "1"},
                                                    {56, std::string("x\0", 2), "22"},
                                                    {56, std::string("doc.txt\0", 8), "333"}}));
  typename TestFixture::Container c;
  ASSERT_EQ(c.Open(this->P("two.dat"), 4), 1);
  ASSERT_EQ(c.Delete(this->N("DOC.TXT")), 1);
  EXPECT_EQ(c.Exists(this->N("Doc.txt")), -1);
  EXPECT_EQ(ReadEntryOf(c, this->N("doc.txt")), "333");
  ASSERT_EQ(c.Delete(this->N("DOC.TXT")), 1);
  EXPECT_EQ(c.Exists(this->N("doc.txt")), -1);
  EXPECT_EQ(c.Delete(this->N("DOC.TXT")), -1);
  EXPECT_EQ(ReadEntryOf(c, this->N("x")), "22");
}

TYPED_TEST(ContainerStorage, BestFitTakesTheSmallestFreeSlotThatIsLargeEnough) {
  // a, a free slot of 20, b, a free slot of 12, c.
  WriteAll(this->dir_ / "fit.dat", BuildContainer({{56, std::string("a\0", 2), "aaaa"},
                                                   {56, "", std::string(20, '-')},
                                                   {56, std::string("b\0", 2), "bb"},
                                                   {56, "", std::string(12, '-')},
                                                   {56, std::string("c\0", 2), "ccc"}}));
  typename TestFixture::Container c;
  ASSERT_EQ(c.Open(this->P("fit.dat"), 4), 1);
  // The order matters: 10 bytes fit both free slots, and taking the first one, of 20, would leave
  // no slot for f.
  ASSERT_EQ(c.AddFile(this->Source("s", std::string(10, 'e')), this->N("e")), 1);
  ASSERT_EQ(c.AddFile(this->Source("s", std::string(20, 'f')), this->N("f")), 1);
  ASSERT_EQ(c.AddFile(this->Source("s", std::string()), this->N("z")), 1);
  // The container is still open; AddFile has already written the directory, so the file can be
  // read here.
  const auto after = ReadDirectoryOf(this->dir_ / "fit.dat");
  ASSERT_GE(after.records.size(), 7u);
  // f took the 20-byte slot exactly; e split the 12-byte slot, e first and 2 bytes left free;
  // the empty z took the smallest free slot, those 2 bytes, splitting it too.
  EXPECT_FALSE(after.records[1].free);
  EXPECT_EQ(after.records[1].offset, 4u);
  EXPECT_EQ(after.records[1].size, 20u);
  EXPECT_FALSE(after.records[3].free);
  EXPECT_EQ(after.records[3].offset, 26u);
  EXPECT_EQ(after.records[3].size, 10u);
  EXPECT_FALSE(after.records[4].free);
  EXPECT_EQ(after.records[4].size, 0u);
  EXPECT_TRUE(after.records[5].free);
  EXPECT_EQ(after.records[5].size, 2u);
  EXPECT_EQ(ReadEntryOf(c, this->N("e")), std::string(10, 'e'));
  EXPECT_EQ(ReadEntryOf(c, this->N("f")), std::string(20, 'f'));
  EXPECT_EQ(ReadEntryOf(c, this->N("a")), "aaaa");
  EXPECT_EQ(ReadEntryOf(c, this->N("b")), "bb");
  EXPECT_EQ(ReadEntryOf(c, this->N("c")), "ccc");
}

TYPED_TEST(ContainerStorage, ReplacementLeavesTheOldBytesUntilTheNewEntryIsWhole) {
  typename TestFixture::Container c;
  ASSERT_EQ(c.Open(this->P("rep.dat"), 8), 1);
  ASSERT_EQ(c.AddFile(this->Source("s", "old-bytes!"), this->N("x")), 1);
  // The new bytes are stored before the old entry is freed, so no free slot exists yet and they go
  // behind the old ones.
  ASSERT_EQ(c.AddFile(this->Source("s", "new-bytes!"), this->N("x")), 1);
  const auto dir = ReadDirectoryOf(this->dir_ / "rep.dat");
  // The old entry's place became free; the new one lies elsewhere.
  ASSERT_TRUE(dir.records[0].free);
  EXPECT_GE(dir.records[0].size, 10u);
  // The data area starts at the file's first byte. Freeing changes the directory only, so the old
  // bytes can still be seen.
  EXPECT_EQ(ReadAll(this->dir_ / "rep.dat").substr(0, 10), "old-bytes!");
  EXPECT_EQ(ReadEntryOf(c, this->N("x")), "new-bytes!");
}

TYPED_TEST(ContainerStorage, DeletingTheOnlyEntryLeavesAnEmptyContainer) {
  {
    typename TestFixture::Container c;
    ASSERT_EQ(c.Open(this->P("one.dat"), 8), 1);
    ASSERT_EQ(c.AddFile(this->Source("s", "content"), this->N("only")), 1);
    ASSERT_EQ(c.Delete(this->N("only")), 1);
    ASSERT_EQ(c.Close(), 1);
  }
  // 16 bytes of header and 12 of trailer: the 7 freed bytes and their free record are gone too,
  // not kept as an empty slot.
  EXPECT_EQ(ReadAll(this->dir_ / "one.dat").size(), 28u);
  typename TestFixture::Container c;
  ASSERT_EQ(c.Open(this->P("one.dat"), 4), 1);
  EXPECT_EQ(c.Exists(this->N("only")), -1);
  ASSERT_EQ(c.AddFile(this->Source("s", "again"), this->N("next")), 1);
  EXPECT_EQ(ReadEntryOf(c, this->N("next")), "again");
}

TYPED_TEST(ContainerStorage, ZeroByteEntriesAndReadsAtTheEnd) {
  typename TestFixture::Container c;
  ASSERT_EQ(c.Open(this->P("z.dat"), 8), 1);
  ASSERT_EQ(c.AddFile(this->Source("empty", ""), this->N("empty")), 1);
  ASSERT_EQ(c.AddFile(this->Source("s", "0123456789"), this->N("ten")), 1);
  EXPECT_EQ(ReadEntryOf(c, this->N("empty")), "");
  const auto h = c.OpenFile(this->N("ten"), GENERIC_READ, OPEN_EXISTING);
  ASSERT_GE(h, 0);
  char buffer[32] = {};
  // The last argument is the origin: 0 the start, 1 the current position, 2 the end of the entry.
  ASSERT_TRUE(c.Seek(h, 7, 0));
  EXPECT_EQ(c.Read(h, buffer, 32), 3u); // only up to the end of the entry
  EXPECT_EQ(std::string(buffer, 3), "789");
  ASSERT_TRUE(c.Seek(h, 100, 0)); // beyond the end: held at the end
  EXPECT_EQ(c.Tell(h), 10u);
  EXPECT_EQ(c.Read(h, buffer, 32), 0u);
  // 4 back from 10 is position 6; the two bytes read leave the position at 8.
  ASSERT_TRUE(c.Seek(h, -4, 2));
  EXPECT_EQ(c.Read(h, buffer, 2), 2u);
  EXPECT_EQ(std::string(buffer, 2), "67");
  // 100 back from 8 would lie before the start. A read handle is held at 0 and the call succeeds,
  // whereas a write handle refuses such a seek.
  ASSERT_TRUE(c.Seek(h, -100, 1));
  EXPECT_EQ(c.Tell(h), 0u);
  EXPECT_TRUE(c.CloseHandle(h));
}

TYPED_TEST(ContainerStorage, ReadOnlyModeRefusesChanges) {
  {
    typename TestFixture::Container c;
    ASSERT_EQ(c.Open(this->P("ro.dat"), 8), 1);
    ASSERT_EQ(c.AddFile(this->Source("s", "kept"), this->N("k")), 1);
  }
  const std::string before = ReadAll(this->dir_ / "ro.dat");
  typename TestFixture::Container c;
  ASSERT_EQ(c.Open(this->P("ro.dat"), 2), 1);
  EXPECT_EQ(c.AddFile(this->Source("s", "x"), this->N("n")), -18);
  EXPECT_EQ(c.Delete(this->N("k")), -18);
  EXPECT_EQ(c.OpenFile(this->N("n"), GENERIC_WRITE, CREATE_ALWAYS), -18);
  typename TypeParam::FileInfo info;
  ASSERT_EQ(c.GetFileInfo(this->N("k"), info), 1);
  // Unlike the other changes this answers 1 in read-only mode; the comparison at the end shows
  // that the file stays the same byte for byte.
  EXPECT_EQ(c.SetFileInfo(this->N("k"), info), 1);
  EXPECT_EQ(c.Close(), 1);
  EXPECT_EQ(ReadAll(this->dir_ / "ro.dat"), before);
}

TYPED_TEST(ContainerStorage, OpenResults) {
  typename TestFixture::Container c;
  // Three failures, three codes: -1 when no new container can be made, -5 when the file is absent,
  // -7 when it is not a container.
  EXPECT_EQ(c.Open(this->P("missing\\c.dat"), 8), -1);
  EXPECT_EQ(c.Open(this->P("none.dat"), 4), -5);
  WriteAll(this->dir_ / "plain.txt", "not a container at all");
  EXPECT_EQ(c.Open(this->P("plain.txt"), 2), -7);
  EXPECT_EQ(c.IsOpen(), false);
  ASSERT_EQ(c.Open(this->P("plain.txt"), 12), 1); // not a container: a new one is made
  EXPECT_EQ(c.Open(this->P("plain.txt"), 12), -4);
  ASSERT_EQ(c.Close(), 1);
  EXPECT_EQ(c.Close(), -6);
  EXPECT_EQ(ReadAll(this->dir_ / "plain.txt").size(), 28u);
  ASSERT_EQ(c.Open(this->P("plain.txt"), 12), 1); // now it is one: used as it is
  EXPECT_EQ(c.Exists(this->N("x")), -1);
  ASSERT_EQ(c.Close(), 1);
  EXPECT_EQ(c.Exists(this->N("x")), -6);
  EXPECT_EQ(c.AddFile(this->Source("s", "x"), this->N("x")), -6);
  EXPECT_EQ(c.Flush(), -6);
}

TYPED_TEST(ContainerStorage, ModeEightKeepsTheOldFileUntilTheNewOneIsWritten) {
  {
    typename TestFixture::Container c;
    ASSERT_EQ(c.Open(this->P("m8.dat"), 8), 1);
    ASSERT_EQ(c.AddFile(this->Source("s", "previous"), this->N("p")), 1);
  }
  const std::string before = ReadAll(this->dir_ / "m8.dat");
  typename TestFixture::Container c;
  ASSERT_EQ(c.Open(this->P("m8.dat"), 8), 1);
  EXPECT_EQ(c.Exists(this->N("p")), -1); // the new container starts empty
  // Old and new exist side by side: c already answers from the new container while the file under
  // the real name is still the old one.
  EXPECT_EQ(ReadAll(this->dir_ / "m8.dat"), before);
  ASSERT_EQ(c.AddFile(this->Source("s", "replacement"), this->N("r")), 1);
  // The first write-back puts the new container in place of the old file, before any Close; from
  // here the entry p is lost.
  EXPECT_NE(ReadAll(this->dir_ / "m8.dat"), before);
  ASSERT_EQ(c.Close(), 1);
  typename TestFixture::Container again;
  ASSERT_EQ(again.Open(this->P("m8.dat"), 2), 1);
  EXPECT_EQ(again.Exists(this->N("p")), -1);
  EXPECT_EQ(ReadEntryOf(again, this->N("r")), "replacement");
}

TYPED_TEST(ContainerStorage, WriteHandlesStreamIntoTheContainerOneAtATime) {
  typename TestFixture::Container c;
  ASSERT_EQ(c.Open(this->P("w.dat"), 8), 1);
  const auto h1 = c.OpenFile(this->N("one"), GENERIC_WRITE, CREATE_ALWAYS);
  const auto h2 = c.OpenFile(this->N("two"), GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_GE(h1, 0);
  ASSERT_GE(h2, 0);
  EXPECT_NE(h1, h2);
  // The first streams into the new container (mode 8), the second writes a temporary file.
  EXPECT_EQ(TempFilesIn(this->dir_.Path()).size(), 2u);
  EXPECT_EQ(c.Write(h1, "abc", 3), 3u);
  EXPECT_EQ(c.GetSize(h1), 3u);
  EXPECT_EQ(c.Read(h1, nullptr, 0), 0u);
  // Cuts abc to ab and pulls the position back from 3 to 2, the new end.
  EXPECT_TRUE(c.SetEnd(h1, 2));
  EXPECT_EQ(c.Tell(h1), 2u);
  EXPECT_EQ(c.Exists(this->N("one")), -1); // nothing changes before the handle is closed
  EXPECT_TRUE(c.CloseHandle(h1));
  EXPECT_EQ(ReadEntryOf(c, this->N("one")), "ab");
  EXPECT_EQ(c.Write(h2, "xyz", 3), 3u);
  EXPECT_TRUE(c.CloseHandle(h2));
  EXPECT_EQ(ReadEntryOf(c, this->N("two")), "xyz");
  // Adding from a file writes the directory back: the new container is in place.
  EXPECT_TRUE(TempFilesIn(this->dir_.Path()).empty());
  // Seeks of a streaming handle: beyond the end leaves zeros, before the start is refused.
  const auto h3 = c.OpenFile(this->N("three"), GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_GE(h3, 0);
  // The entry grows in steps: two zeros and z give 3 bytes; the step of -4 from position 3 would
  // reach -1 and is refused; -3 from the end leads to 0, where a replaces the first zero.
  EXPECT_TRUE(c.Seek(h3, 2, 0));
  EXPECT_EQ(c.Write(h3, "z", 1), 1u);
  EXPECT_FALSE(c.Seek(h3, -4, 1));
  EXPECT_TRUE(c.Seek(h3, -3, 2));
  EXPECT_EQ(c.Write(h3, "a", 1), 1u);
  EXPECT_TRUE(c.CloseHandle(h3));
  EXPECT_EQ(ReadEntryOf(c, this->N("three")), std::string("a\0z", 3));
  EXPECT_EQ(c.OpenFile(this->N("x"), GENERIC_WRITE, OPEN_EXISTING), -1);
  const auto open = c.OpenFile(this->N("open"), GENERIC_WRITE, CREATE_ALWAYS);
  EXPECT_EQ(c.Write(open, "lost", 4), 4u);
  ASSERT_EQ(c.Close(), 1); // the open write handle goes without an entry
  EXPECT_TRUE(TempFilesIn(this->dir_.Path()).empty());
  typename TestFixture::Container again;
  ASSERT_EQ(again.Open(this->P("w.dat"), 2), 1);
  EXPECT_EQ(again.Exists(this->N("open")), -1);
  EXPECT_EQ(ReadEntryOf(again, this->N("one")), "ab");
  EXPECT_EQ(ReadEntryOf(again, this->N("two")), "xyz");
  EXPECT_EQ(ReadEntryOf(again, this->N("three")), std::string("a\0z", 3));
}

TYPED_TEST(ContainerStorage, StreamedEntriesReachTheDiskWithOneDirectory) {
  {
    typename TestFixture::Container c;
    ASSERT_EQ(c.Open(this->P("s.dat"), 8), 1);
    ASSERT_TRUE(WriteEntryOf(c, this->N("a"), "first"));
    ASSERT_EQ(c.Close(), 1);
  }
  const std::string before = ReadAll(this->dir_ / "s.dat");
  typename TestFixture::Container c;
  ASSERT_EQ(c.Open(this->P("s.dat"), 4), 1);
  for (int i = 0; i < 20; ++i)
    ASSERT_TRUE(WriteEntryOf(c, this->N(i % 2 ? "A" : "b"), Content(i, 300))) << i;
  // Until the write-back the old container stays in front of the new bytes, untouched.
  EXPECT_EQ(ReadAll(this->dir_ / "s.dat").substr(0, before.size()), before);
  // Lookups go by the directory in memory, so the last of the ten versions is found before the new
  // directory is on disk.
  EXPECT_EQ(ReadEntryOf(c, this->N("A")), Content(19, 300));
  EXPECT_EQ(c.Exists(this->N("a")), -1); // replaced by "A", names compared without case
  ASSERT_EQ(c.Flush(), 1);
  const auto dir = ReadDirectoryOf(this->dir_ / "s.dat");
  std::size_t named = 0;
  // Free records are left out: places of replaced versions may remain in the directory, but only
  // one entry each for A and b.
  for (const auto& record : dir.records) named += record.free ? 0 : 1;
  EXPECT_EQ(named, 2u);
  EXPECT_EQ(c.Close(), 1);
  typename TestFixture::Container again;
  ASSERT_EQ(again.Open(this->P("s.dat"), 2), 1);
  EXPECT_EQ(ReadEntryOf(again, this->N("A")), Content(19, 300));
  EXPECT_EQ(ReadEntryOf(again, this->N("b")), Content(18, 300));
}

TYPED_TEST(ContainerStorage, StaleAndForeignHandlesAreRefused) {
  typename TestFixture::Container c, other;
  ASSERT_EQ(c.Open(this->P("h.dat"), 8), 1);
  ASSERT_EQ(other.Open(this->P("h2.dat"), 8), 1);
  ASSERT_EQ(c.AddFile(this->Source("s", "data"), this->N("d")), 1);
  ASSERT_EQ(other.AddFile(this->Source("s", "else"), this->N("d")), 1);
  // Both containers got the same steps and hold an entry d, so a handle that was just a position
  // in its own table would fit c as well.
  const auto foreign = other.OpenFile(this->N("d"), GENERIC_READ, OPEN_EXISTING);
  const auto mine = c.OpenFile(this->N("d"), GENERIC_READ, OPEN_EXISTING);
  ASSERT_GE(foreign, 0);
  ASSERT_GE(mine, 0);
  char buffer[8];
  for (const StorageHandle bad :
       {foreign, StorageHandle(0), StorageHandle(-1), StorageHandle(12345),
        StorageHandle(0x7FFFFFFFFFFFFFFF), mine + 1000}) {
    // A refusal looks like an empty result: 0 for counts, sizes and positions, false for the rest.
    // Callers cannot tell a bad handle from an empty entry by a size of 0.
    EXPECT_EQ(c.Read(bad, buffer, 8), 0u);
    EXPECT_EQ(c.Write(bad, "x", 1), 0u);
    EXPECT_FALSE(c.Seek(bad, 0, 0));
    EXPECT_EQ(c.GetSize(bad), 0u);
    EXPECT_EQ(c.Tell(bad), 0u);
    EXPECT_FALSE(c.SetEnd(bad, 0));
    EXPECT_FALSE(c.CloseHandle(bad));
  }
  EXPECT_EQ(c.Write(mine, "x", 1), 0u); // a read handle does not write
  EXPECT_FALSE(c.SetEnd(mine, 0));
  EXPECT_TRUE(c.CloseHandle(mine));
  EXPECT_FALSE(c.CloseHandle(mine)); // closed already
  EXPECT_EQ(c.Read(mine, buffer, 8), 0u);
  EXPECT_TRUE(other.CloseHandle(foreign));
}

TYPED_TEST(ContainerStorage, AnEntryOpenForReadingIsNotFreedUnderIt) {
  typename TestFixture::Container c;
  ASSERT_EQ(c.Open(this->P("r.dat"), 8), 1);
  ASSERT_EQ(c.AddFile(this->Source("s", "steady"), this->N("e")), 1);
  const auto h = c.OpenFile(this->N("e"), GENERIC_READ, OPEN_EXISTING);
  const auto h2 = c.OpenFile(this->N("e"), GENERIC_READ, OPEN_EXISTING); // same thread again
  ASSERT_GE(h, 0);
  ASSERT_GE(h2, 0);
  // Freed bytes could be given to another entry while h still reads them, so each change that
  // would free e is refused, here with -4.
  EXPECT_EQ(c.Delete(this->N("e")), -4);
  // E names the same entry for a replacement, since case is ignored there.
  EXPECT_EQ(c.AddFile(this->Source("s", "other"), this->N("E")), -4);
  EXPECT_FALSE(WriteEntryOf(c, this->N("e"), "third"));
  char buffer[16] = {};
  EXPECT_EQ(c.Read(h, buffer, 16), 6u);
  EXPECT_EQ(std::string(buffer, 6), "steady");
  EXPECT_TRUE(c.CloseHandle(h));
  EXPECT_EQ(c.Delete(this->N("e")), -4); // the second handle is still open
  EXPECT_TRUE(c.CloseHandle(h2));
  EXPECT_EQ(c.Delete(this->N("e")), 1);
}

TYPED_TEST(ContainerStorage, ExtractWritesTheEntryWithItsTimes) {
  typename TestFixture::Container c;
  ASSERT_EQ(c.Open(this->P("x.dat"), 8), 1);
  ASSERT_EQ(c.AddFile(this->Source("s", "extract me"), this->N("e")), 1);
  typename TypeParam::FileInfo info;
  ASSERT_EQ(c.GetFileInfo(this->N("e"), info), 1);
  // A time long past, so the stamp on the extracted file cannot match by being the moment of
  // writing.
  info.lastWriteTime = platform::FileTimeFromUnix(1000000000, 0);
  ASSERT_EQ(c.SetFileInfo(this->N("e"), info), 1);
  // The target exists and is longer, 16 bytes against 10: a tail of the old text would show if
  // only its front were overwritten.
  WriteAll(this->dir_ / "out.txt", "previous content");
  ASSERT_EQ(c.ExtractFile(this->N("e"), this->P("out.txt")), 1);
  EXPECT_EQ(ReadAll(this->dir_ / "out.txt"), "extract me");
  platform::FileStatus status;
  ASSERT_TRUE(platform::QueryPathStatus(this->dir_ / "out.txt", status));
  EXPECT_EQ(status.lastWrite, info.lastWriteTime);
  EXPECT_EQ(c.ExtractFile(this->N("absent"), this->P("out2.txt")), -1);
  // -5 is about the target here, which cannot be created, while -1 above is about the entry.
  EXPECT_EQ(c.ExtractFile(this->N("e"), this->P("no\\such\\folder\\out.txt")), -5);
  EXPECT_TRUE(TempFilesIn(this->dir_.Path()).size() <= 1u); // only the new container (mode 8)
}

TYPED_TEST(ContainerStorage, FreeSpaceIsGivenBackWhenItOutgrowsTheEntries) {
  typename TestFixture::Container c;
  ASSERT_EQ(c.Open(this->P("grow.dat"), 8), 1);
  ASSERT_EQ(c.AddFile(this->Source("s", Content(1, 5000)), this->N("keep")), 1);
  const auto reader = c.OpenFile(this->N("keep"), GENERIC_READ, OPEN_EXISTING);
  for (int i = 0; i < 60; ++i)
    ASSERT_TRUE(WriteEntryOf(c, this->N("busy"), Content(i, 100000 + i))) << i;
  // The 60 versions come to about 6 million bytes, and the place of an earlier version is by
  // itself too small for a later, longer one. Staying under 400000 shows that the file is
  // rewritten without its free space.
  EXPECT_LT(ReadAll(this->dir_ / "grow.dat").size(), 4u * 100000u);
  // The read handle stays good across the rewrite.
  std::string bytes(5000, '\0');
  EXPECT_EQ(c.Read(reader, bytes.data(), 5000), 5000u);
  EXPECT_EQ(bytes, Content(1, 5000));
  EXPECT_TRUE(c.CloseHandle(reader));
  EXPECT_EQ(ReadEntryOf(c, this->N("busy")), Content(59, 100059));
  EXPECT_EQ(c.Close(), 1);
  EXPECT_TRUE(TempFilesIn(this->dir_.Path()).empty());
}

TYPED_TEST(ContainerStorage, EnumerationMatchesWithoutRegardToCase) {
  typename TestFixture::Container c;
  ASSERT_EQ(c.Open(this->P("e.dat"), 8), 1);
  for (const char* name : {"Lang\\de.lng", "lang\\en.LNG", "data7.dat", "dataX.dat", "readme"})
    ASSERT_EQ(c.AddFile(this->Source("s", name), this->N(name)), 1);
  auto count = [&](const std::string& pattern) {
    auto e = c.Enumerate(this->N(pattern));
    const unsigned n = e->Count();
    return n;
  };
  EXPECT_EQ(count("*"), 5u);
  EXPECT_EQ(count("LANG\\*.lng"), 2u);
  // # stands for one digit, so data7.dat matches and dataX.dat does not.
  EXPECT_EQ(count("DATA#.DAT"), 1u);
  // Only readme begins outside a to m; Lang counts as inside because case is ignored here too.
  EXPECT_EQ(count("[!a-m]*"), 1u);
  auto e = c.Enumerate(this->N("data?.dat"));
  ASSERT_EQ(e->Count(), 2u);
  const auto* first = e->Next();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(typename TypeParam::String(first->Name()), this->N("data7.dat"));
  typename TypeParam::String full = this->P("e.dat");
  // The full name is the container's path, two colons and the entry's name.
  full += this->N("::data7.dat");
  EXPECT_EQ(typename TypeParam::String(first->FullName()), full);
}

} // namespace
