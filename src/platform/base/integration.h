#pragma once
// The process-wide services of the platform behind one object: system values, the screen, the
// clock, the system colours, where the registry lies, what file writes may do and what the
// lower layers need of windows. The program runs on the default implementation; a test program
// installs one of its own once, where it starts, and changes its answers per test.

#include "platform/base/system_info.h"
#include "platform/base/system_values.h"
#include "platform/base/types.h"
#include "platform/base/window_handle.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class Integration {
public:
  virtual ~Integration() = default;

  // --- System values
  // The Windows version the player reports (see system_info.h).
  virtual OsVersion GetOsVersion() = 0;
  // The folder as a "/" path; empty when the system names none.
  virtual std::u16string GetSpecialFolder(SpecialFolder folder) = 0;

  // --- Screen
  // The size of the primary screen in pixels; {0, 0} without a display.
  virtual SIZE GetScreenSize() = 0;
  // The work area of the primary screen (the screen less panels and docks); without one
  // {0, 0, screen width, screen height} (zero without a display) and the answer FALSE.
  virtual BOOL GetWorkArea(RECT* out) = 0;

  // --- Clock
  virtual LocalDateTime GetLocalDateTime() = 0;
  // Milliseconds of a steady clock (as GetTickCount counts them).
  virtual std::uint64_t GetTickCount() = 0;

  // --- Colours
  // The colour of a display element (sys_colors.h); 0 for an index outside 0..30.
  virtual COLORREF GetSysColor(int index) = 0;

  // --- Registry location
  // The file of the process's registry store.
  virtual std::filesystem::path GetRegistryStoreFile() = 0;

  // --- File writes
  // How many of count bytes a write through NativeFile may put on the disk (a write cut short
  // fails as on a full disk), and the bytes a write did put there.
  virtual std::size_t WritableBytes(std::size_t count) = 0;
  virtual void CountWrittenBytes(std::size_t count) = 0;

  // --- Window services
  // The player's current main window, or null before the first player window exists.
  virtual HWND GetMainWindow() = 0;
  // A message box answered without asking the user: the answer (IDOK, IDYES ...), or 0 to show
  // the box.
  virtual int AnswerMessageBox(HWND owner, std::u16string_view text, std::u16string_view caption,
                               UINT type) = 0;
};

// The system's own services: the version NT 10.0 workstation on x64, the XDG folders through
// QStandardPaths, the primary screen of the running QGuiApplication, the local clock, the
// colours of the default Windows 10 theme, the registry file of DefaultRegistryStoreFile, writes
// without limit; it knows no main window and shows every message box. A program may derive
// from it to answer what only it knows (its main window).
class DefaultIntegration : public Integration {
public:
  OsVersion GetOsVersion() override;
  std::u16string GetSpecialFolder(SpecialFolder folder) override;
  SIZE GetScreenSize() override;
  BOOL GetWorkArea(RECT* out) override;
  LocalDateTime GetLocalDateTime() override;
  std::uint64_t GetTickCount() override;
  COLORREF GetSysColor(int index) override;
  std::filesystem::path GetRegistryStoreFile() override;
  std::size_t WritableBytes(std::size_t count) override { return count; }
  void CountWrittenBytes(std::size_t) override {}
  HWND GetMainWindow() override { return nullptr; }
  int AnswerMessageBox(HWND, std::u16string_view, std::u16string_view, UINT) override {
    return 0;
  }
};

// The integration in use: the installed one, else the default.
Integration& GetIntegration();
// Installs the integration of the program (null restores the default). Called once where the
// program starts; the caller keeps the object alive while it is installed.
void InstallIntegration(Integration* integration);

} // namespace platform
