#include "model/prt_control.h"

#include "model/property_factory.h"
#include "model/prt_text.h"
#include "model/prt_window.h"
#include "model/window_styles.h"

// --- CPrtEditCtrl ------------------------------------------------------------------------

CPrtEditCtrl::CPrtEditCtrl(int, int) : CPropertyBase(PropertyTypeEditCtrl) {}

std::unique_ptr<CPropertyBase> CPrtEditCtrl::Clone() const {
  auto copy = std::make_unique<CPrtEditCtrl>();
  copy->CopyFrom(*this);
  return copy;
}

int CPrtEditCtrl::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteInt32(multiLine);
    record.SelectKey(2).WriteInt32(readOnly);
    record.SelectKey(4).WriteInt32(password);
    record.SelectKey(6).WriteInt32(horizontalScrolling);
    record.SelectKey(7).WriteColor(backgroundColor);
  } else {
    record.SelectKey(1).ReadInt32(multiLine);
    record.SelectKey(2).ReadInt32(readOnly);
    record.SelectKey(4).ReadInt32(password);
    record.SelectKey(6).ReadInt32(horizontalScrolling);
    record.SelectKey(7).ReadColor(backgroundColor);
  }
  return 1;
}

void CPrtEditCtrl::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtEditCtrl>(other);
}

void CPrtEditCtrl::CopyFrom(const CPrtEditCtrl& other) {
  CPropertyBase::CopyFrom(other);
  CopyField(multiLine, other.multiLine, PropertyUnsetMarker::kInt);
  CopyField(readOnly, other.readOnly, PropertyUnsetMarker::kInt);
  CopyField(password, other.password, PropertyUnsetMarker::kInt);
  CopyField(horizontalScrolling, other.horizontalScrolling, PropertyUnsetMarker::kInt);
  CopyField(backgroundColor, other.backgroundColor, PropertyUnsetMarker::kColor);
}

void CPrtEditCtrl::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* edit = dynamic_cast<CPrtEditCtrl*>(other);
  if (!edit) return;
  MergeField(multiLine, edit->multiLine, PropertyUnsetMarker::kInt);
  MergeField(readOnly, edit->readOnly, PropertyUnsetMarker::kInt);
  MergeField(password, edit->password, PropertyUnsetMarker::kInt);
  MergeField(horizontalScrolling, edit->horizontalScrolling, PropertyUnsetMarker::kInt);
  MergeField(backgroundColor, edit->backgroundColor, PropertyUnsetMarker::kColor);
}

bool CPrtEditCtrl::IsDifferent(const CPrtEditCtrl& other) const {
  return IsStateDifferent(other) || multiLine != other.multiLine || readOnly != other.readOnly ||
         password != other.password || horizontalScrolling != other.horizontalScrolling ||
         backgroundColor != other.backgroundColor;
}

DWORD CPrtEditCtrl::GetEditStyle(const CPrtText* caption, const CPrtBaseWndStyle* frame) const {
  const int alignment = caption ? caption->alignment : 0;
  DWORD style = 0;
  if (multiLine) {
    style |= ES_MULTILINE;
    style |= frame && frame->verticalScrollBar ? WS_VSCROLL : ES_AUTOVSCROLL;
    if (alignment == 1) {
      if (horizontalScrolling) style |= ES_AUTOHSCROLL;
      if (frame && frame->horizontalScrollBar) style |= WS_HSCROLL;
    }
    style |= ES_WANTRETURN;
  } else {
    style |= ES_AUTOHSCROLL;
    if (password) style |= ES_PASSWORD;
  }
  if (readOnly) style |= ES_READONLY;
  if (alignment == 6) {
    style |= ES_RIGHT;
  } else if (alignment == 4) {
    style |= ES_CENTER;
  } else {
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

CPrtRadioCtrl::CPrtRadioCtrl(int, int) : CPropertyBase(PropertyTypeRadioCtrl) {}

CPrtRadioCtrl::CPrtRadioCtrl(PropertyTypeId typeId) : CPropertyBase(typeId) {}

void CPrtRadioCtrl::RegisterVariables(IInnerVariableRegistry& registry, int) {
  RegisterFieldVariable(registry, 4, 1, GetTypeId()); // CheckState
}

std::unique_ptr<CPropertyBase> CPrtRadioCtrl::Clone() const {
  auto copy = std::make_unique<CPrtRadioCtrl>();
  copy->CopyFrom(*this);
  return copy;
}

int CPrtRadioCtrl::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(2).WriteInt32(markOnRight);
    record.SelectKey(6).WriteInt32(checkState);
    record.SelectKey(7).WriteInt32(group);
  } else {
    record.SelectKey(2).ReadInt32(markOnRight);
    record.SelectKey(6).ReadInt32(checkState);
    record.SelectKey(7).ReadInt32(group);
  }
  return 1;
}

