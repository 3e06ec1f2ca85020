// StorageFile and the table of open containers: sharing, use counts, spellings of one file, and
// whole entries as records.
#include "storage/open_container_registry.h"
#include "storage/settings.h"
#include "storage/storage_file.h"

#include "storage_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace storage_test;
using namespace storage_constants;

namespace {

// Opens containers through StorageFile objects, or straight through the two process-wide tables,
// and checks who shares what. A test asks for one file in several ways, compares the container
// pointers and closes the users one by one: Close answers 0 while another user holds the container
// and 1 when the last one goes. The tables outlive a test, so what a test opens must be given
// back, and the fixture checks both tables afterwards.
class ContainerRegistry : public ::testing::Test {
protected:
  // Runs when the locals of the test body are gone but dir_ still exists, also after a failed
  // ASSERT. A container left here would be counted in the next test too.
  void TearDown() override {
    EXPECT_EQ(unfsws::GetUnfswsStorageRegistry().GetOpenCount(), 0u);
    EXPECT_EQ(unfs::GetUnfsStorageRegistry().GetOpenCount(), 0u);
  }
  ScratchFolder dir_;
};

TEST_F(ContainerRegistry, UsersOfOnePathShareOneContainer) {
  unfsws::StorageFile first, second;
  ASSERT_EQ(first.Open(dir_.Wide("shared.dat"), 8), 1);
  // The file is not on disk yet, and mode 4 does not make one: this succeeds only because the
  // table already holds the container.
  ASSERT_EQ(second.Open(dir_.Wide("shared.dat"), 4), 1);
  EXPECT_EQ(first.GetContainer(), second.GetContainer());
  // Refused because first already holds a container. The refusal must not add a use: with a third
  // use counted, the last Close below would answer 0 instead of 1.
  EXPECT_EQ(first.Open(dir_.Wide("shared.dat"), 4), -4);
  WriteAll(dir_ / "s.txt", "seen by both");
  ASSERT_EQ(first.AddFile(dir_.Wide("s.txt"), u"s"), 1);
  EXPECT_EQ(ReadEntryOf(second, std::u16string(u"s")), "seen by both");
  EXPECT_EQ(unfsws::GetUnfswsStorageRegistry().GetOpenCount(), 1u);
  EXPECT_EQ(first.Close(), 0); // the other user still holds it
  // A repeated Close of the same object must not give up the use that second still has; the Exists
  // after it shows the container is still there.
  EXPECT_EQ(first.Close(), -6);
  EXPECT_EQ(second.Exists(u"s"), 1);
  EXPECT_EQ(second.Close(), 1);
  // Reopened after Close.
  ASSERT_EQ(first.Open(dir_.Wide("shared.dat"), 2), 1);
  EXPECT_EQ(first.Exists(u"s"), 1);
  EXPECT_EQ(first.Close(), 1);
}

TEST_F(ContainerRegistry, TheFirstOpenersModeStays) {
  {
    unfsws::StorageFile make;
    ASSERT_EQ(make.Open(dir_.Wide("ro.dat"), 8), 1);
    ASSERT_EQ(make.Close(), 1);
  }
  unfsws::StorageFile reader, writer;
  // make is closed by now, so the container is opened afresh and reader is the first opener, whose
  // mode 2 then holds for both.
  ASSERT_EQ(reader.Open(dir_.Wide("ro.dat"), 2), 1);
  // Asking for mode 4 succeeds with 1 all the same; the read-only mode shows only when a change is
  // tried.
  ASSERT_EQ(writer.Open(dir_.Wide("ro.dat"), 4), 1);
  WriteAll(dir_ / "x.txt", "x");
  EXPECT_EQ(writer.AddFile(dir_.Wide("x.txt"), u"x"), -18);
  EXPECT_EQ(writer.OpenFile(u"x", GENERIC_WRITE, CREATE_ALWAYS), -18);
  EXPECT_EQ(writer.Close(), 0);
  EXPECT_EQ(reader.Close(), 1);
}

TEST_F(ContainerRegistry, SpellingsOfOneFileShareItsContainer) {
  std::filesystem::create_directory(dir_ / "Sub");
  {
    unfsws::StorageFile make;
    ASSERT_EQ(make.Open(dir_.Wide("Sub/Data.dat"), 8), 1);
    ASSERT_EQ(make.Close(), 1);
  }
  std::filesystem::create_symlink(dir_ / "Sub" / "Data.dat", dir_ / "link.dat");
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir_.Path());
  unfsws::StorageFile a, b, c, d, e;
  ASSERT_EQ(a.Open(dir_.Wide("Sub/Data.dat"), 4), 1);
  ASSERT_EQ(b.Open(u"Sub\\Data.dat", 4), 1);               // relative, Windows separators
  ASSERT_EQ(c.Open(dir_.Wide("sub/x/../DATA.DAT"), 4), 1); // case and ".." differ
  ASSERT_EQ(d.Open(u"link.dat", 4), 1);                    // a link to it
  ASSERT_EQ(e.Open(dir_.Narrow("Sub/Data.dat"), 4), 1);    // the 8-bit form of the path
  // Set back before the closes: b and d must find their container again although their relative
  // paths now lead elsewhere.
  std::filesystem::current_path(old);
  for (auto* other : {&b, &c, &d, &e}) EXPECT_EQ(other->GetContainer(), a.GetContainer());
  EXPECT_EQ(unfsws::GetUnfswsStorageRegistry().GetOpenCount(), 1u);
  for (auto* user : {&b, &c, &d, &e}) EXPECT_EQ(user->Close(), 0);
  EXPECT_EQ(a.Close(), 1);
}

