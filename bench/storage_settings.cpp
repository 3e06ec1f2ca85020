// Writing, indexing and reading back a property record of many 32-bit entries.
#include "storage/settings.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 100000;

// Numeric keys only go to 65535, so the later entries repeat keys; the index keeps the last.
void FillNumeric(unfs::Settings& record) {
  for (int i = 0; i < kEntries; ++i) record.SelectKey(static_cast<std::uint32_t>(i)).WriteInt32(i);
}

// Built once and then shared, so that formatting 100,000 strings does not count towards the
// timings of the named benchmarks.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    v.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) v.push_back("value." + std::to_string(i));
    return v;
  }();
  return names;
}

void FillNamed(unfs::Settings& record) {
  const auto& names = Names();
  for (int i = 0; i < kEntries; ++i) record.SelectNamedKey(names[i]).WriteInt32(i);
}

// Each iteration starts from an empty record, so the growth of its storage is part of the measured
// time.
void BM_WriteNumeric(benchmark::State& state) {
  for (auto _ : state) {
    unfs::Settings record;
    FillNumeric(record);
    // Handing the result to DoNotOptimize keeps the compiler from dropping the writes as unused
    // work.
    benchmark::DoNotOptimize(record.GetRecordData());
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_WriteNumeric)->Unit(benchmark::kMillisecond);

void BM_ReindexNumeric(benchmark::State& state) {
  unfs::Settings record;
  FillNumeric(record);
  // The record is filled once outside the loop, so SetMode(0) is the only call being timed.
  for (auto _ : state) benchmark::DoNotOptimize(record.SetMode(0));
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ReindexNumeric)->Unit(benchmark::kMillisecond);

void BM_ReadNumeric(benchmark::State& state) {
  unfs::Settings record;
  FillNumeric(record);
  // Reading starts from a record that has been indexed once. That cost stays outside the loop,
  // which times the lookups alone.
  record.SetMode(0);
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (int i = 0; i < kEntries; ++i) {
      // Starting from 0 for each key keeps the value of the previous key out of the sum.
      std::int32_t v = 0;
      record.SelectKey(static_cast<std::uint32_t>(i)).ReadInt32(v);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ReadNumeric)->Unit(benchmark::kMillisecond);

void BM_WriteNamed(benchmark::State& state) {
  // Builds the shared names before timing starts; otherwise the first iteration would pay for
  // them.
  Names();
  for (auto _ : state) {
    unfs::Settings record;
    FillNamed(record);
    benchmark::DoNotOptimize(record.GetRecordData());
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_WriteNamed)->Unit(benchmark::kMillisecond);

void BM_ReindexNamed(benchmark::State& state) {
  unfs::Settings record;
  FillNamed(record);
  // Same measurement as for numeric keys, with 100,000 distinct string keys and therefore no
  // repeated entries.
  for (auto _ : state) benchmark::DoNotOptimize(record.SetMode(0));
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ReindexNamed)->Unit(benchmark::kMillisecond);

void BM_ReadNamed(benchmark::State& state) {
  unfs::Settings record;
  FillNamed(record);
  record.SetMode(0);
  const auto& names = Names();
  for (auto _ : state) {
    // The values 0 to 99,999 add up to 4,999,950,000, which does not fit in 32 bits.
    std::int64_t sum = 0;
    for (int i = 0; i < kEntries; ++i) {
      std::int32_t v = 0;
      record.SelectNamedKey(names[i]).ReadInt32(v);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ReadNamed)->Unit(benchmark::kMillisecond);

} // namespace
