/*
 * Builds the records behind edit boxes, radio buttons, check boxes, combo boxes and list boxes,
 * and turns their fields into Win32 style bits. The combo and list box share one item list; the
 * expression-list base reaches its entries through GetEntryText, AppendEntry and ClearEntries, so
 * saving, loading and copying the items stay in that base. RegisterVariables ties a control's
 * inner variables to its type id, and RegisterControlRecords gives the factory a maker for each
 * type id.
 */
#include "model/prt_control.h"

#include "model/inner_variable_id.h"
#include "model/property_factory.h"
#include "model/prt_text.h"
#include "model/prt_window.h"
#include "model/variable_value_type.h"
#include "model/window_styles.h"

// --- CPrtEditCtrl ------------------------------------------------------------------------

CPrtEditCtrl::CPrtEditCtrl(int, int) : CFieldRecord(PropertyTypeEditCtrl) {}

DWORD CPrtEditCtrl::GetEditStyle(const CPrtText* caption, const CPrtBaseWndStyle* frame) const {
  // Without a caption record the alignment is 0. That ends up left-aligned below but is not code
  // 1, so a multi-line box then gets no horizontal scrolling.
  const int alignment = caption ? caption->alignment : 0;
  DWORD style = 0;
  if (multiLine) {
    style |= ES_MULTILINE;
    // The condition is the whole && test: a frame with a vertical scroll bar gives WS_VSCROLL,
    // while a null frame or one without the bar gives ES_AUTOVSCROLL.
    style |= frame && frame->verticalScrollBar ? WS_VSCROLL : ES_AUTOVSCROLL;
    if (alignment == 1) {
      if (horizontalScrolling) style |= ES_AUTOHSCROLL;
      if (frame && frame->horizontalScrollBar) style |= WS_HSCROLL;
    }
    // Makes Enter insert a line break in a dialog instead of pressing the default button.
    style |= ES_WANTRETURN;
  } else {
    // A single-line box scrolls sideways whatever horizontalScrolling says. The password flag is
    // read only in this branch because ES_PASSWORD applies to single-line boxes.
    style |= ES_AUTOHSCROLL;
    if (password) style |= ES_PASSWORD;
  }
  if (readOnly) style |= ES_READONLY;
  if (alignment == 6) {
    style |= ES_RIGHT;
  } else if (alignment == 4) {
    style |= ES_CENTER;
  } else {
    // ES_LEFT is zero, so no bit is added; any alignment code other than 4 and 6 lands here.
    style |= ES_LEFT;
  }
  return style;
}

DWORD CPrtEditCtrl::GetEditExStyle(int border) {
  switch (border) {
  case 3:
    return WS_EX_CLIENTEDGE;
  case 4:
    return WS_EX_CLIENTEDGE | WS_EX_STATICEDGE;
  case 5:
    return WS_EX_DLGMODALFRAME;
  default:
    return 0;
  }
}

// --- CPrtRadioCtrl, CPrtCheckCtrl --------------------------------------------------------

CPrtRadioCtrl::CPrtRadioCtrl(int, int) : CFieldRecord(PropertyTypeRadioCtrl) {}

CPrtRadioCtrl::CPrtRadioCtrl(PropertyTypeId typeId) : CFieldRecord(typeId) {}

void CPrtRadioCtrl::RegisterVariables(IInnerVariableRegistry& registry, int) {
  // GetTypeId() rather than a fixed id, because the check box inherits this method and must
  // register under its own type.
  RegisterFieldVariable(registry, InnerVariableCheckState, VariableInteger, GetTypeId());
}

PropertyFieldLocator CPrtRadioCtrl::GetVariableFieldOffset(int variableId) {
  if (variableId == InnerVariableCheckState) return PropertyFieldLocator::ForInt(checkState);
  return PropertyFieldLocator::None();
}

CPrtCheckCtrl::CPrtCheckCtrl(int, int) : CPrtRadioCtrl(PropertyTypeCheckCtrl) {}

// Overridden because the field record base is instantiated for CPrtRadioCtrl, so the check box has
// to name its own class to be copied as one.
std::unique_ptr<CPropertyBase> CPrtCheckCtrl::Clone() const {
  return CloneAs<CPrtCheckCtrl>();
}

// --- Item lists --------------------------------------------------------------------------

CPrtListControlBase::CPrtListControlBase(PropertyTypeId typeId)
    : CPrtExpressionListBase(typeId, 2) {}

// The returned reference points into the vector, so a later AddItem or ClearItems can invalidate
// it. The two strings live on the heap and keep their addresses when the vector grows.
ControlListItem& CPrtListControlBase::AddItem(std::u16string_view text, std::u16string_view value) {
  ControlListItem item;
  item.text = std::make_unique<CExpressionString>(this, TextCategoryDisplay, 1);
  item.value = std::make_unique<CExpressionString>(this, TextCategoryDisplay, 1);
  item.text->AssignText(text);
  item.value->AssignText(value);
  items_.push_back(std::move(item));
  return items_.back();
}

