#include "storage/container_storage.h"
#include "storage/storage_file.h"

#include "storage_test_util.h"

#include <gtest/gtest.h>

using namespace storage_test;

namespace {

TEST(ContainerFormat, OneEntryWideIsTheDocumentedLayout) {
  ScratchFolder dir;
  WriteAll(dir / "hello.txt", "12345");
  unfsws::StorageOpenFile c;
  ASSERT_EQ(c.Open(dir.Wide("one.dat"), 8), 1);
  ASSERT_EQ(c.AddFile(dir.Wide("hello.txt"), u"abcde"), 1);
  ASSERT_EQ(c.Close(), 1);
  const std::string bytes = ReadAll(dir / "one.dat");
  ASSERT_EQ(bytes.size(), 101u);
  EXPECT_EQ(bytes.substr(0, 5), "12345");
  EXPECT_EQ(U32At(bytes, 5), 56u);
  EXPECT_EQ(U32At(bytes, 9), 68u);
  EXPECT_EQ(U64At(bytes, 13), 0u);
  EXPECT_EQ(U64At(bytes, 21), 5u);
  EXPECT_EQ(U32At(bytes, 57), 12u);
  EXPECT_EQ(bytes.substr(61, 12), std::string("a\0b\0c\0d\0e\0\0\0", 12));
  EXPECT_EQ(U32At(bytes, 73), 1u);
  EXPECT_EQ(U32At(bytes, 77), 68u);
  EXPECT_EQ(U64At(bytes, 81), 5u);
  EXPECT_EQ(U32At(bytes, 89), 0x21666E75u);
  EXPECT_EQ(U32At(bytes, 93), 101u);
  EXPECT_EQ(U32At(bytes, 97), 16u);
}

} // namespace
