/*
 * Exercises a recently used list kept oldest first: adding appends, adding a known text moves it
 * to the end, and a ninth entry drops the first. Matching ignores letter case, and an index
 * outside the list gives null or removes nothing.
 */
#include "model/recent_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Items(const CRecentlyUsed& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetCount(); ++i) out.emplace_back(list.GetAt(i)->GetName());
  return out;
}

TEST(RecentlyUsedTest, AddMovesAnExistingItemToTheEndKeepingItsSpelling) {
  CRecentlyUsed list;
  list.Add("a");
  list.Add("b");
  EXPECT_EQ(list.Add("a"), 2);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"b", "a"}));
  // "B" matches the stored "b", which moves to the end with its old spelling.
  list.Add("B");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(list.Find("A"), 0);
  EXPECT_EQ(list.Find("c"), -1);
  EXPECT_EQ(list.GetAt(0)->GetValue(), 0);
}

TEST(RecentlyUsedTest, NinthItemDropsTheOldest) {
  CRecentlyUsed list;
  int count = 0;
  // Add returns the count after the drop, so the ninth call still reports 8.
  for (int i = 1; i <= 9; ++i) count = list.Add(("p" + std::to_string(i)).c_str());
  EXPECT_EQ(count, 8);
  EXPECT_EQ(list.Find("p1"), -1);
  EXPECT_EQ(std::string(list.GetAt(0)->GetName()), "p2");
  EXPECT_EQ(std::string(list.GetAt(7)->GetName()), "p9");
}

TEST(RecentlyUsedTest, RangesAndRemoval) {
  CRecentlyUsed list;
  list.Add("x");
  list.Add("y");
  EXPECT_EQ(list.GetAt(-1), nullptr);
  EXPECT_EQ(list.GetAt(2), nullptr);
  list.RemoveAt(2);
  list.RemoveAt(-1);
  list.Remove("nothing");
  EXPECT_EQ(list.GetCount(), 2);
  list.Remove("X");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"y"}));
  list.RemoveAt(0);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Add("z"), 1);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(RecentlyInfoTest, SetNameCopiesAndNullClears) {
  CRecentlyInfo info;
  std::string text = "path";
  const char* stored = info.SetName(text.c_str());
  // Changing the source buffer afterwards shows that SetName keeps its own copy of the text.
  text[0] = 'X';
  EXPECT_STREQ(stored, "path");
  EXPECT_EQ(info.SetName(nullptr), nullptr);
  EXPECT_EQ(info.GetName(), nullptr);
}

} // namespace
