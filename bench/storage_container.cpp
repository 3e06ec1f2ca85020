// Container throughput: 1,000 entries of 64 KiB added and read back, next to the same bytes
// written to and read from one plain file; and the cost of one entry added through a write handle
// as the container grows from 500 to 4,000 entries (items per second: entries). Each both into a
// new container (mode 8) and into an existing one changed in place (mode 4, behind a change
// mark). Times are wall times: the work is the file system's. The reads are also measured in
// turns with their plain peer (BM_ContainerReadOverPlain, counter "ratio"), and the container's
// own part of them alone: opening the directory, and handles by name.
#include "in_turns.h"
#include "platform/base/native_file.h"
#include "storage/container_storage.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 1000;
constexpr std::size_t kEntrySize = 64 * 1024;
constexpr std::int64_t kTotal = static_cast<std::int64_t>(kEntries) * kEntrySize;

// A scratch folder for the run, removed at the end.
struct Folder {
  Folder() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / ("vantorel-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::u16string Wide(const std::string& name) const {
    const std::string s = (path / name).string();
    return std::u16string(s.begin(), s.end());
  }
  std::filesystem::path path;
};

Folder& Scratch() {
  static Folder folder;
  return folder;
}

const std::vector<char>& Payload() {
  static const std::vector<char> bytes = [] {
    std::vector<char> b(kEntrySize);
    std::uint32_t x = 12345;
    for (char& c : b) {
      x = x * 1664525u + 1013904223u;
      c = static_cast<char>(x >> 24);
    }
    return b;
  }();
  return bytes;
}

// The entry names, made once: the runs measure the storage, not the formatting of names.
const std::u16string& EntryName(int i) {
  static const std::vector<std::u16string> names = [] {
    std::vector<std::u16string> all;
    for (int n = 0; n < 4000; ++n) {
      const std::string s = "data\\entry" + std::to_string(n) + ".bin";
      all.emplace_back(s.begin(), s.end());
    }
    return all;
  }();
  return names[static_cast<std::size_t>(i)];
}

// Mode 8 writes a new container; mode 4 adds to an existing one of one small entry, in place.
void WriteContainer(const std::u16string& path, benchmark::State& state, int entries = kEntries,
                    int mode = 8) {
  unfsws::StorageOpenFile c;
  if (mode == 4) {
    unfsws::StorageOpenFile base;
    const auto h = base.Open(path, 8) == 1
                       ? base.OpenFile(u"base", storage_constants::GENERIC_WRITE,
                                       storage_constants::CREATE_ALWAYS)
                       : -1;
    if (h < 0 || base.Write(h, "base", 4) != 4 || !base.CloseHandle(h) || base.Close() != 1) {
      state.SkipWithError("base failed");
      return;
    }
  }
  if (c.Open(path, mode) != 1) {
    state.SkipWithError("open failed");
    return;
  }
  for (int i = 0; i < entries; ++i) {
    const auto h = c.OpenFile(EntryName(i), storage_constants::GENERIC_WRITE,
                              storage_constants::CREATE_ALWAYS);
    if (h < 0 || c.Write(h, Payload().data(), kEntrySize) != kEntrySize || !c.CloseHandle(h)) {
      state.SkipWithError("write failed");
      return;
    }
  }
  if (c.Close() != 1) state.SkipWithError("close failed");
}

// The file of a benchmark's container, by its mode (see WriteContainer).
std::string ContainerName(int mode, const std::string& kind) {
  return kind + (mode == 4 ? "-in-place.dat" : ".dat");
}

void BM_ContainerAddEntries(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const std::u16string path = Scratch().Wide(ContainerName(mode, "add"));
  for (auto _ : state) WriteContainer(path, state, kEntries, mode);
  state.SetBytesProcessed(state.iterations() * kTotal);
}
BENCHMARK(BM_ContainerAddEntries)
    ->ArgName("mode")
    ->Arg(8)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The whole container of n entries written and closed; the per-entry cost is the time over n.
