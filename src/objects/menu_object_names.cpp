// Names, dotted paths and lookup by path or id.

#include "objects/menu_object.h"
#include "objects/menu_object_path.h"
#include "objects/menu_variable.h"
#include "objects/object_storage.h"
#include "platform/base/encoding.h"

namespace {

// Letters and digits of the name alphabet: the ASCII ones, cased letters of every script
// (whose case forms differ), and the uncased scripts' letter blocks.
bool IsLetterOrDigit(char16_t c) {
  if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
    return true;
  }
  // The other ASCII characters end here, so a space, "-" or "." in a name makes QuoteObjectName
  // bracket it.
  if (c < 0x80) return false;
  if (platform::ToLowerChar(c) != c || platform::ToUpperChar(c) != c) return true;
  // Catches Latin letters and ordinal signs that the case test misses; 0xD7 and 0xF7 are the
  // multiplication and division signs inside that block.
  if (c == 0xAA || c == 0xBA || c == 0xDF || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7)) {
    return true;
  }
  struct Range {
    char16_t first, last;
  };
  static constexpr Range kLetters[] = {
      {0x05D0, 0x05EA}, // Hebrew
      {0x0620, 0x064A}, // Arabic letters
      {0x0660, 0x0669}, // Arabic-Indic digits
      {0x0671, 0x06D3}, // Arabic extended letters
      {0x06F0, 0x06F9}, // Extended Arabic-Indic digits
      {0x0904, 0x0939}, // Devanagari letters
      {0x0966, 0x096F}, // Devanagari digits
      {0x0E01, 0x0E30}, // Thai letters
      {0x0E50, 0x0E59}, // Thai digits
      {0x3041, 0x3096}, // Hiragana
      {0x30A1, 0x30FA}, // Katakana
      {0x3105, 0x312F}, // Bopomofo
      {0x3131, 0x318E}, // Hangul compatibility jamo
      {0x3400, 0x4DBF}, // CJK extension A
      {0x4E00, 0x9FFF}, // CJK unified ideographs
      {0xAC00, 0xD7A3}, // Hangul syllables
      {0xF900, 0xFAFF}, // CJK compatibility ideographs
      {0xFF10, 0xFF19}, // full-width digits
      {0xFF66, 0xFF9D}, // half-width katakana
  };
  for (const Range& range : kLetters) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

// Cuts the first name from a dotted path. "[" outside brackets opens a bracketed part, "]"
// inside closes it, and "]]" inside stands for one "]" of the name; every other character
// belongs to the name. Answers whether a "." followed, and the rest after it.
bool CutFirstName(std::u16string_view path, std::u16string& name, std::u16string_view& rest) {
  // For example "[a.b]].c].d" gives the name "a.b].c", the rest "d" and true: the dots inside the
  // brackets belong to the name and the doubled "]" becomes one. Text after a closing bracket
  // still joins the name, so "[a]b" reads as "ab". A bracket left open runs to the end of the
  // path.
  name.clear();
  bool bracketed = false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char16_t c = path[i];
    if (bracketed) {
      if (c == u']') {
        if (i + 1 < path.size() && path[i + 1] == u']') {
          name += u']';
          ++i;
        } else {
          bracketed = false;
        }
      } else {
        name += c;
      }
    } else if (c == u'.') {
      // A trailing dot answers true with an empty rest, which FindObject then rejects as an empty
      // name.
      rest = path.substr(i + 1);
      return true;
    } else if (c == u'[') {
      bracketed = true;
    } else {
      name += c;
    }
  }
  rest = std::u16string_view();
  return false;
}

} // namespace

// Must stay the inverse of CutFirstName, or generated paths no longer resolve. The name "a]b"
// becomes "[a]]b]", while "[" needs no doubling because it is an ordinary character inside
// brackets. An empty name counts as plain and stays empty.
std::u16string QuoteObjectName(std::u16string_view name) {
  bool plain = true;
  for (char16_t c : name) {
    if (c != u'_' && !IsLetterOrDigit(c)) {
      plain = false;
      break;
    }
  }
  if (plain) return std::u16string(name);
  std::u16string quoted(1, u'[');
  for (char16_t c : name) {
    quoted += c;
    if (c == u']') quoted += u']';
  }
  quoted += u']';
  return quoted;
}

std::u16string CMenuObject::GetQuotedName() {
  return QuoteObjectName(GetName());
}

std::u16string CMenuObject::GetFullName() {
  const std::u16string quoted = GetQuotedName();
  CMenuObject* owner = GetParentObject(true, false);
  const std::u16string ownerName = owner ? owner->GetFullName() : std::u16string();
  // An owner without a name adds nothing, so the result never starts with a dot.
  if (ownerName.empty()) return quoted;
  return ownerName + u"." + quoted;
}

void CMenuObject::AppendPath(CMenuObjectPath& path) {
  // The object goes in before its owner, which keeps entry 0 the target when the caller passes an
  // empty path.
  path.PushBack(this);
  if (CMenuObject* owner = GetParentObject(true, false)) owner->AppendPath(path);
}

