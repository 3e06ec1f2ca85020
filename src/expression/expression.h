#pragma once
// An expression: its text turned into lexemes (tokenizer), the lexemes put into postfix order by
// operator priority, and the postfix list run on a value stack (evaluator).
//
// Expressions are infix texts over the operators of the operator table, function calls with
// parenthesised argument lists separated by ",", numbers, quoted texts ('...' or "...") and
// variable names. A name may hold spaces inside it, and a bracketed run such as "[a.b c]" is one
// name with its brackets. Every stage works without recursion, so nesting depth is bounded only
// by memory.
//
// The lexemes are held by value in one list. A condition evaluated again is not parsed again: the
// postfix list of a short text that parsed a second time is kept, and every later Parse of the
// same text shares it (its variables without values, as a new parse gives them). A sharing
// expression holds its own copies of the variables only, which take the values; the first call
// that may change a lexeme (GetLexeme, FindNextVariable, Tokenize, ...) copies the whole list.

#include "expression/lexeme.h"
#include "expression/typed_value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IVariableResolver;
struct KeptPostfix;

// Error codes of the tokenizer, the conversion and the evaluator; 0 is success.
enum ExpressionError : int {
  ExpressionOk = 0,
  // Two unary operators in a row, or a token that begins with a digit and is no number.
  ExpressionErrorSyntax = -2,
  // The text holds no lexeme.
  ExpressionErrorEmpty = -3,
  // Unbalanced parentheses, or a "," outside an argument list.
  ExpressionErrorParentheses = -4,
  // A function not followed by "(" (or too close to the end).
  ExpressionErrorFunctionCall = -5,
  // A function called with the wrong number of arguments.
  ExpressionErrorArgumentCount = -6,
  // The postfix conversion produced no lexeme, e.g. "()".
  ExpressionErrorNoLexeme = -7,
  // An operator without enough operands.
  ExpressionErrorOperands = -8,
  // A function without enough arguments.
  ExpressionErrorArguments = -9,
  // Not exactly one value left at the end of the evaluation.
  ExpressionErrorResult = -10,
  // ParseNumberLiteral: not a number literal; a digit outside the radix.
  ExpressionErrorNotNumber = -11,
  ExpressionErrorDigit = -12,
};

// Bits given to CExpression::Evaluate and passed on to every operator and function.
enum EvaluateFlags : int {
  // A "+" between values of different kinds adds instead of concatenating; the result is made a
  // number (SetDouble of GetDouble).
  EvaluateNumeric = 4,
  // The result is made a string (SetString of GetString); ignored with EvaluateNumeric.
  EvaluateText = 8,
};

// Characters that end a token (outside quotes).
inline constexpr std::u16string_view OperatorCharacters = u"+-/*%()!&^><=,|~";
// Quote openers and their closers, by index: double quote, apostrophe, bracket.
inline constexpr std::u16string_view QuoteOpeners = u"\"'[";
inline constexpr std::u16string_view QuoteClosers = u"\"']";

class CExpression {
public:
  CExpression() = default;
  ~CExpression() = default;
  CExpression(const CExpression&) = delete;
  CExpression& operator=(const CExpression&) = delete;
  CExpression(CExpression&&) noexcept = default;
  CExpression& operator=(CExpression&&) noexcept = default;

  // Drops the old lexemes, tokenizes the text and converts it to postfix order. The error is
  // the code of the failing step, or 0; true on success.
  bool Parse(std::u16string_view text);
  // Appends the lexemes of the text in text order (the list is expected empty); answers and
  // stores the error code.
  int Tokenize(std::u16string_view text);
  // Adds the lexeme of one token. current is the character that ended the token (0 at the end
  // of the text). 1: consumed (or empty); 0: the token goes on as a number's exponent, current
  // being its sign; ExpressionErrorSyntax: a token that begins with a digit and is no number.
  int AddToken(std::u16string_view token, char16_t current);
  // Rewrites the list into postfix order; answers and stores the error code.
  int ConvertToPostfix();
  // Runs the postfix list (see EvaluateFlags). On success the result holds the value, the error
  // is 0 and the answer is true; on failure the error is -8, -9 or -10 and the result keeps its
  // previous value. Variable lexemes must hold their values before.
  bool Evaluate(int flags);

  // Gives every variable lexeme the value the resolver answers for its name; false, leaving the
  // rest untouched, at the first name the resolver does not know.
  bool AssignVariables(IVariableResolver& resolver);

  void ClearLexemes();
  int GetLexemeCount() const { return static_cast<int>(List().size()); }
  // Null when the index is out of range.
  CLexeme* GetLexeme(int index) const;
  // Index of the first variable lexeme, -1 when there is none.
  int FindFirstVariable() const;
  // The variable at index (null when index is negative or past the end); index moves on to the
  // next variable lexeme, or to -1.
  CVariable* FindNextVariable(int& index) const;
  // Whether the last lexeme is a comparison operator, "+" or "-".
  bool IsLastLexemeComparison() const;

  int GetError() const { return error_; }
  const CConstValue& GetResult() const { return result_; }

private:
  // The list the expression runs: the shared one while there is one, else its own.
  const std::vector<LexemeValue>& List() const;
  // Makes the own list a copy of the shared one (the variables with their values) and drops the
  // sharing.
  void Own() const;

  // Mutable: the lexemes handed out by the const look-ups stay writable, as callers give the
  // variables their values through them.
  mutable std::vector<LexemeValue> lexemes_;
  // A kept postfix list, shared, and the values of its variables in list order (empty until
  // AssignVariables).
  mutable std::shared_ptr<const KeptPostfix> shared_;
  mutable std::vector<CVariable> sharedVariables_;
  int error_ = ExpressionOk;
  CConstValue result_;
};

// A token the tokenizer takes for a number: digits with a "b", "h" or "o" suffix for radixes
// 2, 16 and 8, or a decimal with at most one "-", ".", and "e" (with a sign right after it);
// spaces are skipped. "1010b", "0FFh", "1 000", "e" and "." are number literals.
bool IsNumberLiteral(std::u16string_view token);
// First and last characters are the same double quote or apostrophe.
bool IsQuotedLiteral(std::u16string_view token);
// The value of a number literal in its radix (the suffix decides; spaces skipped), or its decimal
// reading; code 0, or ExpressionErrorNotNumber / ExpressionErrorDigit with the value 0.
double ParseNumberLiteral(std::u16string_view token, int& code);

// The lexeme as its class, or null.
CVariable* AsVariable(CLexeme* lexeme);
COperator* AsOperator(CLexeme* lexeme);
CFunction* AsFunction(CLexeme* lexeme);
