/*
 * Checks how a text becomes a list of lexemes and how that list is put into postfix order,
 * comparing both stages with readable descriptions made by Describe. Further tests cover the error
 * codes of Parse, the operator and function tables, number literals, walking over variables, very
 * deep nesting, and lists kept between parses. Tokenize and ConvertToPostfix are also called
 * separately, since Parse shows only the final order.
 */
#include "expression/expression.h"
#include "expression/expression_tables.h"

#include "platform/base/encoding.h"

#include <gtest/gtest.h>

namespace {

std::string Narrow(std::u16string_view text) {
  return platform::Utf16ToUtf8(text);
}

// The lexeme list as text: v:variable, n:number, s:string, f:function/arguments, operators by
// name with "u" before a unary one.
std::string Describe(const CExpression& expression) {
  std::string out;
  for (int i = 0; i < expression.GetLexemeCount(); ++i) {
    const CLexeme& lexeme = *expression.GetLexeme(i);
    if (!out.empty()) out += ' ';
    switch (lexeme.GetLexemeKind()) {
    case LexemeKindOperator:
      // A unary and a binary minus have the same name and differ only in priority, so the priority
      // decides the mark.
      if (lexeme.GetPriority() == UnaryPriority) out += 'u';
      out += Narrow(lexeme.GetName());
      break;
    case LexemeKindFunction:
      out += "f:" + Narrow(lexeme.GetName()) + "/" + std::to_string(lexeme.GetArgCount());
      break;
    case LexemeKindVariable:
      out += "v:" + Narrow(lexeme.GetName());
      break;
    case LexemeKindConstant:
      out += (lexeme.GetValueKind() == ValueKindNumber ? "n:" : "s:") + Narrow(lexeme.GetText());
      break;
    }
  }
  return out;
}

// A null tokens or postfix means that this stage is not checked for the row.
struct TokenCase {
  const char16_t* text;
  const char* tokens;  // after Tokenize
  const char* postfix; // after ConvertToPostfix
};

// Blanks inside a name or number belong to it, so "my var" is one variable and "1 2" one constant.
// A final h makes letters a hexadecimal number: cafeh is a number, cafe a variable. A sign after a
// number ending in e is taken as its exponent, which is why "2e - 3" is a single lexeme. Quotes
// are removed from strings, but a doubled quote inside stays doubled, and an unclosed quote
// becomes part of a variable name.
const TokenCase kTokenCases[] = {
    {u"a+b", "v:a + v:b", "v:a v:b +"},
    {u"my var + 1", "v:my var + n:1", "v:my var n:1 +"},
    {u"x<>y", "v:x <> v:y", "v:x v:y <>"},
    {u"x< >y", "v:x < > v:y", nullptr},
    {u"1e+5*2", "n:1e+5 * n:2", "n:1e+5 n:2 *"},
    {u"2e - 3", "n:2e- 3", "n:2e- 3"},
    {u"e+1", "n:e+1", "n:e+1"},
    {u"'it''s'", "s:it''s", "s:it''s"},
    {u"\"a+b\" + 'c,d'", "s:a+b + s:c,d", "s:a+b s:c,d +"},
    {u"'unclosed + 1", "v:'unclosed + 1", "v:'unclosed + 1"},
    {u"'", "s:", "s:"},
    {u"''", "s:", "s:"},
    {u"[a+b] * 2", "v:[a+b] * n:2", "v:[a+b] n:2 *"},
    {u"[a.b c]", "v:[a.b c]", "v:[a.b c]"},
    {u"-(-5)", "u- ( u- n:5 )", "n:5 u- u-"},
    {u"5 %% 3", "n:5 %% n:3", "n:5 n:3 %%"},
    {u"a!=b", "v:a != v:b", "v:a v:b !="},
    {u"!= b", "!= v:b", "v:b !="},
    {u"pi()", "f:pi/0 ( )", "f:pi/0"},
    {u"max()", "f:max/0 ( )", "f:max/0"},
    {u"ABS(-3)", "f:ABS/0 ( u- n:3 )", "n:3 u- f:ABS/1"},
    {u"max(1, 2, 3)", "f:max/0 ( n:1 , n:2 , n:3 )", "n:1 n:2 n:3 f:max/3"},
    {u"pow(2, max(3,4)) - 1", nullptr, "n:2 n:3 n:4 f:max/2 f:pow/2 n:1 -"},
    {u"abs 1", "v:abs 1", "v:abs 1"},
    {u"ab12", "v:ab12", "v:ab12"},
    {u"ah + cafeh", "n:ah + n:cafeh", "n:ah n:cafeh +"},
    {u"a + cafe", "v:a + v:cafe", "v:a v:cafe +"},
    {u"1010b + 17o + b + 0FFh", "n:1010b + n:17o + v:b + n:0FFh", nullptr},
    {u"~5", "u~ n:5", "n:5 u~"},
    {u"1 2", "n:1 2", "n:1 2"},
    {u"a ! b", "v:a u! v:b", "v:a v:b u!"},
    {u"-2^2", "u- n:2 ^ n:2", "n:2 u- n:2 ^"},
    {u"2^3^2", nullptr, "n:2 n:3 ^ n:2 ^"},
    {u"2 ^ -2", "n:2 ^ u- n:2", "n:2 n:2 u- ^"},
    {u"1+2*3", nullptr, "n:1 n:2 n:3 * +"},
    {u"(1+2)*3", nullptr, "n:1 n:2 + n:3 *"},
    {u"1-2-3", nullptr, "n:1 n:2 - n:3 -"},
    {u"a & b || c", nullptr, "v:a v:b v:c || &"},   // "&" binds more loosely than "||"
    {u"a << 1 && b", nullptr, "v:a n:1 << v:b &&"}, // shifts share the priority of "&&"
    {u"a = 1 + 2", nullptr, "v:a n:1 n:2 + ="},
    {u"(a)-1", "( v:a ) - n:1", "v:a n:1 -"},
    {u"a,-1", "v:a , u- n:1", nullptr},
    {u"a\t+1", "v:a\t + n:1", "v:a\t n:1 +"},
    {u"x**2 >= 4", nullptr, "v:x n:2 ** n:4 >="},
    {u". + e", "n:. + n:e", "n:. n:e +"},
};

TEST(Tokenizer, LexemesAndPostfixOrder) {
  for (const auto& c : kTokenCases) {
    SCOPED_TRACE(Narrow(c.text));
    CExpression expression;
    ASSERT_EQ(expression.Tokenize(c.text), ExpressionOk);
    if (c.tokens) {
      EXPECT_EQ(Describe(expression), c.tokens);
    }
    if (c.postfix) {
      // ConvertToPostfix reorders the same list, so the token order has to be compared before this
      // call.
      EXPECT_EQ(expression.ConvertToPostfix(), ExpressionOk);
      EXPECT_EQ(Describe(expression), c.postfix);
      CExpression parsed;
      // Parse has to reach the same list in one call as the two separate steps did.
      EXPECT_TRUE(parsed.Parse(c.text));
      EXPECT_EQ(Describe(parsed), c.postfix);
    }
  }
}

struct ErrorCase {
  const char16_t* text;
  int error;
};

// Two unary operators in a row are a syntax error, although -(-5) is accepted. A comma outside a
// function call counts as a parenthesis error. A known function name without a call is an error of
// its own, while a wrong number of arguments is found even in an inner call, as in "abs(1,
// pow(2))".
const ErrorCase kErrorCases[] = {
    {u"", ExpressionErrorEmpty},
    {u"   ", ExpressionErrorEmpty},
    {u"--5", ExpressionErrorSyntax},
    {u"!-a", ExpressionErrorSyntax},
    {u"!!a", ExpressionErrorSyntax},
    {u"1 + -~2", ExpressionErrorSyntax},
    {u"12ab", ExpressionErrorSyntax},
    {u"1 + 2b", ExpressionErrorSyntax},
    {u"3..5", ExpressionErrorSyntax},
    {u"1e-5e-3", ExpressionErrorSyntax},
    {u"(a", ExpressionErrorParentheses},
    {u"a)", ExpressionErrorParentheses},
    {u")(", ExpressionErrorParentheses},
    {u"(1,2)", ExpressionErrorParentheses},
    {u"1,2", ExpressionErrorParentheses},
    {u"()", ExpressionErrorNoLexeme},
    {u"(())", ExpressionErrorNoLexeme},
    {u"abs + 1", ExpressionErrorFunctionCall},
    {u"pi", ExpressionErrorFunctionCall},
    {u"1 + Pi", ExpressionErrorFunctionCall},
    {u"sqrt(", ExpressionErrorParentheses},
    {u"pow(2)", ExpressionErrorArgumentCount},
    {u"abs()", ExpressionErrorArgumentCount},
    {u"pi(1)", ExpressionErrorArgumentCount},
    {u"mod(1,2,3)", ExpressionErrorArgumentCount},
    {u"abs(1, pow(2))", ExpressionErrorArgumentCount},
};

TEST(Tokenizer, ErrorCodes) {
  for (const auto& c : kErrorCases) {
    CExpression expression;
    EXPECT_FALSE(expression.Parse(c.text)) << Narrow(c.text);
    EXPECT_EQ(expression.GetError(), c.error) << Narrow(c.text);
  }
}

// The names are matched without regard to case, so Max is also taken. Only whole names count:
// "rounds" is unknown and could name a variable.
TEST(Tokenizer, FunctionNamesCannotNameVariables) {
  CExpression expression;
  EXPECT_FALSE(expression.Parse(u"Max + 1"));
  EXPECT_EQ(expression.GetError(), ExpressionErrorFunctionCall);
  EXPECT_EQ(FindFunctionArity(u"ROUND"), 1);
  EXPECT_EQ(FindFunctionArity(u"avg"), AnyArity);
  EXPECT_EQ(FindFunctionArity(u"rounds"), UnknownFunctionArity);
}

TEST(Tokenizer, OperatorTableLookups) {
  EXPECT_EQ(FindOperatorPriority(u"-"), 6);
  EXPECT_EQ(FindOperatorPriority(u"!"), UnaryPriority);
  EXPECT_EQ(FindOperatorPriority(u"~"), UnaryPriority);
  EXPECT_EQ(FindOperatorPriority(u">>"), 4);
  // A higher number binds tighter, so "|" with 2 is weaker than "||" with 3, the reverse of C++.
  EXPECT_EQ(FindOperatorPriority(u"|"), 2);
  EXPECT_EQ(FindOperatorPriority(u"||"), 3);
  EXPECT_EQ(FindOperatorPriority(u"=>"), NotFoundPriority);
  // With true as second argument the look-up is narrower: "<=" and "+" are still found, "*" and
  // "&&" are not.
  EXPECT_EQ(FindOperatorPriority(u"<=", true), 5);
  EXPECT_EQ(FindOperatorPriority(u"+", true), 6);
  EXPECT_EQ(FindOperatorPriority(u"*", true), NotFoundPriority);
  EXPECT_EQ(FindOperatorPriority(u"&&", true), NotFoundPriority);
  // The separator follows the last name too.
  EXPECT_EQ(Narrow(GetFunctionNames(u";")),
            "abs;ceil;chsign;mod;max;min;pow;sqr;sqrt;rand;int;avg;pi;sign;frac;round;");

  CExpression expression;
  // An unfinished text still gives a list, so the question about its last lexeme can be asked
  // before the right operand exists.
  expression.Tokenize(u"a >=");
  EXPECT_TRUE(expression.IsLastLexemeComparison());
  expression.ClearLexemes();
  expression.Tokenize(u"a *");
  EXPECT_FALSE(expression.IsLastLexemeComparison());
}

TEST(Tokenizer, VariableWalkAndCasts) {
  CExpression expression;
  // Tokenize alone keeps the order of the text, which the names below and the fixed indexes 0 to 2
  // rely on.
  ASSERT_EQ(expression.Tokenize(u"a + 1 * b - f(c)"), ExpressionOk); // f is a variable here
  std::vector<std::string> names;
  for (int index = expression.FindFirstVariable(); index >= 0;) {
    CVariable* variable = expression.FindNextVariable(index);
    ASSERT_NE(variable, nullptr);
    names.push_back(Narrow(variable->GetName()));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "f", "c"}));

  int index = -1;
  // An index outside the list, such as the -1 that ends a walk, gives null instead of a bad
  // access.
  EXPECT_EQ(expression.FindNextVariable(index), nullptr);
  index = 99;
  EXPECT_EQ(expression.FindNextVariable(index), nullptr);
  EXPECT_EQ(expression.GetLexeme(-1), nullptr);
  EXPECT_EQ(expression.GetLexeme(expression.GetLexemeCount()), nullptr);

  EXPECT_NE(AsVariable(expression.GetLexeme(0)), nullptr);
  EXPECT_EQ(AsOperator(expression.GetLexeme(0)), nullptr);
  EXPECT_NE(AsOperator(expression.GetLexeme(1)), nullptr);
  EXPECT_EQ(AsFunction(expression.GetLexeme(1)), nullptr);
  EXPECT_EQ(AsVariable(expression.GetLexeme(2)), nullptr); // a constant is no variable

  CExpression none;
  none.Tokenize(u"1 + 2");
  EXPECT_EQ(none.FindFirstVariable(), -1);
}

