/*
 * Makes new 32-bpp bitmaps whose fourth byte is an alpha taken from a mask bitmap, a layer of
 * bytes or a colour key, and an 8-bpp mask from a picture. The converters that take a bitmap query
 * and check their inputs before they allocate the result. Colour bytes are copied as they are, not
 * premultiplied by the new alpha. LxBitmapFromPicture sits on top: it makes a colour bitmap from a
 * decoded picture and passes it to one of the other converters or straight to the caller.
 */
#include "graphics/picture_alpha.h"

#include "graphics/dib.h"
#include "graphics/dib_view.h"
#include "graphics/lx_dib.h"
#include "graphics/pixel_rows.h"

namespace {

// A new 32-bpp bitmap of the given size with its view, all bytes 0.
HBITMAP NewDib32(LONG width, LONG height, LxDibView* view) {
  CLxDib out(LxCreateDib32(nullptr, width, height, 0));
  if (out.IsNull() || !LxQueryDib(out.GetHandle(), view)) return nullptr;
  return out.Detach();
}

} // namespace

HBITMAP LxCombineImageAndMask(HBITMAP picture, HBITMAP mask) {
  LxDibView p, m;
  if (!LxQueryDib(picture, &p) || !LxQueryDib(mask, &m)) return nullptr;
  if (p.bitsPerPixel < 24 || p.bitsPerPixel > 32 || m.bitsPerPixel > 24) return nullptr;
  // Only 8- and 24-bpp masks are read; any other depth gives no result.
  if (m.bitsPerPixel != 8 && m.bitsPerPixel != 24) return nullptr;
  // The loop below steps both bitmaps by the picture's width and height, so a smaller mask would
  // be read past its end.
  if (p.width != m.width || p.height != m.height) return nullptr;
  LxDibView d;
  HBITMAP out = NewDib32(p.width, p.height, &d);
  if (!out) return nullptr;
  const int pb = p.bitsPerPixel / 8, mb = m.bitsPerPixel / 8;
  for (LONG y = 0; y < p.height; ++y) {
    const BYTE* sp = p.Row(y);
    const BYTE* mp = m.Row(y);
    BYTE* dp = d.Row(y);
    for (LONG x = 0; x < p.width; ++x, sp += pb, mp += mb, dp += 4) {
      dp[0] = sp[0];
      dp[1] = sp[1];
      dp[2] = sp[2];
      // Only a 32-bpp picture with an 8-bpp mask multiplies the two values: 200 with 128 gives
      // 25600 / 255 = 100. A 24-bpp mask replaces the picture's own alpha.
      dp[3] = (pb == 4 && mb == 1) ? static_cast<BYTE>(sp[3] * mp[0] / 255u) : mp[0];
    }
  }
  return out;
}

HBITMAP LxAddAlphaPlane(HBITMAP picture, const BYTE* layer, std::size_t layerSize) {
  LxDibView p;
  if (!layer || !LxQueryDib(picture, &p) || p.bitsPerPixel < 24 || p.bitsPerPixel > 32)
    return nullptr;
  const std::size_t w = static_cast<std::size_t>(p.width);
  if (layerSize < w * static_cast<std::size_t>(p.height)) return nullptr;
  LxDibView d;
  HBITMAP out = NewDib32(p.width, p.height, &d);
  if (!out) return nullptr;
  const int pb = p.bitsPerPixel / 8;
  for (LONG y = 0; y < p.height; ++y) {
    const BYTE* sp = p.Row(y);
    // Layer rows have no padding, so row 2 of a picture 5 pixels wide starts at byte 10.
    const BYTE* ap = layer + static_cast<std::size_t>(y) * w;
    BYTE* dp = d.Row(y);
    for (LONG x = 0; x < p.width; ++x, sp += pb, dp += 4) {
      dp[0] = sp[0];
      dp[1] = sp[1];
      dp[2] = sp[2];
      dp[3] = pb == 4 ? static_cast<BYTE>(sp[3] * ap[x] / 255u) : ap[x];
    }
  }
  return out;
}

HBITMAP LxColorKeyToAlpha(HBITMAP picture, COLORREF key) {
  LxDibView p;
  if (!LxQueryDib(picture, &p) || p.bitsPerPixel != 24) return nullptr;
  LxDibView d;
  HBITMAP out = NewDib32(p.width, p.height, &d);
  if (!out) return nullptr;
  // A COLORREF holds red in its low byte, while pixels hold blue first.
  const BYTE kb = GetBValue(key), kg = GetGValue(key), kr = GetRValue(key);
  for (LONG y = 0; y < p.height; ++y) {
    const BYTE* sp = p.Row(y);
    BYTE* dp = d.Row(y);
    for (LONG x = 0; x < p.width; ++x, sp += 3, dp += 4) {
      dp[0] = sp[0];
      dp[1] = sp[1];
      dp[2] = sp[2];
      dp[3] = (sp[0] == kb && sp[1] == kg && sp[2] == kr) ? 0 : 255;
    }
  }
  return out;
}

HBITMAP LxMaskFromColor(HBITMAP picture, BYTE other, BYTE match, DWORD key) {
  LxDibView p;
  if (!LxQueryDib(picture, &p) || p.bitsPerPixel < 24 || p.bitsPerPixel > 32) return nullptr;
  CLxDib out(LxCreateDib8Gray(nullptr, p.width, p.height, nullptr));
  LxDibView d;
  if (out.IsNull() || !LxQueryDib(out.GetHandle(), &d)) return nullptr;
  const BYTE bytes[4] = {GetBValue(key), GetGValue(key), GetRValue(key),
                         static_cast<BYTE>(key >> 24)};
  for (LONG y = 0; y < p.height; ++y)
    LxKeyMaskRow(d.Row(y), p.Row(y), static_cast<std::size_t>(p.width), p.bitsPerPixel / 8, bytes,
                 other, match);
  return out.Detach();
}

HBITMAP LxBitmapFromPicture(const platform::Picture& picture) {
  CLxDib colour(platform::CreateDibFromPicture(picture));
  if (colour.IsNull()) return nullptr;
  // The alpha layer wins over a transparent index. Both converters answer a new bitmap, so the
  // colour one is detached only when it is itself the result.
  if (picture.HasAlpha())
    return LxAddAlphaPlane(colour.GetHandle(), picture.alpha.data(), picture.alpha.size());
  if (picture.transparentIndex < 0) return colour.Detach();
  return LxColorKeyToAlpha(colour.GetHandle(), picture.transparentColor & 0xFFFFFFu);
}
