// Failures part-way through a change: a write that fails after N bytes (the file layer's fault
// hook), a full disk (a file-size limit in a child process) and a crash (a child process that
// dies after N bytes). Every failed change must leave the container as it was, and report the
// failure; a crash must leave a file that reads as the container before the change, whole.
#include "platform/base/native_file.h"
#include "storage/container_storage.h"
#include "storage/settings.h"
#include "storage/storage_file.h"

#include "storage_test_util.h"

#include "common/test_integration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

using namespace storage_test;
using namespace storage_constants;

namespace {

// Switches the write fault on for one scope.
class WriteFault {
public:
  explicit WriteFault(std::int64_t bytes) { TestPlatform().SetWriteBudget(bytes); }
  ~WriteFault() { TestPlatform().SetWriteBudget(-1); }
};

// The process dies once this many bytes are written (a write that crosses the limit is cut short
// there first), with no chance to clean up.
class CrashAfterBytes : public TestIntegration {
public:
  static constexpr int kCrashed = 77;
  explicit CrashAfterBytes(std::int64_t bytes) : left_(bytes) {}
  std::size_t WritableBytes(std::size_t count) override {
    if (static_cast<std::int64_t>(count) <= left_) return count;
    dying_ = true;
    return static_cast<std::size_t>(left_);
  }
  void CountWrittenBytes(std::size_t count) override {
    left_ -= static_cast<std::int64_t>(count);
    if (dying_) std::_Exit(kCrashed);
  }

private:
  std::int64_t left_;
  bool dying_ = false;
};

struct CrashRun {
  std::int64_t bytes = 0;
  std::function<bool()> change;
};

// In the child: 0 when the change finished, 1 when it failed, kCrashed when the process died.
int RunUntilCrash(void* context) {
  auto* run = static_cast<CrashRun*>(context);
  CrashAfterBytes crash(run->bytes);
  platform::InstallIntegration(&crash);
  return run->change() ? 0 : 1;
}

class ContainerFault : public ::testing::Test {
protected:
  void SetUp() override {
    unfsws::StorageOpenFile c;
    ASSERT_EQ(c.Open(Path(), 8), 1);
    for (int i = 0; i < 5; ++i) {
      entries_[Name(i)] = Content(i, 700 + 300 * i);
      ASSERT_TRUE(WriteEntryOf(c, Name(i), entries_[Name(i)]));
    }
    ASSERT_EQ(c.Close(), 1);
    original_ = ReadAll(dir_ / "f.dat");
  }

  std::u16string Path() const { return dir_.Wide("f.dat"); }
  static std::u16string Name(int i) { return u"entry" + std::u16string(1, char16_t(u'0' + i)); }

  // The container holds exactly the expected entries.
  void ExpectEntries(const std::map<std::u16string, std::string>& expected) {
    unfsws::StorageOpenFile c;
    ASSERT_EQ(c.Open(Path(), 2), 1);
    auto e = c.Enumerate(u"*");
    EXPECT_EQ(e->Count(), expected.size());
    for (const auto& [name, bytes] : expected) EXPECT_EQ(ReadEntryOf(c, name), bytes);
  }

  // Runs change with the fault after 0, step, 2 step, ... bytes until it succeeds. Each failed
  // attempt must answer failure (failureCode, or anything but 1 when it is 0) and leave the
  // container holding what it held; with sameBytes, the file stays byte for byte as it was (a
  // change that writes into free space alters only bytes that nothing reads). Answers the number
  // of failed attempts.
  template <class Change> int Sweep(int step, int failureCode, bool sameBytes, Change change) {
    int failures = 0;
    for (std::int64_t n = 0;; n += step) {
      const std::string before = ReadAll(dir_ / "f.dat");
      unfsws::StorageOpenFile c;
      EXPECT_EQ(c.Open(Path(), 4), 1);
      int result = 0;
      {
        WriteFault fault(n);
        result = change(c);
      }
      if (result == 1) {
        EXPECT_EQ(c.Close(), 1);
        return failures;
      }
      ++failures;
      if (failureCode) {
        EXPECT_EQ(result, failureCode) << "after " << n << " bytes";
      }
      if (sameBytes) {
        EXPECT_TRUE(ReadAll(dir_ / "f.dat") == before) << "after " << n << " bytes";
      }
      EXPECT_EQ(c.Close(), 1);
      if (sameBytes) {
        EXPECT_TRUE(ReadAll(dir_ / "f.dat") == before) << "after " << n << " bytes";
      }
      ExpectEntries(entries_);
      EXPECT_TRUE(TempFilesIn(dir_.Path()).empty());
      if (n > 10'000'000) return failures;
    }
  }

