#pragma once
// The value types of variables and their access flags, as records and variables name them.

// The value types of variables.
enum VariableValueType : int {
  VariableBoolean = 0,
  VariableInteger = 1,
  VariableNumber = 2,
  VariableText = 3,
  VariableFlagBit = 4,
  VariableInvertedFlagBit = 5,
  VariableWideText = 6,
  VariableMirroredText = 7,
};

// Access flag bits.
enum VariableAccessFlag : int {
  VariableAccessWritable = 2,
  VariableAccessListed = 4, // with the writable bit, the owner answers HasChildWithFlags(1)
};
