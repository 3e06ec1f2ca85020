#pragma once
// The platform integration of the test programs: the system's own answers unless a test sets
// its own. Every answer a test set is dropped again when the test ends.

#include "platform/base/integration.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TestIntegration : public platform::DefaultIntegration {
public:
  // One message box that was answered.
  struct MessageBoxCall {
    HWND owner = nullptr;
    std::u16string text;
    std::u16string caption;
    UINT type = 0;
  };

  // Each setter replaces one answer; std::nullopt (an empty path) gives the system's own again.
  void SetOsVersion(std::optional<platform::OsVersion> version) { version_ = version; }
  void SetSpecialFolder(platform::SpecialFolder folder, std::u16string path) {
    folders_[folder] = std::move(path);
  }
  void SetScreenSize(std::optional<SIZE> size) { screen_ = size; }
  void SetWorkArea(const RECT& area) { workArea_ = area; }
  void SetLocalDateTime(const platform::LocalDateTime& now) { now_ = now; }
  // The steady clock in milliseconds (GetTickCount), held still at the value; std::nullopt lets
  // it run again.
  void SetTickCount(std::optional<std::uint64_t> milliseconds) { ticks_ = milliseconds; }
  void SetSysColor(int index, COLORREF color);
  void ResetSysColors() { colors_.clear(); }
  void SetRegistryStoreFile(const std::filesystem::path& file) {
    registry_ = file.empty() ? std::nullopt : std::optional(file);
  }
  // Writes fail once this many more bytes have been written (a write that crosses the limit is
  // cut short there); a negative budget switches that off.
  void SetWriteBudget(std::int64_t bytes) { writeBudget_ = bytes; }
  void SetMainWindow(HWND window) { mainWindow_ = window; }
  // Whether buttons are drawn with the themed parts (they are unless set).
  void SetThemeLibraryAvailable(bool available) { themeLibrary_ = available; }
  // The answer every message box gets (IDCANCEL unless set); the boxes asked are logged.
  void SetMessageBoxAnswer(int answer) { messageBoxAnswer_ = answer; }
  // The opener of documents, folders and addresses (null: the desktop's own); the caller keeps
  // it alive while it is set.
  void SetDesktopOpener(platform::IDesktopOpener* opener) { opener_ = opener; }
  const std::vector<MessageBoxCall>& MessageBoxes() const { return messageBoxes_; }

  // Drops every answer set.
  void Reset();

  platform::OsVersion GetOsVersion() override;
  std::u16string GetSpecialFolder(platform::SpecialFolder folder) override;
  SIZE GetScreenSize() override;
  BOOL GetWorkArea(RECT* out) override;
  platform::LocalDateTime GetLocalDateTime() override;
  std::uint64_t GetTickCount() override {
    return ticks_ ? *ticks_ : DefaultIntegration::GetTickCount();
  }
  COLORREF GetSysColor(int index) override;
  std::filesystem::path GetRegistryStoreFile() override;
  std::size_t WritableBytes(std::size_t count) override;
  void CountWrittenBytes(std::size_t count) override;
  bool IsThemeLibraryAvailable() override { return themeLibrary_; }
  HWND GetMainWindow() override { return mainWindow_; }
  int AnswerMessageBox(HWND owner, std::u16string_view text, std::u16string_view caption,
                       UINT type) override;
  platform::IDesktopOpener& GetDesktopOpener() override {
    return opener_ ? *opener_ : DefaultIntegration::GetDesktopOpener();
  }

private:
  std::optional<platform::OsVersion> version_;
  std::map<platform::SpecialFolder, std::u16string> folders_;
  std::optional<SIZE> screen_;
  std::optional<RECT> workArea_;
  std::optional<platform::LocalDateTime> now_;
  std::optional<std::uint64_t> ticks_;
  std::map<int, COLORREF> colors_;
  std::optional<std::filesystem::path> registry_;
  std::int64_t writeBudget_ = -1;
  HWND mainWindow_ = nullptr;
  bool themeLibrary_ = true;
  int messageBoxAnswer_ = 2; // IDCANCEL
  std::vector<MessageBoxCall> messageBoxes_;
  platform::IDesktopOpener* opener_ = nullptr;
};

// The installed test integration.
TestIntegration& TestPlatform();
// Installs it as the platform integration and drops the answers of each test when it ends.
// Called once by the test main.
void InstallTestIntegration();
