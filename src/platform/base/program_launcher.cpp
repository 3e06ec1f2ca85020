#include "platform/base/program_launcher.h"

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace fs = std::filesystem;

namespace {

// A descriptor that becomes readable when the process ends; -1 where the system has none.
int OpenProcessFd(pid_t pid) {
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// Children that ended or will end without a watcher: collected at the next launch.
std::vector<pid_t>& Unwatched() {
  static std::vector<pid_t> children;
  return children;
}

void CollectUnwatched() {
  std::erase_if(Unwatched(), [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Collects the child when it ends: through a notifier on its process descriptor while an event
// loop can run, else at the next launch.
void CollectWhenEnded(pid_t pid, int processFd) {
  if (processFd >= 0 && QCoreApplication::instance()) {
    auto* notifier = new QSocketNotifier(processFd, QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, pid, processFd] {
      if (::waitpid(pid, nullptr, WNOHANG) == 0) return;
      notifier->setEnabled(false);
      ::close(processFd);
      notifier->deleteLater();
    });
    return;
  }
  if (processFd >= 0) ::close(processFd);
  Unwatched().push_back(pid);
}

// Waits for the child to end, at most milliseconds (0: without limit). True with its status when
// it ended.
bool WaitForEnd(pid_t pid, int processFd, std::uint32_t milliseconds, int& status) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, milliseconds == 0 ? 0 : WNOHANG);
    if (done == pid) return true;
    if (done < 0 && errno != EINTR) return true; // nothing left to wait for
    if (milliseconds == 0) continue;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    if (processFd >= 0) {
      pollfd entry{processFd, POLLIN, 0};
      ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, 1000)));
    } else {
      const timespec pause{0, 5'000'000};
      ::nanosleep(&pause, nullptr);
    }
  }
}

} // namespace

bool IsRunnableFile(const fs::path& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

fs::path FindProgram(std::string_view name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string_view::npos) {
    const fs::path path(name);
    return IsRunnableFile(path) ? path : fs::path();
  }
  const char* variable = std::getenv("PATH");
  const std::string_view folders = variable ? variable : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string_view::npos) end = folders.size();
    const std::string_view folder = folders.substr(start, end - start);
    const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
    if (IsRunnableFile(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

LaunchedProgram LaunchProgram(const ProgramLaunch& launch) {
  CollectUnwatched();
  LaunchedProgram result;
  // The program's path stays right when the child changes to the working folder first.
  std::error_code ec;
  const fs::path program = fs::absolute(launch.program, ec);
  if (ec) return result;
  std::vector<std::string> words;
  if (launch.elevated) {
    if (const fs::path elevator = FindProgram("pkexec"); !elevator.empty())
      words.push_back(fs::absolute(elevator, ec).native());
  }
  words.push_back(program.native());
  words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return result;
  if (!launch.workingFolder.empty() &&
      posix_spawn_file_actions_addchdir_np(&actions, launch.workingFolder.c_str()) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return result;
  }
  pid_t pid = 0;
  const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return result;
  result.started = true;
  result.processId = pid;

  const int processFd = OpenProcessFd(pid);
  int status = 0;
  if (launch.wait && WaitForEnd(pid, processFd, launch.waitMilliseconds, status)) {
    if (processFd >= 0) ::close(processFd);
    result.ended = true;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
  }
  CollectWhenEnded(pid, processFd);
  return result;
}

} // namespace platform
