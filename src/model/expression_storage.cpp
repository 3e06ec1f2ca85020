/*
 * Keeps an expression's text in step with the variables it names. Setting the text tokenizes it
 * and stores one id per variable name; refreshing walks the names again and writes the current
 * path of whatever each id finds. Both passes must meet the names in the same order, since an id
 * is tied to its name only by index. Reading the current text or evaluating it may rewrite the
 * stored text and ids, while saving works on a copy.
 */
#include "model/expression_storage.h"

#include "expression/expression.h"
#include "expression/lexeme.h"
#include "expression/variable_spans.h"
#include "platform/base/encoding.h"

#include <vector>

namespace {

// The value type of the text variable that GetEvaluatedText evaluates.
constexpr int kPlainTextValueType = 3;

} // namespace

CExpressionStorage::CExpressionStorage(CMenuLink* parent, int category) : CILocalize(category) {
  SetParent(parent);
}

CExpressionStorage::~CExpressionStorage() = default;

void CExpressionStorage::SetText(std::u16string_view text) {
  ids_.Clear();
  text_.assign(text);
  if (text_.empty()) return;
  CExpression expression;
  expression.Tokenize(text_); // only the names are wanted; errors do not matter
  CMenuObject* owner = GetParentObject(true, false);
  IObjectLookup* lookup = GetObjectLookup();
  // The loop has no step of its own: FindNextVariable moves the index on, and a null result ends
  // the loop.
  for (int index = expression.FindFirstVariable(); index >= 0;) {
    const CVariable* variable = expression.FindNextVariable(index);
    if (!variable) break;
    CMenuObject* found =
        owner && lookup ? lookup->FindVariable(owner, variable->NameRef()) : nullptr;
    // A name that finds nothing still adds a null id; skipping it would shift every later id onto
    // the wrong name.
    ids_.Add(found ? lookup->GetGuid(found) : platform::GUID_NULL);
  }
}

void CExpressionStorage::SetTextSz(const char16_t* text) {
  SetText(text ? std::u16string_view(text) : std::u16string_view());
}

void CExpressionStorage::SetTextWithoutIds(std::u16string_view text) {
  ids_.Clear();
  text_.assign(text);
}

bool CExpressionStorage::HasObjectIds() const {
  for (const GUID& id : ids_) {
    if (!IsEqualGuid(id, platform::GUID_NULL)) return true;
  }
  return false;
}

// When every id is null the text comes back as held, so unresolved names are looked up again here
// only if some other id is set.
std::u16string CExpressionStorage::GetCurrentText(bool noRefresh) {
  if (!noRefresh && !text_.empty() && HasObjectIds()) RefreshText();
  return text_;
}

void CExpressionStorage::RefreshText() {
  if (text_.empty() || ids_.IsEmpty()) return;
  text_ = RefreshedText(&ids_);
}

std::u16string CExpressionStorage::GetSavedText() const {
  if (text_.empty() || !HasObjectIds()) return text_;
  return RefreshedText(nullptr);
}

// Copies the text between the names unchanged and decides on each name separately. Spans refer to
// the old text, so the result grows in its own string: in "a + b" with a now called "xy", the
// output gets "xy", then " + " from offset 1, then b.
std::u16string CExpressionStorage::RefreshedText(CVectorEx<GUID>* learnedIds) const {
  // The storage is never an object itself: its owner and project are its parent's.
  CMenuLink* parent = GetParent();
  CMenuObject* project = parent ? parent->GetProjectObject() : nullptr;
  IObjectLookup* lookup = GetObjectLookup();
  if (!project || !lookup) return text_;
  std::vector<VariableSpan> spans;
  if (!FindVariableSpans(text_, spans)) return text_; // names that cannot be placed stay
  // The parent can't be null here, because a project was obtained through it.
  CMenuObject* owner = parent->GetParentObject(true, true);

  std::u16string out;
  out.reserve(text_.size());
  std::size_t p = 0;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const VariableSpan& span = spans[i];
    out.append(text_, p, span.start - p);
    p = span.start + span.length;
    const std::u16string_view name(text_.data() + span.start, span.length);
    const int index = static_cast<int>(i);
    GUID id{};
    if (!ids_.GetAt(index, id)) {
      out += name;
      continue;
    }
    if (!IsEqualGuid(id, platform::GUID_NULL)) {
      if (CMenuObject* object = lookup->FindByGuid(project, id)) {
        out += lookup->GetPathText(object, owner);
        continue;
      }
    }
    if (learnedIds && owner) {
      CMenuObject* found = lookup->FindObject(owner, name);
      // Only the id changes in this pass; the name is copied as written, and a later refresh can
      // replace it with the path.
      if (found && lookup->IsVariable(found)) *learnedIds->GetPtr(index) = lookup->GetGuid(found);
    }
    out += name;
  }
  out.append(text_, p, std::u16string::npos);
  return out;
}

void CExpressionStorage::RemapObjectIds(const ObjectIdTable& table) {
  if (text_.empty() || ids_.IsEmpty()) return;
  const std::u16string text = text_;
  SetText(text);
  for (const ObjectIdPair& pair : table) {
    for (int i = 0; i < ids_.GetCount(); ++i) {
      GUID* id = ids_.GetPtr(i);
      if (IsEqualGuid(*id, pair.oldId)) *id = pair.newId;
    }
  }
  // A replaced id that finds no object is looked up by name again here, so it may end as the id of
  // the variable the name finds now.
  RefreshText();
}

std::u16string CExpressionStorage::GetEvaluatedText() {
  CMenuObject* owner = GetParentObject(true, false);
  IObjectLookup* lookup = GetObjectLookup();
  if (!owner || !lookup) return std::u16string();
  CConstValue value;
  if (!lookup->Evaluate(owner, GetCurrentText(false), kPlainTextValueType, value)) {
    return std::u16string();
  }
  return value.GetText();
}

std::string CExpressionStorage::GetEvaluatedTextA() {
  std::string out;
  platform::WideToMultiByte(GetEvaluatedText(), platform::CP_ACP, out);
  return out;
}

std::u16string CExpressionStorage::GetText() const {
  return GetSavedText();
}

void CExpressionStorage::SerializeText(unfs::Settings& record, CExpressionStorage& storage,
                                       bool save) {
  if (save) {
    WriteExpressionStorage(record, storage);
  } else {
    ReadExpressionStorage(record, storage);
  }
}

unfs::Settings& WriteExpressionStorage(unfs::Settings& record, const CExpressionStorage& storage) {
  return record.WriteWString(storage.GetSavedText());
}

unfs::Settings& ReadExpressionStorage(unfs::Settings& record, CExpressionStorage& storage) {
  // Returning early keeps both text and ids; a key that is present goes through SetText, which
  // looks the names up at the moment of reading.
  if (!record.HasKey()) return record;
  std::u16string text;
  record.ReadWString(text);
  storage.SetText(text);
  return record;
}
