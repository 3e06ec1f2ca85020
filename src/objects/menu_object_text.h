#pragma once
// The formatted text (CMenuObjectText, type 5): RTF text of its TextRTF record drawn by its own
// rich-text renderer straight onto the page, in the object's width, aligned in the object by its
// measured height and cut to the object, with an optional blurred shadow made from the same text
// rendered in white. The text is loaded and measured again on every call; only the shadow is
// cached.

#include "graphics/formatted_text_draw.h"
#include "graphics/lx_dib.h"
#include "model/prt_shadow.h"
#include "model/prt_text.h"
#include "objects/menu_object_rect.h"

class CMenuObjectText : public CMenuObjectRect {
public:
  CMenuObjectText();

  std::unique_ptr<CMenuObject> Clone() override;
  int HasTextFeature() const override { return 1; }
  // The RTF record's word-wrap flag.
  int WrapsWords() const override;
  int HasCaption() const override { return 1; }
  // Position, TextRTF and TextShadow in every state, with the records of the mouse-over and
  // pressed states before them.
  void DeclareStateProperties(CObjectStateBase& state) override;
  // The RTF record's alignment, 0 without one.
  int GetContentAlignment() override;
  // With auto-size: the text's natural size in the rectangle's width, aligned in it.
  int AutoSize(RECT* rect) override;
  // Shadow and text (with the draw flag set; nothing without it).
  void Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) override;

  // Loads the record's text into the renderer and measures it in the rectangle's width: the
  // rectangle becomes (0, 0, width, height) of the text, or of itself when the text cannot be
  // measured.
  void MeasureRichText(const CPrtTextRTF& rtf, RECT* rect);

  // Where the whole text lies, and the part of it inside the object (the text's clip).
  const RECT& GetTextRect() const { return textRect_; }
  const RECT& GetVisibleRect() const { return visibleRect_; }
  HBITMAP GetShadowBitmap() const { return shadow_.GetHandle(); }

private:
  // Loads the record's text into the renderer.
  void LoadText(const CPrtTextRTF& rtf);
  // New text mask and shadow for the visible part.
  void RenderShadow(CMemDC& memory, const CPrtTextShadow* shadow);

  CPrtTextRTF cachedRtf_;
  CPrtTextShadow cachedShadow_;
  RECT cachedRect_{};
  CLxDib colorBitmap_;
  CLxDib textMask_;
  CLxDib shadow_;
  POINT shadowOffset_{};
  RECT textRect_{};
  RECT visibleRect_{};
  CFormattedTextDraw renderer_;
};
