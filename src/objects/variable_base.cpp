/*
 * Computes a variable's value from its initial-value expression and pushes changes on to the
 * variables that read it. ParseInitialValue tokenizes the text and links the sources;
 * EvaluateInitialValue reads the sources through GetValue, puts their values into the lexemes and
 * hands the result to SetValue; on a change while running, SetValue calls NotifyChanged, which
 * evaluates the dependants in turn. Reading and notifying can run code that relinks or deletes
 * this very variable, so these methods watch its lifetime and test it after such calls, before
 * they touch members again.
 */
#include "objects/variable_base.h"

#include "model/expression_storage.h"
#include "model/object_type_id.h"
#include "objects/id_record.h"
#include "objects/object_lookup_service.h"
#include "platform/base/encoding.h"

#include <algorithm>

namespace {

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// A sign, digits with at most one ".", an optional exponent; or one of the formatter's texts
// for values without digits.
bool IsPlainNumber(std::u16string_view text) {
  // These texts need a test of their own because the scan below stops at "#". The scan reads
  // "-12.5e3" to its end and accepts it; "1.2.3" stops at the second point and fails the last
  // test.
  if (text == u"1.#INF" || text == u"-1.#INF" || text == u"-1.#IND") return true;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      digits = true;
    } else if (text[i] == u'.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    // An exponent mark needs digits after it: "1e" and "1e+" are refused.
    if (i == start) return false;
  }
  return i == text.size();
}

} // namespace

CVariableBase::CVariableBase() {
  SetTypeId(ObjectTypeVariable);
}

CVariableBase::~CVariableBase() {
  ClearSources();
  // The list is moved out first so that nothing can change it during the walk. ForgetSource erases
  // its links to this variable before it clears the rest, so no dependant calls back into the
  // object being destroyed.
  const std::vector<CVariableBase*> dependants = std::move(dependants_);
  dependants_.clear();
  for (CVariableBase* dependant : dependants) dependant->ForgetSource(this);
}

// --- Links -----------------------------------------------------------------------------------

void CVariableBase::AddDependant(CVariableBase* dependant) {
  // An expression may name one source at several lexeme indexes: "a + a" gives two entries in
  // sources_ but one here, so a change of a evaluates the dependant once.
  if (std::find(dependants_.begin(), dependants_.end(), dependant) == dependants_.end()) {
    dependants_.push_back(dependant);
  }
}

void CVariableBase::RemoveDependant(CVariableBase* dependant) {
  dependants_.erase(std::remove(dependants_.begin(), dependants_.end(), dependant),
                    dependants_.end());
}

void CVariableBase::ClearSources() {
  for (const auto& [index, source] : sources_) {
    if (source && source != this) source->RemoveDependant(this);
  }
  sources_.clear();
  unlinkedSources_.clear();
  parsed_.reset();
  ++linkGeneration_;
}

void CVariableBase::ForgetSource(CVariableBase* source) {
  bool linked = false;
  for (auto it = sources_.begin(); it != sources_.end();) {
    if (it->second == source) {
      it = sources_.erase(it);
      linked = true;
    } else {
      ++it;
    }
  }
  if (linked) ClearSources();
}

CMenuVariable* CVariableBase::GetSource(int lexemeIndex) const {
  const auto found = sources_.find(lexemeIndex);
  return found == sources_.end() ? nullptr : found->second;
}

// Answers from the links made at parse time. An index in neither list had no variable when it was
// parsed and stays null until the next parse, even if such a variable has appeared since.
CMenuVariable* CVariableBase::FindSource(int index, const CVariable& lexeme) {
  if (const auto found = sources_.find(index); found != sources_.end()) return found->second;
  if (std::find(unlinkedSources_.begin(), unlinkedSources_.end(), index) !=
      unlinkedSources_.end()) {
    return FindVariable(lexeme.NameRef(), 1, nullptr);
  }
  return nullptr;
}

// --- Value -----------------------------------------------------------------------------------

std::u16string CVariableBase::GetInitialValueText() {
  CExpressionStorage* initial = GetInitialValue();
  return initial ? initial->GetStoredText() : std::u16string();
}

