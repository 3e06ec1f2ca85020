/*
 * Checks the value and lexeme classes on their own, without a parser. A constant keeps its value
 * as text with a kind beside it; setters write both, and getters read the number back from the
 * text, so precision lost in writing stays lost. Operators, functions and variables are then
 * checked for their defaults, name matching, priorities and argument counts.
 */
#include "expression/lexeme.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

TEST(ConstValue, NumbersAreKeptAsTheirSixDigitText) {
  CConstValue value;
  value.SetDouble(1.0 / 3);
  EXPECT_EQ(value.GetText(), u"0.333333");
  EXPECT_EQ(value.GetValueKind(), ValueKindNumber);
  // GetDouble reads 0.333333 back, not the original third, so three times that is 0.999999 and not
  // 1.
  value.SetDouble(value.GetDouble() * 3);
  EXPECT_EQ(value.GetText(), u"0.999999");

  value.SetDouble(1000000);
  EXPECT_EQ(value.GetText(), u"1e+006");
  value.SetDouble(123456);
  EXPECT_EQ(value.GetText(), u"123456");
  value.SetDouble(1234567);
  EXPECT_EQ(value.GetText(), u"1.23457e+006");
  // The last digit is gone for good: 1.23457e+006 reads back as 1234570, not 1234567.
  EXPECT_EQ(value.GetDouble(), 1234570);
  EXPECT_EQ(value.GetInt64(), 1234570);
}

TEST(ConstValue, SettersSetKindAndText) {
  CConstValue value(ValueKindString, u"old", u"name");
  value.SetInt(-5);
  EXPECT_EQ(value.GetText(), u"-5");
  EXPECT_EQ(value.GetValueKind(), ValueKindNumber);
  EXPECT_EQ(value.GetInt(), -5);
  EXPECT_EQ(value.GetName(), u"name"); // setters leave the name alone

  value.SetInt(INT_MIN);
  EXPECT_EQ(value.GetText(), u"-2147483648");

  value.SetString(u"5");
  EXPECT_EQ(value.GetValueKind(), ValueKindString);
  // A string's digits can still be read as a number; the kind does not stand in the way.
  EXPECT_EQ(value.GetInt(), 5);

  value.SetRawText(u"raw");
  EXPECT_EQ(value.GetValueKind(), ValueKindRawText);
  EXPECT_EQ(value.GetString(), u"raw");

  EXPECT_EQ(value.SetValue(7, u"x"), 1); // any kind is stored as given
  EXPECT_EQ(value.GetValueKind(), 7);
  EXPECT_EQ(value.GetText(), u"x");

  const CConstValue fromInt = CConstValue::ConstructFromInt(42);
  EXPECT_EQ(fromInt.GetValueKind(), ValueKindNumber);
  EXPECT_EQ(fromInt.GetText(), u"42");
  EXPECT_EQ(fromInt.GetName(), u"");
  const CConstValue fromText = CConstValue::ConstructFromText(u"hi");
  EXPECT_EQ(fromText.GetValueKind(), ValueKindString);
  EXPECT_EQ(fromText.GetText(), u"hi");
}

// Reading skips leading blanks and stops at the first character that cannot belong to a number, so
// " 42xyz" is 42. IsNonZero looks at the truncated integer, which makes 0.9 count as zero.
TEST(ConstValue, GettersReadTheTextWhateverTheKind) {
  const CConstValue text(ValueKindString, u" 42xyz", u"");
  EXPECT_EQ(text.GetInt64(), 42);
  EXPECT_TRUE(text.IsNonZero());
  EXPECT_FALSE(CConstValue(ValueKindNumber, u"0.9", u"").IsNonZero());
  EXPECT_EQ(CConstValue(ValueKindNumber, u"-2.7", u"").GetInt(), -2);
  EXPECT_EQ(CConstValue(ValueKindEmpty, u"", u"").GetDouble(), 0);
  EXPECT_EQ(CConstValue(ValueKindRawText, u"8", u"").GetInt64(), 8);
}

