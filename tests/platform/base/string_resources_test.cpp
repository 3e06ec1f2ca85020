/*
 * Builds one string block by hand, writes it into a file with ResourceUpdate and reads single
 * strings back through ModuleResources.
 */
#include "platform/base/string_resources.h"

#include "platform/base/base_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace platform;

class StringResourcesTest : public ::testing::Test {
protected:
  // The module is four plain bytes, not a program image, and still accepts resources.
  void SetUp() override { std::ofstream(module_, std::ios::binary) << "code"; }
  vantorel_test::TempFolder folder_;
  fs::path module_ = folder_ / "module.bin";
};

TEST_F(StringResourcesTest, BlocksOfSixteen) {
  // Block 1 holds the strings 0 to 15; string 3 is "Hi" and string 5 is "".
  std::vector<BYTE> block;
  // Each entry is a 16-bit length in UTF-16 units, low byte first, then the units without a NUL.
  // An empty string is thus two zero bytes.
  for (int i = 0; i < 16; ++i) {
    const std::u16string text = i == 3 ? u"Hi" : (i == 1 ? u"One" : u"");
    block.push_back(static_cast<BYTE>(text.size()));
    block.push_back(0);
    for (char16_t c : text) {
      block.push_back(static_cast<BYTE>(c));
      block.push_back(static_cast<BYTE>(c >> 8));
    }
  }
  ResourceUpdate update;
  ASSERT_TRUE(update.Begin(module_, false));
  ASSERT_TRUE(update.Update(ResourceId(RT_STRING), ResourceId(WORD{1}), kResourceLanguageEnUs,
                            block.data(), block.size()));
  ASSERT_TRUE(update.End(false));

  ModuleResources module;
  ASSERT_TRUE(module.Open(module_));
  EXPECT_EQ(LoadStringResource(module, 3), u"Hi");
  EXPECT_EQ(LoadStringResource(module, 1), u"One");
  EXPECT_EQ(LoadStringResource(module, 5), u"");
  // String 40 would be in block 40 / 16 + 1 = 3, which was never written; the answer is the same
  // as for an empty entry.
  EXPECT_EQ(LoadStringResource(module, 40), u"");

  EXPECT_STREQ(LoadStringTemp(9999), "");
}

} // namespace
