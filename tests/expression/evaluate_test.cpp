/*
 * Runs expression texts through parsing, variable assignment and evaluation, and compares error
 * code, value kind and result text with expected outcomes. RunExpression takes these steps in
 * order on a fresh resolver and expression, so table rows share no values; CheckValues feeds it
 * the value tables. The later tests drive CExpression by hand where state lasts between calls: a
 * result that outlives a failed evaluation, values set on single variables, lists kept from
 * earlier parses, and the random sequence.
 */
#include "expression/expression.h"
#include "expression/expression_tables.h"
#include "expression/variable_resolver.h"

#include "platform/base/encoding.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

std::string Narrow(std::u16string_view text) {
  return platform::Utf16ToUtf8(text);
}

// Answers from a fixed set of variables. Names match exactly, case included; an unknown name
// answers false, which makes AssignVariables fail.
class MapResolver : public IVariableResolver {
public:
  // The values cover edges the tables need: big lies far outside the 64-bit range, least is the
  // lowest 64-bit integer, none has the empty kind, and "my var" has a blank in its name.
  MapResolver() {
    Set(u"n", ValueKindNumber, u"5");
    Set(u"z", ValueKindNumber, u"0");
    Set(u"f", ValueKindNumber, u"1.5");
    Set(u"big", ValueKindNumber, u"1e300");
    Set(u"least", ValueKindNumber, u"-9223372036854775808");
    Set(u"s", ValueKindString, u"Bob");
    Set(u"none", ValueKindEmpty, u"");
    Set(u"r", ValueKindRawText, u"raw");
    Set(u"my var", ValueKindNumber, u"2");
  }
  void Set(const std::u16string& name, int kind, const std::u16string& text) {
    // Setting a name again replaces its value, which is how the kept-list test turns n from 5 into
    // 7.
    values_[name] = CConstValue(kind, text, std::u16string());
  }
  bool GetVariableValue(const std::u16string& name, CConstValue& value) override {
    const auto found = values_.find(name);
    if (found == values_.end()) return false;
    value = found->second;
    return true;
  }

private:
  std::map<std::u16string, CConstValue> values_;
};

// After a failed step only error is set: kind stays -1 and text stays empty.
struct Outcome {
  int error = 0;
  int kind = -1;
  std::string text;
};

// Stops at the first step that fails. A failed assignment is reported as a plain 1 without asking
// GetError, so the rows of ErrorCodes that expect 1 are texts that parse but hold a name
// MapResolver lacks.
Outcome RunExpression(std::u16string_view text, int flags = 0) {
  MapResolver resolver;
  CExpression expression;
  Outcome outcome;
  if (!expression.Parse(text)) {
    outcome.error = expression.GetError();
    return outcome;
  }
  if (!expression.AssignVariables(resolver)) {
    outcome.error = 1; // an unknown name
    return outcome;
  }
  if (!expression.Evaluate(flags)) {
    outcome.error = expression.GetError();
    return outcome;
  }
  outcome.kind = expression.GetResult().GetValueKind();
  // Narrow returns a string of its own, so the text outlives the local expression.
  outcome.text = Narrow(expression.GetResult().GetText());
  return outcome;
}

constexpr int N = ValueKindNumber;
constexpr int S = ValueKindString;
constexpr int E = ValueKindEmpty;
constexpr int R = ValueKindRawText;

struct ValueCase {
  const char16_t* text;
  int flags;
  int kind;
  const char* result;
};

// Each operation's result is cut to six digits before the next one reads it: 1/3 becomes 0.333333,
// and times 3 that is 0.999999. A unary minus binds tighter than a power, so -2^2 is (-2)^2 = 4,
// and powers go left to right, so 2^3^2 is 8^2 = 64. "%" takes a percentage (50 % 30 = 15), while
// "%%" is the remainder.
const ValueCase kArithmetic[] = {
    {u"1+2", 0, N, "3"},
    {u"1/3*3", 0, N, "0.999999"},
    {u"7-10", 0, N, "-3"},
    {u"2*3.5", 0, N, "7"},
    {u"7/2", 0, N, "3.5"},
    {u"1/0", 0, N, "1.#INF"},
    {u"-1/0", 0, N, "-1.#INF"},
    {u"0/0", 0, N, "-1.#IND"},
    {u"1e300*1e300", 0, N, "1.#INF"},
    {u"50 % 30", 0, N, "15"},
    {u"2^10", 0, N, "1024"},
    {u"2**0.5", 0, N, "1.41421"},
    {u"-2^2", 0, N, "4"},
    {u"2^3^2", 0, N, "64"},
    {u"2^-1", 0, N, "0.5"},
    {u"1+2*3", 0, N, "7"},
    {u"(1+2)*3", 0, N, "9"},
    {u"10-4-3", 0, N, "3"},
    {u"2*3%%4", 0, N, "2"},
    {u"-(-5)", 0, N, "5"},
    {u"1000*1000", 0, N, "1e+006"},
    {u"1e+006 + 1", 0, N, "1e+006"}, // values keep six digits
    {u"1.5 * 2 = 3", 0, N, "1"},
    {u"1 2", 0, N, "1 2"}, // the constant keeps its text
    {u"1 2", EvaluateNumeric, N, "1"},
    {u"1010b + 1", 0, N, "1011"}, // suffixed literals read as decimals
    {u"0FFh + 1", 0, N, "1"},
    {u"my var * 3", 0, N, "6"},
};

