/*
 * Moves values between a CConstValue and a record field that a locator describes by address, kind
 * and bit. The field pointer is untyped, so reading and writing first check that the locator's
 * kind fits the value type; only then is the cast valid. A mismatch answers false before the
 * output or the field is touched. Text passes through GetMirroredText and SetMirroredText, which
 * go by the locator's kind alone.
 */
#include "objects/mirrored_field.h"

#include "model/localize.h"
#include "objects/menu_variable.h"
#include "platform/base/encoding.h"
#include "storage/string_utils.h"

namespace {

using Kind = PropertyFieldLocator::Kind;

// An Int32 locator whose bit lies outside 0 to 31 stands for the whole int.
bool IsBitField(const PropertyFieldLocator& field) {
  return field.kind == Kind::Int32 && field.bit >= 0 && field.bit < 32;
}

// Call only after IsBitField: shifting by 32 or more is undefined. The shift is unsigned because
// bit 31 gives 0x80000000, which a signed int cannot hold.
unsigned BitMask(const PropertyFieldLocator& field) {
  return 1u << static_cast<unsigned>(field.bit);
}

} // namespace

std::u16string GetMirroredText(const PropertyFieldLocator& field) {
  if (field.IsNone()) return std::u16string();
  switch (field.kind) {
  case Kind::NarrowText:
    return MultiByteToWString(*static_cast<std::string*>(field.field), platform::CP_ACP);
  case Kind::WideText:
    return *static_cast<std::u16string*>(field.field);
  case Kind::Localizable:
    return static_cast<CILocalize*>(field.field)->GetText();
  default:
    return std::u16string();
  }
}

void SetMirroredText(const PropertyFieldLocator& field, const std::u16string& text) {
  if (field.IsNone()) return;
  switch (field.kind) {
  case Kind::NarrowText:
    *static_cast<std::string*>(field.field) = WStringToMultiByte(text, platform::CP_ACP);
    break;
  case Kind::WideText:
    *static_cast<std::u16string*>(field.field) = text;
    break;
  case Kind::Localizable:
    static_cast<CILocalize*>(field.field)->SetText(text);
    break;
  default:
    break;
  }
}

bool ReadMirroredField(const PropertyFieldLocator& field, int valueType, CConstValue& out) {
  if (field.IsNone()) return false;
  switch (valueType) {
  case VariableBoolean:
  case VariableInteger: {
    // A locator for a single bit is refused here, since its int also holds other flags that must
    // not be taken as one number.
    if (field.kind != Kind::Int32 || IsBitField(field)) return false;
    const int value = *static_cast<int*>(field.field);
    // An integer keeps its value; only a boolean reads as 1 or 0.
    out.SetInt(valueType == VariableBoolean ? (value != 0 ? 1 : 0) : value);
    return true;
  }
  case VariableNumber:
    if (field.kind != Kind::Double) return false;
    out.SetDouble(*static_cast<double*>(field.field));
    return true;
  case VariableFlagBit:
  case VariableInvertedFlagBit: {
    if (!IsBitField(field)) return false;
    const bool set = (static_cast<unsigned>(*static_cast<int*>(field.field)) & BitMask(field)) != 0;
    // With flags 0x0A and bit 3 the mask is 0x08 and the bit is set: a flag bit reads 1, an
    // inverted one 0. With flags 0x02 the answers swap.
    out.SetInt(set == (valueType == VariableFlagBit) ? 1 : 0);
    return true;
  }
  case VariableText:
    if (field.kind != Kind::NarrowText) return false;
    out.SetString(GetMirroredText(field));
    return true;
  case VariableWideText:
    if (field.kind != Kind::WideText) return false;
    out.SetString(GetMirroredText(field));
    return true;
  case VariableMirroredText:
    if (field.kind != Kind::Localizable) return false;
    out.SetString(GetMirroredText(field));
    return true;
  default:
    return false;
  }
}

bool WriteMirroredField(const PropertyFieldLocator& field, int valueType,
                        const CConstValue& value) {
  if (field.IsNone()) return false;
  switch (valueType) {
  // The integer is stored unreduced even for a boolean: writing 5 leaves 5 in the field, which
  // ReadMirroredField then reports as 1.
  case VariableBoolean:
  case VariableInteger:
    if (field.kind != Kind::Int32 || IsBitField(field)) return false;
    *static_cast<int*>(field.field) = value.GetInt();
    return true;
  case VariableNumber:
    if (field.kind != Kind::Double) return false;
    *static_cast<double*>(field.field) = value.GetDouble();
    return true;
  case VariableFlagBit:
  case VariableInvertedFlagBit: {
    if (!IsBitField(field)) return false;
    auto& flags = *static_cast<int*>(field.field);
    // For an inverted bit, a nonzero value clears it: flags 0x0A with bit 3 become 0x02, and
    // writing 0 brings back 0x0A. The other bits keep their state.
    const bool set = value.IsNonZero() == (valueType == VariableFlagBit);
    const unsigned bits = static_cast<unsigned>(flags);
    flags = static_cast<int>(set ? bits | BitMask(field) : bits & ~BitMask(field));
    return true;
  }
  case VariableText:
  case VariableWideText:
  case VariableMirroredText: {
    const Kind wanted = valueType == VariableText       ? Kind::NarrowText
                        : valueType == VariableWideText ? Kind::WideText
                                                        : Kind::Localizable;
    if (field.kind != wanted) return false;
    SetMirroredText(field, value.GetText());
    return true;
  }
  default:
    return false;
  }
}
