#pragma once
// The application object of the program: the window system's connection and the event loop's
// home. The program makes one where it starts, before any window, and keeps it until it ends.

#include <memory>

namespace platform {

class Application {
public:
  // argc and argv must outlive the object (the window system may read them).
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace platform
