#pragma once
// The desktop's handlers for documents, folders and addresses: what opens a web page, a mail
// address, a folder or a document that is not a program. The program uses the desktop's own
// (QDesktopServices, which hands the request to xdg-open or the desktop portal); the platform
// integration (integration.h) answers which one is in use, so that a test can put its own.

#include <filesystem>
#include <string_view>

namespace platform {

class IDesktopOpener {
public:
  virtual ~IDesktopOpener() = default;
  // Hands an address with its scheme ("http:", "mailto:", "file:" ...) to the handler of its
  // scheme; true when the desktop took it.
  virtual bool OpenAddress(std::u16string_view address) = 0;
  // Opens a document or a folder with the desktop's application for it; true when the desktop
  // took it.
  virtual bool OpenPath(const std::filesystem::path& path) = 0;
};

// The desktop's own opener.
IDesktopOpener& GetDesktopServicesOpener();
// The opener in use: the platform integration's.
IDesktopOpener& GetDesktopOpener();

} // namespace platform
