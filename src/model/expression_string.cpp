#include "model/expression_string.h"

#include "expression/expression.h"
#include "expression/variable_spans.h"
#include "model/object_lookup.h"
#include "platform/base/encoding.h"

namespace {

// The value type of the text variable that evaluates an expansion.
constexpr int kTextValueType = 6;

// One literal segment as quoted constants joined by "+": in double quotes when it holds none,
// else in apostrophes when it holds none of those, else cut into runs that each lack one of
// the two quote characters. The tokenizer has no escapes, so this is the only way a segment
// reaches the expression whole.
std::u16string QuoteLiteral(std::u16string_view segment) {
  const auto quoted = [](std::u16string_view run, char16_t quote) {
    std::u16string out(1, quote);
    out += run;
    out += quote;
    return out;
  };
  if (segment.find(u'"') == std::u16string_view::npos) return quoted(segment, u'"');
  if (segment.find(u'\'') == std::u16string_view::npos) return quoted(segment, u'\'');
  std::u16string out;
  std::size_t start = 0;
  bool hasDouble = false;
  bool hasSingle = false;
  for (std::size_t i = 0; i <= segment.size(); ++i) {
    const bool end = i == segment.size();
    const char16_t c = end ? 0 : segment[i];
    const bool breaks = end || (c == u'"' && hasSingle) || (c == u'\'' && hasDouble);
    if (breaks) {
      if (!out.empty()) out += u'+';
      out += quoted(segment.substr(start, i - start), hasDouble ? u'\'' : u'"');
      start = i;
      hasDouble = false;
      hasSingle = false;
      if (end) break;
    }
    hasDouble = hasDouble || c == u'"';
    hasSingle = hasSingle || c == u'\'';
  }
  return out;
}

// An expansion evaluated without the object tree: only texts without variables.
bool EvaluateWithoutVariables(std::u16string_view expression, CConstValue& out) {
  CExpression parsed;
  if (!parsed.Parse(expression) || parsed.FindFirstVariable() >= 0) return false;
  if (!parsed.Evaluate(EvaluateText)) return false;
  out = parsed.GetResult();
  return true;
}

} // namespace

CExpressionString::CExpressionString(CMenuLink* parent, int category, int evaluateOption)
    : CILocalize(category), evaluateOption_(evaluateOption) {
  SetParent(parent);
}

CExpressionString::~CExpressionString() = default;

void CExpressionString::SetTextSz(const char16_t* text) {
  if (text) {
    text_.assign(text);
  } else {
    text_.clear();
  }
}

void CExpressionString::ReplaceText(std::u16string_view oldText, std::u16string_view newText) {
  if (text_ == oldText) text_.assign(newText);
}

bool CExpressionString::BuildExpression(std::u16string& out) {
  out.clear();
  if (text_.empty()) {
    out = u"\"\"";
    return false;
  }
  constexpr std::size_t npos = std::u16string::npos;
  CMenuObject* owner = GetParentObject(true, false);
  IObjectLookup* lookup = GetObjectLookup();
  std::u16string literal; // the literal text since the last reference
  bool found = false;
  std::size_t p = 0;
  for (;;) {
    const std::size_t d = text_.find(u'%', p);
    if (d == npos) {
      literal.append(text_, p, npos);
      break;
    }
    const std::size_t c = text_.find(u'%', d + 1);
    if (c == npos) { // a single "%" stays in the text
      literal.append(text_, p, d + 1 - p);
      p = d + 1;
      continue;
    }
    found = true;
    const std::u16string_view name(text_.data() + d + 1, c - d - 1);
    if (!name.empty() && owner && lookup && IsSingleVariableName(name) &&
        lookup->FindVariable(owner, name)) {
      literal.append(text_, p, d - p);
      out += QuoteLiteral(literal);
      out += u'+';
      out += name;
      out += u'+';
      literal.clear();
      p = c + 1;
    } else {
      // The first "%" and the name stay; "%%" gives one "%", and the "%" that closes an
      // unknown name is looked at again as the next opening one.
      literal.append(text_, p, c - p);
      p = name.empty() ? c + 1 : c;
    }
  }
  out += QuoteLiteral(literal);
  return found;
}

std::u16string CExpressionString::GetValue(bool force) {
  if (text_.empty()) return text_;
  if (literal_ && !force) return text_;
  std::u16string expression;
  if (!BuildExpression(expression)) return text_;
  CConstValue value;
  bool evaluated = false;
  if (IObjectLookup* lookup = GetObjectLookup()) {
    evaluated = lookup->Evaluate(GetParentObject(true, false), expression, kTextValueType, value);
  } else {
    evaluated = EvaluateWithoutVariables(expression, value);
  }
  const int kind = value.GetValueKind();
  if (evaluated && (kind == ValueKindNumber || kind == ValueKindString)) return value.GetText();
  return text_;
}

std::string CExpressionString::GetValueA(bool force) {
  std::string out;
  platform::WideToMultiByte(GetValue(force), platform::CP_ACP, out);
  return out;
}

void CExpressionString::SerializeText(unfs::Settings& record, CExpressionString& text, bool save) {
  if (save) {
    WriteExpressionString(record, text);
  } else {
    ReadExpressionString(record, text);
  }
}

void AssignAnsiText(CExpressionString& text, const char* ansi) {
  std::u16string wide;
  if (!ansi || !platform::MultiByteToWide(ansi, platform::CP_ACP, wide)) wide.clear();
  text.AssignText(wide);
}

unfs::Settings& WriteExpressionString(unfs::Settings& record, const CExpressionString& text) {
  return record.WriteWString(text.GetStoredText());
}

unfs::Settings& ReadExpressionString(unfs::Settings& record, CExpressionString& text) {
  if (!record.HasKey()) return record;
  std::u16string stored;
  record.ReadWString(stored);
  text.AssignText(stored);
  return record;
}
