#include "objects/caption_text.h"

#include "model/window_styles.h"
#include "objects/menu_object.h"

#include <algorithm>
#include <climits>

namespace {

// A LOGFONTW face holds 31 characters and the terminator.
constexpr std::size_t kMaxFaceLength = 31;

platform::TextLayoutOptions OptionsOf(UINT flags) {
  platform::TextLayoutOptions options;
  if (flags & DT_RIGHT) {
    options.align = platform::TextAlign::Right;
  } else if (flags & DT_CENTER) {
    options.align = platform::TextAlign::Center;
  }
  options.singleLine = (flags & DT_SINGLELINE) != 0;
  options.wordBreak = !options.singleLine && (flags & DT_WORDBREAK) != 0;
  // An edit control breaks a word that is wider than its lines.
  options.breakLongWords = (flags & DT_EDITCONTROL) != 0;
  options.prefixes = (flags & DT_NOPREFIX) == 0;
  return options;
}

// The width lines are broken in.
int LayoutWidth(const RECT& rect) {
  const long long width = static_cast<long long>(rect.right) - rect.left;
  return static_cast<int>(std::clamp<long long>(width, 0, INT_MAX));
}

LONG ClampedSum(LONG base, LONG extent) {
  return static_cast<LONG>(
      std::clamp<long long>(static_cast<long long>(base) + extent, LONG_MIN, LONG_MAX));
}

} // namespace

platform::TextFont InitLogFont(const CPrtFont* font) {
  const CaptionFont caption = CPrtFont::GetCaptionFont(font);
  platform::TextFont result;
  result.face = caption.face.substr(0, kMaxFaceLength);
  result.height = caption.height;
  result.weight = caption.weight;
  result.italic = caption.italic;
  result.underline = caption.underline;
  return result;
}

int GetCaptionQuality(int qualityMode) {
  if (qualityMode == 1) return kCaptionQualityClearType;
  if (qualityMode != 0) return kCaptionQualityAntialiased;
  return IsClearTypeEnabled() ? kCaptionQualityClearType : kCaptionQualityAntialiased;
}

bool IsClearTypeEnabled() {
  // The text layer smooths glyph edges in grey only (captions are used as coverage masks, in
  // which colour fringes would not survive): there is no ClearType to report.
  static const bool enabled = false;
  return enabled;
}

UINT GetDrawTextFlags(CMenuObject& object, const CPrtText& text) {
  // The record gives DT_NOPREFIX and the alignment; the object decides how lines break.
  UINT flags = text.GetDrawTextFlags(true, false) & ~DT_SINGLELINE;
  if (!object.HasTextFeature()) return flags | DT_SINGLELINE;
  if (object.WrapsWords()) {
    flags |= DT_WORDBREAK;
    if (object.WrapsLikeEditControl()) flags |= DT_EDITCONTROL;
  }
  return flags;
}

int DrawCaptionTextEx(HDC dc, std::u16string_view text, RECT* rect, UINT flags,
                      const platform::TextFont& font, COLORREF color) {
  if (!rect) return 0;
  const platform::TextLayoutOptions options = OptionsOf(flags);
  if (flags & DT_CALCRECT) {
    SIZE size;
    if (!platform::MeasureTextLayout(font, text, options, LayoutWidth(*rect), &size)) return 0;
    rect->right = ClampedSum(rect->left, size.cx);
    rect->bottom = ClampedSum(rect->top, size.cy);
    return size.cy;
  }
  if (!platform::DrawTextLayout(dc, font, text, options, *rect, color)) return 0;
  SIZE size;
  if (!platform::MeasureTextLayout(font, text, options, LayoutWidth(*rect), &size)) return 0;
  return size.cy;
}