void BM_ContainerGrowth(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const int mode = static_cast<int>(state.range(1));
  const std::u16string path = Scratch().Wide(ContainerName(mode, "growth"));
  for (auto _ : state) WriteContainer(path, state, entries, mode);
  state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_ContainerGrowth)
    ->ArgNames({"entries", "mode"})
    ->ArgsProduct({{500, 1000, 2000, 4000}, {8, 4}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// Every entry of the container read through its own handle; false (with the error set) on failure.
bool ReadEntries(const std::u16string& path, std::vector<char>& buffer, benchmark::State& state) {
  unfsws::StorageOpenFile c;
  if (c.Open(path, 2) != 1) {
    state.SkipWithError("open failed");
    return false;
  }
  for (int i = 0; i < kEntries; ++i) {
    const auto h = c.OpenFile(EntryName(i), storage_constants::GENERIC_READ,
                              storage_constants::OPEN_EXISTING);
    if (h < 0 || c.Read(h, buffer.data(), kEntrySize) != kEntrySize) {
      state.SkipWithError("read failed");
      return false;
    }
    c.CloseHandle(h);
  }
  benchmark::DoNotOptimize(buffer.data());
  return true;
}

// A file read front to back in pieces of an entry's size.
void ReadPlain(const std::filesystem::path& path, std::vector<char>& buffer) {
  platform::NativeFile file;
  file.Open(path, platform::kFileRead, platform::FileDisposition::OpenExisting);
  for (int i = 0; i < kEntries; ++i) file.Read(buffer.data(), kEntrySize);
  benchmark::DoNotOptimize(buffer.data());
}

// The plain peer of the reads: the entries' bytes, one after the other in one file.
void WritePlain(const std::filesystem::path& path) {
  platform::NativeFile file;
  file.Open(path, platform::kFileWrite, platform::FileDisposition::CreateAlways);
  for (int i = 0; i < kEntries; ++i) file.Write(Payload().data(), kEntrySize);
}

void BM_ContainerReadEntries(benchmark::State& state) {
  const std::u16string path = Scratch().Wide("read.dat");
  WriteContainer(path, state);
  std::vector<char> buffer(kEntrySize);
  for (auto _ : state) {
    if (!ReadEntries(path, buffer, state)) break;
  }
  state.SetBytesProcessed(state.iterations() * kTotal);
}
BENCHMARK(BM_ContainerReadEntries)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// The container's own cost on the read path, without the entries' bytes: opening the directory
// of 1,000 entries, and that with a read handle opened and closed on every entry by name.
void BM_ContainerOpenDirectory(benchmark::State& state) {
  const std::u16string path = Scratch().Wide("read.dat");
  WriteContainer(path, state);
  const bool handles = state.range(0) != 0;
  for (auto _ : state) {
    unfsws::StorageOpenFile c;
    if (c.Open(path, 2) != 1) {
      state.SkipWithError("open failed");
      break;
    }
    for (int i = 0; handles && i < kEntries; ++i) {
      const auto h = c.OpenFile(EntryName(i), storage_constants::GENERIC_READ,
                                storage_constants::OPEN_EXISTING);
      if (h < 0) {
        state.SkipWithError("open entry failed");
        break;
      }
      c.CloseHandle(h);
    }
  }
}
BENCHMARK(BM_ContainerOpenDirectory)
    ->ArgName("handles")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->UseRealTime();

// The container's own file read front to back as a plain file: what the page cache gives for
// that file, beside which the entries' reads show the container's own cost.
void BM_ContainerFileReadPlain(benchmark::State& state) {
  const std::u16string path = Scratch().Wide("read-plain.dat");
  WriteContainer(path, state);
  std::vector<char> buffer(kEntrySize);
  for (auto _ : state) ReadPlain(Scratch().path / "read-plain.dat", buffer);
  state.SetBytesProcessed(state.iterations() * kTotal);
}
BENCHMARK(BM_ContainerFileReadPlain)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_PlainFileWrite(benchmark::State& state) {
  const auto path = Scratch().path / "plain.bin";
  for (auto _ : state) {
    platform::NativeFile file;
    file.Open(path, platform::kFileWrite, platform::FileDisposition::CreateAlways);
    for (int i = 0; i < kEntries; ++i) file.Write(Payload().data(), kEntrySize);
    file.Close();
  }
  state.SetBytesProcessed(state.iterations() * kTotal);
}
BENCHMARK(BM_PlainFileWrite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PlainFileRead(benchmark::State& state) {
  const auto path = Scratch().path / "plain-read.bin";
  WritePlain(path);
  std::vector<char> buffer(kEntrySize);
  for (auto _ : state) ReadPlain(path, buffer);
  state.SetBytesProcessed(state.iterations() * kTotal);
}
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// The entries' reads and the plain file's read in turns, each timed on its own (the time shown is
// the entries'): on a shared machine both see the same load, so the counter "ratio", entries'
// time over the plain file's, holds steadier than two benchmarks run apart. The order alternates.
void BM_ContainerReadOverPlain(benchmark::State& state) {
  const std::u16string path = Scratch().Wide("pair.dat");
  const auto plainPath = Scratch().path / "pair-plain.bin";
  WriteContainer(path, state);
  WritePlain(plainPath);
  std::vector<char> buffer(kEntrySize);
  const double ratio = bench_support::RunInTurns(
      state, [&] { return ReadEntries(path, buffer, state); },
      [&] {
        ReadPlain(plainPath, buffer);
        return true;
      });
  if (ratio > 0) state.counters["ratio"] = ratio;
  state.SetBytesProcessed(state.iterations() * kTotal);
}
BENCHMARK(BM_ContainerReadOverPlain)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->UseManualTime();

} // namespace