TEST_F(ContainerRegistry, ANewContainerIsFoundBeforeItIsOnDisk) {
  unfsws::StorageFile a, b;
  ASSERT_EQ(a.Open(dir_.Wide("new.dat"), 8), 1);
  ASSERT_FALSE(std::filesystem::exists(dir_ / "new.dat"));
  // With no file to look at, the two spellings can match only by their path. Mode 8 does not start
  // a second empty container here but joins the first.
  ASSERT_EQ(b.Open(dir_.Wide("./new.dat"), 8), 1);
  EXPECT_EQ(a.GetContainer(), b.GetContainer());
  EXPECT_EQ(b.Close(), 0);
  EXPECT_EQ(a.Close(), 1);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "new.dat"));
}

TEST_F(ContainerRegistry, OpenFailuresAnswerZeroAndClosedStorageAnswersNotOpen) {
  unfsws::StorageFile file;
  // The container's own Open tells these three cases apart as -1, -5 and -7; StorageFile answers 0
  // for all of them.
  EXPECT_EQ(file.Open(dir_.Wide("missing/x.dat"), 8), 0);
  EXPECT_EQ(file.Open(dir_.Wide("absent.dat"), 4), 0);
  WriteAll(dir_ / "text.txt", "plain text");
  EXPECT_EQ(file.Open(dir_.Wide("text.txt"), 2), 0);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(std::u16string(file.GetPath()), u"");
  unfs::Settings record;
  EXPECT_EQ(file.ReadSettings(u"x", record), -6);
  EXPECT_EQ(file.WriteSettings(u"x", record), -6);
  EXPECT_EQ(file.Exists(u"x"), -6);
  EXPECT_EQ(file.Delete(u"x"), -6);
  EXPECT_EQ(file.OpenFile(u"x", GENERIC_READ, OPEN_EXISTING), -6);
  EXPECT_EQ(file.Enumerate(u"*"), nullptr);
  EXPECT_EQ(file.Flush(), -6);
  EXPECT_EQ(file.Close(), -6);
  EXPECT_EQ(file.IsStorage(dir_.Wide("text.txt")), -2);
}