// Without flags "+" adds only when both operands are numbers and otherwise joins texts, so none +
// 1 is the string "1". EvaluateNumeric reads texts as numbers: 'a'+1 is 0 + 1. EvaluateText still
// adds 2+2 but returns "4" as a string. With both flags the numeric one wins. A minus before a
// text or an empty value gives an empty value.
const ValueCase kTextsAndKinds[] = {
    {u"'a'+'b'", 0, S, "ab"},
    {u"'a'+1", EvaluateText, S, "a1"},
    {u"'a'+1", EvaluateNumeric, N, "1"},
    {u"'a'+1", 0, S, "a1"},
    {u"1+'1'", EvaluateText, S, "11"},
    {u"s + n", 0, S, "Bob5"},
    {u"n + n", 0, N, "10"},
    {u"n + s", EvaluateNumeric, N, "5"},
    {u"none + none", 0, S, ""},
    {u"none + 1", 0, S, "1"},
    {u"r + s", 0, S, "rawBob"},
    {u"r + r", 0, S, "rawraw"},
    {u"s - 1", 0, N, "-1"},
    {u"'3' * '4'", 0, N, "12"},
    {u"-'x'", 0, E, ""},
    {u"+'x'", 0, S, "x"},
    {u"-s", 0, E, ""},
    {u"-none", 0, E, ""},
    {u"-n", 0, N, "-5"},
    {u"+n", 0, N, "5"},
    {u"s", 0, S, "Bob"},
    {u"none", 0, E, ""},
    {u"r", 0, R, "raw"},
    {u"1/3", EvaluateNumeric, N, "0.333333"},
    {u"'abc'", EvaluateNumeric, N, "0"},
    {u"'12.50'", EvaluateNumeric, N, "12.5"},
    {u"2+2", EvaluateText, S, "4"},
    {u"none", EvaluateText, S, ""},
    {u"s", EvaluateNumeric | EvaluateText, N, "0"},
    {u"'it''s'", 0, S, "it''s"},
    {u"\"say 'hi'\"", 0, S, "say 'hi'"},
};

// Two numbers are compared after truncation to integers: 1.5=1.2 compares 1 with 1 and holds,
// while -1.5 < -1 compares -1 with -1 and does not. Between texts "=" ignores the case of A to Z,
// but "==" and "!=" do not. In n > s the text counts as 0, so 5 > 0 holds, although "5" sorts
// before "Bob" as text.
const ValueCase kComparisons[] = {
    {u"1.5=1.2", 0, N, "1"},
    {u"1.9<1.2", 0, N, "0"},
    {u"1.5='1.5'", 0, N, "0"},
    {u"'1.5'=1.5", 0, N, "0"},
    {u"'1.5'=1", 0, N, "0"},
    {u"'1'=1.5", 0, N, "1"},
    {u"'abc'='ABC'", 0, N, "1"},
    {u"'abc'=='ABC'", 0, N, "0"},
    {u"'abc'!='ABC'", 0, N, "1"},
    {u"'abc'<>'abc'", 0, N, "0"},
    {u"'a'<'b'", 0, N, "1"},
    {u"'ab'>'a'", 0, N, "1"},
    {u"'a'<='a'", 0, N, "1"},
    {u"'b'>='c'", 0, N, "0"},
    {u"'Z'<'a'", 0, N, "1"},
    {u"'\u00e9'>'z'", 0, N, "1"},
    {u"'\u00e9'='\u00c9'", 0, N, "0"}, // only A to Z fold
    {u"'' < 'a'", 0, N, "1"},
    {u"2 = 2.9", 0, N, "1"},
    {u"3 > 2.9", 0, N, "1"},
    {u"3 >= 3.9", 0, N, "1"},
    {u"-1.5 < -1", 0, N, "0"},
    {u"1 == 1.9", 0, N, "1"},
    {u"1 != 2", 0, N, "1"},
    {u"1 <> 1", 0, N, "0"},
    {u"n = '5'", 0, N, "1"},
    {u"n = s", 0, N, "0"},
    {u"n > s", 0, N, "1"},
    {u"none = 0", 0, N, "1"},
    {u"none = ''", 0, N, "1"},
    {u"none = z", 0, N, "1"},
    {u"big = big", 0, N, "1"},
    {u"big > 9e18", 0, N, "1"},
    {u"1 + 1 = 2", 0, N, "1"},
    {u"1 < 2 = 1", 0, N, "1"}, // left to right: (1 < 2) = 1
};

