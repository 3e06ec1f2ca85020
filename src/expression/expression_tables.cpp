#include "expression/expression_tables.h"

#include <chrono>

namespace {

struct RandomState {
  std::uint32_t value = 0;
  bool seeded = false;
};

RandomState& Random() {
  static RandomState state;
  return state;
}

} // namespace

const FunctionTableRow* FindFunction(std::u16string_view name) {
  // The names are two to six letters long: most tokens are refused by their length alone.
  if (name.size() < 2 || name.size() > 6) return nullptr;
  for (const FunctionTableRow& row : FunctionTable)
    if (EqualsAsciiNoCase(row.name, name)) return &row;
  return nullptr;
}

int FindFunctionArity(std::u16string_view name) {
  const FunctionTableRow* row = FindFunction(name);
  return row ? row->arity : UnknownFunctionArity;
}

int FindOperatorPriority(std::u16string_view name, bool comparisonsOnly) {
  // Operator names hold no letters: the case-blind comparison is plain equality for them.
  for (int i = 0; i < OperatorTableSize; ++i) {
    if (OperatorTable[i].name != name) continue;
    if (comparisonsOnly && (i < FirstComparisonRow || i > LastComparisonRow))
      return NotFoundPriority;
    return OperatorTable[i].priority;
  }
  return NotFoundPriority;
}

bool IsOperatorName(std::u16string_view name) {
  return FindOperatorPriority(name) != -1;
}

std::u16string GetFunctionNames(std::u16string_view separator) {
  std::u16string names;
  for (const FunctionTableRow& row : FunctionTable) {
    names += row.name;
    names += separator;
  }
  return names;
}

void SeedExpressionRandom(std::uint32_t seed) {
  Random().value = seed;
  Random().seeded = true;
}

int NextExpressionRandom() {
  RandomState& state = Random();
  if (!state.seeded) {
    using namespace std::chrono;
    const auto wall = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const auto ticks = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    SeedExpressionRandom(static_cast<std::uint32_t>(wall ^ (ticks << 16)));
  }
  // The classic linear congruential generator of the C runtimes; 15 bits per call.
  state.value = state.value * 214013u + 2531011u;
  return static_cast<int>((state.value >> 16) & 0x7FFF);
}
