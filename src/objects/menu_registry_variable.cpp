/*
 * Gives a variable its value from the registry store and writes it back there on save. StoreValue
 * splits the record's path with SplitRegistryPath, then either queries the store, turns the data
 * into text and hands it to SetValue, or writes the current value out as text. GetValue calls the
 * restore half first while the project is not running, so a plain read can change the variable's
 * current value.
 */
#include "objects/menu_registry_variable.h"

#include "model/object_type_id.h"
#include "objects/object_kind_registry.h"
#include "platform/base/registry_store.h"

#include <charconv>
#include <cstdint>

namespace {

// Sixteen chars are enough, as the longest result, -2147483648, has 11. std::to_chars writes no
// terminator, so the string is built from the range up to result.ptr.
std::u16string SignedDecimal(std::int32_t value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::u16string(buffer, result.ptr);
}

// The text that a registry value gives a variable; false for a type or size it cannot give.
bool RegistryValueText(const platform::RegistryValue& value, std::u16string& text) {
  if (value.data.size() > kMaxRegistryDataBytes) return false;
  switch (value.type) {
  case platform::REG_SZ:
  case platform::REG_EXPAND_SZ:
  case platform::REG_BINARY:
  case platform::REG_MULTI_SZ:
    text = value.GetText(); // up to the first NUL: a multi-string gives its first text
    return true;
  case platform::REG_DWORD: {
    DWORD number = 0;
    if (!value.GetDword(number)) return false;
    // The DWORD is read as signed: 0xFFFFFFFF gives "-1", not "4294967295".
    text = SignedDecimal(static_cast<std::int32_t>(number));
    return true;
  }
  default:
    return false;
  }
}

} // namespace

RegistryValuePath SplitRegistryPath(std::u16string_view path) {
  std::vector<std::u16string> parts(1);
  bool quoted = false;
  for (char16_t c : path) {
    // The quote only switches the state and is itself kept, so quotes remain in the resulting key
    // path or value name.
    if (c == u'"') quoted = !quoted;
    if (!quoted && (c == u'\\' || c == u'/')) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  // For A/B\C the parts are A, B and C, giving key path A\B and value name C. Without a separator
  // the key path is empty.
  RegistryValuePath out;
  out.valueName = std::move(parts.back());
  parts.pop_back();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out.keyPath += u'\\';
    out.keyPath += parts[i];
  }
  return out;
}

CMenuRegistrylVariable::CMenuRegistrylVariable(int) {
  SetTypeId(ObjectTypeRegistryVariable);
  NewGuid();
  AddPropertyToList(&GetHead());
  AddPropertyToList(&record_);
  Bind();
}

void CMenuRegistrylVariable::SetInitialValue(const char16_t* text) {
  record_.GetInitialValue().SetTextSz(text);
  ClearSources();
}

CConstValue& CMenuRegistrylVariable::GetValue(CConstValue& out) {
  if (!IsRunning()) {
    unfs::Settings unused;
    if (StoreValue(0, unused)) {
      // StoreValue has already passed the text through SetValue, so the answer is the coerced
      // current value, not the raw stored text.
      const CConstValue& value = GetCurrentValue();
      out.SetValue(value.GetValueKind(), value.GetText());
      return out;
    }
  }
  return CVariableBase::GetValue(out);
}

int CMenuRegistrylVariable::StoreValue(int save, unfs::Settings&) {
  const std::u16string& path = record_.GetRegistryPath();
  if (path.empty()) return 0;
  const RegistryValuePath place = SplitRegistryPath(path);
  platform::RegistryStore store = platform::ProcessRegistry();
  if (save) {
    if (!record_.GetWriteBack() || record_.GetRootKey() != platform::HKEY_CURRENT_USER) return 0;
    CConstValue value;
    GetValue(value);
    const int kind = value.GetValueKind();
    // An empty value leaves the stored one as it was.
    if ((kind != ValueKindNumber && kind != ValueKindString) || value.TextRef().empty()) return 0;
    return store.SetValue(record_.GetRootKey(), place.keyPath, place.valueName,
                          platform::RegistryValue::String(value.TextRef()))
               ? 1
               : 0;
  }
  platform::RegistryValue stored;
  if (!store.QueryValue(record_.GetRootKey(), place.keyPath, place.valueName, stored)) return 0;
  std::u16string text;
  if (!RegistryValueText(stored, text)) return 0;
  CConstValue value = MakeRestoredValue(text, GetValueType());
  SetValue(value);
  return 1;
}

std::unique_ptr<CMenuObject> CMenuRegistrylVariable::Clone() {
  auto copy = std::make_unique<CMenuRegistrylVariable>();
  copy->CopyFrom(*this);
  copy->Bind();
  return copy;
}