TEST_F(ContainerRegistry, RecordsRoundTripByteForByte) {
  unfs::Settings written;
  written.SelectKey(1).WriteInt32(42);
  written.SelectNamedKey("name").WriteWString(u"value \u00E9");
  unfs::Settings child;
  child.SelectKey(3).WriteDouble(2.5);
  written.SelectKey(100).WriteNested(child);
  {
    unfsws::StorageFile file;
    ASSERT_EQ(file.Open(dir_.Wide("variable.dat"), 8), 1);
    ASSERT_EQ(file.WriteSettings(u"storage_base.dat", written), 1);
    // An empty record can be written but not read back: the read below answers -6, while a name
    // that is absent gives -5.
    unfs::Settings empty;
    ASSERT_EQ(file.WriteSettings("empty.dat", empty), 1); // the 8-bit name form
    ASSERT_EQ(file.Close(), 1);
  }
  unfsws::StorageFile file;
  ASSERT_EQ(file.Open(dir_.Wide("variable.dat"), 4), 1);
  unfs::Settings read;
  ASSERT_EQ(file.ReadSettings(u"storage_base.dat", read), 1);
  EXPECT_TRUE(read.IsReadMode());
  ASSERT_EQ(read.GetRecordSize(), written.GetRecordSize());
  EXPECT_EQ(
      std::string(reinterpret_cast<const char*>(read.GetRecordData()), read.GetRecordSize()),
      std::string(reinterpret_cast<const char*>(written.GetRecordData()), written.GetRecordSize()));
  std::int32_t value = 0;
  read.SelectKey(1).ReadInt32(value);
  EXPECT_EQ(value, 42);
  unfs::Settings untouched;
  EXPECT_EQ(file.ReadSettings(u"empty.dat", untouched), -6);
  EXPECT_EQ(file.ReadSettings(u"absent", untouched), -5);
  EXPECT_EQ(file.Close(), 1);
}

TEST_F(ContainerRegistry, EightBitFlavourHasItsOwnTable) {
  unfs::StorageFile narrow;
  unfsws::StorageFile wide;
  ASSERT_EQ(narrow.Open(dir_.Narrow("defdata.dat"), 8), 1);
  EXPECT_EQ(unfs::GetUnfsStorageRegistry().GetOpenCount(), 1u);
  EXPECT_EQ(unfsws::GetUnfswsStorageRegistry().GetOpenCount(), 0u);
  unfs::Settings bag(true);
  bag.SelectKey(0).WriteInt32(0).WriteInt32(1);
  ASSERT_EQ(narrow.WriteSettings("_defdata", bag), 1);
  ASSERT_EQ(narrow.Close(), 1);
  ASSERT_EQ(narrow.Open(dir_.Narrow("defdata.dat"), 4), 1);
  unfs::Settings read(true);
  ASSERT_EQ(narrow.ReadSettings("_defdata", read), 1);
  std::int32_t zero = -1, count = 0;
  read.SelectKey(0).ReadInt32(zero).ReadInt32(count);
  EXPECT_EQ(zero, 0);
  EXPECT_EQ(count, 1);
  // The 8-bit storage writes the name as bytes; the wide one decodes it from the ANSI code page.
  ASSERT_EQ(wide.Open(dir_.Wide("defdata.dat"), 2), 1);
  // narrow still has the file open, so one file now has two containers, one in each table; sharing
  // does not cross the tables.
  EXPECT_EQ(wide.Exists(u"_defdata"), 1);
  EXPECT_EQ(wide.Close(), 1);
  EXPECT_EQ(narrow.Close(), 1);
}

TEST_F(ContainerRegistry, ReleaseAllClosesWhatIsLeftOpen) {
  auto* container = unfsws::GetUnfswsStorageRegistry().Acquire(dir_.Wide("left.dat"), 8);
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(unfsws::GetUnfswsStorageRegistry().Acquire(dir_.Wide("left.dat"), 2), container);
  EXPECT_EQ(container->GetUseCount(), 2);
  EXPECT_FALSE(unfsws::GetUnfswsStorageRegistry().Release(dir_.Wide("left.dat"), false));
  // One use is left after the Release above; ReleaseAll closes the container regardless of it.
  unfsws::GetUnfswsStorageRegistry().ReleaseAll();
  EXPECT_EQ(unfsws::GetUnfswsStorageRegistry().GetOpenCount(), 0u);
  EXPECT_FALSE(unfsws::GetUnfswsStorageRegistry().Release(dir_.Wide("left.dat"), true));
  EXPECT_EQ(ReadAll(dir_ / "left.dat").size(), 28u); // flushed: an empty container
}

} // namespace
