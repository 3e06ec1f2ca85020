// Extraction of a package of 200 MiB in 2,000 files, side by side with copying the same files
// with std::filesystem::copy (what "cp -r" does). The extraction streams through one buffer of
// 1 MiB: peak_rss_growth_kib shows that memory does not grow with the size of the files.
#include "platform/base/fs_path.h"
#include "storage/resource_package.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 2000;
// 200 MiB are 209,715,200 bytes. The unsigned literal keeps the shift and the later byte counts in
// unsigned arithmetic.
constexpr std::size_t kTotal = 200u << 20;

struct Fixture {
  fs::path root;
  fs::path source;
  fs::path exe;
  int tableOffset = 0;

  Fixture() {
    std::random_device rd;
    root = fs::temp_directory_path() / ("vantorel-bench-package-" + std::to_string(rd()));
    source = root / "source";
    // Twice the mean is 209,714 bytes. The sizes computed below stay within one and a half times
    // the mean, so each of those files is a prefix of this one buffer.
    std::string data(kTotal / kFiles * 2, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 131) >> 3);
    std::size_t written = 0;
    for (int i = 0; i < kFiles; ++i) {
      // Sizes from half to one and a half times the mean, adding up to exactly 200 MiB.
      const std::size_t mean = kTotal / kFiles;
      // The mean is 104,857, so file 0 gets 52,428 bytes. File 1 starts at 52,428 + 7,919 = 60,347
      // and is mirrored below to 209,714 - 60,347 = 149,367.
      std::size_t size = mean / 2 + (static_cast<std::size_t>(i) * 7919) % mean;
      if (i % 2 == 1) size = 2 * mean - size; // pairs keep the mean
      // 200 MiB do not divide evenly by 2,000, so the last file takes whatever is still missing
      // from the total.
      if (i == kFiles - 1) size = kTotal - written;
      const fs::path dir = source / ("folder" + std::to_string(i % 20));
      // Files are spread over 20 folders of 100 each. Creating a folder that already exists is no
      // error, so this can run for each file.
      fs::create_directories(dir);
      std::ofstream(dir / ("file" + std::to_string(i) + ".bin"), std::ios::binary)
          .write(data.data(), static_cast<std::streamsize>(size));
      written += size;
    }
    exe = root / "player";
    fs::copy_file("/bin/true", exe);
    CResourcePackage writer;
    writer.AddFolder(platform::FromFsPath(source), u"Data");
    unfs::Settings record;
    record.SelectKey(1).WriteInt32(1);
    const std::u16string path = platform::FromFsPath(exe);
    writer.AppendMarker(path);
    writer.AppendSettingsBlock(path, CResourcePackage::kSettingsMagic, record);
    writer.AppendSettingsBlock(path, CResourcePackage::kProjectDataMagic, record);
    // This has to be read after the marker and both settings blocks and before the table is
    // written: the size at this moment is the offset at which the table begins, and ExtractFiles
    // needs it.
    tableOffset = static_cast<int>(fs::file_size(exe));
    writer.WriteFileTable(path, CResourcePackage::kFileTableMagic, true);
  }
  // The error code overload keeps a failed removal from throwing out of the destructor.
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// Built on the first call and shared by both benchmarks. They call it ahead of their timed loops,
// so making the files is not measured.
Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

// Returns the number on the line that starts with key, so "VmRSS:  5120 kB" gives 5120, or 0 when
// no line matches. All digits of the line are joined, so key itself must contain none.
long ReadStatusKib(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) {
      long value = 0;
      for (char c : line)
        if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
      return value;
    }
  }
  return 0;
}

void BM_ExtractPackage(benchmark::State& state) {
  Fixture& f = Data();
  const fs::path target = f.root / "extracted";
  long growth = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(target);
    // The temporary stream closes at the end of this statement, so the reset has reached the
    // kernel before the resident size is read.
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
    const long before = ReadStatusKib("VmRSS:");
    state.ResumeTiming();
    CResourcePackage reader;
    if (reader.ExtractFiles(platform::FromFsPath(f.exe), platform::FromFsPath(target),
                            CResourcePackage::kFileTableMagic, f.tableOffset, true) != 1)
      state.SkipWithError("extraction failed");
    state.PauseTiming();
    // The largest growth of the runs is kept: the peak since the reset less the resident size just
    // before the extraction.
    growth = std::max(growth, ReadStatusKib("VmHWM:") - before);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTotal));
  state.counters["peak_rss_growth_kib"] = static_cast<double>(growth);
}

void BM_CopyFiles(benchmark::State& state) {
  Fixture& f = Data();
  const fs::path target = f.root / "copied";
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh target each time makes the copy create all files instead of meeting those of the run
    // before.
    fs::remove_all(target);
    state.ResumeTiming();
    fs::copy(f.source, target, fs::copy_options::recursive);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTotal));
}

} // namespace

// Wall clock time is used because file work waits in the kernel, which CPU time would leave out.
// Five fixed iterations bound the amount of data written.
BENCHMARK(BM_ExtractPackage)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_CopyFiles)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
