#pragma once
// The registry variable (object type 39): its value comes from a value of the player's registry
// store and, when its write-back flag is set and its root key is HKEY_CURRENT_USER, goes back
// there when the project closes. The record's registry path names key and value in one text:
// the parts separated by "\" or "/" (outside double quotes); all but the last, joined by "\",
// are the key path below the root key, and the last is the value name. An empty last part (a
// path that ends in a separator) names the key's default value.

#include "objects/variable_base.h"
#include "objects/variable_records.h"

#include <memory>
#include <string>

// The key path and value name of a registry path.
struct RegistryValuePath {
  std::u16string keyPath;
  std::u16string valueName; // empty: the key's default value
};
RegistryValuePath SplitRegistryPath(std::u16string_view path);

// The longest data a registry value may have to be read (bytes).
inline constexpr std::size_t kMaxRegistryDataBytes = 2080;

class CMenuRegistrylVariable : public CVariableBase {
public:
  // A new id; the header and the record in the property list, bound to the variable.
  explicit CMenuRegistrylVariable(int buildObjectPart = 1);

  int GetValueType() override { return record_.GetValueType(); }
  CExpressionStorage* GetInitialValue() override { return &record_.GetInitialValue(); }
  void SetInitialValue(const char16_t* text) override;
  int IsExternal() const override { return 1; }
  // The write-back flag.
  int IsPersistent() const override { return record_.GetWriteBack() ? 1 : 0; }
  // While the project does not run the registry is read first; when it has the value, that is
  // the answer. Otherwise as every variable.
  CConstValue& GetValue(CConstValue& out) override;
  // Restore (save 0): reads the value from the store (any root key) and sets it as the value's
  // kind of the value type implies; 1 when read. Save: writes the value as REG_SZ, only with
  // the write-back flag, under HKEY_CURRENT_USER and for a non-empty number or text; 1 when
  // written. The record is never used.
  int StoreValue(int save, unfs::Settings& record) override;
  std::unique_ptr<CMenuObject> Clone() override;

  CPrtRegistryVarGeneral& GetRecord() { return record_; }

private:
  CPrtRegistryVarGeneral record_;
};
