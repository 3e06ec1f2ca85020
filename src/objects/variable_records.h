#pragma once
// The property records that define variables and variable namespaces: the project and state
// variable record, the registry variable record, the inner variable record and the namespace
// record. They are ordinary records (base keys 1000 to 1002, masked copy, merging, localisable
// texts) held by their variables, which are their parents.

#include "model/expression_storage.h"
#include "model/field_record.h"
#include "model/localize.h"
#include "model/property_base.h"
#include "model/variable_value_type.h"
#include "platform/base/registry_store.h"

#include <memory>
#include <string>

inline constexpr int kPropertyTypeVarGeneral = 23;
inline constexpr int kPropertyTypeVarNameSpace = 24;
inline constexpr int kPropertyTypeRegistryVarGeneral = 41;
inline constexpr int kPropertyTypeIVarGeneral = 10001;

// The records whose value type may be changed with the default initial value following it.
class CPrtVarHelper {
public:
  virtual ~CPrtVarHelper() = default;
  // Stores the new type. When the initial value is the old type's default ("0" or "1" for a
  // boolean, "0" for an integer or number, the empty quoted text for type 6, any text for types
  // 3, 4, 5 and 7) it becomes the new type's default ("" in quotes for type 6, else "0") and the
  // answer is 1; otherwise (or for the mixed marker) it stays and the answer is 0.
  virtual int SetValueType(int type) = 0;
};

// Type 24: the record of a variable namespace. Its two numbers and its 8-bit name are stored,
// loaded and copied unchanged; nothing in the player reads them.
class CPrtVarNameSpace : public CFieldRecord<CPrtVarNameSpace, kPlainRecordTraits> {
public:
  CPrtVarNameSpace();
  CPrtVarNameSpace(const CPrtVarNameSpace& other);
  CPrtVarNameSpace& operator=(const CPrtVarNameSpace& other);

  template <class V> static void Fields(V& v) {
    using R = CPrtVarNameSpace;
    v(1, &R::second_, FieldInt{});
    v(2, &R::name_, FieldNarrowText{});
    v(3, &R::first_, FieldInt{});
  }

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int GetFirst() const { return first_; }
  int GetSecond() const { return second_; }

private:
  std::string name_ = "Namespace";
  int first_ = 1;
  int second_ = 0;
};

// Type 23: the record of a project variable (and of a state variable): value type, initial-value
// expression, persistent flag.
class CPrtVarGeneral : public CFieldRecord<CPrtVarGeneral, kMergedRecordTraits>,
                       public CPrtVarHelper {
public:
  CPrtVarGeneral();
  CPrtVarGeneral(const CPrtVarGeneral& other);
  CPrtVarGeneral& operator=(const CPrtVarGeneral& other);

  template <class V> static void Fields(V& v) {
    using R = CPrtVarGeneral;
    v(1, &R::valueType_, FieldInt{});
    v(3, &R::initialValue_, FieldStoredExpression{});
    v(4, &R::persistent_, FieldInt{});
  }
  // The initial value when its text is not empty.
  void CollectLocalizable(CLocalizeList& list) override;
  int SetValueType(int type) override;

  // The initial value's ids mapped by the table.
  void RemapObjectIds(const ObjectIdTable& table) { initialValue_.RemapObjectIds(table); }

  int GetValueType() const { return valueType_; }
  CExpressionStorage& GetInitialValue() { return initialValue_; }
  const CExpressionStorage& GetInitialValue() const { return initialValue_; }
  int GetPersistent() const { return persistent_; }
  void SetPersistent(int persistent) { persistent_ = persistent; }

private:
  int valueType_ = VariableNumber;
  CExpressionStorage initialValue_;
  int persistent_ = 0;
};