void CPrtRadioCtrl::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtRadioCtrl>(other);
}

void CPrtRadioCtrl::CopyFrom(const CPrtRadioCtrl& other) {
  CPropertyBase::CopyFrom(other);
  CopyField(markOnRight, other.markOnRight, PropertyUnsetMarker::kInt);
  CopyField(unstored, other.unstored, PropertyUnsetMarker::kInt);
  CopyField(checkState, other.checkState, PropertyUnsetMarker::kInt);
  CopyField(group, other.group, PropertyUnsetMarker::kInt);
}

void CPrtRadioCtrl::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* radio = dynamic_cast<CPrtRadioCtrl*>(other);
  if (!radio) return;
  MergeField(markOnRight, radio->markOnRight, PropertyUnsetMarker::kInt);
  MergeField(unstored, radio->unstored, PropertyUnsetMarker::kInt);
  MergeField(checkState, radio->checkState, PropertyUnsetMarker::kInt);
  MergeField(group, radio->group, PropertyUnsetMarker::kInt);
}

bool CPrtRadioCtrl::IsDifferent(const CPrtRadioCtrl& other) const {
  return IsStateDifferent(other) || markOnRight != other.markOnRight ||
         unstored != other.unstored || checkState != other.checkState || group != other.group;
}

PropertyFieldLocator CPrtRadioCtrl::GetVariableFieldOffset(int variableId) {
  if (variableId == 4) return PropertyFieldLocator::ForInt(checkState);
  return PropertyFieldLocator::None();
}

CPrtCheckCtrl::CPrtCheckCtrl(int, int) : CPrtRadioCtrl(PropertyTypeCheckCtrl) {}

std::unique_ptr<CPropertyBase> CPrtCheckCtrl::Clone() const {
  auto copy = std::make_unique<CPrtCheckCtrl>();
  copy->CopyFrom(*this);
  return copy;
}

// --- Item lists --------------------------------------------------------------------------

CPrtListControlBase::CPrtListControlBase(PropertyTypeId typeId)
    : CPrtExpressionListBase(typeId, 2) {}

ControlListItem& CPrtListControlBase::AddItem(std::u16string_view text, std::u16string_view value) {
  ControlListItem item;
  item.text = std::make_unique<CExpressionString>(this, TextCategoryDisplay, 1);
  item.value = std::make_unique<CExpressionString>(this, TextCategoryDisplay, 1);
  item.text->AssignText(text);
  item.value->AssignText(value);
  items_.push_back(std::move(item));
  return items_.back();
}

CExpressionString& CPrtListControlBase::GetEntryText(int entry, int text) {
  ControlListItem& item = items_[static_cast<std::size_t>(entry)];
  return text == 0 ? *item.text : *item.value;
}

void CPrtListControlBase::CopyListFields(const CPrtExpressionListBase& other) {
  auto& list = static_cast<const CPrtListControlBase&>(other);
  CopyField(sorted, list.sorted, PropertyUnsetMarker::kInt);
  CopyField(ownBackground, list.ownBackground, PropertyUnsetMarker::kInt);
  CopyField(backgroundColor, list.backgroundColor, PropertyUnsetMarker::kColor);
  CopyField(selectedItem, list.selectedItem, PropertyUnsetMarker::kInt);
  CopyOwnFields(list);
}

void CPrtListControlBase::MergeListFields(const CPrtExpressionListBase& other) {
  auto& list = static_cast<const CPrtListControlBase&>(other);
  MergeField(sorted, list.sorted, PropertyUnsetMarker::kInt);
  MergeField(ownBackground, list.ownBackground, PropertyUnsetMarker::kInt);
  MergeField(backgroundColor, list.backgroundColor, PropertyUnsetMarker::kColor);
  MergeField(selectedItem, list.selectedItem, PropertyUnsetMarker::kInt);
  MergeOwnFields(list);
}

// --- CPrtComboBox ------------------------------------------------------------------------

CPrtComboBox::CPrtComboBox(int) : CPrtListControlBase(PropertyTypeComboBox) {}

void CPrtComboBox::RegisterVariables(IInnerVariableRegistry& registry, int) {
  RegisterFieldVariable(registry, 8, 1, PropertyTypeComboBox);  // CurSelIndex
  RegisterFieldVariable(registry, 9, 7, PropertyTypeComboBox);  // CurSelText
  RegisterFieldVariable(registry, 10, 7, PropertyTypeComboBox); // CurSelValue
  RegisterFieldVariable(registry, 11, 6, PropertyTypeComboBox); // ComboText
}