// Here a text counts as 1 unless it is empty, whatever digits it holds: !'0' is 0, '8'|1 is 1|1 =
// 1, and ~'x' is ~1 = -2. Numbers are truncated first, so 0.9 is false. The priority rows are
// chosen to tell the groupings apart: 4 | (2 || 0) is 4 | 1 = 5, whereas (4 | 2) || 0 would be 1.
const ValueCase kLogicalAndBits[] = {
    {u"!''", 0, N, "1"},         {u"!'0'", 0, N, "0"},    {u"!0", 0, N, "1"},
    {u"!5", 0, N, "0"},          {u"!0.9", 0, N, "1"},    {u"!none", 0, N, "1"},
    {u"!s", 0, N, "0"},          {u"~5", 0, N, "-6"},     {u"~0", 0, N, "-1"},
    {u"~'x'", 0, N, "-2"},       {u"6 | 3", 0, N, "7"},   {u"6 & 3", 0, N, "2"},
    {u"'8'|1", 0, N, "1"},       {u"'8' & 3", 0, N, "1"}, {u"0 || ''", 0, N, "0"},
    {u"0 || 's'", 0, N, "1"},    {u"1 && 2", 0, N, "1"},  {u"1 && 0.5", 0, N, "0"},
    {u"4 | 2 || 0", 0, N, "5"},  // "|" binds more loosely than "||"
    {u"6 & 3 && 1", 0, N, "0"},  // "&" binds more loosely than "&&"
    {u"1 << 2 && 0", 0, N, "0"}, // shifts and "&&" share a priority, left to right
    {u"!0 + 1", 0, N, "2"},
};

// Unlike the bit operators, shifts read the number in a text: '8'>>1 is 4. Counts behave as if cut
// to their low byte: 256 becomes 0 and leaves 1 unchanged, and -1 becomes 255, which shifts all
// bits out. Right shifts keep the sign. A divisor that truncates to zero returns the left operand
// untouched, even the text Bob, and least %% -1, which would overflow in plain C++, gives 0.
const ValueCase kShiftsAndRemainders[] = {
    {u"1<<3", 0, N, "8"},         {u"-8>>1", 0, N, "-4"},
    {u"1<<64", 0, N, "0"},        {u"1<<256", 0, N, "1"},
    {u"-1 >> 100", 0, N, "-1"},   {u"5 >> 64", 0, N, "0"},
    {u"-8 >> 1.9", 0, N, "-4"},   {u"'8'>>1", 0, N, "4"},
    {u"1 << -1", 0, N, "0"},      {u"1<<63", 0, N, "-9.22337e+018"},
    {u"big << 1", 0, N, "-2"},    {u"big >> 62", 0, N, "1"},
    {u"least >> 63", 0, N, "-1"}, {u"7 %% 3", 0, N, "1"},
    {u"-7 %% 3", 0, N, "-1"},     {u"7 %% -3", 0, N, "1"},
    {u"7 %% 0", 0, N, "7"},       {u"7 %% 0.5", 0, N, "7"},
    {u"7.5 %% 2", 0, N, "1"},     {u"'7' %% '4'", 0, N, "3"},
    {u"least %% -1", 0, N, "0"},  {u"least %% 7", 0, N, "-1"},
    {u"s %% 0", 0, S, "Bob"},     {u"big %% 10", 0, N, "7"},
};

