/*
 * Checks reading resources from PE files and from an added table that an ELF program can carry as
 * well. ResourceUpdate gathers changes between Begin and End, and End either writes or discards
 * them; ModuleResources then reads the file back and shows PE entries and added ones as one set.
 * Further tests cut, corrupt or remove files and check what is still listed and what is left on
 * disk.
 */
#include "platform/base/module_resources.h"
#include "platform/base/program_runner.h"

#include "platform/base/base_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::ModuleResources;
using platform::ResourceId;
using platform::ResourceUpdate;

namespace {

using vantorel_test::Bytes;
using vantorel_test::FilesBelow;
using vantorel_test::ReadAll;
using vantorel_test::TempFolder;
using vantorel_test::WriteAll;

const fs::path kData = fs::path(VANTOREL_TEST_DATA) / "modules";

} // namespace

TEST(ResourceId, NumbersTextsAndOrder) {
  // "#12" stands for the number 12, while "1" without the mark stays a text and differs from the
  // number 1. Texts ignore case. 70000 is kept as a text instead of being cut to 16 bits, which
  // would make it 4464.
  EXPECT_EQ(ResourceId(u"#12"), ResourceId(12));
  EXPECT_TRUE(ResourceId(u"#12").IsNumber());
  EXPECT_EQ(ResourceId(u"MainIcon"), ResourceId(u"MAINICON"));
  EXPECT_FALSE(ResourceId(u"#70000").IsNumber()); // beyond 16 bits: a text
  EXPECT_FALSE(ResourceId(u"1") == ResourceId(1));
  EXPECT_TRUE(ResourceId(u"ZZZ") < ResourceId(1)); // texts come before numbers
  EXPECT_TRUE(ResourceId(1) < ResourceId(2));
  EXPECT_TRUE(ResourceId(u"A") < ResourceId(u"B"));
}

TEST(ModuleResources, ReadsThePeResourceDirectory) {
  ModuleResources module;
  ASSERT_TRUE(module.Open(kData / "icons.dll"));
  const auto groups = module.EnumNames(platform::RT_GROUP_ICON);
  ASSERT_EQ(groups.size(), 2u);
  // The names come in the order of ResourceId, so the text stands before the number.
  EXPECT_EQ(groups[0], ResourceId(u"MAINICON"));
  EXPECT_EQ(groups[1], ResourceId(101));

  std::vector<BYTE> data;
  ASSERT_TRUE(module.Load(u"DATA", u"hello", data));
  EXPECT_EQ(data, Bytes("hello"));
  const platform::ResourceInfo* icon = module.Find(platform::RT_ICON, 2, 1033);
  ASSERT_NE(icon, nullptr);
  // A header of 40 bytes, 32 by 32 pixels of 4 bytes, and a mask of 32 rows with one bit per
  // pixel, 4 bytes each: 40 + 4096 + 128 = 4264.
  EXPECT_EQ(icon->size, 40u + 32 * 32 * 4 + 4 * 32);
  // A given language must match exactly: icon 2 exists in 1033, yet 1031 finds nothing.
  EXPECT_EQ(module.Find(platform::RT_ICON, 2, 1031), nullptr);
  EXPECT_EQ(module.Find(platform::RT_ICON, 9), nullptr);

  // The group names icons 1 and 2, in the 14-byte entries after its 6-byte header.
  ASSERT_TRUE(module.Load(platform::RT_GROUP_ICON, u"MAINICON", data));
  ASSERT_EQ(data.size(), 6u + 2 * 14);
  // Byte 4 is the low byte of the entry count. The icon number lies 12 bytes into its entry, so at
  // 18 for the first and at 32 for the second.
  EXPECT_EQ(data[4], 2);
  EXPECT_EQ(data[6 + 12], 1);
  EXPECT_EQ(data[6 + 14 + 12], 2);
}