// Type 41: the record of a registry variable: value type, initial-value expression, write-back
// flag (its persistent flag), root key and registry path.
class CPrtRegistryVarGeneral : public CFieldRecord<CPrtRegistryVarGeneral, kMergedRecordTraits>,
                               public CPrtVarHelper {
public:
  CPrtRegistryVarGeneral();
  CPrtRegistryVarGeneral(const CPrtRegistryVarGeneral& other);
  CPrtRegistryVarGeneral& operator=(const CPrtRegistryVarGeneral& other);

  template <class V> static void Fields(V& v) {
    using R = CPrtRegistryVarGeneral;
    v(1, &R::valueType_, FieldInt{});
    v(2, &R::initialValue_, FieldStoredExpression{});
    v(3, &R::writeBack_, FieldInt{});
    v(4, &R::rootKey_, FieldDword{});
    v(5, &R::path_, FieldLocalized{});
  }
  // The initial value and the registry path, each when not empty.
  void CollectLocalizable(CLocalizeList& list) override;
  int SetValueType(int type) override;

  void RemapObjectIds(const ObjectIdTable& table) { initialValue_.RemapObjectIds(table); }

  int GetValueType() const { return valueType_; }
  CExpressionStorage& GetInitialValue() { return initialValue_; }
  int GetWriteBack() const { return writeBack_; }
  void SetWriteBack(int writeBack) { writeBack_ = writeBack; }
  platform::HKEY GetRootKey() const { return rootKey_; }
  void SetRootKey(platform::HKEY root) { rootKey_ = root; }
  CLocalizeString& GetRegistryPath() { return path_; }
  const CLocalizeString& GetRegistryPath() const { return path_; }

private:
  int valueType_ = VariableWideText;
  CExpressionStorage initialValue_;
  int writeBack_ = 0;
  platform::HKEY rootKey_ = platform::HKEY_CURRENT_USER;
  CLocalizeString path_;
};

// Type 10001: the record of an inner variable. Id, value type, mirrored record and access flags
// come from the variable's creator and are not stored; the stored initial value and the
// persistent flag are. Its state is 0 until the project customises the variable (1).
class CPrtIVarGeneral : public CFieldRecord<CPrtIVarGeneral, kPlainRecordTraits> {
public:
  CPrtIVarGeneral();
  CPrtIVarGeneral(const CPrtIVarGeneral& other);
  CPrtIVarGeneral& operator=(const CPrtIVarGeneral& other);

  // Id, value type, mirrored record and access flags are copied, never stored.
  template <class V> static void Fields(V& v) {
    using R = CPrtIVarGeneral;
    v(kFieldNotStored, &R::id_, FieldInt{});
    v(kFieldNotStored, &R::valueType_, FieldInt{});
    v(kFieldNotStored, &R::propertyId_, FieldInt{});
    v(kFieldNotStored, &R::accessFlags_, FieldInt{});
    v(5, &R::storedValue_, FieldStoredExpression{});
    v(11, &R::persistent_, FieldInt{});
  }
  // The stored initial value, when the record is customised (state 1) and it is not empty.
  void CollectLocalizable(CLocalizeList& list) override;

  void RemapObjectIds(const ObjectIdTable& table) { storedValue_.RemapObjectIds(table); }

  int GetVariableId() const { return id_; }
  void SetVariableId(int id) { id_ = id; }
  int GetValueType() const { return valueType_; }
  void SetValueType(int type) { valueType_ = type; }
  int GetPropertyId() const { return propertyId_; }
  void SetPropertyId(int id) { propertyId_ = id; }
  int GetAccessFlags() const { return accessFlags_; }
  void SetAccessFlags(int flags) { accessFlags_ = flags; }
  CExpressionStorage& GetStoredInitialValue() { return storedValue_; }
  int GetPersistent() const { return persistent_; }
  void SetPersistent(int persistent) { persistent_ = persistent; }

private:
  int id_ = -1;
  int valueType_ = VariableInteger;
  int propertyId_ = -1;
  int accessFlags_ = 255;
  CExpressionStorage storedValue_;
  int persistent_ = 0;
};
