#pragma once
// The cool button (type 38): a button drawn entirely by the player. A rounded rectangle filled
// with the fill and the background picture, colour effects applied, cut by an optional shape
// mask, outlined with the line record, with a drop shadow; on it a caption in its own font inside
// margins, with its own text shadow. Every state may change all of these, so the button changes
// its whole look with the state.
//
// The body, the caption's coverage and the caption's shadow are built together and kept until
// one of the eleven records or the drawn size changes (see body_cache.h); every draw blends the
// body and the caption's shadow and paints the caption colour through its coverage.

#include "graphics/lx_dib.h"
#include "objects/body_cache.h"
#include "objects/menu_object_rect.h"

#include <memory>

class CMenuObjectCoolButton : public CMenuObjectRect {
public:
  CMenuObjectCoolButton();

  std::unique_ptr<CMenuObject> Clone() override;
  int HasTextFeature() const override { return 1; }
  // Position; tooltip, cursor and sound (mouse over); sound (pressed); then in every state text,
  // font, line, text shadow, fill, background, shadow, margins, effects, roundness and shape.
  void DeclareStateProperties(CObjectStateBase& state) override;
  // The rectangular auto-size, the content grown by the border's pixel width.
  int AutoSize(RECT* rect) override;
  void Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) override;
  // None unless filled; the rectangle, with rounded corners when the roundness is on.
  OwnedRegion GetRegion() override;
  void BuildPath(agg::path_storage& path, int stroke) override;

  // Where the caption lies: the text rectangle (the rectangle less the border and the margins)
  // cut to the aligned caption, in page coordinates, as the last draw placed it; an empty
  // rectangle at the body's corner when there is no caption.
  RECT GetCaptionRect() const;
  const CBodyCache& GetBodyCache() const { return cache_; }

private:
  void BuildCaption(CMemDC& dc, const RECT& textRect, int direct);

  CBodyCache cache_;
  CLxDib captionMask_;   // 8-bpp coverage of the visible caption
  CLxDib textShadow_;    // the caption's blurred shadow, 32 bpp
  RECT captionRect_{};   // the visible caption, relative to the body's top-left
  POINT shadowOffset_{}; // the caption shadow's top-left relative to the caption's
};