  // Runs change in a child process that dies after 0, step, 2 step, ... bytes written, until the
  // change finishes. After every crash the file must read as the container before the change,
  // with all its entries, and opening it for writing must give back the old file byte for byte.
  // Answers the number of crashes.
  int CrashSweep(int step, const std::function<bool()>& change) {
    int crashes = 0;
    for (std::int64_t n = 0; n < 10'000'000; n += step) {
      WriteAll(dir_ / "f.dat", original_);
      CrashRun run{n, change};
      const int status = platform::RunWithFileSizeLimit(~0ull, RunUntilCrash, &run);
      if (status == 0) return crashes;
      EXPECT_EQ(status, CrashAfterBytes::kCrashed) << "after " << n << " bytes";
      if (status != CrashAfterBytes::kCrashed) return crashes;
      ++crashes;
      EXPECT_EQ(unfsws::IsContainerFile(Path()), 1) << "after " << n << " bytes";
      ExpectEntries(entries_);
      if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "after " << n << " bytes";
        return crashes;
      }
      unfsws::StorageOpenFile c;
      EXPECT_EQ(c.Open(Path(), 4), 1);
      EXPECT_EQ(c.Close(), 1);
      EXPECT_TRUE(ReadAll(dir_ / "f.dat") == original_) << "after " << n << " bytes";
    }
    return crashes;
  }

  ScratchFolder dir_;
  std::map<std::u16string, std::string> entries_;
  std::string original_;
};

TEST_F(ContainerFault, FailedAdditionLeavesTheContainerAsItWas) {
  WriteAll(dir_ / "new.bin", Content(99, 9000));
  const int failures = Sweep(37, -8, true, [&](unfsws::StorageOpenFile& c) {
    return c.AddFile(dir_.Wide("new.bin"), u"added");
  });
  EXPECT_GT(failures, 200); // the data and the directory were both cut at many places
  entries_[u"added"] = Content(99, 9000);
  ExpectEntries(entries_); // nothing lost, and the successful attempt added it
}

TEST_F(ContainerFault, FailedReplacementKeepsTheOldEntry) {
  const int failures = Sweep(23, 0, true, [&](unfsws::StorageOpenFile& c) {
    return WriteEntryOf(c, Name(2), Content(42, 2500)) ? 1 : 0;
  });
  EXPECT_GT(failures, 100);
  entries_[Name(2)] = Content(42, 2500);
  ExpectEntries(entries_);
}

TEST_F(ContainerFault, FailedReplacementByAddFileAnswersTheWriteFailure) {
  WriteAll(dir_ / "smaller.bin", "short");
  const int failures = Sweep(1, -8, false, [&](unfsws::StorageOpenFile& c) {
    return c.AddFile(dir_.Wide("smaller.bin"), u"ENTRY3");
  });
  EXPECT_GT(failures, 5);
  entries_.erase(Name(3));
  entries_[u"ENTRY3"] = "short";
  ExpectEntries(entries_);
}

TEST_F(ContainerFault, FailedDeletionKeepsTheEntry) {
  const int failures =
      Sweep(11, -8, true, [&](unfsws::StorageOpenFile& c) { return c.Delete(Name(1)); });
  EXPECT_GT(failures, 20);
  entries_.erase(Name(1));
  ExpectEntries(entries_);
}

TEST_F(ContainerFault, FailedWriteBackIsReportedByFlushAndClose) {
  unfsws::StorageFile file;
  ASSERT_EQ(file.Open(Path(), 4), 1);
  unfsws::FileInfo info;
  ASSERT_EQ(file.GetFileInfo(Name(0), info), 1);
  info.attributes = 0x21;
  ASSERT_EQ(file.SetFileInfo(Name(0), info), 1);
  {
    WriteFault fault(10);
    EXPECT_EQ(file.Flush(), -8);
    EXPECT_EQ(file.Close(), 0);
  }
  EXPECT_TRUE(ReadAll(dir_ / "f.dat") == original_);
  ExpectEntries(entries_);
}

