#include "expression/expression.h"

#include "expression/expression_tables.h"
#include "expression/number_text.h"
#include "expression/variable_resolver.h"

namespace {

constexpr std::u16string_view kUnaryOperatorNames[] = {u"!", u"+", u"-", u"~"};

bool IsDecimalDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// The value of a digit in radixes up to 16, or -1.
int DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

void TrimSpaces(std::u16string& token) {
  const std::size_t first = token.find_first_not_of(u' ');
  if (first == std::u16string::npos) {
    token.clear();
    return;
  }
  const std::size_t last = token.find_last_not_of(u' ');
  token.erase(last + 1);
  token.erase(0, first);
}

bool IsUnaryName(const CLexeme& lexeme) {
  for (std::u16string_view name : kUnaryOperatorNames)
    if (lexeme.IsName(name)) return true;
  return false;
}

bool IsOperator(const CLexeme& lexeme) {
  return lexeme.GetLexemeKind() == LexemeKindOperator;
}

// Every character before the suffix is a space or a digit of the radix; at least one precedes.
bool IsRadixLiteral(std::u16string_view token, int radix) {
  if (token.size() < 2) return false;
  for (std::size_t i = 0; i + 1 < token.size(); ++i) {
    if (token[i] == u' ') continue;
    const int digit = DigitValue(token[i]);
    if (digit < 0 || digit >= radix) return false;
  }
  return true;
}

int SuffixRadix(char16_t last) {
  switch (last) {
  case u'B':
  case u'b':
    return 2;
  case u'H':
  case u'h':
    return 16;
  case u'O':
  case u'o':
    return 8;
  default:
    return 10;
  }
}

} // namespace

bool IsNumberLiteral(std::u16string_view token) {
  if (token.empty()) return false;
  const int radix = SuffixRadix(token.back());
  if (radix != 10) return IsRadixLiteral(token, radix);
  bool minus = false;
  bool point = false;
  bool exponent = false;
  for (std::size_t i = 0; i < token.size(); ++i) {
    const char16_t c = token[i];
    if (c == u' ' || IsDecimalDigit(c)) continue;
    if (c == u'-') {
      if (minus) return false;
      minus = true;
    } else if (c == u'.') {
      if (point) return false;
      point = true;
    } else if (c == u'e' || c == u'E') {
      if (exponent) return false;
      exponent = true;
      if (i + 1 < token.size() && (token[i + 1] == u'+' || token[i + 1] == u'-')) ++i;
    } else {
      return false;
    }
  }
  return true;
}

bool IsQuotedLiteral(std::u16string_view token) {
  if (token.empty()) return false;
  const char16_t first = token.front();
  return (first == u'"' || first == u'\'') && token.back() == first;
}

double ParseNumberLiteral(std::u16string_view token, int& code) {
  if (!IsNumberLiteral(token)) {
    code = ExpressionErrorNotNumber;
    return 0.0;
  }
  const int radix = SuffixRadix(token.back());
  if (radix == 10) {
    code = ExpressionOk;
    return ReadDecimalNumber(token);
  }
  double value = 0.0;
  double scale = 1.0;
  for (std::size_t i = token.size() - 1; i-- > 0;) {
    if (token[i] == u' ') continue;
    const int digit = DigitValue(token[i]);
    if (digit < 0 || digit >= radix) {
      code = ExpressionErrorDigit;
      return 0.0;
    }
    value += digit * scale;
    scale *= radix;
  }
  code = ExpressionOk;
  return value;
}

CVariable* AsVariable(CLexeme* lexeme) {
  return dynamic_cast<CVariable*>(lexeme);
}
COperator* AsOperator(CLexeme* lexeme) {
  return dynamic_cast<COperator*>(lexeme);
}
CFunction* AsFunction(CLexeme* lexeme) {
  return dynamic_cast<CFunction*>(lexeme);
}

bool CExpression::Parse(std::u16string_view text) {
  ClearLexemes();
  if (Tokenize(text) != ExpressionOk) return false;
  return ConvertToPostfix() == ExpressionOk;
}

