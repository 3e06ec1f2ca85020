#pragma once
// The control records: the edit box (CPrtEditCtrl), the radio button (CPrtRadioCtrl) and the
// check box (CPrtCheckCtrl, the same record under another type id), the combo box
// (CPrtComboBox) and the list box (CPrtListBox) with their item lists, and the window styles the
// control objects make from them.
//
// All start in state 1, copy with the mask (-1 skipped), never compare equal and change nothing
// through ApplyChanges.

#include "model/expression_string.h"
#include "model/field_record.h"
#include "model/property_base.h"
#include "model/property_type_id.h"
#include "model/prt_expression_list.h"
#include "platform/base/types.h"
#include "storage/vector_ptr.h"

#include <memory>
#include <vector>

class CPrtBaseWndStyle;
class CPrtText;

class CPrtEditCtrl : public CFieldRecord<CPrtEditCtrl, kMergedRecordTraits> {
public:
  // Both arguments are ignored.
  CPrtEditCtrl(int ownerType = 0, int stateKind = 0);

  template <class V> static void Fields(V& v) {
    using R = CPrtEditCtrl;
    v(1, &R::multiLine, FieldInt{});
    v(2, &R::readOnly, FieldInt{});
    v(4, &R::password, FieldInt{});
    v(6, &R::horizontalScrolling, FieldInt{});
    v(7, &R::backgroundColor, FieldColor{});
  }

  // The edit box's own style bits from this record, the caption record (its alignment) and the
  // frame record (its scroll bars); either may be null.
  DWORD GetEditStyle(const CPrtText* caption, const CPrtBaseWndStyle* frame) const;
  // The edit box's extended style for a border code: 3 client edge, 4 client and static edge,
  // 5 modal frame, else 0.
  static DWORD GetEditExStyle(int border);

  int multiLine = 0;
  int readOnly = 0;
  int password = 0;
  int horizontalScrolling = 1;
  COLORREF backgroundColor = 0xFFFFFF;
};

class CPrtRadioCtrl : public CFieldRecord<CPrtRadioCtrl, kMergedRecordTraits> {
public:
  // Both arguments are ignored.
  CPrtRadioCtrl(int ownerType = 0, int stateKind = 0);

  // Inner variable 4 (CheckState) mirrors the check state, for every owner type.
  void RegisterVariables(IInnerVariableRegistry& registry, int ownerType) override;
  template <class V> static void Fields(V& v) {
    using R = CPrtRadioCtrl;
    v(2, &R::markOnRight, FieldInt{});
    v(kFieldNotStored, &R::unstored, FieldInt{});
    v(6, &R::checkState, FieldInt{});
    v(7, &R::group, FieldInt{});
  }
  // 4 -> the check state.
  PropertyFieldLocator GetVariableFieldOffset(int variableId) override;

  int markOnRight = 0;
  int unstored = 0; // copied and compared, never stored
  int checkState = 0;
  int group = 0;

protected:
  explicit CPrtRadioCtrl(PropertyTypeId typeId);
};

class CPrtCheckCtrl : public CPrtRadioCtrl {
public:
  CPrtCheckCtrl(int ownerType = 0, int stateKind = 0);

  [[nodiscard]] std::unique_ptr<CPropertyBase> Clone() const override;
};

// One entry of a combo or list box: the text shown and the item's value, each owned, with the
// record as parent.
struct ControlListItem {
  std::unique_ptr<CExpressionString> text;
  std::unique_ptr<CExpressionString> value;
};

// The item list shared by the combo and the list box. Stored nested: key 1 the count, item i
// under keys 2i + 2 (text) and 2i + 3 (value).
class CPrtListControlBase : public CPrtExpressionListBase {
public:
  // A new item with the texts, appended.
  ControlListItem& AddItem(std::u16string_view text, std::u16string_view value);
  void ClearItems() { items_.clear(); }
  const std::vector<ControlListItem>& GetItems() const { return items_; }
  int GetItemCount() const { return static_cast<int>(items_.size()); }
  bool AreItemsValid() const { return IsListValid(); }

  int sorted = 0;
  int ownBackground = 0;
  COLORREF backgroundColor = 0xFFFFFF;
  int selectedItem = 1;

protected:
  explicit CPrtListControlBase(PropertyTypeId typeId);

private:
  int GetEntryCount() const override { return GetItemCount(); }
  CExpressionString& GetEntryText(int entry, int text) override;
  const CExpressionString& GetEntryText(int entry, int text) const override;
  void AppendEntry() override { AddItem(u"", u""); }
  void ClearEntries() override { items_.clear(); }

  std::vector<ControlListItem> items_;
};

class CPrtComboBox : public CListFieldRecord<CPrtComboBox, CPrtListControlBase> {
public:
  // The owner type is ignored.
  explicit CPrtComboBox(int ownerType = 0);

  // After the items (key 1).
  template <class V> static void Fields(V& v) {
    using R = CPrtComboBox;
    v(2, &R::sorted, FieldInt{});
    v(3, &R::visibleItems, FieldInt{});
    v(4, &R::editable, FieldInt{});
    v(5, &R::ownBackground, FieldInt{});
    v(6, &R::backgroundColor, FieldColor{});
    v(7, &R::selectedItem, FieldInt{});
  }
  // Inner variables 8 (CurSelIndex), 9 (CurSelText), 10 (CurSelValue), 11 (ComboText).
  void RegisterVariables(IInnerVariableRegistry& registry, int ownerType) override;

  // WS_CHILD, WS_CLIPSIBLINGS, WS_CLIPCHILDREN, WS_VSCROLL, WS_TABSTOP, CBS_SORT when sorted,
  // and CBS_DROPDOWN with CBS_AUTOHSCROLL when editable, else CBS_DROPDOWNLIST.
  DWORD GetWindowStyle() const;

  int visibleItems = 6;
  int editable = 0;
};

class CPrtListBox : public CListFieldRecord<CPrtListBox, CPrtListControlBase> {
public:
  // The owner type is ignored.
  explicit CPrtListBox(int ownerType = 0);

  // After the items (key 1).
  template <class V> static void Fields(V& v) {
    using R = CPrtListBox;
    v(2, &R::sorted, FieldInt{});
    v(5, &R::ownBackground, FieldInt{});
    v(6, &R::backgroundColor, FieldColor{});
    v(7, &R::selectedItem, FieldInt{});
    v(8, &R::multiColumn, FieldInt{});
  }
  // Inner variables 15 (CurSelIndex), 16 (CurSelText), 17 (CurSelValue).
  void RegisterVariables(IInnerVariableRegistry& registry, int ownerType) override;

  // WS_CHILD, WS_CLIPSIBLINGS, WS_CLIPCHILDREN, WS_TABSTOP, LBS_NOINTEGRALHEIGHT, LBS_NOTIFY,
  // with LBS_SORT, LBS_MULTICOLUMN, and the scroll bars of the frame record (may be null).
  DWORD GetWindowStyle(const CPrtBaseWndStyle* frame) const;

  int multiColumn = 0;
};

// The starting selection of a combo or list box as an index into the items as shown. shownOrder
// lists, for each shown item, its index in the record's list. Unsorted, the shown item at
// selected - 1; sorted, the shown item whose record index + 1 is selected. -1 for none.
int FindStartingSelection(int selectedItem, bool sorted, const std::vector<int>& shownOrder);

// Registers the control records with the property factory.
void RegisterControlRecords();
