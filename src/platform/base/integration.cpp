#include "platform/base/integration.h"

#include "platform/base/qt_text.h"
#include "platform/base/registry_store.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include <array>
#include <chrono>

namespace platform {

namespace {

// The colours of the default Windows 10 theme, the same on every desktop, so that a menu looks
// as its author saw it.
constexpr std::array<COLORREF, 31> kThemeColors = {
    RGB(200, 200, 200), // scroll bar
    RGB(0, 0, 0),       // desktop
    RGB(153, 180, 209), // active caption
    RGB(191, 205, 219), // inactive caption
    RGB(240, 240, 240), // menu
    RGB(255, 255, 255), // window
    RGB(100, 100, 100), // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(0, 0, 0),       // caption text
    RGB(180, 180, 180), // active border
    RGB(244, 247, 252), // inactive border
    RGB(171, 171, 171), // application workspace
    RGB(0, 120, 215),   // highlight
    RGB(255, 255, 255), // highlight text
    RGB(240, 240, 240), // button face
    RGB(160, 160, 160), // button shadow
    RGB(109, 109, 109), // grey text
    RGB(0, 0, 0),       // button text
    RGB(0, 0, 0),       // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(105, 105, 105), // 3-D dark shadow
    RGB(227, 227, 227), // 3-D light
    RGB(0, 0, 0),       // tooltip text
    RGB(255, 255, 225), // tooltip background
    RGB(0, 0, 0),       // (unused)
    RGB(0, 102, 204),   // hot-tracked item
    RGB(185, 209, 234), // active caption gradient
    RGB(215, 228, 242), // inactive caption gradient
    RGB(51, 153, 255),  // menu highlight
    RGB(240, 240, 240), // menu bar
};

QScreen* PrimaryScreen() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
             ? QGuiApplication::primaryScreen()
             : nullptr;
}

Integration*& Installed() {
  static Integration* integration = nullptr;
  return integration;
}

} // namespace

OsVersion DefaultIntegration::GetOsVersion() {
  return OsVersion{};
}

std::u16string DefaultIntegration::GetSpecialFolder(SpecialFolder folder) {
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

SIZE DefaultIntegration::GetScreenSize() {
  const QScreen* screen = PrimaryScreen();
  if (!screen) return SIZE{0, 0};
  const QSize size = screen->size();
  return SIZE{size.width(), size.height()};
}

BOOL DefaultIntegration::GetWorkArea(RECT* out) {
  if (!out) return FALSE;
  const QScreen* screen = PrimaryScreen();
  if (!screen) {
    *out = {0, 0, 0, 0};
    return FALSE;
  }
  const QRect area = screen->availableGeometry();
  if (!area.isEmpty()) {
    *out = {area.x(), area.y(), area.x() + area.width(), area.y() + area.height()};
    return TRUE;
  }
  const QRect whole = screen->geometry();
  *out = {0, 0, whole.width(), whole.height()};
  return FALSE;
}

LocalDateTime DefaultIntegration::GetLocalDateTime() {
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

std::uint64_t DefaultIntegration::GetTickCount() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

COLORREF DefaultIntegration::GetSysColor(int index) {
  return index >= 0 && index < static_cast<int>(kThemeColors.size())
             ? kThemeColors[static_cast<std::size_t>(index)]
             : 0;
}

std::filesystem::path DefaultIntegration::GetRegistryStoreFile() {
  return DefaultRegistryStoreFile();
}

Integration& GetIntegration() {
  static DefaultIntegration fallback;
  Integration* installed = Installed();
  return installed ? *installed : fallback;
}

void InstallIntegration(Integration* integration) {
  Installed() = integration;
}

} // namespace platform