int CExpression::AddToken(const std::u16string& token, char16_t current) {
  if (token.empty()) return 1;
  if (FindFunctionArity(token) != UnknownFunctionArity) {
    m_lexemes.push_back(std::make_unique<CFunction>(token, 0));
    return 1;
  }
  if (IsNumberLiteral(token)) {
    if ((current == u'+' || current == u'-') && (token.back() == u'e' || token.back() == u'E'))
      return 0;
    m_lexemes.push_back(std::make_unique<CConstValue>(ValueKindNumber, token, std::u16string()));
    return 1;
  }
  if (IsQuotedLiteral(token)) {
    std::u16string text = token.size() < 2 ? std::u16string() : token.substr(1, token.size() - 2);
    m_lexemes.push_back(
        std::make_unique<CConstValue>(ValueKindString, std::move(text), std::u16string()));
    return 1;
  }
  if (IsDecimalDigit(token.front())) return ExpressionErrorSyntax;
  m_lexemes.push_back(std::make_unique<CVariable>(token, ValueKindEmpty, std::u16string()));
  return 1;
}

int CExpression::Tokenize(std::u16string_view text) {
  constexpr std::size_t npos = std::u16string_view::npos;
  std::size_t quote = npos; // index of the opener in use, npos outside quotes
  std::u16string token;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t ch = text[i];
    if (quote == npos) {
      const std::size_t opener = QuoteOpeners.find(ch);
      // A doubled opener (the token already begins with it) does not open a new quote.
      if (opener != npos && (token.empty() || token.front() != QuoteOpeners[opener])) {
        quote = opener;
        token.push_back(ch);
        continue;
      }
    } else {
      if (ch != QuoteClosers[quote]) {
        token.push_back(ch);
        continue;
      }
      quote = npos; // the closer stays in the token
    }

    if (OperatorCharacters.find(ch) == npos) {
      token.push_back(ch);
      continue;
    }
    TrimSpaces(token);
    const int r = AddToken(token, ch);
    if (r < 0) return m_error = r;
    if (r == 0) { // the sign of an exponent
      token.push_back(ch);
      continue;
    }
    if (i + 1 < n) {
      const char16_t pair[2] = {ch, text[i + 1]};
      const std::u16string_view name(pair, 2);
      const int priority = FindOperatorPriority(name);
      if (priority != NotFoundPriority) {
        m_lexemes.push_back(std::make_unique<COperator>(std::u16string(name), priority));
        ++i;
        token.clear();
        continue;
      }
    }
    const std::u16string_view name(&text[i], 1);
    m_lexemes.push_back(
        std::make_unique<COperator>(std::u16string(name), FindOperatorPriority(name)));
    token.clear();
  }

  TrimSpaces(token);
  const int r = AddToken(token, 0);
  if (r < 0) return m_error = r;
  if (m_lexemes.empty()) return m_error = ExpressionErrorEmpty;

  // "+", "-" (and "!", "~", unary by the table already) at the start or after an operator other
  // than ")" are unary.
  for (std::size_t i = 0; i < m_lexemes.size(); ++i) {
    CLexeme& lexeme = *m_lexemes[i];
    if (!IsOperator(lexeme) || !IsUnaryName(lexeme)) continue;
    if (i == 0 || (IsOperator(*m_lexemes[i - 1]) && !m_lexemes[i - 1]->IsName(u")")))
      lexeme.SetPriority(UnaryPriority);
  }
  for (std::size_t i = 1; i < m_lexemes.size(); ++i) {
    const CLexeme& before = *m_lexemes[i - 1];
    const CLexeme& lexeme = *m_lexemes[i];
    if (IsOperator(before) && IsOperator(lexeme) && before.GetPriority() == UnaryPriority &&
        lexeme.GetPriority() == UnaryPriority)
      return m_error = ExpressionErrorSyntax;
  }
  long long depth = 0;
  for (const auto& lexeme : m_lexemes) {
    if (!IsOperator(*lexeme)) continue;
    if (lexeme->IsName(u"("))
      ++depth;
    else if (lexeme->IsName(u")") && --depth < 0)
      return m_error = ExpressionErrorParentheses;
  }
  if (depth != 0) return m_error = ExpressionErrorParentheses;
  return m_error = ExpressionOk;
}