int CVariableBase::SetValue(CConstValue& value) {
  if (setting_) return 0;
  setting_ = 1;
  switch (GetValueType()) {
  case VariableBoolean:
    value.SetDouble(value.GetInt64() != 0 ? 1.0 : 0.0);
    break;
  case VariableInteger:
    value.SetDouble(static_cast<double>(value.GetInt64()));
    break;
  default:
    break;
  }
  // The comparison comes after the coercion, so a boolean at 1 that is given 5 compares 1 with 1
  // and announces nothing. A number and a string with the same text still differ.
  const int changed =
      value.GetValueKind() == value_.GetValueKind() && value.TextRef() == value_.TextRef() ? 0 : 1;
  const bool announce = changed && IsRunning();
  const std::weak_ptr<const void> alive = WatchLifetime();
  if (announce) {
    OnBeforeChange();
    // The hook may have deleted this variable; setting_ is then gone with it, so the guard is not
    // cleared on this path.
    if (alive.expired()) return changed;
  }
  value_ = CConstValue(value.GetValueKind(), value.GetText(), value.GetName());
  if (announce) {
    NotifyChanged();
    if (alive.expired()) return changed;
  }
  setting_ = 0;
  return changed;
}

CConstValue& CVariableBase::GetValue(CConstValue& out) {
  // While running, a filled value is returned as it stands: changes of the sources reach it
  // through NotifyChanged, not by evaluating at each read.
  if (!IsRunning() || value_.GetValueKind() == ValueKindEmpty) EvaluateInitialValue();
  out.SetValue(value_.GetValueKind(), value_.GetText());
  return out;
}

void CVariableBase::NotifyChanged() {
  // Evaluating a dependant can parse its expression again, which takes it out of dependants_ and
  // appends it anew; a walk over the live vector could then skip entries or use invalid iterators.
  const std::vector<CVariableBase*> snapshot = dependants_;
  const std::weak_ptr<const void> alive = WatchLifetime();
  for (CVariableBase* dependant : snapshot) {
    // An earlier dependant's evaluation may have unlinked (or deleted) a later one.
    if (std::find(dependants_.begin(), dependants_.end(), dependant) == dependants_.end()) {
      continue;
    }
    dependant->EvaluateInitialValue();
    if (alive.expired()) return;
  }
}

// --- Evaluation ------------------------------------------------------------------------------

int CVariableBase::ParseInitialValue() {
  ClearSources();
  CExpressionStorage* initial = GetInitialValue();
  if (!initial || initial->GetStoredText().empty()) return 0;
  const bool running = IsRunning();
  auto expression = std::make_shared<CExpression>();
  if (!expression->Parse(initial->GetCurrentText(running))) return 0;
  parsed_ = expression;
  // Outside a run no links are made, and EvaluateInitialValue parses again on each call.
  if (!running) return 1;
  for (int index = expression->FindFirstVariable(); index >= 0;) {
    const int at = index;
    const CVariable* lexeme = expression->FindNextVariable(index);
    if (!lexeme) break;
    CMenuVariable* found = FindVariable(lexeme->NameRef(), 1, nullptr);
    if (!found) continue;
    if (auto* source = dynamic_cast<CVariableBase*>(found)) {
      sources_[at] = source;
      if (source != this) source->AddDependant(this);
    } else {
      unlinkedSources_.push_back(at);
    }
  }
  return 1;
}

