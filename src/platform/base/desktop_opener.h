#pragma once
// The desktop's handlers for documents, folders and addresses: what opens a web page, a mail
// address, a folder or a document that is not a program. The program uses the desktop's own
// (QDesktopServices, which hands the request to xdg-open or the desktop portal); a test replaces
// it by one of its own.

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

// The opener in use: the one set for testing, else the desktop's own.
IDesktopOpener& GetDesktopOpener();
// Replaces the opener (null restores the desktop's own). For tests; the caller keeps the opener
// alive while it is set.
void SetDesktopOpenerForTesting(IDesktopOpener* opener);

} // namespace platform
