#pragma once
// Reading and writing the record field an inner variable mirrors, by the variable's value type:
// 0 a boolean and 1 an integer over an int field, 2 a double, 3 an 8-bit text (ANSI code page),
// 4 a flag bit set while the value is not 0, 5 a flag bit set while it is 0, 6 a wide text,
// 7 the text of an expression text.

#include "expression/lexeme.h"
#include "model/property_base.h"

#include <string>

// The value of the field: booleans 1 or 0, integers their value, texts as texts; false when the
// locator does not fit the value type.
bool ReadMirroredField(const PropertyFieldLocator& field, int valueType, CConstValue& out);

// Writes the value into the field; false (nothing written) when the locator does not fit the
// value type.
bool WriteMirroredField(const PropertyFieldLocator& field, int valueType, const CConstValue& value);

// The stored text of a text field (value types 3, 6 and 7), empty for any other.
std::u16string GetMirroredText(const PropertyFieldLocator& field);
// Replaces the stored text of a text field (value types 3, 6 and 7).
void SetMirroredText(const PropertyFieldLocator& field, const std::u16string& text);
