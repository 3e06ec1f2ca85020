#include "expression/variable_spans.h"

#include "expression/expression.h"
#include "expression/expression_tables.h"

#include <string>

namespace {

// The span of a token without the spaces around it.
VariableSpan TrimmedSpan(std::u16string_view text, std::size_t start, std::size_t end) {
  while (start < end && text[start] == u' ') ++start;
  while (end > start && text[end - 1] == u' ') --end;
  return VariableSpan{start, end - start};
}

// Hands one token to the probe expression, as the tokenizer does, and records its span when it
// became a variable lexeme. The answer is AddToken's.
int AddProbedToken(CExpression& probe, std::u16string_view text, std::size_t start, std::size_t end,
                   char16_t current, std::vector<VariableSpan>& spans) {
  const VariableSpan span = TrimmedSpan(text, start, end);
  const int before = probe.GetLexemeCount();
  const int r = probe.AddToken(text.substr(span.start, span.length), current);
  if (r == 1 && probe.GetLexemeCount() > before) {
    const CLexeme* lexeme = probe.GetLexeme(probe.GetLexemeCount() - 1);
    if (lexeme && lexeme->GetLexemeKind() == LexemeKindVariable) spans.push_back(span);
  }
  return r;
}

} // namespace

bool FindVariableSpans(std::u16string_view text, std::vector<VariableSpan>& spans) {
  spans.clear();
  constexpr std::size_t npos = std::u16string_view::npos;
  CExpression probe;
  std::size_t quote = npos;
  std::size_t tokenStart = 0; // the token is always the text from here to the current place
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t ch = text[i];
    if (quote == npos) {
      const std::size_t opener = QuoteOpeners.find(ch);
      if (opener != npos && (tokenStart == i || text[tokenStart] != QuoteOpeners[opener])) {
        quote = opener;
        continue;
      }
    } else {
      if (ch != QuoteClosers[quote]) continue;
      quote = npos;
    }
    if (OperatorCharacters.find(ch) == npos) continue;
    const int r = AddProbedToken(probe, text, tokenStart, i, ch, spans);
    if (r < 0) {
      spans.clear();
      return false;
    }
    if (r == 0) continue; // the sign of an exponent stays in the token
    if (i + 1 < n) {
      const char16_t pair[2] = {ch, text[i + 1]};
      if (FindOperatorPriority(std::u16string_view(pair, 2)) != NotFoundPriority) ++i;
    }
    tokenStart = i + 1;
  }
  if (AddProbedToken(probe, text, tokenStart, n, 0, spans) < 0) {
    spans.clear();
    return false;
  }

  // The tokenizer itself must read the same names in the same order (a text that fails only
  // the checks after tokenizing still has its lexemes).
  CExpression expression;
  expression.Tokenize(text);
  std::size_t k = 0;
  for (int index = expression.FindFirstVariable(); index >= 0;) {
    const CVariable* variable = expression.FindNextVariable(index);
    if (!variable) break;
    if (k >= spans.size() || variable->NameRef() != text.substr(spans[k].start, spans[k].length)) {
      spans.clear();
      return false;
    }
    ++k;
  }
  if (k != spans.size()) {
    spans.clear();
    return false;
  }
  return true;
}

bool IsSingleVariableName(std::u16string_view name) {
  if (name.empty()) return false;
  std::u16string probe(u"\"\"+");
  probe += name;
  probe += u"+\"\"";
  CExpression expression;
  if (expression.Tokenize(probe) != ExpressionOk || expression.GetLexemeCount() != 5) return false;
  const CVariable* variable = AsVariable(expression.GetLexeme(2));
  return variable && variable->NameRef() == name && AsOperator(expression.GetLexeme(1)) &&
         AsOperator(expression.GetLexeme(3));
}
