/*
 * Checks a hash index that finds items by name, with slots holding plain pointers to items owned
 * by the caller. One test drives it with random changes and compares it with an ordered map; the
 * other covers the form that ignores case. In both, Insert hands back the slot for a name and the
 * caller fills in the entry.
 */
#include "storage/name_index.h"

#include "storage/storage_names.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>

namespace {

using storage_detail::NameIndex;
using storage_detail::WideNames;

struct Item {
  std::optional<std::u16string> name;
};

std::u16string NameOf(unsigned n) {
  const std::string s = "dir\\item" + std::to_string(n) + ".bin";
  return std::u16string(s.begin(), s.end());
}

// Random additions, replacements and removals over a small pool of names (so that slots collide,
// wrap around the end of the table and move up when one goes) against a map doing the same.
TEST(NameIndex, FollowsAMapThroughAddsReplacementsAndRemovals) {
  NameIndex<WideNames, Item, false> index;
  std::map<std::u16string, Item*> model;
  // A deque leaves its elements in place when it grows at the end, so the pointers kept by the
  // index and the model stay valid.
  std::deque<Item> items;
  // The fixed seed repeats the same sequence on each run, so a failing step can be reproduced.
  std::mt19937 random(7);
  for (int step = 0; step < 20000; ++step) {
    const std::u16string name = NameOf(static_cast<unsigned>(random() % 300));
    if (random() % 3 != 0) {
      Item& item = items.emplace_back(Item{name});
      index.Insert(*item.name).Set(&item);
      model[name] = &item;
    } else if (auto* slot = index.Find(name)) {
      ASSERT_EQ(model.count(name), 1u);
      index.Erase(*slot);
      model.erase(name);
    } else {
      ASSERT_EQ(model.count(name), 0u);
    }
    // Comparing all 300 names is costly, so it is done every 500 steps; removals also check the
    // model on the way.
    if (step % 500 == 0) {
      for (unsigned n = 0; n < 300; ++n) {
        const auto it = model.find(NameOf(n));
        const auto* slot = index.Find(NameOf(n));
        ASSERT_EQ(slot ? slot->entry : nullptr, it == model.end() ? nullptr : it->second)
            << "step " << step << " name " << n;
      }
    }
  }
}

TEST(NameIndex, FoldedIndexMatchesNamesThatDifferOnlyInCase) {
  NameIndex<WideNames, Item, true> index;
  Item first{u"Data\\Entry.BIN"};
  Item second{u"data\\entry.bin"};
  Item other{u"data\\entry.bim"};
  for (Item* item : {&first, &second, &other}) {
    auto& slot = index.Insert(*item->name);
    // Only the first item of a slot becomes its entry. The second spelling finds the slot taken
    // and just raises the count to 2.
    if (slot.count++ == 0) slot.Set(item);
  }
  auto* slot = index.Find(u"DATA\\ENTRY.BIN");
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->entry, &first);
  EXPECT_EQ(slot->count, 2u);
  EXPECT_EQ(index.Find(u"data\\entry.bim")->entry, &other);
  EXPECT_EQ(index.Find(u"data\\entry.bi"), nullptr);
  EXPECT_EQ(index.Find(u"data\\entry.binx"), nullptr);
}

} // namespace
