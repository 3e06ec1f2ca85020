/*
 * Checks the list view selection helpers against FakeList, an in-memory list that records redraws
 * and the last item scrolled to.
 */
#include "platform/ui/list_view_items.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform;

class FakeList : public ListViewItems {
public:
  struct Item {
    bool selected = false, focused = false;
  };
  std::vector<Item> items = std::vector<Item>(5);
  std::vector<int> redrawn;
  int visible = -1;
  int GetItemCount() override { return static_cast<int>(items.size()); }
  bool IsSelected(int i) override { return items[i].selected; }
  bool IsFocused(int i) override { return items[i].focused; }
  void SetItemState(int i, bool s, bool f) override {
    // Indexes outside the list are ignored here, while the two state getters expect a valid one.
    if (i >= 0 && i < GetItemCount()) items[i] = {s, f};
  }
  void RedrawItem(int i) override { redrawn.push_back(i); }
  void EnsureVisible(int i) override { visible = i; }
};

TEST(ListViewItems, ListViewSelection) {
  FakeList list;
  list.items[1] = {true, false};
  list.items[3] = {false, true};
  ListViewSelectOnly(list, 2);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list.items[i].selected, i == 2);
    EXPECT_EQ(list.items[i].focused, i == 2);
  }
  EXPECT_EQ(list.visible, 2);
  ListViewSelectItems(list, {0, 4}, false);
  // Item 2 loses its selection, so it is redrawn; the last index given, 4, is the one brought into
  // view.
  EXPECT_EQ(list.redrawn, std::vector<int>{2});
  EXPECT_TRUE(list.items[0].selected && list.items[4].selected && !list.items[2].selected);
  EXPECT_EQ(list.visible, 4);
  ListViewSelectItems(list, {}, true);
  // An empty list with true leaves the selection as it was.
  EXPECT_TRUE(list.items[0].selected);
}

} // namespace
