/*
 * Answers the platform's questions with values the running test set, and passes the others on to
 * DefaultIntegration. One shared object, made on the first call of TestPlatform(), holds these
 * values, the write budget and the message box log. InstallTestIntegration registers it and adds a
 * listener that resets it after each test, so nothing carries over to the next.
 */
#include "common/test_integration.h"

#include <gtest/gtest.h>

#include <algorithm>

void TestIntegration::SetSysColor(int index, COLORREF color) {
  if (index >= 0 && index <= 30) colors_[index] = color;
}

// Assigning in place keeps the address given to InstallIntegration valid and covers every field,
// the message box log too.
void TestIntegration::Reset() {
  *this = TestIntegration();
}

platform::OsVersion TestIntegration::GetOsVersion() {
  return version_ ? *version_ : DefaultIntegration::GetOsVersion();
}

std::u16string TestIntegration::GetSpecialFolder(platform::SpecialFolder folder) {
  const auto it = folders_.find(folder);
  return it != folders_.end() ? it->second : DefaultIntegration::GetSpecialFolder(folder);
}

SIZE TestIntegration::GetScreenSize() {
  return screen_ ? *screen_ : DefaultIntegration::GetScreenSize();
}

BOOL TestIntegration::GetWorkArea(RECT* out) {
  if (!workArea_) return DefaultIntegration::GetWorkArea(out);
  if (!out) return platform::FALSE;
  *out = *workArea_;
  return platform::TRUE;
}

platform::LocalDateTime TestIntegration::GetLocalDateTime() {
  return now_ ? *now_ : DefaultIntegration::GetLocalDateTime();
}

COLORREF TestIntegration::GetSysColor(int index) {
  const auto it = colors_.find(index);
  return it != colors_.end() ? it->second : DefaultIntegration::GetSysColor(index);
}

std::filesystem::path TestIntegration::GetRegistryStoreFile() {
  return registry_ ? *registry_ : DefaultIntegration::GetRegistryStoreFile();
}

// With 10 bytes left, a write of 16 may put out 10 and the next one 0.
std::size_t TestIntegration::WritableBytes(std::size_t count) {
  if (writeBudget_ < 0) return count;
  return std::min(count, static_cast<std::size_t>(writeBudget_));
}

void TestIntegration::CountWrittenBytes(std::size_t count) {
  // Stops at 0, because a budget below zero would mean no limit: 10 left and 16 written gives 0,
  // not -6.
  if (writeBudget_ >= 0)
    writeBudget_ -= std::min(writeBudget_, static_cast<std::int64_t>(count));
}

int TestIntegration::AnswerMessageBox(HWND owner, std::u16string_view text,
                                      std::u16string_view caption, UINT type) {
  // The log keeps its own copies, since the views may not outlive the call.
  messageBoxes_.push_back({owner, std::u16string(text), std::u16string(caption), type});
  return messageBoxAnswer_;
}

namespace {

class ResetAfterEachTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { TestPlatform().Reset(); }
};

} // namespace

TestIntegration& TestPlatform() {
  static TestIntegration integration;
  return integration;
}

void InstallTestIntegration() {
  platform::InstallIntegration(&TestPlatform());
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest);
}
