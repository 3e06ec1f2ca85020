#pragma once
// One run of the player program as a user starts it: its own process with the environment of a
// user whose folders lie in the test's temporary folder (the private temporary folder, where the
// work folder is made; the state folder, where saved values go; the configuration folder).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// The folders of the test user, below one root.
struct UserFolders {
  explicit UserFolders(const std::filesystem::path& root);
  std::filesystem::path runtime; // $XDG_RUNTIME_DIR: the private temporary folder
  std::filesystem::path state;   // $XDG_STATE_HOME
  std::filesystem::path config;  // $XDG_CONFIG_HOME
  std::filesystem::path home;    // $HOME
  // The entries of the private temporary folder (the work folders of running players).
  std::vector<std::string> RuntimeEntries() const;
};

class PlayerProcess {
public:
  PlayerProcess() = default;
  ~PlayerProcess(); // kills a player still running
  PlayerProcess(const PlayerProcess&) = delete;
  PlayerProcess& operator=(const PlayerProcess&) = delete;

  // Starts the executable with the user's folders; false when it could not start.
  bool Start(const std::filesystem::path& executable, const UserFolders& folders) {
    return Start(std::vector<std::string>{executable.string()}, folders);
  }
  // The same with arguments: argv[0] is the program.
  bool Start(const std::vector<std::string>& argv, const UserFolders& folders);
  bool IsRunning();
  // Sends the signal.
  void Signal(int number);
  // Waits up to the bound for the end; the exit code (128 + signal number when a signal ended
  // it), or none while it still runs.
  std::optional<int> WaitForExit(int boundMs = 20000);

private:
  int pid_ = -1;
  std::optional<int> exit_;
};

} // namespace e2e