TEST(ModuleResources, HostileOrCutPeFilesReadSafely) {
  TempFolder temp;
  const std::vector<BYTE> good = ReadAll(kData / "icons.dll");
  std::vector<std::vector<BYTE>> variants;
  // The minimum keeps the end of the copy inside the data when the file is shorter than the cut.
  for (std::size_t cut : {1u, 2u, 64u, 0x60u, 0x140u, 0x200u, 0x210u, 0x300u, 0x1000u})
    variants.emplace_back(good.begin(), good.begin() + std::min(cut, good.size()));
  // The fixed seed gives the same 200 damaged copies on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 200; ++i) {
    std::vector<BYTE> v = good;
    // Corrupt headers and the directory, where offsets and counts lie.
    for (int k = 0; k < 4; ++k) v[random() % 0x400] = static_cast<BYTE>(random());
    variants.push_back(std::move(v));
  }
  for (const auto& v : variants) {
    WriteAll(temp / "m.dll", v);
    ModuleResources module;
    // Even a file of one byte opens; damage may only show as missing items. What is listed must be
    // readable at its full size, so an item that reaches beyond the file must not appear in the
    // list.
    ASSERT_TRUE(module.Open(temp / "m.dll"));
    std::vector<BYTE> data;
    for (const auto& item : module.Items()) {
      EXPECT_TRUE(module.Read(item, data));
      EXPECT_EQ(data.size(), item.size);
    }
  }
  ModuleResources module;
  EXPECT_FALSE(module.Open(temp / "missing.dll"));
  EXPECT_FALSE(module.Open(*temp)); // a folder is no module
}

TEST(ResourceUpdate, OwnTableRoundTripOnAnElfThatStillRuns) {
  TempFolder temp;
  const fs::path exe = temp / "player";
  // A real program is copied because the test runs it after the update, and its bytes are kept to
  // compare at the end.
  fs::copy_file("/bin/true", exe);
  const std::vector<BYTE> original = ReadAll(exe);

  ResourceUpdate update;
  ASSERT_TRUE(update.Begin(exe, false));
  ASSERT_TRUE(update.Update(u"FILES", u"File1", 1033, "abc", 3));
  ASSERT_TRUE(update.Update(platform::RT_RCDATA, 7, 1033, "seven", 5));
  // The same type and name in another language is an entry of its own, so the four calls make four
  // entries.
  ASSERT_TRUE(update.Update(platform::RT_RCDATA, 7, 1031, "sieben", 6));
  // Only a null pointer deletes an entry; a valid pointer with size 0 stores one without data.
  ASSERT_TRUE(update.Update(platform::RT_RCDATA, 8, 0, "", 0)); // an empty resource exists
  ASSERT_TRUE(update.End(false));
  // The added table must not disturb the program, which still starts and ends with 0.
  EXPECT_EQ(platform::RunProgramAndWait(exe, {}, *temp), 0);

  ModuleResources module;
  ASSERT_TRUE(module.Open(exe));
  std::vector<BYTE> data;
  ASSERT_TRUE(module.Load(u"files", u"FILE1", data));
  EXPECT_EQ(data, Bytes("abc"));
  const platform::ResourceInfo* german = module.Find(platform::RT_RCDATA, 7, 1031);
  ASSERT_NE(german, nullptr);
  ASSERT_TRUE(module.Read(*german, data));
  EXPECT_EQ(data, Bytes("sieben"));
  ASSERT_TRUE(module.Load(platform::RT_RCDATA, 7, data)); // en-US before other languages
  EXPECT_EQ(data, Bytes("seven"));
  ASSERT_NE(module.Find(platform::RT_RCDATA, 8), nullptr);
  module.Close();

  // A second update keeps the table, changes and removes entries.
  ASSERT_TRUE(update.Begin(exe, false));
  EXPECT_EQ(update.Entries().size(), 4u);
  ASSERT_TRUE(update.Update(u"FILES", u"FILE1", 1033, "xyz!", 4));
  ASSERT_TRUE(update.Update(platform::RT_RCDATA, 7, 1031, nullptr, 0));
  ASSERT_TRUE(update.End(false));
  ASSERT_TRUE(module.Open(exe));
  // Four entries less the deleted one. FILE1 replaced File1 in spite of the other case, so it adds
  // none.
  EXPECT_EQ(module.Items().size(), 3u);
  ASSERT_TRUE(module.Load(u"FILES", u"FILE1", data));
  EXPECT_EQ(data, Bytes("xyz!"));
  EXPECT_EQ(module.Find(platform::RT_RCDATA, 7, 1031), nullptr);
  module.Close();

  // Discarding changes nothing; removing every entry gives back the bare executable.
  ASSERT_TRUE(update.Begin(exe, false));
  ASSERT_TRUE(update.Update(u"FILES", u"NEW", 1033, "n", 1));
  ASSERT_TRUE(update.End(true));
  ASSERT_TRUE(module.Open(exe));
  EXPECT_EQ(module.Find(u"FILES", u"NEW"), nullptr);
  module.Close();
  // With true, Begin drops the entries already there. As none is added, End takes the table off
  // and the file equals the original byte for byte.
  ASSERT_TRUE(update.Begin(exe, true));
  ASSERT_TRUE(update.End(false));
  EXPECT_EQ(ReadAll(exe), original);
  EXPECT_EQ(FilesBelow(*temp), std::vector<std::string>{"player"}); // no temporary left
}

