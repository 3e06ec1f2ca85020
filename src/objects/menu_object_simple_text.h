#pragma once
// The simple text (CMenuObjectSimpleText, type 41): a caption in one font laid out inside its
// margins, with an optional blurred shadow; the push button's caption without the frame and its
// inset. Its caption layout and shadow are cached (caption_cache.h); the caption text is drawn on
// every call.

#include "model/prt_geometry.h"
#include "objects/caption_cache.h"
#include "objects/menu_object_rect.h"

class CMenuObjectSimpleText : public CMenuObjectRect {
public:
  CMenuObjectSimpleText();

  std::unique_ptr<CMenuObject> Clone() override;
  int HasTextFeature() const override { return 1; }
  // Position, Text, Font, TextShadow and Margins in every state, with the records of the
  // mouse-over and pressed states before them.
  void DeclareStateProperties(CObjectStateBase& state) override;
  // Caption shadow and caption, in the font's colour (black without a set font record); with the
  // draw flag set, nothing without it.
  void Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) override;

  // The caption's area: the rectangle less the margins when they are set, normalised.
  RECT GetTextRect();

  const CCaptionCache& GetCaptionCache() const { return caption_; }

private:
  CCaptionCache caption_;
  CPrtMargins cachedMargins_;
};