// Resolves one name per call. A name followed by a dot selects this object or one from its object
// or sound list, and the rest is resolved there; the last name is looked up among the inner
// variables, then in the lists of a multi-storage. The last name is not compared with this
// object's own name. outPath is written only on success.
CMenuObject* CMenuObject::FindObject(std::u16string_view path, int searchParents,
                                     CMenuObjectPath* outPath) {
  std::u16string first;
  std::u16string_view rest;
  const bool more = CutFirstName(path, first, rest);
  if (first.empty()) return nullptr;

  if (more) {
    CMenuObject* next = nullptr;
    bool stepped = false;
    if (platform::EqualsNoCase(GetName(), first)) {
      next = this;
    } else {
      if (CObjectStorageBase* objects = GetObjectList()) next = objects->FindByName(first);
      if (!next) {
        if (CObjectStorageBase* sounds = GetSubStorageList(110)) next = sounds->FindByName(first);
      }
      stepped = next != nullptr;
    }
    if (next) {
      // The rest is searched without owners, and a match of the first name is final: if the rest
      // fails below it, the answer is null even when an owner has another object of that first
      // name.
      CMenuObject* found = next->FindObject(rest, 0, outPath);
      // The path is filled from the target upward as the calls return. For "Grp.Var" asked of P,
      // Grp stores Var and Grp, then P adds itself. When the first name was this object's own, the
      // inner call has already added it, so it is not added twice.
      if (found && outPath && stepped) outPath->PushBack(this);
      return found;
    }
  } else {
    CMenuObject* found = nullptr;
    for (const auto& [id, variable] : GetInnerVariables()) {
      if (variable && platform::EqualsNoCase(variable->GetName(), first)) {
        found = variable;
        break;
      }
    }
    if (!found) {
      CObjectStorageBase* storage = GetStorage();
      if (storage && storage->IsMultiStorage()) {
        for (int i = 0; i < storage->GetCount() && !found; ++i) {
          CMenuObject* sub = storage->GetAt(i);
          CObjectStorageBase* list = sub ? sub->GetStorage() : nullptr;
          if (list) found = list->FindByName(first);
        }
      }
    }
    if (found) {
      if (outPath) {
        outPath->Clear(false);
        outPath->PushBack(found);
        outPath->PushBack(this);
      }
      return found;
    }
  }

  if (searchParents) {
    if (CMenuObject* owner = GetParentObject(true, false)) {
      // The owner starts again with the whole path, so a chain found there begins at the owner and
      // leaves this object out.
      return owner->FindObject(path, 1, outPath);
    }
  }
  return nullptr;
}

CMenuVariable* CMenuObject::FindVariable(std::u16string_view path, int searchParents,
                                         CMenuObjectPath* outPath) {
  CMenuObject* found = FindObject(path, searchParents, outPath);
  // outPath may already be filled here although the answer is null, since the path can lead to an
  // object that is not a variable.
  if (!found || !found->IsVariable(0)) return nullptr;
  return dynamic_cast<CMenuVariable*>(found);
}

CMenuObject* CMenuObject::FindByGuid(const GUID& id) {
  // The null id matches nothing, so a search with an unset id cannot return an object that has
  // none.
  if (IsEqualGuid(id, platform::GUID_NULL)) return nullptr;
  if (IsEqualGuid(id, GetGuid())) return this;
  for (const auto& [key, variable] : GetInnerVariables()) {
    if (!variable) continue;
    if (CMenuObject* found = variable->FindByGuid(id)) return found;
  }
  return nullptr;
}

std::u16string CMenuObjectPath::GetText() const {
  std::u16string text;
  // Entries are stored target first, so the text is built backwards. Null or unnamed entries add
  // neither a name nor a dot.
  for (int i = GetCount() - 1; i >= 0; --i) {
    CMenuObject* object = GetAt(i);
    const std::u16string name = object ? object->GetQuotedName() : std::u16string();
    if (!text.empty() && !name.empty()) text += u'.';
    text += name;
  }
  return text;
}

std::u16string CMenuObjectPath::GetShortestText(CMenuObject* from) const {
  if (!from || IsEmpty()) return GetText();
  CMenuObject* target = GetAt(0);
  std::u16string candidate = target ? target->GetQuotedName() : std::u16string();
  // Tries longer and longer tails: for the entries x, B, A these are "x", "B.x" and "A.B.x". A
  // tail counts only if it leads to this very target, because a nearer object of the same name may
  // hide it. The test comes before the end check so that the longest tail is tried too.
  for (int i = 1;; ++i) {
    if (from->FindObject(candidate, 1, nullptr) == target) return candidate;
    if (i >= GetCount()) break;
    CMenuObject* owner = GetAt(i);
    candidate = (owner ? owner->GetQuotedName() : std::u16string()) + u"." + candidate;
  }
  return GetText();
}