// IsNumberLiteral and ParseNumberLiteral must agree on what a number is. Suffixed literals get
// their real value here: 1010b is 10, although the evaluator reads the same text as the decimal
// 1010. Blanks are ignored in "1 010 b", but end the plain decimal "1 000" after the 1.
TEST(Tokenizer, NumberLiterals) {
  struct Case {
    const char16_t* token;
    bool number;
    double value;
    int code;
  };
  const Case cases[] = {
      {u"1010b", true, 10, 0},
      {u"1 010 b", true, 10, 0},
      {u"0FFh", true, 255, 0},
      {u"cafeh", true, 0xcafe, 0},
      {u"17o", true, 15, 0},
      {u"1.5e-3", true, 0.0015, 0},
      {u"1 000", true, 1, 0},
      {u"-5", true, -5, 0},
      {u"e", true, 0, 0},
      {u".", true, 0, 0},
      {u"b", false, 0, ExpressionErrorNotNumber},
      {u"2b", false, 0, ExpressionErrorNotNumber},
      {u"8o", false, 0, ExpressionErrorNotNumber},
      {u"gh", false, 0, ExpressionErrorNotNumber},
      {u"1+2", false, 0, ExpressionErrorNotNumber},
      {u"--1", false, 0, ExpressionErrorNotNumber},
      {u"", false, 0, ExpressionErrorNotNumber},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsNumberLiteral(c.token), c.number) << Narrow(c.token);
    // Starts at a value that no row expects, so a call that leaves the code unset is noticed.
    int code = 99;
    EXPECT_EQ(ParseNumberLiteral(c.token, code), c.value) << Narrow(c.token);
    EXPECT_EQ(code, c.code) << Narrow(c.token);
  }
  EXPECT_TRUE(IsQuotedLiteral(u"'x'"));
  // A lone quote passes, since its first and last character are the same; this fits the tokenizer,
  // which reads it as an empty string.
  EXPECT_TRUE(IsQuotedLiteral(u"\""));
  EXPECT_FALSE(IsQuotedLiteral(u"'x\""));
  EXPECT_FALSE(IsQuotedLiteral(u"[x]"));
}