const ValueCase kFunctions[] = {
    {u"abs(-3)", 0, N, "3"},
    {u"ABS(-3)", 0, N, "3"},
    {u"ceil(1.2)", 0, N, "2"},
    {u"ceil(-1.5)", 0, N, "-1"},
    {u"chsign(2)", 0, N, "-2"},
    {u"chsign(0)", 0, N, "-0"},
    {u"mod(7,3)", 0, N, "1"},
    {u"mod(-7,3)", 0, N, "-1"},
    {u"mod(7.5,2)", 0, N, "1.5"},
    {u"mod(1,0)", 0, N, "-1.#IND"},
    {u"max(3,7,5)", 0, N, "7"},
    {u"Max(1,2)", 0, N, "2"},
    {u"max()", 0, N, "1.79769e+308"},
    {u"max(s, -1)", 0, N, "0"},
    {u"min()", 0, N, "2.22507e-308"},
    {u"min(3,-1,2)", 0, N, "-1"},
    {u"min(4)", 0, N, "4"},
    {u"pow(2,10)", 0, N, "1024"},
    {u"pow(-8, 1/3)", 0, N, "-1.#IND"},
    {u"sqr(-3)", 0, N, "9"},
    {u"sqrt(16)", 0, N, "4"},
    {u"sqrt(-1)", 0, N, "-1.#IND"},
    {u"int(-2.7)", 0, N, "-2"},
    {u"int(-0.5)", 0, N, "0"},
    {u"int(1e300)", 0, N, "9.22337e+018"},
    {u"avg()", 0, N, "0"},
    {u"avg(1,2)", 0, N, "1.5"},
    {u"avg(1,2,3,4)", 0, N, "2.5"},
    {u"pi()", 0, N, "3.14159"},
    {u"pi() * 2", 0, N, "6.28318"}, // pi() is kept as "3.14159",
    {u"sign(-3)", 0, N, "-1"},
    {u"sign(0)", 0, N, "0"},
    {u"sign(2)", 0, N, "1"},
    {u"frac(-2.5)", 0, N, "-0.5"},
    {u"frac(3.25)", 0, N, "0.25"},
    {u"frac(1e300)", 0, N, "0"},
    {u"round(2.5)", 0, N, "3"},
    {u"round(2.4)", 0, N, "2"},
    {u"round(-2.5)", 0, N, "-3"},
    {u"round(0.4)", 0, N, "0"},
    {u"round(0)", 0, N, "0"},
    {u"round(-0.2)", 0, N, "0"},
    {u"max(1, abs(-9), 3) + min(2, 1)", 0, N, "10"},
    {u"pow(2, max(3,4)) - 1", 0, N, "15"},
    {u"abs('-4')", 0, N, "4"},
};

// Uses EXPECT rather than ASSERT, so one wrong row does not hide those after it; the expression
// text in the message tells which row failed.
void CheckValues(const ValueCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const ValueCase& c = cases[i];
    const Outcome outcome = RunExpression(c.text, c.flags);
    EXPECT_EQ(outcome.error, 0) << Narrow(c.text);
    EXPECT_EQ(outcome.kind, c.kind) << Narrow(c.text) << " flags " << c.flags;
    EXPECT_EQ(outcome.text, c.result) << Narrow(c.text) << " flags " << c.flags;
  }
}

TEST(Evaluate, Arithmetic) {
  CheckValues(kArithmetic, std::size(kArithmetic));
}
TEST(Evaluate, TextsKindsAndFlags) {
  CheckValues(kTextsAndKinds, std::size(kTextsAndKinds));
}
TEST(Evaluate, Comparisons) {
  CheckValues(kComparisons, std::size(kComparisons));
}
TEST(Evaluate, LogicalAndBitwise) {
  CheckValues(kLogicalAndBits, std::size(kLogicalAndBits));
}
TEST(Evaluate, ShiftsAndRemainders) {
  CheckValues(kShiftsAndRemainders, std::size(kShiftsAndRemainders));
}
TEST(Evaluate, Functions) {
  CheckValues(kFunctions, std::size(kFunctions));
}

