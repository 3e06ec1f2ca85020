#include "objects/variable_records.h"

namespace {

constexpr int kUnset = PropertyUnsetMarker::kInt;

// The empty text in quotes: the default initial value of a text variable (type 6).
constexpr char16_t kEmptyQuotedText[] = u"\"\"";

// Whether an initial-value text is the default of a value type.
bool IsDefaultInitialValue(int type, const std::u16string& text) {
  switch (type) {
  case 0:
    return text == u"0" || text == u"1";
  case 1:
  case 2:
    return text == u"0";
  case 6:
    return text == kEmptyQuotedText;
  case 3:
  case 4:
  case 5:
  case 7:
    return true;
  default:
    return false;
  }
}

// The value-type change shared by the two variable records.
int ChangeValueType(int& valueType, CExpressionStorage& initialValue, int type) {
  const int old = valueType;
  valueType = type;
  const std::u16string& text = initialValue.GetStoredText();
  if (IsUnsetText(text) || !IsDefaultInitialValue(old, text)) return 0;
  initialValue.SetText(type == 6 ? kEmptyQuotedText : u"0");
  return 1;
}

// An initial value copied from another record's, parent kept: the masked copy takes text and
// ids together, and only when the source holds a real text.
void CopyInitialValue(CExpressionStorage& mine, const CExpressionStorage& source, int maskFlag) {
  if (maskFlag != 0 && IsUnsetText(source.GetStoredText())) return;
  CMenuLink* parent = mine.GetParent();
  mine.CopyConstruct(source);
  mine.SetParent(parent);
}

void MergeInitialValue(CExpressionStorage& mine, const CExpressionStorage& other) {
  if (mine.GetStoredText() != other.GetStoredText()) {
    mine.SetTextWithoutIds(PropertyUnsetMarker::Text());
  }
}

} // namespace

// --- Namespace record ------------------------------------------------------------------------

CPrtVarNameSpace::CPrtVarNameSpace() : CPropertyBase(kPropertyTypeVarNameSpace) {}

CPrtVarNameSpace::CPrtVarNameSpace(const CPrtVarNameSpace& other)
    : CPropertyBase(kPropertyTypeVarNameSpace) {
  CopyFrom(other);
}

CPrtVarNameSpace& CPrtVarNameSpace::operator=(const CPrtVarNameSpace& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

std::unique_ptr<CPropertyBase> CPrtVarNameSpace::Clone() const {
  return std::make_unique<CPrtVarNameSpace>(*this);
}

int CPrtVarNameSpace::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteInt32(second_);
    record.SelectKey(2).WriteString(name_);
    record.SelectKey(3).WriteInt32(first_);
  } else {
    record.SelectKey(1).ReadInt32(second_);
    if (record.SelectKey(2).HasKey()) record.ReadString(name_);
    record.SelectKey(3).ReadInt32(first_);
  }
  return 1;
}

void CPrtVarNameSpace::AssignFrom(CPropertyBase& other) {
  if (auto* same = dynamic_cast<CPrtVarNameSpace*>(&other)) {
    CopyFrom(*same);
  } else {
    CPropertyBase::AssignFrom(other);
  }
}

void CPrtVarNameSpace::CopyFrom(const CPrtVarNameSpace& other) {
  CPropertyBase::CopyFrom(other);
  name_ = other.name_;
  first_ = other.first_;
  second_ = other.second_;
}

// --- Project variable record ---------------------------------------------------------------

CPrtVarGeneral::CPrtVarGeneral()
    : CPropertyBase(kPropertyTypeVarGeneral), initialValue_(this, TextCategoryExpression) {
  initialValue_.SetText(u"0");
}

CPrtVarGeneral::CPrtVarGeneral(const CPrtVarGeneral& other)
    : CPropertyBase(kPropertyTypeVarGeneral), initialValue_(this, TextCategoryExpression) {
  CopyFrom(other);
}

CPrtVarGeneral& CPrtVarGeneral::operator=(const CPrtVarGeneral& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

std::unique_ptr<CPropertyBase> CPrtVarGeneral::Clone() const {
  return std::make_unique<CPrtVarGeneral>(*this);
}

int CPrtVarGeneral::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteInt32(valueType_);
    WriteExpressionStorage(record.SelectKey(3), initialValue_);
    record.SelectKey(4).WriteInt32(persistent_);
  } else {
    record.SelectKey(1).ReadInt32(valueType_);
    ReadExpressionStorage(record.SelectKey(3), initialValue_);
    record.SelectKey(4).ReadInt32(persistent_);
  }
  return 1;
}

void CPrtVarGeneral::AssignFrom(CPropertyBase& other) {
  if (auto* same = dynamic_cast<CPrtVarGeneral*>(&other)) {
    CopyFrom(*same);
  } else {
    CPropertyBase::AssignFrom(other);
  }
}

void CPrtVarGeneral::CopyFrom(const CPrtVarGeneral& other) {
  if (this == &other) return;
  CPropertyBase::CopyFrom(other);
  CopyField(valueType_, other.valueType_, kUnset);
  CopyInitialValue(initialValue_, other.initialValue_, GetMaskFlag());
  CopyField(persistent_, other.persistent_, kUnset);
}

void CPrtVarGeneral::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* same = dynamic_cast<CPrtVarGeneral*>(other);
  if (!same) return;
  MergeField(valueType_, same->valueType_, kUnset);
  MergeInitialValue(initialValue_, same->initialValue_);
  MergeField(persistent_, same->persistent_, kUnset);
}

void CPrtVarGeneral::CollectLocalizable(CLocalizeList& list) {
  if (!initialValue_.GetStoredText().empty()) list.PushBack(&initialValue_);
}

