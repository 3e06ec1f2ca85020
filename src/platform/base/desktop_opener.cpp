#include "platform/base/desktop_opener.h"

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
    return url.isValid() && !url.scheme().isEmpty() && QDesktopServices::openUrl(url);
  }
  bool OpenPath(const std::filesystem::path& path) override {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.native())));
  }
};

IDesktopOpener* g_testOpener = nullptr;

} // namespace

IDesktopOpener& GetDesktopOpener() {
  static DesktopServicesOpener desktop;
  return g_testOpener ? *g_testOpener : desktop;
}

void SetDesktopOpenerForTesting(IDesktopOpener* opener) {
  g_testOpener = opener;
}

} // namespace platform
