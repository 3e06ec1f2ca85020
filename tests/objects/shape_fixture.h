#pragma once
// The drawn shape kinds on a running test project: a white 32-bpp page held by a memory
// context, drawing onto it, pixel probes, and pictures written into a temporary folder for
// background and shape records.

#include "visual_fixture.h"

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/lx_dib.h"
#include "model/record_test_util.h"
#include "model/prt_background.h"
#include "model/prt_effects.h"
#include "model/prt_flooding.h"
#include "model/prt_geometry.h"
#include "model/prt_shadow.h"
#include "model/prt_shape.h"
#include "objects/object_factory.h"
#include "platform/gdi/dc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace shape_test {

inline constexpr DWORD kWhite = 0xFFFFFF;
// Pixels as LxGetPixel answers them (blue in the low byte), without alpha.
inline constexpr DWORD kRedPixel = 0xFF0000;
inline constexpr DWORD kBluePixel = 0x0000FF;
inline constexpr DWORD kGreenPixel = 0x00FF00;
inline constexpr DWORD kBlackPixel = 0x000000;

// Whether every channel of the pixel lies within tolerance of the expected one.
inline bool Near(DWORD pixel, DWORD expected, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((pixel >> shift) & 0xFF);
    const int b = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

// A grey clearly darker than white (a shadow over the page).
inline bool IsShadowGrey(DWORD pixel) {
  const DWORD b = pixel & 0xFF, g = (pixel >> 8) & 0xFF, r = (pixel >> 16) & 0xFF;
  return r == g && g == b && r < 200;
}

class ShapeTest : public visual_test::VisualTest {
protected:
  static constexpr int kPageWidth = 240;
  static constexpr int kPageHeight = 160;

  void SetUp() override {
    VisualTest::SetUp();
    RegisterBuiltMenuObjectKinds(); // the real kinds, over the fixture's test rectangle
    page_.Attach(LxCreateDib32Filled(nullptr, kPageWidth, kPageHeight, 0xFFFFFFFF));
    dc_ = platform::CreateCompatibleDC(nullptr);
    previous_ = platform::SelectObject(dc_, page_.GetHandle());
  }
  void TearDown() override {
    platform::SelectObject(dc_, previous_);
    platform::DeleteDC(dc_);
  }

  // A new object of the kind on the project at the rectangle.
  template <class Kind> Kind* Add(const RECT& rect) {
    auto made = std::make_unique<Kind>();
    Place(*made, rect);
    return tree_test::AddChild(project, std::move(made));
  }
  // The rectangle written into the normal state and applied.
  static void Place(CMenuObjectRect& object, const RECT& rect) {
    object.GetNormalPosition()->SetRect(rect);
    object.ApplyProperty(PropertyTypePosition);
  }
  // The record of a type in an authored state.
  template <class Record> static Record* InState(CMenuObjectRect& object, const GUID& state,
                                                 int typeId) {
    CObjectStateBase* found = object.FindState(state);
    return found ? dynamic_cast<Record*>(found->GetProperty(typeId)) : nullptr;
  }

  void Draw(CMenuObjectRect& object, int direct = 1) { object.Draw(dc_, page_.GetHandle(), nullptr, direct); }
  void ClearPage() { LxFillRect(page_.GetHandle(), nullptr, 0xFFFFFFFF); }
  DWORD Px(int x, int y) const { return LxGetPixel(page_.GetHandle(), x, y) & 0xFFFFFF; }
  bool PageIsWhite() const {
    for (int y = 0; y < kPageHeight; ++y) {
      for (int x = 0; x < kPageWidth; ++x) {
        if (Px(x, y) != kWhite) return false;
      }
    }
    return true;
  }
  // The smallest rectangle holding every pixel that is not white.
  RECT InkBounds() const {
    RECT ink{kPageWidth, kPageHeight, 0, 0};
    for (int y = 0; y < kPageHeight; ++y) {
      for (int x = 0; x < kPageWidth; ++x) {
        if (Px(x, y) == kWhite) continue;
        ink.left = std::min<LONG>(ink.left, x);
        ink.top = std::min<LONG>(ink.top, y);
        ink.right = std::max<LONG>(ink.right, x + 1);
        ink.bottom = std::max<LONG>(ink.bottom, y + 1);
      }
    }
    return ink;
  }

  // A solid fill in the colour, on.
  static void SolidFill(CPrtFlooding* fill, COLORREF color) {
    fill->SetState(PropertyStateSet);
    fill->kind = kFloodingSolid;
    fill->color1 = color;
    fill->opacity = 100;
  }
  // A sharp drop shadow, down and right by (dx, dx) for a distance d = dx * sqrt 2.
  static void SharpShadow(CPrtShadow* shadow, int distance) {
    shadow->SetState(PropertyStateSet);
    shadow->angle = 315;
    shadow->blur = 0;
    shadow->distance = distance;
  }
  // A picture file of w x h in the test folder; pixel answers {blue, green, red}.
  template <class PixelFn>
  std::u16string Picture(const std::string& name, int w, int h, PixelFn pixel) {
    record_test::WriteBmp24(folder_.Path() / name, w, h, pixel);
    return folder_.File(name);
  }
  // The record shows the picture file, loaded.
  template <class Record> static void Show(Record* record, const std::u16string& path) {
    record->SetState(PropertyStateSet);
    record->GetPath().AssignText(path);
    record->ApplyRunMode(RunModeRunning);
    ASSERT_NE(record->GetId(), -1);
  }

  CLxDib page_;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  record_test::TempFolder folder_;
};

} // namespace shape_test
