#include "platform/ui/application.h"

#include <QApplication>

namespace platform {

struct Application::State {
  State(int& argc, char** argv) : application(argc, argv) {}
  QApplication application;
};

Application::Application(int& argc, char** argv) : state_(std::make_unique<State>(argc, argv)) {
  // The player keeps running while no window is shown (start-up, between pages): only the
  // project's close ends it.
  QApplication::setQuitOnLastWindowClosed(false);
}

Application::~Application() = default;

} // namespace platform
