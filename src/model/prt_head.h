#pragma once
// The header record embedded in every object: the object's name and its style flags.

#include "model/field_record.h"
#include "model/property_base.h"

#include <string>

inline constexpr int kPropertyTypeHead = 10000;

class CPrtHead : public CFieldRecord<CPrtHead, kPlainRecordTraits> {
public:
  CPrtHead();
  CPrtHead(const CPrtHead& other);
  CPrtHead& operator=(const CPrtHead& other);

  // Inner variable 3 (Disable, flags bit 1) and then 1 (Visible, set while flags bit 0 is
  // clear), for the object types that show them.
  void RegisterVariables(IInnerVariableRegistry& registry, int ownerType) override;
  // Key 2 the name, then key 1 the flags.
  template <class V> static void Fields(V& v) {
    v(2, &CPrtHead::name_, FieldWideText{});
    v(1, &CPrtHead::flags_, FieldInt{});
  }
  // A stored key 0 (an older 8-bit name in the ANSI code page) is read in place of key 2.
  int Load(int flags, unfs::Settings& record) override;
  PropertyFieldLocator GetVariableFieldOffset(int variableId) override;

  const std::u16string& GetName() const { return name_; }
  void SetName(std::u16string name) { name_ = std::move(name); }
  int GetFlags() const { return flags_; }
  void SetFlags(int flags) { flags_ = flags; }

  // Whether the header registers the Visible and Disable variables for an object type.
  static bool ShowsStateVariables(int ownerType);

private:
  std::u16string name_;
  int flags_ = 0;
};
