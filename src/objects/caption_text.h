#pragma once
// Captions of drawn objects and controls: the font a caption is drawn with, the layout flags of
// an object's caption, and the one text layout routine (in the manner of DrawTextEx) through
// which the rectangular base, buttons, check and radio boxes, texts and edit boxes measure and
// draw their captions.

#include "model/prt_font.h"
#include "model/prt_text.h"
#include "platform/gdi/gdi_object.h"
#include "platform/text/text_layout.h"

#include <string_view>

class CMenuObject;

// Font qualities a caption asks for.
inline constexpr int kCaptionQualityAntialiased = 4;
inline constexpr int kCaptionQualityClearType = 5;

// The caption font of a font record: its face (at most 31 characters), height, weight 700 for
// bold, italic and underline when the record is set; else Arial at 10 points of the screen.
platform::TextFont InitLogFont(const CPrtFont* font);
// The quality a mode asks for: 1 ClearType, any other non-zero mode antialiased, 0 ClearType
// when the system smooths fonts that way, else antialiased.
int GetCaptionQuality(int qualityMode);
// Whether the system draws text with ClearType; computed once.
bool IsClearTypeEnabled();

// DT_NOPREFIX, the horizontal alignment of the text's code, then by what the object answers:
// one line without HasTextFeature; else word breaks when it WrapsWords (like an edit control
// when it WrapsLikeEditControl); else several lines without wrapping.
UINT GetDrawTextFlags(CMenuObject& object, const CPrtText& text);

// Lays the text out in the rectangle by the flags (DT_LEFT, DT_CENTER, DT_RIGHT, DT_SINGLELINE,
// DT_WORDBREAK, DT_EDITCONTROL, DT_NOPREFIX, DT_CALCRECT). With DT_CALCRECT nothing is drawn:
// the rectangle keeps its top-left corner and gets the text's size (its width limits word
// breaks). Otherwise the text is drawn in the colour into the bitmap the memory context holds,
// cut to the rectangle. Answers the text's height, 0 when it cannot be laid out.
int DrawCaptionTextEx(HDC dc, std::u16string_view text, RECT* rect, UINT flags,
                      const platform::TextFont& font, COLORREF color);
