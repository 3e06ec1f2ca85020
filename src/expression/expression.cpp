#include "expression/expression.h"

#include "expression/expression_tables.h"
#include "expression/number_text.h"
#include "expression/variable_resolver.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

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

// Character classes of the tokenizer, for the characters below 128 (no other character is an
// operator or a quote).
enum CharacterClass : std::uint8_t {
  ClassOther = 0,
  ClassOperator = 1, // ends a token: one of OperatorCharacters
  ClassQuote = 2,    // opens a quoted run: one of QuoteOpeners
};

struct CharacterTable {
  std::uint8_t classes[128] = {};
  constexpr CharacterTable() {
    for (char16_t c : OperatorCharacters) classes[c] |= ClassOperator;
    for (char16_t c : QuoteOpeners) classes[c] |= ClassQuote;
  }
};
constexpr CharacterTable kCharacters;

std::uint8_t ClassOf(char16_t c) {
  return c < 128 ? kCharacters.classes[c] : std::uint8_t{ClassOther};
}

char16_t CloserOf(char16_t opener) {
  return QuoteClosers[QuoteOpeners.find(opener)];
}

std::u16string_view TrimSpaces(std::u16string_view token) {
  std::size_t first = 0;
  std::size_t last = token.size();
  while (first < last && token[first] == u' ') ++first;
  while (last > first && token[last - 1] == u' ') --last;
  return token.substr(first, last - first);
}

// The operator of one or two characters that begins at text[i]: the pair when the operator table
// has it, else the single character. Answers its length.
std::size_t OperatorAt(std::u16string_view text, std::size_t i, OperatorId& id) {
  if (i + 1 < text.size()) {
    id = FindOperatorId(text.substr(i, 2));
    if (id != OperatorId::Unknown) return 2;
  }
  id = FindOperatorId(text.substr(i, 1));
  return 1;
}

const COperator* AsOperatorValue(const LexemeValue& lexeme) {
  return std::get_if<COperator>(&lexeme);
}

// Texts whose postfix lists are kept: those parsed a second time, at most this long and this
// many (the store is dropped when it is full). A text parsed once is only noted, by its hash.
constexpr std::size_t kKeptTextLength = 256;
constexpr std::size_t kKeptTexts = 256;
constexpr std::size_t kNotedTexts = 4096;

struct KeptLists {
  // By the hash of the text.
  std::unordered_map<std::size_t, std::shared_ptr<const KeptPostfix>> lists;
  std::unordered_set<std::size_t> noted; // hashes of texts parsed once
  // The list found last: a condition evaluated over and over finds it without a hash.
  std::shared_ptr<const KeptPostfix> last;
};

KeptLists& Kept() {
  static KeptLists kept;
  return kept;
}