int CPrtVarGeneral::SetValueType(int type) {
  return ChangeValueType(valueType_, initialValue_, type);
}

// --- Registry variable record --------------------------------------------------------------

CPrtRegistryVarGeneral::CPrtRegistryVarGeneral()
    : CPropertyBase(kPropertyTypeRegistryVarGeneral), initialValue_(this, TextCategoryExpression) {}

CPrtRegistryVarGeneral::CPrtRegistryVarGeneral(const CPrtRegistryVarGeneral& other)
    : CPropertyBase(kPropertyTypeRegistryVarGeneral), initialValue_(this, TextCategoryExpression) {
  CopyFrom(other);
}

CPrtRegistryVarGeneral& CPrtRegistryVarGeneral::operator=(const CPrtRegistryVarGeneral& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

std::unique_ptr<CPropertyBase> CPrtRegistryVarGeneral::Clone() const {
  return std::make_unique<CPrtRegistryVarGeneral>(*this);
}

int CPrtRegistryVarGeneral::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteInt32(valueType_);
    WriteExpressionStorage(record.SelectKey(2), initialValue_);
    record.SelectKey(3).WriteInt32(writeBack_);
    record.SelectKey(4).WriteDword(rootKey_);
    record.SelectKey(5).WriteWString(path_);
  } else {
    record.SelectKey(1).ReadInt32(valueType_);
    ReadExpressionStorage(record.SelectKey(2), initialValue_);
    record.SelectKey(3).ReadInt32(writeBack_);
    record.SelectKey(4).ReadDword(rootKey_);
    if (record.SelectKey(5).HasKey()) {
      std::u16string path;
      record.ReadWString(path);
      path_.SetText(path);
    }
  }
  return 1;
}

void CPrtRegistryVarGeneral::AssignFrom(CPropertyBase& other) {
  if (auto* same = dynamic_cast<CPrtRegistryVarGeneral*>(&other)) {
    CopyFrom(*same);
  } else {
    CPropertyBase::AssignFrom(other);
  }
}

void CPrtRegistryVarGeneral::CopyFrom(const CPrtRegistryVarGeneral& other) {
  if (this == &other) return;
  CPropertyBase::CopyFrom(other);
  CopyField(valueType_, other.valueType_, kUnset);
  CopyInitialValue(initialValue_, other.initialValue_, GetMaskFlag());
  CopyField(writeBack_, other.writeBack_, kUnset);
  CopyField(rootKey_, other.rootKey_, static_cast<platform::HKEY>(kUnset));
  if (GetMaskFlag() == 0 || !IsUnsetText(other.path_)) path_.CopyConstruct(other.path_);
}

void CPrtRegistryVarGeneral::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* same = dynamic_cast<CPrtRegistryVarGeneral*>(other);
  if (!same) return;
  MergeField(valueType_, same->valueType_, kUnset);
  MergeInitialValue(initialValue_, same->initialValue_);
  MergeField(writeBack_, same->writeBack_, kUnset);
  MergeField(rootKey_, same->rootKey_, static_cast<platform::HKEY>(kUnset));
  if (path_.IsDifferent(same->path_)) path_.SetText(PropertyUnsetMarker::Text());
}

void CPrtRegistryVarGeneral::CollectLocalizable(CLocalizeList& list) {
  if (!initialValue_.GetStoredText().empty()) list.PushBack(&initialValue_);
  if (!path_.empty()) list.PushBack(&path_);
}

int CPrtRegistryVarGeneral::SetValueType(int type) {
  return ChangeValueType(valueType_, initialValue_, type);
}

// --- Inner variable record -----------------------------------------------------------------

CPrtIVarGeneral::CPrtIVarGeneral()
    : CPropertyBase(kPropertyTypeIVarGeneral), storedValue_(this, TextCategoryExpression) {
  SetState(PropertyStateOff);
}

CPrtIVarGeneral::CPrtIVarGeneral(const CPrtIVarGeneral& other)
    : CPropertyBase(kPropertyTypeIVarGeneral), storedValue_(this, TextCategoryExpression) {
  CopyFrom(other);
}

CPrtIVarGeneral& CPrtIVarGeneral::operator=(const CPrtIVarGeneral& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

std::unique_ptr<CPropertyBase> CPrtIVarGeneral::Clone() const {
  return std::make_unique<CPrtIVarGeneral>(*this);
}

int CPrtIVarGeneral::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    WriteExpressionStorage(record.SelectKey(5), storedValue_);
    record.SelectKey(11).WriteInt32(persistent_);
  } else {
    ReadExpressionStorage(record.SelectKey(5), storedValue_);
    record.SelectKey(11).ReadInt32(persistent_);
  }
  return 1;
}

void CPrtIVarGeneral::AssignFrom(CPropertyBase& other) {
  if (auto* same = dynamic_cast<CPrtIVarGeneral*>(&other)) {
    CopyFrom(*same);
  } else {
    CPropertyBase::AssignFrom(other);
  }
}

void CPrtIVarGeneral::CopyFrom(const CPrtIVarGeneral& other) {
  if (this == &other) return;
  CPropertyBase::CopyFrom(other);
  id_ = other.id_;
  valueType_ = other.valueType_;
  propertyId_ = other.propertyId_;
  accessFlags_ = other.accessFlags_;
  CopyInitialValue(storedValue_, other.storedValue_, 0);
  persistent_ = other.persistent_;
}

void CPrtIVarGeneral::CollectLocalizable(CLocalizeList& list) {
  if (GetState() == PropertyStateSet && !storedValue_.GetStoredText().empty()) {
    list.PushBack(&storedValue_);
  }
}
