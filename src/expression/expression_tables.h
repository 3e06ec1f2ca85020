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

// Ids by which the evaluator dispatches an operator; an operator lexeme finds its id once, from
// its name.
enum class OperatorId : std::uint8_t {
  Unknown,
  OpenParenthesis,  // (
  CloseParenthesis, // )
  Comma,            // ,
  BitOr,            // |
  BitAnd,           // &
  LogicalOr,        // ||
  LogicalAnd,       // &&
  Not,              // !
  Complement,       // ~
  EqualNoCase,      // =
  Equal,            // ==
  NotEqual,         // != <>
  Less,             // <
  Greater,          // >
  LessEqual,        // <=
  GreaterEqual,     // >=
  Plus,             // +
  Minus,            // -
  Times,            // *
  Divide,           // /
  Percent,          // %
  Remainder,        // %%
  Power,            // ^ **
  ShiftRight,       // >>
  ShiftLeft,        // <<
};

// The id of an operator name; Unknown for any other text.
constexpr OperatorId FindOperatorId(std::u16string_view name) {
  if (name.size() == 1) {
    switch (name[0]) {
    case u'(':
      return OperatorId::OpenParenthesis;
    case u')':
      return OperatorId::CloseParenthesis;
    case u',':
      return OperatorId::Comma;
    case u'|':
      return OperatorId::BitOr;
    case u'&':
      return OperatorId::BitAnd;
    case u'!':
      return OperatorId::Not;
    case u'~':
      return OperatorId::Complement;
    case u'=':
      return OperatorId::EqualNoCase;
    case u'<':
      return OperatorId::Less;
    case u'>':
      return OperatorId::Greater;
    case u'+':
      return OperatorId::Plus;
    case u'-':
      return OperatorId::Minus;
    case u'*':
      return OperatorId::Times;
    case u'/':
      return OperatorId::Divide;
    case u'%':
      return OperatorId::Percent;
    case u'^':
      return OperatorId::Power;
    default:
      return OperatorId::Unknown;
    }
  }
  if (name.size() == 2) {
    const char16_t a = name[0];
    const char16_t b = name[1];
    if (a == u'|' && b == u'|') return OperatorId::LogicalOr;
    if (a == u'&' && b == u'&') return OperatorId::LogicalAnd;
    if (a == u'=' && b == u'=') return OperatorId::Equal;
    if ((a == u'!' && b == u'=') || (a == u'<' && b == u'>')) return OperatorId::NotEqual;
    if (a == u'<' && b == u'=') return OperatorId::LessEqual;
    if (a == u'>' && b == u'=') return OperatorId::GreaterEqual;
    if (a == u'%' && b == u'%') return OperatorId::Remainder;
    if (a == u'*' && b == u'*') return OperatorId::Power;
    if (a == u'>' && b == u'>') return OperatorId::ShiftRight;
    if (a == u'<' && b == u'<') return OperatorId::ShiftLeft;
  }
  return OperatorId::Unknown;
}

// The priority of the first operator row of each id (NotFoundPriority for Unknown), so that an
// operator found by its characters needs no search of the table. Two names of one id ("!=" and
// "<>", "^" and "**") share their priority.
struct OperatorPriorities {
  int byId[static_cast<int>(OperatorId::ShiftLeft) + 1] = {};
  constexpr OperatorPriorities() {
    for (int& priority : byId) priority = NotFoundPriority;
    for (int i = OperatorTableSize - 1; i >= 0; --i)
      byId[static_cast<int>(FindOperatorId(OperatorTable[i].name))] = OperatorTable[i].priority;
    byId[static_cast<int>(OperatorId::Unknown)] = NotFoundPriority;
  }
  constexpr int operator[](OperatorId id) const { return byId[static_cast<int>(id)]; }
};
inline constexpr OperatorPriorities OperatorPriorityOf;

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