TEST_F(ContainerFault, FailedWriteOfANewContainerLeavesTheOldFile) {
  unfsws::StorageOpenFile c;
  ASSERT_EQ(c.Open(Path(), 8), 1);
  {
    WriteFault fault(100);
    EXPECT_FALSE(WriteEntryOf(c, u"fresh", Content(5, 5000)));
    EXPECT_EQ(c.Close(), -8);
  }
  EXPECT_TRUE(ReadAll(dir_ / "f.dat") == original_);
  EXPECT_TRUE(TempFilesIn(dir_.Path()).empty());
}

TEST_F(ContainerFault, WriteSettingsFailuresKeepThePreviousRecord) {
  unfs::Settings previous;
  previous.SelectKey(1).WriteInt32(111);
  {
    unfsws::StorageFile file;
    ASSERT_EQ(file.Open(Path(), 4), 1);
    ASSERT_EQ(file.WriteSettings(u"record", previous), 1);
    ASSERT_EQ(file.Close(), 1);
  }
  unfs::Settings next;
  next.SelectKey(1).WriteInt32(222);
  next.SelectKey(2).WriteString(std::string(3000, 'x'));
  // The record's bytes cut at the start and part-way, and (-1) the write-back after them.
  for (const auto& [bytes, code] : {std::pair{0, -8}, std::pair{100, -8}, std::pair{-1, 1}}) {
    unfsws::StorageFile file;
    ASSERT_EQ(file.Open(Path(), 4), 1);
    {
      WriteFault fault(bytes < 0 ? -1 : bytes);
      EXPECT_EQ(file.WriteSettings(u"record", next), code) << bytes;
    }
    if (bytes < 0) {
      WriteFault fault(10);
      EXPECT_EQ(file.Flush(), -8);
    }
    unfs::Settings read;
    ASSERT_EQ(file.ReadSettings(u"record", read), 1);
    std::int32_t value = 0;
    read.SelectKey(1).ReadInt32(value);
    EXPECT_EQ(value, 111) << bytes;
    EXPECT_EQ(file.Close(), 1);
    EXPECT_TRUE(TempFilesIn(dir_.Path()).empty());
  }
}

TEST_F(ContainerFault, FailedWriteBackForgetsTheStreamedEntries) {
  // Entries written through handles reach the directory with the next write-back; when that
  // fails at any byte, they are gone, the entries they replaced are back, and the file is as it
  // was.
  for (std::int64_t n = 0; n < 2000; n += 29) {
    unfsws::StorageOpenFile c;
    ASSERT_EQ(c.Open(Path(), 4), 1);
    ASSERT_TRUE(WriteEntryOf(c, Name(1), Content(61, 900)));
    ASSERT_TRUE(WriteEntryOf(c, u"streamed", Content(62, 400)));
    // A streamed entry replaced before it reached the directory.
    ASSERT_TRUE(WriteEntryOf(c, u"STREAMED", Content(63, 300)));
    ASSERT_TRUE(WriteEntryOf(c, Name(1), Content(64, 200)));
    const auto reading = c.OpenFile(u"STREAMED", GENERIC_READ, OPEN_EXISTING);
    ASSERT_GE(reading, 0);
    {
      WriteFault fault(n);
      if (c.Flush() == 1) {
        EXPECT_TRUE(c.CloseHandle(reading));
        break;
      }
    }
    // A read handle on an entry that went is closed with it.
    char byte = 0;
    EXPECT_EQ(c.Read(reading, &byte, 1), 0u);
    EXPECT_FALSE(c.CloseHandle(reading));
    EXPECT_TRUE(ReadAll(dir_ / "f.dat") == original_) << "after " << n << " bytes";
    EXPECT_EQ(c.Exists(u"streamed"), -1);
    EXPECT_EQ(c.Exists(u"STREAMED"), -1);
    EXPECT_EQ(ReadEntryOf(c, Name(1)), entries_[Name(1)]);
    ASSERT_EQ(c.Close(), 1); // nothing left to write
    ExpectEntries(entries_);
  }
}