int CExpression::ConvertToPostfix() {
  using Lexemes = std::vector<std::unique_ptr<CLexeme>>;
  const std::size_t n = m_lexemes.size();
  Lexemes output;
  Lexemes stack;
  output.reserve(n);
  stack.reserve(n);

  // On failure every lexeme not yet dropped stays in the list: the output, then the stack from
  // the bottom, then what was not reached.
  const auto fail = [&](int code) {
    Lexemes rest;
    rest.reserve(n);
    for (auto& lexeme : output) rest.push_back(std::move(lexeme));
    for (auto& lexeme : stack) rest.push_back(std::move(lexeme));
    for (auto& lexeme : m_lexemes)
      if (lexeme) rest.push_back(std::move(lexeme));
    m_lexemes = std::move(rest);
    return m_error = code;
  };
  const auto popToOutput = [&] {
    output.push_back(std::move(stack.back()));
    stack.pop_back();
  };

  for (std::size_t i = 0; i < n; ++i) {
    std::unique_ptr<CLexeme>& lexeme = m_lexemes[i];
    switch (lexeme->GetLexemeKind()) {
    case LexemeKindFunction: {
      if (n - i - 1 < 2 || !m_lexemes[i + 1]->IsName(u"("))
        return fail(ExpressionErrorFunctionCall);
      if (m_lexemes[i + 2]->IsName(u")")) {
        const auto* function = static_cast<const CFunction*>(lexeme.get());
        output.push_back(std::move(lexeme));
        m_lexemes[i + 1].reset();
        m_lexemes[i + 2].reset();
        i += 2;
        if (!function->CheckArity()) return fail(ExpressionErrorArgumentCount);
        continue;
      }
      lexeme->IncrementArgCount();
      stack.push_back(std::move(lexeme));
      continue;
    }
    case LexemeKindVariable:
    case LexemeKindConstant:
      output.push_back(std::move(lexeme));
      continue;
    case LexemeKindOperator:
      break;
    default:
      continue; // not a lexeme of this engine: left in place, dropped below
    }

    const bool closing = lexeme->IsName(u")");
    if (closing || lexeme->IsName(u",")) {
      const std::unique_ptr<CLexeme> separator = std::move(lexeme);
      while (!stack.empty() && !stack.back()->IsName(u"(")) popToOutput();
      if (stack.empty()) return fail(ExpressionErrorParentheses);
      const std::size_t top = stack.size() - 1;
      if (top > 0 && stack[top - 1]->GetLexemeKind() == LexemeKindFunction) {
        if (!closing) {
          stack[top - 1]->IncrementArgCount();
          continue;
        }
        stack.pop_back();
        const auto* function = static_cast<const CFunction*>(stack.back().get());
        popToOutput();
        if (!function->CheckArity()) return fail(ExpressionErrorArgumentCount);
      } else {
        stack.pop_back();
      }
      continue;
    }

    const int priority = lexeme->GetPriority();
    if (priority != 0) {
      while (!stack.empty() && stack.back()->GetPriority() >= priority &&
             stack.back()->GetPriority() != 0)
        popToOutput();
    }
    stack.push_back(std::move(lexeme));
  }

  while (!stack.empty()) popToOutput();
  m_lexemes = std::move(output);
  if (m_lexemes.empty()) return m_error = ExpressionErrorNoLexeme;
  return m_error = ExpressionOk;
}

bool CExpression::AssignVariables(IVariableResolver& resolver) {
  CConstValue value;
  for (int index = FindFirstVariable(); index >= 0;) {
    CVariable* variable = FindNextVariable(index);
    if (!variable) break;
    value = CConstValue();
    if (!resolver.GetVariableValue(variable->NameRef(), value)) return false;
    variable->SetValue(value.GetValueKind(), value.GetText());
  }
  return true;
}

CLexeme* CExpression::GetLexeme(int index) const {
  if (index < 0 || index >= GetLexemeCount()) return nullptr;
  return m_lexemes[static_cast<std::size_t>(index)].get();
}

int CExpression::FindFirstVariable() const {
  for (int i = 0; i < GetLexemeCount(); ++i)
    if (m_lexemes[static_cast<std::size_t>(i)]->GetLexemeKind() == LexemeKindVariable) return i;
  return -1;
}

CVariable* CExpression::FindNextVariable(int& index) const {
  CLexeme* lexeme = GetLexeme(index);
  if (!lexeme) return nullptr;
  int next = -1;
  for (int i = index + 1; i < GetLexemeCount(); ++i) {
    if (m_lexemes[static_cast<std::size_t>(i)]->GetLexemeKind() == LexemeKindVariable) {
      next = i;
      break;
    }
  }
  index = next;
  return lexeme->GetLexemeKind() == LexemeKindVariable ? static_cast<CVariable*>(lexeme) : nullptr;
}

bool CExpression::IsLastLexemeComparison() const {
  if (m_lexemes.empty()) return false;
  const CLexeme& last = *m_lexemes.back();
  return IsOperator(last) && FindOperatorPriority(last.GetName(), true) != NotFoundPriority;
}
