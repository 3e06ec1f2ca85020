/*
 * Replaces the selection of a list view through its interface: the old selection and focus are
 * cleared first, then the new state is set and one item scrolled into view.
 */
#include "platform/ui/list_view_items.h"

namespace platform {

namespace {

void ClearSelection(ListViewItems& list, bool redraw) {
  const int count = list.GetItemCount();
  for (int i = 0; i < count; ++i) {
    if (!list.IsSelected(i) && !list.IsFocused(i)) continue;
    list.SetItemState(i, false, false);
    if (redraw) list.RedrawItem(i);
  }
}

} // namespace

void ListViewSelectOnly(ListViewItems& list, int index) {
  ClearSelection(list, false);
  list.SetItemState(index, true, true);
  list.EnsureVisible(index);
}

void ListViewSelectItems(ListViewItems& list, const std::vector<int>& indices, bool showFirst) {
  // Returning before the clearing leaves the old selection in place.
  if (indices.empty()) return;
  ClearSelection(list, true);
  for (int index : indices) list.SetItemState(index, true, false);
  list.EnsureVisible(showFirst ? indices.front() : indices.back());
}

} // namespace platform