TEST_F(ContainerFault, CrashAtAnyByteLeavesTheOldContainerWhole) {
  WriteAll(dir_ / "new.bin", Content(70, 900));
  struct Case {
    const char* what;
    std::function<bool(unfsws::StorageOpenFile&)> change;
    std::map<std::u16string, std::string> added; // entries the finished change adds or replaces
    std::u16string deleted;
  };
  const std::vector<Case> cases = {
      {"entries streamed through write handles, one replacing",
       [&](unfsws::StorageOpenFile& c) {
         return WriteEntryOf(c, u"streamed", Content(50, 700)) &&
                WriteEntryOf(c, Name(2), Content(51, 300)) && c.Close() == 1;
       },
       {{u"streamed", Content(50, 700)}, {Name(2), Content(51, 300)}},
       u""},
      {"a disk file added",
       [&](unfsws::StorageOpenFile& c) {
         return c.AddFile(dir_.Wide("new.bin"), u"added") == 1 && c.Close() == 1;
       },
       {{u"added", Content(70, 900)}},
       u""},
      {"an entry deleted",
       [&](unfsws::StorageOpenFile& c) { return c.Delete(Name(1)) == 1 && c.Close() == 1; },
       {},
       Name(1)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    const int crashes = CrashSweep(3, [&] {
      unfsws::StorageOpenFile c;
      return c.Open(Path(), 4) == 1 && test.change(c);
    });
    EXPECT_GT(crashes, 100);
    // The run that finished made the change whole.
    std::map<std::u16string, std::string> after = entries_;
    for (const auto& [name, bytes] : test.added) after[name] = bytes;
    after.erase(test.deleted);
    ExpectEntries(after);
    WriteAll(dir_ / "f.dat", original_);
  }
}

TEST_F(ContainerFault, FailedExtractionLeavesTheTargetFile) {
  WriteAll(dir_ / "target.bin", "keep me");
  unfsws::StorageOpenFile c;
  ASSERT_EQ(c.Open(Path(), 2), 1);
  {
    WriteFault fault(100);
    EXPECT_EQ(c.ExtractFile(Name(4), dir_.Wide("target.bin")), -8);
  }
  EXPECT_EQ(ReadAll(dir_ / "target.bin"), "keep me");
  EXPECT_EQ(c.ExtractFile(Name(4), dir_.Wide("target.bin")), 1);
  EXPECT_EQ(ReadAll(dir_ / "target.bin"), entries_[Name(4)]);
}

TEST_F(ContainerFault, ShortReadOfARecordIsAFailure) {
  unfs::Settings record;
  record.SelectKey(7).WriteString(std::string(4000, 'r'));
  {
    unfsws::StorageFile file;
    ASSERT_EQ(file.Open(dir_.Wide("short.dat"), 8), 1);
    ASSERT_EQ(file.WriteSettings(u"r", record), 1);
    ASSERT_EQ(file.Close(), 1);
  }
  unfsws::StorageFile file;
  ASSERT_EQ(file.Open(dir_.Wide("short.dat"), 2), 1);
  // Another program cuts the file while it is open.
  std::filesystem::resize_file(dir_ / "short.dat", 1000);
  unfs::Settings read;
  read.SelectKey(1).WriteInt32(5);
  EXPECT_EQ(file.ReadSettings(u"r", read), -7);
  EXPECT_EQ(read.GetRecordSize(), 30u); // the record is left as it was
  EXPECT_FALSE(read.IsReadMode());
}

// A full disk: a file-size limit just above the container's size, in a child process.
struct FullDiskRun {
  std::u16string container;
  std::u16string source;
};

int AddUnderLimit(void* context) {
  const auto* run = static_cast<FullDiskRun*>(context);
  unfsws::StorageFile file;
  if (file.Open(run->container, 4) != 1) return 100;
  const int added = file.AddFile(run->source, u"big");
  unfs::Settings record;
  record.SelectKey(1).WriteString(std::string(50000, 's'));
  const int written = file.WriteSettings(u"record", record);
  const int closed = file.Close();
  // Exit code: 1 when both changes failed as expected and the close went well.
  return added == -8 && written == -8 && closed == 1 ? 1 : 50 + (added == -8) + 2 * (written == -8);
}

TEST_F(ContainerFault, FullDiskLosesNoEntry) {
  WriteAll(dir_ / "big.bin", Content(7, 200000));
  FullDiskRun run{Path(), dir_.Wide("big.bin")};
  const int status = platform::RunWithFileSizeLimit(original_.size() + 4096, AddUnderLimit, &run);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(ReadAll(dir_ / "f.dat") == original_);
  ExpectEntries(entries_);
  EXPECT_TRUE(TempFilesIn(dir_.Path()).empty());
}

} // namespace
