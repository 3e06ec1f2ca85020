#pragma once
// Selecting items of a list view.

#include <vector>

namespace platform {

// What the list-view helpers need of a list view.
class ListViewItems {
public:
  virtual ~ListViewItems() = default;
  virtual int GetItemCount() = 0;
  virtual bool IsSelected(int index) = 0;
  virtual bool IsFocused(int index) = 0;
  virtual void SetItemState(int index, bool selected, bool focused) = 0;
  virtual void RedrawItem(int index) = 0;
  virtual void EnsureVisible(int index) = 0;
};
// Clears the selected and focused state of every selected or focused item, selects and focuses
// the item and scrolls it into view.
void ListViewSelectOnly(ListViewItems& list, int index);
// Clears the selected and focused state of every selected or focused item (redrawing it),
// selects every listed item and scrolls the first (showFirst) or last listed item into view;
// nothing when the list is empty.
void ListViewSelectItems(ListViewItems& list, const std::vector<int>& indices, bool showFirst);

} // namespace platform
