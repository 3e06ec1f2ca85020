#pragma once
// Where the variable names of an expression text lie, by the tokenizer's own rules, so that a
// rewrite of the text touches the names only and never the text of a quoted constant.

#include <cstddef>
#include <string_view>
#include <vector>

struct VariableSpan {
  std::size_t start = 0;
  std::size_t length = 0;
};

// The place of every variable lexeme of the text, in text order (spaces around a name are not
// part of it). False, with the spans emptied, when the tokenizer refuses the text or reads it
// otherwise.
bool FindVariableSpans(std::u16string_view text, std::vector<VariableSpan>& spans);

// Whether the name, written between "+" operators of an expression, reads back as exactly one
// variable lexeme with exactly that name (no operator, quote or number splits or hides it).
bool IsSingleVariableName(std::u16string_view name);
