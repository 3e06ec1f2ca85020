#include "player_process.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {

UserFolders::UserFolders(const std::filesystem::path& root)
    : runtime(root / "runtime"), state(root / "state"), config(root / "config"),
      home(root / "home") {
  for (const auto& folder : {runtime, state, config, home}) {
    std::filesystem::create_directories(folder);
  }
  ::chmod(runtime.c_str(), 0700);
}

std::vector<std::string> UserFolders::RuntimeEntries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(runtime)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

PlayerProcess::~PlayerProcess() {
  if (pid_ > 0 && !exit_) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

bool PlayerProcess::Start(const std::vector<std::string>& argv, const UserFolders& folders) {
  if (argv.empty()) return false;
  std::vector<std::string> env;
  for (char** item = environ; *item; ++item) {
    const std::string entry = *item;
    // The test's own Qt and XDG settings do not reach the player.
    if (entry.rfind("XDG_", 0) == 0 || entry.rfind("HOME=", 0) == 0 ||
        entry.rfind("QT_QPA_PLATFORM=", 0) == 0 || entry.rfind("TMPDIR=", 0) == 0) {
      continue;
    }
    env.push_back(entry);
  }
  env.push_back("XDG_RUNTIME_DIR=" + folders.runtime.string());
  env.push_back("XDG_STATE_HOME=" + folders.state.string());
  env.push_back("XDG_CONFIG_HOME=" + folders.config.string());
  env.push_back("HOME=" + folders.home.string());
  env.push_back("QT_QPA_PLATFORM=xcb");
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  argp.reserve(args.size() + 1);
  for (std::string& arg : args) argp.push_back(arg.data());
  argp.push_back(nullptr);

  exit_.reset();
  pid_ = ::fork();
  if (pid_ == 0) {
    ::execve(argp[0], argp.data(), envp.data());
    ::_exit(127);
  }
  return pid_ > 0;
}

bool PlayerProcess::IsRunning() {
  return !WaitForExit(0).has_value() && pid_ > 0;
}

void PlayerProcess::Signal(int number) {
  if (pid_ > 0 && !exit_) ::kill(pid_, number);
}

std::optional<int> PlayerProcess::WaitForExit(int boundMs) {
  if (exit_ || pid_ <= 0) return exit_;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return exit_;
    }
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

} // namespace e2e
