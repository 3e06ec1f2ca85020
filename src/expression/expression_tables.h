#pragma once
// The operator and function tables of the expression language. The tokenizer reads them to tell
// operators and function names from other tokens; the evaluator dispatches on them.

#include <cstdint>
#include <string>
#include <string_view>

// The priority that marks a unary operator.
inline constexpr int UnaryPriority = 20;
// The priority answered for a name that is not in the operator table.
inline constexpr int NotFoundPriority = -1;
// The arity answered for a name that is not in the function table.
inline constexpr int UnknownFunctionArity = -2;
// The arity of a function that takes any number of arguments.
inline constexpr int AnyArity = -1;

struct OperatorTableRow {
  std::u16string_view name;
  int priority;
};

// Searched from the top; the first row whose name matches wins.
inline constexpr OperatorTableRow OperatorTable[] = {
    {u"(", 0},
    {u")", 1},
    {u",", 1},
    {u"&", 2},
    {u"|", 2},
    {u"||", 3},
    {u"&&", 4},
    {u"=", 5},
    {u"==", 5},
    {u">", 5},
    {u">=", 5},
    {u"!=", 5},
    {u"<>", 5},
    {u"<=", 5},
    {u"<", 5},
    {u"+", 6},
    {u"-", 6},
    {u"*", 7},
    {u"/", 7},
    {u"%", 7},
    {u"%%", 7},
    {u"^", 8},
    {u"**", 8},
    {u">>", 4},
    {u"<<", 4},
    {u"-", UnaryPriority},
    {u"+", UnaryPriority},
    {u"!", UnaryPriority},
    {u"~", UnaryPriority},
};
inline constexpr int OperatorTableSize = sizeof(OperatorTable) / sizeof(OperatorTable[0]);
// Rows 7 to 16: the comparison operators, "+" and "-".
inline constexpr int FirstComparisonRow = 7;
inline constexpr int LastComparisonRow = 16;

// Ids by which the evaluator dispatches a function.
enum FunctionId : int {
  FunctionAbs = 0,
  FunctionCeil = 1,
  FunctionChsign = 2,
  FunctionMod = 3,
  FunctionMax = 4,
  FunctionMin = 5,
  FunctionPow = 6,
  FunctionSqr = 7,
  FunctionSqrt = 8,
  FunctionRand = 9,
  FunctionInt = 10,
  FunctionAvg = 11,
  FunctionPi = 12,
  FunctionSign = 13,
  FunctionFrac = 14,
  FunctionRound = 15,
};

struct FunctionTableRow {
  std::u16string_view name;
  int arity; // AnyArity: any number of arguments
  FunctionId id;
};

inline constexpr FunctionTableRow FunctionTable[] = {
    {u"abs", 1, FunctionAbs},     {u"ceil", 1, FunctionCeil},      {u"chsign", 1, FunctionChsign},
    {u"mod", 2, FunctionMod},     {u"max", AnyArity, FunctionMax}, {u"min", AnyArity, FunctionMin},
    {u"pow", 2, FunctionPow},     {u"sqr", 1, FunctionSqr},        {u"sqrt", 1, FunctionSqrt},
    {u"rand", 0, FunctionRand},   {u"int", 1, FunctionInt},        {u"avg", AnyArity, FunctionAvg},
    {u"pi", 0, FunctionPi},       {u"sign", 1, FunctionSign},      {u"frac", 1, FunctionFrac},
    {u"round", 1, FunctionRound},
};
inline constexpr int FunctionTableSize = sizeof(FunctionTable) / sizeof(FunctionTable[0]);

// Equality that ignores the case of the letters A to Z only.
inline bool EqualsAsciiNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? char16_t(a[i] + 32) : a[i];
    const char16_t y = b[i] >= u'A' && b[i] <= u'Z' ? char16_t(b[i] + 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// The arity of the first function row whose name matches (A to Z without regard to case), or
// UnknownFunctionArity.
int FindFunctionArity(std::u16string_view name);
// The first function row whose name matches, or null.
const FunctionTableRow* FindFunction(std::u16string_view name);
// The priority of the first operator row whose name matches, or NotFoundPriority. With
// comparisonsOnly a row outside 7 to 16 also answers NotFoundPriority.
int FindOperatorPriority(std::u16string_view name, bool comparisonsOnly = false);
// Whether the text is the name of some operator row.
bool IsOperatorName(std::u16string_view name);

// The sixteen function names in table order, each followed by the separator.
std::u16string GetFunctionNames(std::u16string_view separator);

// The generator behind "rand": integers 0 to 32767. It is seeded once, on its first use, from
// the clock; SeedExpressionRandom starts a known sequence (tests).
int NextExpressionRandom();
void SeedExpressionRandom(std::uint32_t seed);