// Text 0 is the shown text and any other number the value, matching the two texts per entry given
// to the base. The entry index is not checked, so it must be below GetItemCount().
CExpressionString& CPrtListControlBase::GetEntryText(int entry, int text) {
  ControlListItem& item = items_[static_cast<std::size_t>(entry)];
  return text == 0 ? *item.text : *item.value;
}

const CExpressionString& CPrtListControlBase::GetEntryText(int entry, int text) const {
  const ControlListItem& item = items_[static_cast<std::size_t>(entry)];
  return text == 0 ? *item.text : *item.value;
}

// --- CPrtComboBox ------------------------------------------------------------------------

CPrtComboBox::CPrtComboBox(int) : CListFieldRecord(PropertyTypeComboBox) {}

void CPrtComboBox::RegisterVariables(IInnerVariableRegistry& registry, int) {
  RegisterFieldVariable(registry, InnerVariableComboSelIndex, VariableInteger,
                        PropertyTypeComboBox);
  RegisterFieldVariable(registry, InnerVariableComboSelText, VariableMirroredText,
                        PropertyTypeComboBox);
  RegisterFieldVariable(registry, InnerVariableComboSelValue, VariableMirroredText,
                        PropertyTypeComboBox);
  RegisterFieldVariable(registry, InnerVariableComboText, VariableWideText, PropertyTypeComboBox);
}

DWORD CPrtComboBox::GetWindowStyle() const {
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_TABSTOP;
  if (sorted) style |= CBS_SORT;
  style |= editable ? (CBS_DROPDOWN | CBS_AUTOHSCROLL) : CBS_DROPDOWNLIST;
  return style;
}

// --- CPrtListBox -------------------------------------------------------------------------

CPrtListBox::CPrtListBox(int) : CListFieldRecord(PropertyTypeListBox) {}

void CPrtListBox::RegisterVariables(IInnerVariableRegistry& registry, int) {
  RegisterFieldVariable(registry, InnerVariableListSelIndex, VariableInteger, PropertyTypeListBox);
  RegisterFieldVariable(registry, InnerVariableListSelText, VariableWideText, PropertyTypeListBox);
  RegisterFieldVariable(registry, InnerVariableListSelValue, VariableWideText, PropertyTypeListBox);
}

DWORD CPrtListBox::GetWindowStyle(const CPrtBaseWndStyle* frame) const {
  // LBS_NOINTEGRALHEIGHT keeps the box at the exact size requested instead of shrinking it to
  // whole rows; LBS_NOTIFY makes it report selection changes and double-clicks to its parent.
  DWORD style =
      WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY;
  if (sorted) style |= LBS_SORT;
  if (multiColumn) style |= LBS_MULTICOLUMN;
  if (frame && frame->verticalScrollBar) style |= WS_VSCROLL;
  if (frame && frame->horizontalScrollBar) style |= WS_HSCROLL;
  return style;
}

// --- Selection ---------------------------------------------------------------------------

int FindStartingSelection(int selectedItem, bool sorted, const std::vector<int>& shownOrder) {
  // The stored selection counts from 1, so 0 or less means nothing is selected.
  if (selectedItem <= 0) return -1;
  const int count = static_cast<int>(shownOrder.size());
  // With three items shown, a selection of 3 gives index 2, and 4 is past the end and gives -1.
  if (!sorted) return selectedItem - 1 < count ? selectedItem - 1 : -1;
  for (int i = 0; i < count; ++i) {
    // Sorting moves items, so the record index has to be searched for: with shownOrder {2, 0, 1}
    // and selection 1, record index 0 is found at shown position 1.
    if (shownOrder[static_cast<std::size_t>(i)] + 1 == selectedItem) return i;
  }
  return -1;
}

// --- Registration ------------------------------------------------------------------------

namespace {
// Adapts the list records, whose constructors take only an owner type, to the two-argument maker
// the factory calls; the second argument is dropped.
template <class Record> std::unique_ptr<CPropertyBase> MakeListRecord(int ownerType, int) {
  return std::make_unique<Record>(ownerType);
}
} // namespace

void RegisterControlRecords() {
  RegisterPropertyType(PropertyTypeEditCtrl, &MakePropertyRecord<CPrtEditCtrl>);
  RegisterPropertyType(PropertyTypeRadioCtrl, &MakePropertyRecord<CPrtRadioCtrl>);
  RegisterPropertyType(PropertyTypeCheckCtrl, &MakePropertyRecord<CPrtCheckCtrl>);
  RegisterPropertyType(PropertyTypeComboBox, &MakeListRecord<CPrtComboBox>);
  RegisterPropertyType(PropertyTypeListBox, &MakeListRecord<CPrtListBox>);
}