TEST(ConstValue, OutOfRangeTextsSaturate) {
  EXPECT_EQ(CConstValue(ValueKindNumber, u"1e300", u"").GetInt64(),
            std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(CConstValue(ValueKindNumber, u"-1e300", u"").GetInt64(),
            std::numeric_limits<std::int64_t>::min());
  // 1e999 is beyond even a double and reads as infinity, which must saturate like any other value
  // that is too large.
  EXPECT_EQ(CConstValue(ValueKindNumber, u"1e999", u"").GetInt64(),
            std::numeric_limits<std::int64_t>::max());
  // GetInt has its own, narrower limits: 3e9 fits in 64 bits but must stop at INT_MAX instead of
  // wrapping round.
  EXPECT_EQ(CConstValue(ValueKindNumber, u"3e9", u"").GetInt(), INT_MAX);
  EXPECT_EQ(CConstValue(ValueKindNumber, u"-3e9", u"").GetInt(), INT_MIN);
  EXPECT_TRUE(CConstValue(ValueKindNumber, u"1e300", u"").IsNonZero());
}

// Assigning a variable to a constant changes the lexeme kind but keeps the name; that is how a
// result can tell which variable it came from.
TEST(ConstValue, CopiesCarryNameKindAndText) {
  const CVariable variable(u"v", ValueKindString, u"abc");
  CConstValue copy = variable;
  EXPECT_EQ(copy.GetLexemeKind(), LexemeKindConstant);
  EXPECT_EQ(copy.GetName(), u"v");
  EXPECT_EQ(copy.GetValueKind(), ValueKindString);
  EXPECT_EQ(copy.GetText(), u"abc");
  CConstValue assigned;
  assigned = variable;
  EXPECT_EQ(assigned.GetName(), u"v");
  EXPECT_EQ(assigned.GetText(), u"abc");
}

TEST(Lexeme, DefaultsAndKinds) {
  COperator close(u")", 1);
  COperator twice(u"))", 1);
  EXPECT_EQ(close.GetLexemeKind(), LexemeKindOperator);
  EXPECT_TRUE(close.IsName(u")"));
  EXPECT_FALSE(twice.IsName(u")"));
  // An operator has no arguments to count, so it answers fixed values: SetValue returns 0 and
  // stores nothing, unlike a constant's 1.
  EXPECT_EQ(close.GetArgCount(), -1);
  EXPECT_EQ(close.IncrementArgCount(), 0);
  EXPECT_EQ(close.GetText(), u"");
  EXPECT_EQ(close.GetValueKind(), 0);
  EXPECT_EQ(close.SetValue(1, u"1"), 0);
  close.SetPriority(20);
  EXPECT_EQ(close.GetPriority(), 20);

  CFunction max(u"MAX", 0);
  EXPECT_EQ(max.GetLexemeKind(), LexemeKindFunction);
  EXPECT_EQ(max.GetPriority(), 2147483647);
  max.SetPriority(3); // no effect on a function
  EXPECT_EQ(max.GetPriority(), 2147483647);
  EXPECT_TRUE(max.CheckArity());    // any number, name matched without regard to case
  EXPECT_FALSE(max.IsName(u"max")); // lexeme names compare exactly

  CFunction pow(u"pow", 0);
  // IncrementArgCount returns the count before the call. The first call leaves one argument, too
  // few for pow; the second returns 1 and leaves two, which fits.
  EXPECT_EQ(pow.IncrementArgCount(), 0);
  EXPECT_FALSE(pow.CheckArity());
  EXPECT_EQ(pow.IncrementArgCount(), 1);
  EXPECT_TRUE(pow.CheckArity());
  EXPECT_FALSE(CFunction(u"nosuch", 0).CheckArity());

  CVariable variable(u"my var", ValueKindEmpty, u"");
  EXPECT_EQ(variable.GetLexemeKind(), LexemeKindVariable);
  EXPECT_EQ(variable.GetPriority(), 2147483647);
  variable.SetName(u"other");
  EXPECT_EQ(variable.GetName(), u"other");
  EXPECT_EQ(CConstValue().GetLexemeKind(), LexemeKindConstant);
}
