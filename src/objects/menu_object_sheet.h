#pragma once
// A sheet: what a player shows (a page, or a menu window) as the player asks it for its scale,
// its size, whether it needs the window background behind it, and to draw itself. The operations
// carry "Sheet" in their names where the object interface has one of the same name and another
// meaning (a page is both an object and a sheet).

#include "platform/base/types.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_object.h"

class CMenuPlayerBase;

class CMenuObjectSheet {
public:
  CMenuObjectSheet() = default;
  CMenuObjectSheet(const CMenuObjectSheet&) = delete;
  CMenuObjectSheet& operator=(const CMenuObjectSheet&) = delete;
  virtual ~CMenuObjectSheet() = default;

  // The factors from design coordinates to the player's device pixels.
  virtual void SetSheetScale(double x, double y) {}
  // Draws the sheet into the target bitmap (selected into dc) within the clip rectangle (page
  // coordinates, right and bottom exclusive).
  virtual void DrawSheet(HDC dc, HBITMAP target, int left, int top, int right, int bottom) {}
  // (0, 0, width, height) of the sheet in design coordinates.
  virtual void GetSizeRect(RECT* out) = 0;
  // The sheet's rectangle times its scale factors.
  virtual void GetScaledRect(RECT* out) = 0;
  // 1 when the sheet is drawn over a copy of the window background, 0 when it covers its area.
  virtual int NeedsBackdrop() { return 0; }
  // Every drawn child clears its per-draw flag.
  virtual void ResetDrawState() {}
  virtual void SetSheetHost(CMenuPlayerBase* host) {}
  virtual CMenuPlayerBase* GetSheetHost() { return nullptr; }

  double GetScaleX() const { return scaleX_; }
  double GetScaleY() const { return scaleY_; }

protected:
  void StoreScale(double x, double y) {
    scaleX_ = x;
    scaleY_ = y;
  }

private:
  double scaleX_ = 1.0;
  double scaleY_ = 1.0;
};
