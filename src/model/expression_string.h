#pragma once
// A text of a record or an action that may embed variable references written as %name%:
// captions, window titles, file paths, addresses, list items, command parameters. The text is
// stored as typed; GetValue expands it where it is used, each %name% that names a variable
// visible from the owning object giving the variable's current value. It is also a
// localisable text (its category is given by the holder).
//
// The expansion builds an expression of concatenations, "literal"+name+"literal"..., and
// evaluates it as a text variable of the owning object would. The literal segments always become
// quoted constants of the expression, whatever quotes they hold, and a reference becomes one
// variable lexeme only when its name reads back as exactly that name; so a text can never name
// a variable that it does not reference between two "%".

#include "model/localize.h"
#include "model/menu_link.h"
#include "storage/settings.h"

#include <string>
#include <string_view>

class CExpressionString : public CMenuLink, public CILocalize {
public:
  // Empty text, literal flag 0. The evaluate option is 1 for every text except the caption of
  // the text record (0): outside run mode the object layer expands only texts that have it.
  CExpressionString(CMenuLink* parent, int category, int evaluateOption);
  CExpressionString(const CExpressionString& other) = default;
  CExpressionString& operator=(const CExpressionString& other) = default;
  ~CExpressionString() override;

  // Parent link, category, text, evaluate option and literal flag copied.
  void CopyConstruct(const CExpressionString& other) { *this = other; }

  void AssignText(std::u16string_view text) { text_.assign(text); }
  // Zero-terminated text; null gives the empty text.
  void SetTextSz(const char16_t* text);
  // Replaces the text by newText only when it equals oldText exactly.
  void ReplaceText(std::u16string_view oldText, std::u16string_view newText);

  // The text as typed (the form that tests for emptiness and the unexpanded users read).
  const std::u16string& GetStoredText() const { return text_; }
  bool IsEmpty() const { return text_.empty(); }
  int GetEvaluateOption() const { return evaluateOption_; }
  void SetEvaluateOption(int option) { evaluateOption_ = option; }
  int IsLiteral() const { return literal_; }
  void SetLiteral(int literal) { literal_ = literal; }

  // The expression of concatenations that the text stands for, into out; true when the text
  // holds at least one pair of "%" (a reference, or "%%" for one "%"). An empty text gives the
  // empty text constant and false.
  bool BuildExpression(std::u16string& out);
  // The expanded text: the stored text itself when it is empty, when it is literal and force
  // is false, when it holds no pair of "%", or when the expansion cannot be evaluated.
  std::u16string GetValue(bool force = false);
  // GetValue in the ANSI code page (for the plug-in interfaces).
  std::string GetValueA(bool force = false);

  // CILocalize: the stored text, not the expanded one.
  std::u16string GetText() const override { return text_; }
  void SetText(const std::u16string& text) override { text_ = text; }

  // Writes (save) the stored text as a wide string at the record's current key, or reads it
  // back (an absent key keeps the text). The expanded text is never stored.
  static void SerializeText(unfs::Settings& record, CExpressionString& text, bool save);

private:
  std::u16string text_;
  int evaluateOption_;
  int literal_ = 0;
};

// The 8-bit text in the ANSI code page as the text; null gives the empty text.
void AssignAnsiText(CExpressionString& text, const char* ansi);

// The stored text as a wide string at the record's current key.
unfs::Settings& WriteExpressionString(unfs::Settings& record, const CExpressionString& text);
// Reads the wide string at the current key into the text; an absent key keeps the text.
unfs::Settings& ReadExpressionString(unfs::Settings& record, CExpressionString& text);