int CVariableBase::EvaluateInitialValue() {
  // SetEmptyRawText writes value_ directly: a failed evaluation does not pass through SetValue, so
  // the dependants are not told of it.
  if (evaluating_ || GetInitialValueText().empty()) {
    SetEmptyRawText();
    return 0;
  }
  const bool running = IsRunning();
  if (!(running && parsed_) && !ParseInitialValue()) {
    SetEmptyRawText();
    return 0;
  }
  // The expression and the links stay as they are while the sources are read; a relinking
  // meanwhile ends this evaluation.
  const std::shared_ptr<CExpression> expression = parsed_;
  // Taken after the parse above, because ParseInitialValue raises the count itself through
  // ClearSources.
  const unsigned generation = linkGeneration_;
  const std::weak_ptr<const void> alive = WatchLifetime();
  for (int index = expression->FindFirstVariable(); index >= 0;) {
    const int at = index;
    CVariable* lexeme = expression->FindNextVariable(index);
    if (!lexeme) break;
    CMenuVariable* source =
        running ? FindSource(at, *lexeme) : FindVariable(lexeme->NameRef(), 1, nullptr);
    if (!source) {
      SetEmptyRawText();
      return 0;
    }
    CConstValue value;
    // The guard covers just the read, where a cycle can return: with a defined as b and b as a,
    // reading b asks a again, and a's second entry ends at the test at the top.
    evaluating_ = 1;
    source->GetValue(value);
    if (alive.expired()) return 0;
    evaluating_ = 0;
    if (generation != linkGeneration_) {
      SetEmptyRawText();
      return 0;
    }
    lexeme->SetValue(value.GetValueKind(), value.GetText());
  }
  const int flags = IsTextValueType(GetValueType()) ? EvaluateText : EvaluateNumeric;
  if (!expression->Evaluate(flags)) {
    SetEmptyRawText();
    return 0;
  }
  CConstValue result = expression->GetResult();
  SetValue(result);
  return 1;
}

int CVariableBase::ReparseAndEvaluate() {
  if (!ParseInitialValue()) {
    SetEmptyRawText();
    return 0;
  }
  return EvaluateInitialValue();
}

// --- Object operations -----------------------------------------------------------------------

void CVariableBase::Refresh() {
  if (!IsRunning()) return;
  if (CExpressionStorage* initial = GetInitialValue()) initial->RefreshText();
  ReparseAndEvaluate();
}

int CVariableBase::StoreValue(int save, unfs::Settings& record) {
  if (!IsPersistent()) return 0;
  const std::string key = GetSavedValueKey(*this);
  if (save) {
    record.SelectNamedKey(key).WriteWString(value_.GetText());
    return 1;
  }
  // A variable without a saved key keeps its present value, and the answer is still 1. A restored
  // text goes through SetValue, so it is coerced by type and, while running, a change is
  // announced.
  if (record.SelectNamedKey(key).HasKey()) {
    std::u16string text;
    record.ReadWString(text);
    CConstValue restored = MakeRestoredValue(text, GetValueType());
    SetValue(restored);
  }
  return 1;
}

int CVariableBase::Serialize(int flags, unfs::Settings& record, int save) {
  return SerializeIdRecord(*this, record, save, [this](unfs::Settings& object, int saving) {
    if (saving) return CMenuObject::Serialize(SerializeProperties, object, 1);
    const int result = CMenuObject::Serialize(SerializeProperties, object, 0) & 1;
    ClearSources(); // the expression may have changed: parse it again when it is next read
    return result;
  });
}

// --- Helpers ---------------------------------------------------------------------------------

int IsVariableTrue(CMenuVariable* variable) {
  if (!variable) return 0;
  CConstValue value;
  variable->GetValue(value);
  const int kind = value.GetValueKind();
  return (kind == ValueKindNumber || kind == ValueKindString) && value.GetInt64() != 0 ? 1 : 0;
}

int IsVariableBusy(CMenuVariable* variable) {
  auto* base = dynamic_cast<CVariableBase*>(variable);
  return base ? base->IsBusy() : 0;
}

void SetVariableBusy(CMenuVariable* variable, int busy) {
  if (auto* base = dynamic_cast<CVariableBase*>(variable)) base->SetBusy(busy);
}

bool IsTextValueType(int valueType) {
  return valueType == VariableText || valueType == VariableWideText ||
         valueType == VariableMirroredText;
}

// For an integer type "12" restores as a number and "12 px" as a string; for a text type "12"
// stays a string.
CConstValue MakeRestoredValue(const std::u16string& text, int valueType) {
  if (!IsTextValueType(valueType) && IsPlainNumber(text)) {
    return CConstValue(ValueKindNumber, text, std::u16string());
  }
  return CConstValue(ValueKindString, text, std::u16string());
}

std::string GetSavedValueKey(CMenuObject& variable) {
  return platform::Utf16ToUtf8(variable.GetFullName());
}
