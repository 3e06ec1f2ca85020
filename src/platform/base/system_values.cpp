#include "platform/base/system_values.h"

#include "platform/base/qt_text.h"
#include "platform/base/shell.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include <cstdlib>

namespace platform {

namespace {

class DefaultSystemValues : public ISystemValues {
public:
  OsVersion GetOsVersion() override { return platform::GetOsVersion(); }

  std::u16string GetSpecialFolder(SpecialFolder folder) override {
    QStandardPaths::StandardLocation location = QStandardPaths::DocumentsLocation;
    switch (folder) {
    case SpecialFolder::Documents:
      location = QStandardPaths::DocumentsLocation;
      break;
    case SpecialFolder::LocalAppData:
      location = QStandardPaths::GenericDataLocation;
      break;
    case SpecialFolder::Desktop:
      location = QStandardPaths::DesktopLocation;
      break;
    case SpecialFolder::Music:
      location = QStandardPaths::MusicLocation;
      break;
    case SpecialFolder::Pictures:
      location = QStandardPaths::PicturesLocation;
      break;
    }
    return FromQString(QStandardPaths::writableLocation(location));
  }

  SIZE GetScreenSize() override {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return SIZE{0, 0};
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return SIZE{0, 0};
    const QSize size = screen->size();
    return SIZE{size.width(), size.height()};
  }

  LocalDateTime GetLocalDateTime() override {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    LocalDateTime out;
    out.year = date.year();
    out.month = date.month();
    out.day = date.day();
    out.dayOfWeek = date.dayOfWeek() % 7; // Qt counts Monday 1 .. Sunday 7
    out.hour = time.hour();
    out.minute = time.minute();
    out.second = time.second();
    out.milliseconds = time.msec();
    return out;
  }
};

ISystemValues*& OverrideValues() {
  static ISystemValues* values = nullptr;
  return values;
}

} // namespace

ISystemValues& GetDefaultSystemValues() {
  static DefaultSystemValues values;
  return values;
}

ISystemValues& GetSystemValues() {
  if (ISystemValues* values = OverrideValues()) return *values;
  return GetDefaultSystemValues();
}

void SetSystemValuesForTesting(ISystemValues* values) {
  OverrideValues() = values;
}

std::filesystem::path UserStateFolder() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) {
    std::filesystem::path folder(state);
    if (folder.is_absolute()) return folder / "vantorel";
  }
  const std::filesystem::path home = HomeFolder();
  if (home.empty()) return std::filesystem::path();
  return home / ".local" / "state" / "vantorel";
}

} // namespace platform
