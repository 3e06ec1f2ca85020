/*
 * Gives the namespace and variable records their construction, copying, value-type change and
 * collection of localizable texts. Project and registry variables share ChangeValueType, which
 * swaps a default initial value for that of the new type and leaves other texts alone. Each copy
 * constructor builds a fresh record of its own property type and then relies on CopyFrom for the
 * contents, as assignment does.
 */
#include "objects/variable_records.h"

#include "model/variable_value_type.h"

namespace {

// The empty text in quotes: the default initial value of a text variable (type 6).
constexpr char16_t kEmptyQuotedText[] = u"\"\"";

// Whether an initial-value text is the default of a value type.
bool IsDefaultInitialValue(int type, const std::u16string& text) {
  switch (type) {
  case VariableBoolean:
    return text == u"0" || text == u"1";
  case VariableInteger:
  case VariableNumber:
    return text == u"0";
  case VariableWideText:
    return text == kEmptyQuotedText;
  // For these types any text counts as a default, so a change of type replaces it whatever it
  // says.
  case VariableText:
  case VariableFlagBit:
  case VariableInvertedFlagBit:
  case VariableMirroredText:
    return true;
  default:
    return false;
  }
}

// The value-type change shared by the two variable records.
int ChangeValueType(int& valueType, CExpressionStorage& initialValue, int type) {
  // The old type is kept because the text must be judged by the type it was written for. From
  // integer to VariableWideText, "0" becomes the quoted empty text while "5" stays; a boolean's
  // "1" becomes "0" when the type changes to number.
  const int old = valueType;
  valueType = type;
  const std::u16string& text = initialValue.GetStoredText();
  // The type has changed by now even when 0 is returned; the result tells only whether the text
  // was rewritten.
  if (IsUnsetText(text) || !IsDefaultInitialValue(old, text)) return 0;
  initialValue.SetText(type == VariableWideText ? kEmptyQuotedText : u"0");
  return 1;
}

} // namespace

// --- Namespace record ------------------------------------------------------------------------

CPrtVarNameSpace::CPrtVarNameSpace() : CFieldRecord(kPropertyTypeVarNameSpace) {}

CPrtVarNameSpace::CPrtVarNameSpace(const CPrtVarNameSpace& other)
    : CFieldRecord(kPropertyTypeVarNameSpace) {
  CopyFrom(other);
}

CPrtVarNameSpace& CPrtVarNameSpace::operator=(const CPrtVarNameSpace& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

// --- Project variable record ---------------------------------------------------------------

CPrtVarGeneral::CPrtVarGeneral()
    : CFieldRecord(kPropertyTypeVarGeneral), initialValue_(this, TextCategoryExpression) {
  initialValue_.SetText(u"0");
}

// The expression is constructed with this record's own address instead of being copy-constructed
// from other's.
CPrtVarGeneral::CPrtVarGeneral(const CPrtVarGeneral& other)
    : CFieldRecord(kPropertyTypeVarGeneral), initialValue_(this, TextCategoryExpression) {
  CopyFrom(other);
}

CPrtVarGeneral& CPrtVarGeneral::operator=(const CPrtVarGeneral& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

// The list receives the member's address, so an entry is usable only while this record exists.
void CPrtVarGeneral::CollectLocalizable(CLocalizeList& list) {
  if (!initialValue_.GetStoredText().empty()) list.PushBack(&initialValue_);
}

int CPrtVarGeneral::SetValueType(int type) {
  return ChangeValueType(valueType_, initialValue_, type);
}

// --- Registry variable record --------------------------------------------------------------

CPrtRegistryVarGeneral::CPrtRegistryVarGeneral()
    : CFieldRecord(kPropertyTypeRegistryVarGeneral), initialValue_(this, TextCategoryExpression) {}

CPrtRegistryVarGeneral::CPrtRegistryVarGeneral(const CPrtRegistryVarGeneral& other)
    : CFieldRecord(kPropertyTypeRegistryVarGeneral), initialValue_(this, TextCategoryExpression) {
  CopyFrom(other);
}

CPrtRegistryVarGeneral& CPrtRegistryVarGeneral::operator=(const CPrtRegistryVarGeneral& other) {
  if (this != &other) CopyFrom(other);
  return *this;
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
    : CFieldRecord(kPropertyTypeIVarGeneral), storedValue_(this, TextCategoryExpression) {
  // A new record starts off, and CollectLocalizable offers its text only in the set state, so an
  // untouched inner variable adds nothing to the list.
  SetState(PropertyStateOff);
}

CPrtIVarGeneral::CPrtIVarGeneral(const CPrtIVarGeneral& other)
    : CFieldRecord(kPropertyTypeIVarGeneral), storedValue_(this, TextCategoryExpression) {
  CopyFrom(other);
}

CPrtIVarGeneral& CPrtIVarGeneral::operator=(const CPrtIVarGeneral& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

void CPrtIVarGeneral::CollectLocalizable(CLocalizeList& list) {
  if (GetState() == PropertyStateSet && !storedValue_.GetStoredText().empty()) {
    list.PushBack(&storedValue_);
  }
}