int CPrtComboBox::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  SerializeItems(record, save);
  if (save) {
    record.SelectKey(2).WriteInt32(sorted);
    record.SelectKey(3).WriteInt32(visibleItems);
    record.SelectKey(4).WriteInt32(editable);
    record.SelectKey(5).WriteInt32(ownBackground);
    record.SelectKey(6).WriteColor(backgroundColor);
    record.SelectKey(7).WriteInt32(selectedItem);
  } else {
    record.SelectKey(2).ReadInt32(sorted);
    record.SelectKey(3).ReadInt32(visibleItems);
    record.SelectKey(4).ReadInt32(editable);
    record.SelectKey(5).ReadInt32(ownBackground);
    record.SelectKey(6).ReadColor(backgroundColor);
    record.SelectKey(7).ReadInt32(selectedItem);
  }
  return 1;
}

DWORD CPrtComboBox::GetWindowStyle() const {
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_TABSTOP;
  if (sorted) style |= CBS_SORT;
  style |= editable ? (CBS_DROPDOWN | CBS_AUTOHSCROLL) : CBS_DROPDOWNLIST;
  return style;
}

void CPrtComboBox::CopyOwnFields(const CPrtListControlBase& other) {
  auto& combo = static_cast<const CPrtComboBox&>(other);
  CopyField(visibleItems, combo.visibleItems, PropertyUnsetMarker::kInt);
  CopyField(editable, combo.editable, PropertyUnsetMarker::kInt);
}

void CPrtComboBox::MergeOwnFields(const CPrtListControlBase& other) {
  auto& combo = static_cast<const CPrtComboBox&>(other);
  MergeField(visibleItems, combo.visibleItems, PropertyUnsetMarker::kInt);
  MergeField(editable, combo.editable, PropertyUnsetMarker::kInt);
}

std::unique_ptr<CPrtExpressionListBase> CPrtComboBox::MakeEmpty() const {
  return std::make_unique<CPrtComboBox>();
}

// --- CPrtListBox -------------------------------------------------------------------------

CPrtListBox::CPrtListBox(int) : CPrtListControlBase(PropertyTypeListBox) {}

void CPrtListBox::RegisterVariables(IInnerVariableRegistry& registry, int) {
  RegisterFieldVariable(registry, 15, 1, PropertyTypeListBox); // CurSelIndex
  RegisterFieldVariable(registry, 16, 6, PropertyTypeListBox); // CurSelText
  RegisterFieldVariable(registry, 17, 6, PropertyTypeListBox); // CurSelValue
}

int CPrtListBox::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  SerializeItems(record, save);
  if (save) {
    record.SelectKey(2).WriteInt32(sorted);
    record.SelectKey(5).WriteInt32(ownBackground);
    record.SelectKey(6).WriteColor(backgroundColor);
    record.SelectKey(7).WriteInt32(selectedItem);
    record.SelectKey(8).WriteInt32(multiColumn);
  } else {
    record.SelectKey(2).ReadInt32(sorted);
    record.SelectKey(5).ReadInt32(ownBackground);
    record.SelectKey(6).ReadColor(backgroundColor);
    record.SelectKey(7).ReadInt32(selectedItem);
    record.SelectKey(8).ReadInt32(multiColumn);
  }
  return 1;
}

DWORD CPrtListBox::GetWindowStyle(const CPrtBaseWndStyle* frame) const {
  DWORD style =
      WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY;
  if (sorted) style |= LBS_SORT;
  if (multiColumn) style |= LBS_MULTICOLUMN;
  if (frame && frame->verticalScrollBar) style |= WS_VSCROLL;
  if (frame && frame->horizontalScrollBar) style |= WS_HSCROLL;
  return style;
}

void CPrtListBox::CopyOwnFields(const CPrtListControlBase& other) {
  auto& list = static_cast<const CPrtListBox&>(other);
  CopyField(multiColumn, list.multiColumn, PropertyUnsetMarker::kInt);
}

void CPrtListBox::MergeOwnFields(const CPrtListControlBase& other) {
  auto& list = static_cast<const CPrtListBox&>(other);
  MergeField(multiColumn, list.multiColumn, PropertyUnsetMarker::kInt);
}

std::unique_ptr<CPrtExpressionListBase> CPrtListBox::MakeEmpty() const {
  return std::make_unique<CPrtListBox>();
}

// --- Selection ---------------------------------------------------------------------------

int FindStartingSelection(int selectedItem, bool sorted, const std::vector<int>& shownOrder) {
  if (selectedItem <= 0) return -1;
  const int count = static_cast<int>(shownOrder.size());
  if (!sorted) return selectedItem - 1 < count ? selectedItem - 1 : -1;
  for (int i = 0; i < count; ++i) {
    if (shownOrder[static_cast<std::size_t>(i)] + 1 == selectedItem) return i;
  }
  return -1;
}

// --- Registration ------------------------------------------------------------------------

namespace {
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