TEST(Evaluate, ErrorCodes) {
  // Codes from different stages meet here. "(1)(2)" parses, but its evaluation ends with two
  // values instead of one. "'unclosed + 1" is read as one variable with that whole text as its
  // name, so it fails only at assignment.
  const struct {
    const char16_t* text;
    int error;
  } cases[] = {
      {u"(1)(2)", ExpressionErrorResult},
      {u"1+", ExpressionErrorOperands},
      {u"n ! s", ExpressionErrorResult},
      {u"!= n", ExpressionErrorOperands},
      {u"*", ExpressionErrorOperands},
      {u"-", ExpressionErrorOperands},
      {u"max(,)", ExpressionErrorArguments},
      {u"pow(,)", ExpressionErrorArguments},
      {u"unknown + 1", 1},
      {u"'unclosed + 1", 1},
      {u"'abc' + 'd", 1},
      {u"\"abc'", 1},
      {u"1 + (2", ExpressionErrorParentheses},
      {u"", ExpressionErrorEmpty},
  };
  for (const auto& c : cases) EXPECT_EQ(RunExpression(c.text).error, c.error) << Narrow(c.text);
}

TEST(Evaluate, FailureKeepsThePreviousResult) {
  CExpression expression;
  ASSERT_TRUE(expression.Parse(u"1+2"));
  ASSERT_TRUE(expression.Evaluate(0));
  ASSERT_TRUE(expression.Parse(u"(1)(2)"));
  EXPECT_FALSE(expression.Evaluate(0));
  EXPECT_EQ(expression.GetError(), ExpressionErrorResult);
  // Neither the new parse nor the failed evaluation clears the result, so 3 from the first
  // expression is still there. Callers must check what Evaluate returns before they use GetResult.
  EXPECT_EQ(expression.GetResult().GetText(), u"3");
  ASSERT_TRUE(expression.Parse(u"4"));
  EXPECT_TRUE(expression.Evaluate(0));
  EXPECT_EQ(expression.GetError(), ExpressionOk);
}

// Evaluate needs the postfix order that Parse produces; Tokenize alone leaves the lexemes as
// written. In "1 + 2" the plus is then reached with only one operand before it, which must end in
// an error code and not in a read past the operands.
TEST(Evaluate, AnUnconvertedListFailsCleanly) {
  CExpression expression;
  ASSERT_EQ(expression.Tokenize(u"1 + 2"), ExpressionOk);
  EXPECT_FALSE(expression.Evaluate(0));
  EXPECT_EQ(expression.GetError(), ExpressionErrorOperands);
  expression.ClearLexemes();
  ASSERT_EQ(expression.Tokenize(u"abs(1,2)"), ExpressionOk);
  EXPECT_FALSE(expression.Evaluate(0));
}

TEST(Evaluate, VariablesTakeTheValuesTheyAreGiven) {
  CExpression expression;
  ASSERT_TRUE(expression.Parse(u"Counter > 3 && Name = 'bob'"));
  // FindNextVariable returns the variable at index and moves index on to the next one, or below
  // zero after the last, so the loop has no step of its own.
  for (int index = expression.FindFirstVariable(); index >= 0;) {
    CVariable* variable = expression.FindNextVariable(index);
    if (variable->IsName(u"Counter"))
      variable->SetValue(ValueKindNumber, u"4");
    else
      variable->SetValue(ValueKindString, u"Bob");
  }
  ASSERT_TRUE(expression.Evaluate(EvaluateNumeric));
  EXPECT_EQ(expression.GetResult().GetText(), u"1");

  // A lone variable's result carries its name.
  ASSERT_TRUE(expression.Parse(u"Counter"));
  int first = expression.FindFirstVariable();
  expression.FindNextVariable(first)->SetValue(ValueKindNumber, u"9");
  ASSERT_TRUE(expression.Evaluate(0));
  EXPECT_EQ(expression.GetResult().GetName(), u"Counter");
  EXPECT_EQ(expression.GetResult().GetText(), u"9");
}

