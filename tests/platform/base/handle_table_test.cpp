/*
 * Checks the life of a handle: Find lends the object, Take hands it over, and the handle is dead
 * afterwards.
 */
#include "platform/base/handle_table.h"

#include <gtest/gtest.h>

namespace {

TEST(HandleTable, HandlesAreNeverGivenOutTwice) {
  platform::HandleTable<int> table;
  const std::uintptr_t first = table.Add(std::make_unique<int>(1));
  ASSERT_NE(first, 0u);
  EXPECT_EQ(*table.Find(first), 1);
  EXPECT_EQ(*table.Take(first), 1);
  EXPECT_EQ(table.Find(first), nullptr); // stale
  EXPECT_EQ(table.Take(first), nullptr);
  const std::uintptr_t second = table.Add(std::make_unique<int>(2));
  EXPECT_NE(second, first);
  // A null object is not stored, so Size counts just the second one.
  EXPECT_EQ(table.Add(nullptr), 0u);
  EXPECT_EQ(table.Find(0), nullptr);
  EXPECT_EQ(table.Size(), 1u);
}

} // namespace