TEST(Tokenizer, DeepNestingNeedsNoRecursion) {
  constexpr int kDepth = 200000;
  std::u16string text(kDepth, u'(');
  text += u"1";
  text.append(kDepth, u')');
  CExpression expression;
  ASSERT_TRUE(expression.Parse(text));
  EXPECT_EQ(Describe(expression), "n:1");

  std::u16string calls;
  for (int i = 0; i < kDepth; ++i) calls += u"abs(";
  calls += u"-2";
  calls.append(kDepth, u')');
  ASSERT_TRUE(expression.Parse(calls));
  // The brackets are gone after conversion: what remains is kDepth functions, the 2 and its minus.
  EXPECT_EQ(expression.GetLexemeCount(), kDepth + 2);

  std::u16string unbalanced(kDepth, u'(');
  EXPECT_FALSE(expression.Parse(unbalanced));
  EXPECT_EQ(expression.GetError(), ExpressionErrorParentheses);
}

TEST(Tokenizer, AKeptListIsACopy) {
  // A text parsed again has its list kept; a later parse takes a copy of it. Values given to
  // the variables of one expression and changes to its lexemes stay with it.
  const std::u16string text = u"kept + 1 > 2";
  CExpression noted;
  ASSERT_TRUE(noted.Parse(text));
  CExpression first;
  ASSERT_TRUE(first.Parse(text));
  int index = first.FindFirstVariable();
  first.FindNextVariable(index)->SetValue(ValueKindNumber, u"5");
  // Lexeme 1 is the plus. If this change reached the kept list, the description of second below
  // would show "u+".
  first.GetLexeme(1)->SetPriority(UnaryPriority);
  CExpression second;
  ASSERT_TRUE(second.Parse(text));
  EXPECT_EQ(Describe(second), "v:kept n:1 + n:2 >");
  const CLexeme* variable = second.GetLexeme(0);
  EXPECT_EQ(variable->GetValueKind(), ValueKindEmpty);
  EXPECT_EQ(variable->GetText(), u"");

  CExpression failed;
  EXPECT_FALSE(failed.Parse(u"(kept"));
  // The same bad text is parsed twice because repeating a text is what gets its list kept; a
  // failure must still be reported with its code.
  EXPECT_FALSE(failed.Parse(u"(kept"));
  EXPECT_EQ(failed.GetError(), ExpressionErrorParentheses);
}

} // namespace