TEST(Evaluate, ValuesGivenToAKeptListStayWithTheirExpression) {
  // From the third parse on the list is kept; each expression's values are its own, and they
  // are still there when a look-up makes the list the expression's own.
  const std::u16string text = u"n * 2 + my var";
  // These two parses make the ones by a and b below the third and fourth of this text, so both
  // work from the kept list.
  for (int i = 0; i < 2; ++i) {
    CExpression warm;
    ASSERT_TRUE(warm.Parse(text));
  }
  MapResolver five, seven;
  seven.Set(u"n", ValueKindNumber, u"7");
  CExpression a, b;
  ASSERT_TRUE(a.Parse(text));
  ASSERT_TRUE(b.Parse(text));
  ASSERT_TRUE(a.AssignVariables(five));
  ASSERT_TRUE(b.AssignVariables(seven));
  ASSERT_TRUE(a.Evaluate(0));
  ASSERT_TRUE(b.Evaluate(0));
  // 5 * 2 + 2 for a and 7 * 2 + 2 for b: the same text with separate values.
  EXPECT_EQ(a.GetResult().GetText(), u"12");
  EXPECT_EQ(b.GetResult().GetText(), u"16");
  int index = b.FindFirstVariable();
  CVariable* n = b.FindNextVariable(index);
  // The look-up has just given b a list of its own, and the 7 assigned earlier must have moved
  // with it.
  EXPECT_EQ(n->GetText(), u"7");
  n->SetValue(ValueKindNumber, u"1");
  ASSERT_TRUE(b.Evaluate(0));
  EXPECT_EQ(b.GetResult().GetText(), u"4");
  // Evaluating a again shows that the 1 written into b's n did not reach it.
  ASSERT_TRUE(a.Evaluate(0));
  EXPECT_EQ(a.GetResult().GetText(), u"12");
  // A name the resolver does not know stops the assignment; a new parse starts without values.
  MapResolver partial;
  CExpression c;
  // Parsed three times to get a kept list for this text too, before the assignment fails on its
  // second name.
  ASSERT_TRUE(c.Parse(u"n * 2 + unknown"));
  ASSERT_TRUE(c.Parse(u"n * 2 + unknown"));
  ASSERT_TRUE(c.Parse(u"n * 2 + unknown"));
  EXPECT_FALSE(c.AssignVariables(partial));
  ASSERT_TRUE(c.Parse(text));
  index = c.FindFirstVariable();
  EXPECT_EQ(c.FindNextVariable(index)->GetValueKind(), ValueKindEmpty);
}

// One parsed rand() is evaluated repeatedly and must give new numbers within 0 and 1, both ends
// allowed. The test asks for more than 10 different texts out of 20, which leaves room for chance
// repeats.
TEST(Evaluate, RandIsSeededOncePerProcess) {
  CExpression expression;
  ASSERT_TRUE(expression.Parse(u"rand()"));
  std::set<std::u16string> seen;
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(expression.Evaluate(0));
    const double x = expression.GetResult().GetDouble();
    EXPECT_GE(x, 0.0);
    EXPECT_LE(x, 1.0);
    seen.insert(expression.GetResult().GetText());
  }
  EXPECT_GT(seen.size(), 10u); // calls within one millisecond differ

  SeedExpressionRandom(1);
  const int first = NextExpressionRandom();
  SeedExpressionRandom(1);
  EXPECT_EQ(NextExpressionRandom(), first);
  EXPECT_EQ(first, 41); // the classic generator's first number for seed 1
}

// Builds inputs 100000 levels or terms long, which would risk exhausting the stack if evaluation
// recursed once per level.
TEST(Evaluate, DeepNestingAndLongChains) {
  constexpr int kDepth = 100000;
  std::u16string negations;
  for (int i = 0; i < kDepth; ++i) negations += u"-(";
  negations += u"5";
  negations.append(kDepth, u')');
  // The number of negations is even, so the signs cancel and 5 remains; an odd kDepth would give
  // -5.
  EXPECT_EQ(RunExpression(negations).text, "5");

  std::u16string calls;
  for (int i = 0; i < kDepth; ++i) calls += u"abs(";
  calls += u"-2";
  calls.append(kDepth, u')');
  EXPECT_EQ(RunExpression(calls).text, "2");

  std::u16string sum = u"0";
  for (int i = 0; i < kDepth; ++i) sum += u"+1";
  // The running sum stays exact because 100000 still fits in six digits; from a million on, adding
  // 1 would no longer change the stored text.
  EXPECT_EQ(RunExpression(sum).text, "100000");

  std::u16string concatenation = u"''";
  for (int i = 0; i < kDepth; ++i) concatenation += u"+'ab'";
  const Outcome joined = RunExpression(concatenation);
  EXPECT_EQ(joined.kind, S);
  EXPECT_EQ(joined.text.size(), 2u * kDepth);

  std::u16string power = u"2";
  for (int i = 0; i < kDepth; ++i) power += u"^1";
  EXPECT_EQ(RunExpression(power).text, "2");

  std::u16string arguments = u"max(0";
  for (int i = 1; i <= kDepth; ++i) arguments += u"," + platform::Utf8ToUtf16(std::to_string(i));
  arguments += u")";
  // The arguments run from 0 to kDepth, so the largest is the last one and a dropped tail would
  // show.
  EXPECT_EQ(RunExpression(arguments).text, "100000");
}

} // namespace