// Compares the code units as bytes (the comparison of char16_t strings goes one unit at a time).
bool SameText(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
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

struct KeptPostfix {
  std::u16string text;
  std::vector<LexemeValue> lexemes;
  std::vector<CVariable> variables; // the variable lexemes, in list order
};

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

void CExpression::ClearLexemes() {
  lexemes_.clear();
  shared_.reset();
  sharedVariables_.clear();
}

const std::vector<LexemeValue>& CExpression::List() const {
  return shared_ ? shared_->lexemes : lexemes_;
}

void CExpression::Own() const {
  if (!shared_) return;
  lexemes_ = shared_->lexemes;
  if (!sharedVariables_.empty()) {
    std::size_t next = 0;
    for (LexemeValue& lexeme : lexemes_)
      if (CVariable* variable = std::get_if<CVariable>(&lexeme))
        *variable = std::move(sharedVariables_[next++]);
  }
  sharedVariables_.clear();
  shared_.reset();
}

bool CExpression::Parse(std::u16string_view text) {
  ClearLexemes();
  KeptLists& kept = Kept();
  const bool keep = text.size() <= kKeptTextLength;
  if (keep && kept.last && SameText(kept.last->text, text)) {
    shared_ = kept.last;
    error_ = ExpressionOk;
    return true;
  }
  const std::size_t hash = keep ? std::hash<std::u16string_view>{}(text) : 0;
  if (keep) {
    const auto found = kept.lists.find(hash);
    if (found != kept.lists.end() && SameText(found->second->text, text)) {
      shared_ = kept.last = found->second;
      error_ = ExpressionOk;
      return true;
    }
  }
  if (Tokenize(text) != ExpressionOk) return false;
  if (ConvertToPostfix() != ExpressionOk) return false;
  if (keep) {
    if (kept.noted.size() >= kNotedTexts) kept.noted.clear();
    if (kept.noted.insert(hash).second) return true; // the first time: noted only
    // The constants are read now, so that every copy starts with their readings.
    auto list = std::make_shared<KeptPostfix>();
    list->text.assign(text);
    list->lexemes = lexemes_;
    for (const LexemeValue& lexeme : lexemes_) {
      if (const CConstValue* constant = std::get_if<CConstValue>(&lexeme)) constant->GetDouble();
      if (const CVariable* variable = std::get_if<CVariable>(&lexeme))
        list->variables.push_back(*variable);
    }
    if (kept.lists.size() >= kKeptTexts) {
      kept.lists.clear();
      kept.last.reset();
    }
    kept.lists.insert_or_assign(hash, std::move(list));
  }
  return true;
}

int CExpression::AddToken(std::u16string_view token, char16_t current) {
  Own();
  if (token.empty()) return 1;
  if (FindFunction(token)) {
    lexemes_.emplace_back(std::in_place_type<CFunction>, std::u16string(token), 0);
    return 1;
  }
  if (IsNumberLiteral(token)) {
    if ((current == u'+' || current == u'-') && (token.back() == u'e' || token.back() == u'E'))
      return 0;
    lexemes_.emplace_back(std::in_place_type<CConstValue>, ValueKindNumber, std::u16string(token),
                           std::u16string());
    return 1;
  }
  if (IsQuotedLiteral(token)) {
    const std::u16string_view inner =
        token.size() < 2 ? std::u16string_view() : token.substr(1, token.size() - 2);
    lexemes_.emplace_back(std::in_place_type<CConstValue>, ValueKindString, std::u16string(inner),
                           std::u16string());
    return 1;
  }
  if (IsDecimalDigit(token.front())) return ExpressionErrorSyntax;
  lexemes_.emplace_back(std::in_place_type<CVariable>, std::u16string(token), ValueKindEmpty,
                         std::u16string());
  return 1;
}

// One pass over the text with the character classes in a table; kept whole because it is the
// hot loop of every condition.
// NOLINTNEXTLINE(readability-function-size)
int CExpression::Tokenize(std::u16string_view text) {
  Own();
  const std::size_t n = text.size();
  lexemes_.reserve(lexemes_.size() + n / 2 + 1);
  // The current token is text[start, i); after the sign of an exponent that followed spaces it
  // is no longer one run of the text and is gathered in `joined` instead.
  std::size_t start = 0;
  std::u16string joined;
  bool isJoined = false;
  char16_t closer = 0; // the closer of the quoted run the token is in, 0 outside one
  bool twoUnaries = false;
  bool unbalanced = false;
  long long depth = 0;
  // A token refused: the lexemes so far stay, with "+" and "-" at their table priority, as the
  // unary ones are told apart only once the whole text is read.
  const auto refuse = [this](int code) {
    for (LexemeValue& lexeme : lexemes_) {
      COperator* op = std::get_if<COperator>(&lexeme);
      if (op && (op->Id() == OperatorId::Plus || op->Id() == OperatorId::Minus) &&
          op->NameRef().size() == 1)
        op->SetPriority(FindOperatorPriority(op->NameRef()));
    }
    return error_ = code;
  };

  for (std::size_t i = 0; i < n; ++i) {
    const char16_t ch = text[i];
    const std::uint8_t type = ClassOf(ch);
    if (closer == 0) {
      // A doubled opener (the token already begins with it) does not open a new quote.
      if (type & ClassQuote) {
        const bool empty = isJoined ? joined.empty() : start == i;
        const char16_t front = isJoined ? (empty ? 0 : joined.front()) : (empty ? 0 : text[start]);
        if (empty || front != ch) {
          closer = CloserOf(ch);
          if (isJoined) joined.push_back(ch);
          continue;
        }
      }
    } else {
      if (ch != closer) {
        if (isJoined) joined.push_back(ch);
        continue;
      }
      closer = 0; // the closer stays in the token
    }

    if (!(type & ClassOperator)) {
      if (isJoined) joined.push_back(ch);
      continue;
    }
    const std::u16string_view whole =
        isJoined ? std::u16string_view(joined) : text.substr(start, i - start);
    const std::u16string_view token = TrimSpaces(whole);
    const int r = AddToken(token, ch);
    if (r < 0) return refuse(r);
    if (r == 0) { // the sign of an exponent: the token goes on, trimmed
      const auto first = static_cast<std::size_t>(token.data() - whole.data());
      if (!isJoined && first + token.size() == whole.size()) {
        start += first;
      } else {
        if (!isJoined) joined.assign(whole);
        joined.erase(first + token.size());
        joined.erase(0, first);
        joined.push_back(ch);
        isJoined = true;
      }
      continue;
    }

    OperatorId id = OperatorId::Unknown;
    const std::size_t length = OperatorAt(text, i, id);
    const std::u16string_view name = text.substr(i, length);
    int priority = OperatorPriorityOf[id];
    // "+", "-" (and "!", "~", unary by the table already) at the start or after an operator other
    // than ")" are unary.
    const COperator* before = lexemes_.empty() ? nullptr : AsOperatorValue(lexemes_.back());
    if (length == 1 && (id == OperatorId::Plus || id == OperatorId::Minus ||
                        id == OperatorId::Not || id == OperatorId::Complement)) {
      if (lexemes_.empty() || (before && before->Id() != OperatorId::CloseParenthesis))
        priority = UnaryPriority;
    }
    if (before && before->Priority() == UnaryPriority && priority == UnaryPriority)
      twoUnaries = true;
    if (id == OperatorId::OpenParenthesis) {
      ++depth;
    } else if (id == OperatorId::CloseParenthesis && --depth < 0) {
      unbalanced = true;
    }
    lexemes_.emplace_back(std::in_place_type<COperator>, std::u16string(name), priority);
    i += length - 1;
    start = i + 1;
    isJoined = false;
    joined.clear();
  }

  const std::u16string_view token =
      TrimSpaces(isJoined ? std::u16string_view(joined) : text.substr(start, n - start));
  const int r = AddToken(token, 0);
  if (r < 0) return refuse(r);
  if (lexemes_.empty()) return error_ = ExpressionErrorEmpty;
  if (twoUnaries) return error_ = ExpressionErrorSyntax;
  if (unbalanced || depth != 0) return error_ = ExpressionErrorParentheses;
  return error_ = ExpressionOk;
}

// One pass over the lexemes with the operator stack, in place; kept whole for the same reason.
// NOLINTNEXTLINE(readability-function-size)
int CExpression::ConvertToPostfix() {
  Own();
  const std::size_t n = lexemes_.size();
  // The output is written over the list itself: it never runs ahead of the lexeme being read.
  std::size_t out = 0;
  // The operator stack, kept for its capacity.
  thread_local std::vector<LexemeValue> stack;
  stack.clear();

  const auto emit = [&](LexemeValue& lexeme) {
    if (&lexemes_[out] != &lexeme) lexemes_[out] = std::move(lexeme);
    ++out;
  };
  // On failure every lexeme not yet dropped stays in the list: the output, then the stack from
  // the bottom, then what was not reached (from `next` on).
  const auto fail = [&](int code, std::size_t next) {
    std::vector<LexemeValue> rest;
    rest.reserve(out + stack.size() + (n - next));
    for (std::size_t k = 0; k < out; ++k) rest.push_back(std::move(lexemes_[k]));
    for (auto& lexeme : stack) rest.push_back(std::move(lexeme));
    for (std::size_t k = next; k < n; ++k) rest.push_back(std::move(lexemes_[k]));
    lexemes_ = std::move(rest);
    stack.clear();
    return error_ = code;
  };
  const auto popToOutput = [&] {
    emit(stack.back());
    stack.pop_back();
  };
  const auto isOperator = [](const LexemeValue& lexeme, OperatorId id) {
    const COperator* op = AsOperatorValue(lexeme);
    return op && op->Id() == id;
  };

  for (std::size_t i = 0; i < n; ++i) {
    LexemeValue& lexeme = lexemes_[i];
    switch (lexeme.index()) {
    case LexemeKindFunction: {
      if (n - i - 1 < 2 || !isOperator(lexemes_[i + 1], OperatorId::OpenParenthesis))
        return fail(ExpressionErrorFunctionCall, i);
      CFunction& function = std::get<CFunction>(lexeme);
      if (isOperator(lexemes_[i + 2], OperatorId::CloseParenthesis)) {
        const bool arity = function.CheckArity();
        emit(lexeme);
        i += 2;
        if (!arity) return fail(ExpressionErrorArgumentCount, i + 1);
        continue;
      }
      function.IncrementArgCount();
      stack.push_back(std::move(lexeme));
      continue;
    }
    case LexemeKindVariable:
    case LexemeKindConstant:
      emit(lexeme);
      continue;
    default:
      break;
    }

    const COperator& op = std::get<COperator>(lexeme);
    const bool closing = op.Id() == OperatorId::CloseParenthesis;
    if (closing || op.Id() == OperatorId::Comma) {
      while (!stack.empty() && !isOperator(stack.back(), OperatorId::OpenParenthesis))
        popToOutput();
      if (stack.empty()) return fail(ExpressionErrorParentheses, i + 1);
      const std::size_t top = stack.size() - 1;
      CFunction* function = top > 0 ? std::get_if<CFunction>(&stack[top - 1]) : nullptr;
      if (function) {
        if (!closing) {
          function->IncrementArgCount();
          continue;
        }
        stack.pop_back();
        const bool arity = function->CheckArity();
        popToOutput();
        if (!arity) return fail(ExpressionErrorArgumentCount, i + 1);
      } else {
        stack.pop_back();
      }
      continue;
    }

    const int priority = op.Priority();
    if (priority != 0) {
      while (!stack.empty()) {
        const int top = LexemeOf(stack.back()).GetPriority();
        if (top < priority || top == 0) break;
        popToOutput();
      }
    }
    stack.push_back(std::move(lexeme));
  }

  while (!stack.empty()) popToOutput();
  lexemes_.erase(lexemes_.begin() + static_cast<std::ptrdiff_t>(out), lexemes_.end());
  if (lexemes_.empty()) return error_ = ExpressionErrorNoLexeme;
  return error_ = ExpressionOk;
}

bool CExpression::AssignVariables(IVariableResolver& resolver) {
  CConstValue value;
  const auto assign = [&](CVariable& variable) {
    value.Reset();
    if (!resolver.GetVariableValue(variable.NameRef(), value)) return false;
    variable.AssignValue(value);
    return true;
  };
  if (shared_) {
    if (sharedVariables_.empty()) sharedVariables_ = shared_->variables;
    for (CVariable& variable : sharedVariables_)
      if (!assign(variable)) return false;
    return true;
  }
  for (LexemeValue& lexeme : lexemes_) {
    CVariable* variable = std::get_if<CVariable>(&lexeme);
    if (variable && !assign(*variable)) return false;
  }
  return true;
}

CLexeme* CExpression::GetLexeme(int index) const {
  if (index < 0 || index >= GetLexemeCount()) return nullptr;
  Own();
  return &LexemeOf(lexemes_[static_cast<std::size_t>(index)]);
}

int CExpression::FindFirstVariable() const {
  const std::vector<LexemeValue>& list = List();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].index() == LexemeKindVariable) return static_cast<int>(i);
  return -1;
}

CVariable* CExpression::FindNextVariable(int& index) const {
  if (index < 0 || index >= GetLexemeCount()) return nullptr;
  Own();
  CVariable* variable = std::get_if<CVariable>(&lexemes_[static_cast<std::size_t>(index)]);
  int next = -1;
  for (int i = index + 1; i < GetLexemeCount(); ++i) {
    if (lexemes_[static_cast<std::size_t>(i)].index() == LexemeKindVariable) {
      next = i;
      break;
    }
  }
  index = next;
  return variable;
}

bool CExpression::IsLastLexemeComparison() const {
  const std::vector<LexemeValue>& list = List();
  if (list.empty()) return false;
  const COperator* last = AsOperatorValue(list.back());
  return last && FindOperatorPriority(last->NameRef(), true) != NotFoundPriority;
}
