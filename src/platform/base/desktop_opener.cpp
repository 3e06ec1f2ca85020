/*
 * Passes addresses and local paths to QDesktopServices through one shared opener, and asks the
 * platform integration which opener is in use.
 */
#include "platform/base/desktop_opener.h"

#include "platform/base/integration.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace platform {

namespace {

class DesktopServicesOpener : public IDesktopOpener {
public:
  bool OpenAddress(std::u16string_view address) override {
    const QUrl url(QString::fromUtf16(address.data(), static_cast<qsizetype>(address.size())),
                   QUrl::TolerantMode);
    // The tolerant parse can accept text without a scheme, such as "example", so the scheme is
    // tested as well before the desktop is asked.
    return url.isValid() && !url.scheme().isEmpty() && QDesktopServices::openUrl(url);
  }
  bool OpenPath(const std::filesystem::path& path) override {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.native())));
  }
};

} // namespace

IDesktopOpener& GetDesktopServicesOpener() {
  static DesktopServicesOpener desktop;
  return desktop;
}

IDesktopOpener& GetDesktopOpener() {
  return GetIntegration().GetDesktopOpener();
}

} // namespace platform
