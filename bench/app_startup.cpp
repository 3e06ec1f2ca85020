// Start of the player to its first painted page on the screen, beside a bare Qt program that
// shows a prepared PNG picture of the same page in a window of the same size; both are timed
// from the start of their process to the first screenshot that shows their whole picture. Run it
// on an X server (xvfb-run); without one it skips.

#include "player_process.h"
#include "x_display.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

namespace {

namespace fs = std::filesystem;

// The demo menu packaged once, with its first page as a picture.
struct Prepared {
  fs::path root;
  fs::path menu;
  fs::path picture = VANTOREL_DEMO_SCREENSHOT;
  bool ok = false;

  Prepared() {
    root = fs::temp_directory_path() / ("vantorel-startup-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    menu = root / "demo";
    const std::string command = std::string(VANTOREL_DEMO_BUILD) + " " + VANTOREL_PLAYER + " " +
                                menu.string() + " >/dev/null";
    ok = std::system(command.c_str()) == 0 && fs::exists(picture);
  }
  ~Prepared() {
    std::error_code error;
    fs::remove_all(root, error);
  }
};

Prepared& Inputs() {
  static Prepared prepared;
  return prepared;
}

// How many pixels of the screen differ from the empty screen: the window is up once that is its
// whole area.
long long Changed(const e2e::Screenshot& empty, const e2e::Screenshot& now) {
  long long count = 0;
  for (std::size_t i = 0; i < now.pixels.size() && i < empty.pixels.size(); ++i) {
    count += !(now.pixels[i] == empty.pixels[i]);
  }
  return count;
}

void TimeToFirstFrame(benchmark::State& state, const std::vector<std::string>& argv,
                      long long area) {
  e2e::Display display;
  if (!display.IsOpen() || !Inputs().ok) {
    state.SkipWithError("needs an X server and the demo menu");
    return;
  }
  const e2e::UserFolders folders(Inputs().root / "user");
  const e2e::Screenshot empty = display.Grab();
  for (auto _ : state) {
    e2e::PlayerProcess process;
    const auto start = std::chrono::steady_clock::now();
    if (!process.Start(argv, folders)) {
      state.SkipWithError("cannot start");
      return;
    }
    e2e::Screenshot shot;
    const bool shown = e2e::WaitForScreen(
        display, [&](const e2e::Screenshot& s) { return Changed(empty, s) >= area * 9 / 10; },
        shot, 30000, 1);
    const auto end = std::chrono::steady_clock::now();
    process.Signal(SIGTERM);
    process.WaitForExit();
    if (!shown) {
      state.SkipWithError("the picture never showed");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    // The screen empty again before the next start.
    e2e::WaitForScreen(display, [&](const e2e::Screenshot& s) { return Changed(empty, s) == 0; },
                       shot, 10000, 10);
  }
}

// Width x height of a PNG file, from its header; 0 when it is none.
long long PngArea(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  if (!in) return 0;
  auto be32 = [&](int at) {
    return (static_cast<long long>(header[at]) << 24) | (header[at + 1] << 16) |
           (header[at + 2] << 8) | header[at + 3];
  };
  return be32(16) * be32(20);
}

void BM_PlayerToFirstPage(benchmark::State& state) {
  TimeToFirstFrame(state, {Inputs().menu.string()}, PngArea(Inputs().picture));
}

void BM_BareQtPngWindow(benchmark::State& state) {
  TimeToFirstFrame(state, {VANTOREL_BARE_PNG_WINDOW, Inputs().picture.string()},
                   PngArea(Inputs().picture));
}

BENCHMARK(BM_PlayerToFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareQtPngWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
