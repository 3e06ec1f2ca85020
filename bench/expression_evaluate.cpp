// Speed of an event condition: a 30-lexeme expression over five variables, parsed and evaluated
// as a temporary evaluator does it (the text seen before, and new texts), and evaluated alone
// from its postfix list as a running variable does it.

#include "expression/expression.h"
#include "expression/variable_resolver.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {

// ( Count > 3 && Name = 'Bob' ) || ( Level * 2 + Bonus >= 100 && Flag ) || max ( Count , Level )
// < 10: thirty lexemes.
constexpr char16_t kCondition[] =
    u"(Count > 3 && Name = 'Bob') || (Level * 2 + Bonus >= 100 && Flag) || max(Count, Level) < 10";

class Variables : public IVariableResolver {
public:
  Variables() {
    values_[u"Count"] = CConstValue(ValueKindNumber, u"2", u"");
    values_[u"Name"] = CConstValue(ValueKindString, u"bob", u"");
    values_[u"Level"] = CConstValue(ValueKindNumber, u"45.5", u"");
    values_[u"Bonus"] = CConstValue(ValueKindNumber, u"7", u"");
    values_[u"Flag"] = CConstValue(ValueKindNumber, u"0", u"");
  }
  bool GetVariableValue(const std::u16string& name, CConstValue& value) override {
    const auto found = values_.find(name);
    if (found == values_.end()) return false;
    value = found->second;
    return true;
  }

private:
  std::map<std::u16string, CConstValue> values_;
};

void ParseAndEvaluate(benchmark::State& state) {
  Variables variables;
  for (auto _ : state) {
    CExpression expression;
    bool ok = expression.Parse(kCondition) && expression.AssignVariables(variables) &&
              expression.Evaluate(EvaluateNumeric);
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ParseAndEvaluate);

// The same condition, each time with another last number: no text comes back before the kept
// lists are dropped, so every one is tokenized and converted.
void ParseAndEvaluateNewTexts(benchmark::State& state) {
  Variables variables;
  std::vector<std::u16string> texts;
  for (int i = 0; i < 4096; ++i) {
    std::u16string text(kCondition);
    const std::string number = std::to_string(10 + i);
    text.replace(text.size() - 2, 2, std::u16string(number.begin(), number.end()));
    texts.push_back(std::move(text));
  }
  std::size_t next = 0;
  for (auto _ : state) {
    CExpression expression;
    bool ok = expression.Parse(texts[next]) && expression.AssignVariables(variables) &&
              expression.Evaluate(EvaluateNumeric);
    benchmark::DoNotOptimize(ok);
    next = (next + 1) % texts.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ParseAndEvaluateNewTexts);

void EvaluatePostfix(benchmark::State& state) {
  Variables variables;
  CExpression expression;
  if (!expression.Parse(kCondition) || expression.GetLexemeCount() == 0 ||
      !expression.AssignVariables(variables)) {
    state.SkipWithError("the condition does not parse");
    return;
  }
  for (auto _ : state) {
    bool ok = expression.Evaluate(EvaluateNumeric);
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EvaluatePostfix);

void CountLexemes(benchmark::State& state) {
  CExpression expression;
  expression.Tokenize(kCondition);
  state.counters["lexemes"] = expression.GetLexemeCount();
  for (auto _ : state) benchmark::DoNotOptimize(expression.GetLexemeCount());
}
BENCHMARK(CountLexemes)->Iterations(1);

} // namespace