TEST(ResourceUpdate, TableEntriesOverridePeEntries) {
  TempFolder temp;
  const fs::path dll = temp / "icons.dll";
  fs::copy_file(kData / "icons.dll", dll);
  ResourceUpdate update;
  ASSERT_TRUE(update.Begin(dll, false));
  // The PE directory already holds this name with the text "hello", so the load below shows which
  // of the two entries wins.
  ASSERT_TRUE(update.Update(u"DATA", u"HELLO", 1033, "bye", 3));
  ASSERT_TRUE(update.End(false));
  ModuleResources module;
  ASSERT_TRUE(module.Open(dll));
  std::vector<BYTE> data;
  ASSERT_TRUE(module.Load(u"DATA", u"HELLO", data));
  EXPECT_EQ(data, Bytes("bye"));
  EXPECT_EQ(module.EnumNames(platform::RT_GROUP_ICON).size(), 2u); // the PE entries stay
}

TEST(ResourceUpdate, FailuresLeaveTheModuleWhole) {
  TempFolder temp;
  ResourceUpdate update;
  // A failed Begin leaves nothing begun, so Update and End have to fail as well.
  EXPECT_FALSE(update.Begin(temp / "missing", false));
  EXPECT_FALSE(update.Update(1, 1, 1033, "x", 1)); // not begun
  EXPECT_FALSE(update.End(false));

  // A table whose trailer points outside the file is not overwritten blindly.
  const fs::path exe = temp / "player";
  fs::copy_file("/bin/true", exe);
  ASSERT_TRUE(update.Begin(exe, false));
  ASSERT_TRUE(update.Update(1, 1, 1033, "x", 1));
  ASSERT_TRUE(update.End(false));
  std::vector<BYTE> bytes = ReadAll(exe);
  // Flipping one bit spoils the offset, which lies 24 bytes before the end of the file. Reading
  // and updating differ here: the module still opens and lists nothing, but Begin refuses it.
  bytes[bytes.size() - 24] ^= 0x40; // the table offset
  WriteAll(exe, bytes);
  EXPECT_FALSE(update.Begin(exe, false));
  ModuleResources module;
  ASSERT_TRUE(module.Open(exe));
  EXPECT_TRUE(module.Items().empty());

  // The module vanishing before the end: nothing is written, no temporary is left.
  bytes[bytes.size() - 24] ^= 0x40;
  WriteAll(exe, bytes);
  ASSERT_TRUE(update.Begin(exe, false));
  fs::remove(exe);
  // End must not put a new file in the place of the one that is gone.
  EXPECT_FALSE(update.End(false));
  EXPECT_TRUE(FilesBelow(*temp).empty());
}
