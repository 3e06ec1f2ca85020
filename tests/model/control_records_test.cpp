// The edit, radio, check, combo and list box records.
#include "model/prt_control.h"

#include "model/property_factory.h"
#include "model/prt_text.h"
#include "model/prt_window.h"
#include "model/window_styles.h"
#include "records_test_support.h"

#include <gtest/gtest.h>

#include <map>

using namespace records_test;

namespace {

// Keeps the registrations by id; a repeated id overwrites the earlier one, so the map's size
// counts distinct ids.
struct Variables : IInnerVariableRegistry {
  std::map<int, InnerVariableInfo> map;
  void RegisterInnerVariable(const InnerVariableInfo& info) override { map[info.id] = info; }
};

// Flattens a list into text and value pairs in item order, so that whole lists can be compared at
// once.
std::vector<std::pair<std::u16string, std::u16string>> ItemsOf(const CPrtListControlBase& list) {
  std::vector<std::pair<std::u16string, std::u16string>> out;
  for (const ControlListItem& item : list.GetItems()) {
    out.emplace_back(item.text->GetStoredText(), item.value->GetStoredText());
  }
  return out;
}

TEST(ControlRecords, SimpleRecordsRoundTripEveryKey) {
  CPrtEditCtrl edit, freshEdit;
  ExpectIntsRoundTrip(edit, freshEdit);
  CPrtRadioCtrl radio, freshRadio;
  ExpectIntsRoundTrip(radio, freshRadio);
  CPrtComboBox combo, freshCombo;
  ExpectIntsRoundTrip(combo, freshCombo);
  CPrtListBox list, freshList;
  ExpectIntsRoundTrip(list, freshList);
  EXPECT_EQ(combo.visibleItems, 6);
  EXPECT_EQ(combo.selectedItem, 1);
  EXPECT_EQ(edit.horizontalScrolling, 1);
  EXPECT_EQ(edit.backgroundColor, 0xFFFFFFu);
}

TEST(ControlRecords, CheckBoxIsTheRadioRecordUnderItsOwnType) {
  CPrtCheckCtrl check(31, 2);
  EXPECT_EQ(check.GetTypeId(), PropertyTypeCheckCtrl);
  EXPECT_EQ(check.GetState(), PropertyStateSet);
  check.checkState = 1;
  check.group = 4;
  check.markOnRight = 1;
  const Bytes bytes = SaveBytes(check);
  // Key 1000 of a stored record holds its type id.
  EXPECT_EQ(Int32Of(Entries(bytes).at(1000)), PropertyTypeCheckCtrl);
  EXPECT_EQ(Entries(bytes).count(1), 0u); // the fourth field is never stored

  CPrtCheckCtrl loaded;
  LoadBytes(loaded, bytes);
  EXPECT_FALSE(loaded.IsDifferent(check));
  // Clone hands back the base type, hence the cast before the comparison; the type id shows that
  // the copy did not turn into a radio record.
  auto clone = check.Clone();
  EXPECT_EQ(clone->GetTypeId(), PropertyTypeCheckCtrl);
  EXPECT_FALSE(static_cast<CPrtCheckCtrl&>(*clone).IsDifferent(check));

  Variables variables;
  check.RegisterVariables(variables, 0);
  // Checked first because operator[] below would quietly add an empty entry for a missing id.
  ASSERT_EQ(variables.map.count(4), 1u);
  EXPECT_EQ(variables.map[4].propertyId, PropertyTypeCheckCtrl);
  EXPECT_EQ(variables.map[4].valueType, 1);
  // The field pointer must lead into this very record, not to a copy.
  EXPECT_EQ(check.GetVariableFieldOffset(4).field, &check.checkState);

  CPrtRadioCtrl a, b, merged;
  b.group = 2;
  // The flag 1 marks the first source, which the merge takes over; 0 marks a further one to
  // compare with it. The groups differ and become -1, while the equal check states stay 0.
  merged.MergeMixed(&a, 1);
  merged.MergeMixed(&b, 0);
  EXPECT_EQ(merged.group, -1);
  EXPECT_EQ(merged.checkState, 0);
  CPrtRadioCtrl target;
  target.group = 7;
  // With the mask on, a source value of -1 means "not common" and is passed over, so group 7
  // survives.
  target.SetMaskFlag(1);
  target.AssignFrom(merged);
  EXPECT_EQ(target.group, 7);
}

TEST(ControlRecords, EditBoxStylesFollowTheCaptionAndTheFrame) {
  CPrtText caption(22, 1); // alignment 1
  CPrtBaseWndStyle frame(22, 1);
  CPrtEditCtrl edit;
  // ES_LEFT is zero, so left alignment adds no bit.
  EXPECT_EQ(edit.GetEditStyle(&caption, &frame), ES_AUTOHSCROLL | ES_LEFT);
  edit.password = 1;
  edit.readOnly = 1;
  EXPECT_EQ(edit.GetEditStyle(&caption, &frame), ES_AUTOHSCROLL | ES_PASSWORD | ES_READONLY);
  edit.password = 0;
  edit.readOnly = 0;
  edit.multiLine = 1;
  frame.horizontalScrollBar = 1;
  // The frame's vertical bar is on by default and brings WS_VSCROLL. The horizontal bar adds
  // WS_HSCROLL next to ES_AUTOHSCROLL.
  EXPECT_EQ(edit.GetEditStyle(&caption, &frame),
            ES_MULTILINE | WS_VSCROLL | ES_AUTOHSCROLL | WS_HSCROLL | ES_WANTRETURN);
  frame.verticalScrollBar = 0;
  // The frame still asks for a horizontal bar, but with scrolling off neither horizontal style
  // appears. Without a vertical bar the box gets ES_AUTOVSCROLL instead.
  edit.horizontalScrolling = 0;
  caption.alignment = 6;
  EXPECT_EQ(edit.GetEditStyle(&caption, &frame),
            ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_RIGHT);
  caption.alignment = 4;
  // The frame may be null. The mask 3 keeps just the alignment bits, where centre is 1 and right
  // is 2.
  EXPECT_EQ(edit.GetEditStyle(&caption, nullptr) & 3u, ES_CENTER);
  EXPECT_EQ(CPrtEditCtrl::GetEditExStyle(3), WS_EX_CLIENTEDGE);
  EXPECT_EQ(CPrtEditCtrl::GetEditExStyle(4), WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
  EXPECT_EQ(CPrtEditCtrl::GetEditExStyle(5), WS_EX_DLGMODALFRAME);
  EXPECT_EQ(CPrtEditCtrl::GetEditExStyle(1), 0u);
}

TEST(ControlRecords, ItemListsRoundTripAndLocaliseTheirTexts) {
  CPrtComboBox combo;
  combo.AddItem(u"One", u"1");
  combo.AddItem(u"", u"2");
  combo.AddItem(u"Three", u"");
  const Bytes bytes = SaveBytes(combo);
  CPrtComboBox loaded;
  // Loading has to replace this item, not append to it.
  loaded.AddItem(u"stale", u"x");
  LoadBytes(loaded, bytes);
  EXPECT_EQ(ItemsOf(loaded), ItemsOf(combo));
  EXPECT_EQ(loaded.GetItems()[0].text->GetTextCategory(), TextCategoryDisplay);
  EXPECT_EQ(loaded.GetItems()[0].text->GetParent(), &loaded);

  CLocalizeList list;
  loaded.CollectLocalizable(list);
  // Three items have six texts, and the two empty ones are left out. Each item gives its text
  // before its value.
  ASSERT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.GetAt(0)->GetText(), u"One");
  EXPECT_EQ(list.GetAt(1)->GetText(), u"1");
  EXPECT_EQ(list.GetAt(2)->GetText(), u"2");
  EXPECT_EQ(list.GetAt(3)->GetText(), u"Three");
}

TEST(ControlRecords, StoredCountsBeyondTheStoredItemsAreCapped) {
  // Count 3 with items 0 and 1: three items, the last empty.
  RecordWriter items;
  // Key 1 is the count; item i has its text under 2 + 2i and its value under 3 + 2i, so item 1
  // uses keys 4 and 5.
  items.Int(1, 3).Wide(2, u"a").Wide(3, u"A").Wide(4, u"b").Wide(5, u"B");
  RecordWriter record;
  record.Nested(1, items);
  CPrtListBox list;
  LoadBytes(list, record.GetBytes());
  EXPECT_EQ(ItemsOf(list), (std::vector<std::pair<std::u16string, std::u16string>>{
                               {u"a", u"A"}, {u"b", u"B"}, {u"", u""}}));

  // A count of two thousand million makes no more items than the record holds entries.
  RecordWriter huge;
  huge.Int(1, 2000000000).Wide(2, u"a");
  RecordWriter hugeRecord;
  hugeRecord.Nested(1, huge);
  CPrtComboBox combo;
  LoadBytes(combo, hugeRecord.GetBytes());
  // The nested record holds two entries, the count and one text, and that bounds the items
  // created.
  EXPECT_LE(combo.GetItemCount(), 2);
  EXPECT_EQ(combo.GetItems()[0].text->GetStoredText(), u"a");

  // A record without the list empties it; a negative count makes none.
  RecordWriter negative;
  negative.Int(1, -4);
  RecordWriter negativeRecord;
  negativeRecord.Nested(1, negative);
  // The combo box still has items from the load before, so a count of 0 proves they were dropped.
  LoadBytes(combo, negativeRecord.GetBytes());
  EXPECT_EQ(combo.GetItemCount(), 0);
}

TEST(ControlRecords, MergedListsAreNotCommonAndAMaskedCopyKeepsTheDestinationsItems) {
  CPrtComboBox a, b, merged;
  a.AddItem(u"x", u"1");
  b.AddItem(u"y", u"2");
  b.editable = 1;
  merged.MergeMixed(&a, 1);
  EXPECT_TRUE(merged.AreItemsValid());
  EXPECT_EQ(ItemsOf(merged), ItemsOf(a));
  // A second source with other items leaves the list empty and marked as not valid, which sets it
  // apart from a list that is empty in truth.
  merged.MergeMixed(&b, 0);
  EXPECT_EQ(merged.GetItemCount(), 0);
  EXPECT_FALSE(merged.AreItemsValid());
  EXPECT_EQ(merged.editable, -1);
  EXPECT_EQ(merged.visibleItems, 6);

  CPrtComboBox third;
  third.AddItem(u"kept", u"3");
  // The mask makes the copy skip the invalid list and the -1 in editable, so the destination keeps
  // its own item and its 0.
  third.SetMaskFlag(1);
  third.AssignFrom(merged);
  EXPECT_EQ(ItemsOf(third),
            (std::vector<std::pair<std::u16string, std::u16string>>{{u"kept", u"3"}}));
  EXPECT_EQ(third.editable, 0);

  // From a valid source the masked copy replaces the items; an unmasked copy is whole.
  third.AssignFrom(b);
  EXPECT_EQ(ItemsOf(third), ItemsOf(b));
  third.SetMaskFlag(0);
  third.AssignFrom(merged);
  EXPECT_EQ(third.GetItemCount(), 0);
  // An unmasked copy takes over the empty list and the -1, but the destination's list counts as
  // valid although the source's did not.
  EXPECT_TRUE(third.AreItemsValid());
  EXPECT_EQ(third.editable, -1);
  auto clone = b.Clone();
  EXPECT_EQ(ItemsOf(static_cast<CPrtComboBox&>(*clone)), ItemsOf(b));
}

TEST(ControlRecords, StartingSelectionAndWindowStyles) {
  // Shown order of a sorted list whose record order was c, a, b.
  const std::vector<int> sortedOrder{1, 2, 0};
  // The selection is a record number counted from 1, and 0 means none. Each element of the order
  // is the record index shown at that place: selection 2 is record index 1, shown at place 0, and
  // selection 1 is index 0, shown at place 2. Numbers beyond the list give -1.
  EXPECT_EQ(FindStartingSelection(0, true, sortedOrder), -1);
  EXPECT_EQ(FindStartingSelection(2, true, sortedOrder), 0);
  EXPECT_EQ(FindStartingSelection(1, true, sortedOrder), 2);
  EXPECT_EQ(FindStartingSelection(2, false, {0, 1, 2}), 1);
  EXPECT_EQ(FindStartingSelection(4, false, {0, 1, 2}), -1);
  EXPECT_EQ(FindStartingSelection(9, true, sortedOrder), -1);

  CPrtComboBox combo;
  const DWORD base = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_TABSTOP;
  EXPECT_EQ(combo.GetWindowStyle(), base | CBS_DROPDOWNLIST);
  combo.sorted = 1;
  combo.editable = 1;
  EXPECT_EQ(combo.GetWindowStyle(), base | CBS_SORT | CBS_DROPDOWN | CBS_AUTOHSCROLL);

  CPrtListBox list;
  CPrtBaseWndStyle frame(44, 1);
  const DWORD listBase =
      WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY;
  EXPECT_EQ(list.GetWindowStyle(&frame), listBase | WS_VSCROLL);
  list.sorted = 1;
  list.multiColumn = 1;
  frame.horizontalScrollBar = 1;
  frame.verticalScrollBar = 0;
  // The scroll bar styles follow the frame, so turning its vertical bar off removes WS_VSCROLL
  // from the base checked above.
  EXPECT_EQ(list.GetWindowStyle(&frame), listBase | LBS_SORT | LBS_MULTICOLUMN | WS_HSCROLL);
}

TEST(ControlRecords, ListVariablesAndTheFactory) {
  Variables combo, list;
  CPrtComboBox().RegisterVariables(combo, 0);
  CPrtListBox().RegisterVariables(list, 0);
  // The size is checked before the lookups, since operator[] adds an entry for an id it does not
  // find.
  EXPECT_EQ(combo.map.size(), 4u);
  EXPECT_EQ(combo.map[8].valueType, 1);
  EXPECT_EQ(combo.map[9].valueType, 7);
  EXPECT_EQ(combo.map[10].valueType, 7);
  EXPECT_EQ(combo.map[11].valueType, 6);
  EXPECT_EQ(combo.map[11].propertyId, PropertyTypeComboBox);
  EXPECT_EQ(list.map.size(), 3u);
  EXPECT_EQ(list.map[15].valueType, 1);
  EXPECT_EQ(list.map[16].valueType, 6);
  EXPECT_EQ(list.map[17].propertyId, PropertyTypeListBox);
  // A list variable has no plain field behind it, unlike the check state above.
  EXPECT_TRUE(CPrtComboBox().GetVariableFieldOffset(8).IsNone());

  for (int type : {PropertyTypeEditCtrl, PropertyTypeRadioCtrl, PropertyTypeCheckCtrl,
                   PropertyTypeComboBox, PropertyTypeListBox}) {
    auto record = CreatePropertyRecord(type, 43, 3);
    // The record is used right below, so a type the factory does not know must stop the test here.
    ASSERT_NE(record, nullptr) << type;
    EXPECT_EQ(record->GetTypeId(), type);
    EXPECT_EQ(record->GetState(), PropertyStateSet);
  }
}

} // namespace
