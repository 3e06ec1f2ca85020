// Speed of an event condition: a 30-lexeme expression over five variables, parsed and evaluated
// as a temporary evaluator does it, and evaluated alone from its postfix list as a running
// variable does it.

#include "expression/expression.h"
#include "expression/variable_resolver.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

// ( Count > 3 && Name = 'Bob' ) || ( Level * 2 + Bonus >= 100 && Flag ) || max ( Count , Level )
// < 10: thirty lexemes.
constexpr char16_t kCondition[] =
    u"(Count > 3 && Name = 'Bob') || (Level * 2 + Bonus >= 100 && Flag) || max(Count, Level) < 10";

class Variables : public IVariableResolver {
public:
  Variables() {
    m_values[u"Count"] = CConstValue(ValueKindNumber, u"2", u"");
    m_values[u"Name"] = CConstValue(ValueKindString, u"bob", u"");
    m_values[u"Level"] = CConstValue(ValueKindNumber, u"45.5", u"");
    m_values[u"Bonus"] = CConstValue(ValueKindNumber, u"7", u"");
    m_values[u"Flag"] = CConstValue(ValueKindNumber, u"0", u"");
  }
  bool GetVariableValue(const std::u16string& name, CConstValue& value) override {
    const auto found = m_values.find(name);
    if (found == m_values.end()) return false;
    value = found->second;
    return true;
  }

private:
  std::map<std::u16string, CConstValue> m_values;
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
