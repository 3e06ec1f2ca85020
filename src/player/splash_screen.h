#pragma once
// The splash window shown while the project files are extracted, and the progress sink of the
// package reader. Style 0 is a small captioned window holding a progress bar, shown only by the
// delayed show; the picture styles show the splash picture, shaped by its alpha when it has
// one, with a progress bar over its lower part (style 2 at the project's opacity).

#include "graphics/lx_dib.h"
#include "platform/ui/window.h"
#include "storage/res_manager_notify.h"

#include <cstdint>

class CProjectSettings;

class CSplashScreen : public IResManagerNotify, public platform::WindowImpl {
public:
  // The size of the progress window's client area (style 0), and the bar's height and place
  // over a picture.
  static constexpr int kProgressWidth = 240;
  static constexpr int kProgressHeight = 30;
  static constexpr int kBarHeight = 20;
  static constexpr int kBarAboveBottom = 40;
  // The picture of a splash without one.
  static constexpr int kEmptyPictureSize = 800;

  // Creates the window (the settings stay the caller's).
  explicit CSplashScreen(CProjectSettings* settings);
  // Destroys the window when it is still there.
  ~CSplashScreen() override;

  // The reader's progress: 7 begins a run (value: the total bytes), 3 adds the bytes written,
  // 9 ends it (the bar of a picture splash goes). Always 0.
  int OnResourceProgress(int code, std::intptr_t value) override;
  void Hide();
  HWND GetHwnd() const { return Handle(); }
  // The progress bar; null without the window.
  HWND GetProgressBar() const { return bar_; }

  bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT& result) override;

private:
  LRESULT OnCreate(HWND hwnd);
  void OnPaint(HWND hwnd);
  void PreparePicture();
  void LayoutWindow(HWND hwnd);
  void ShapeByAlpha(HWND hwnd);
  // The delayed show of the window when it is due.
  void ShowWhenDelayed();
  int Style() const;

  CProjectSettings* settings_;
  CLxDib picture_;
  HWND bar_ = nullptr;
  CResourceProgressRun progress_;
  std::uint64_t createdAt_ = 0; // the steady clock (ms) when the window was made
  bool delayedShowDone_ = false;
};
