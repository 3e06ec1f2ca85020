#pragma once
// CFormattedTextDraw: formatted (RTF) text measured and drawn without a window.
//
// The text engine is the platform's rich-text document (our own RTF reader and writer, laid out
// and drawn at 96 dots per inch). RTF text is wide text in which each character below U+0100
// stands for one byte of the RTF stream: SetRtfText takes it so (other characters are text of
// their own) and GetRtfText hands the stream back so, byte for byte.

#include "platform/gdi/gdi_object.h"
#include "platform/text/rich_text.h"
#include "platform/base/types.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What users of the renderer see of it.
class IFormattedTextDraw {
public:
  virtual ~IFormattedTextDraw() = default;
  // Height of the text laid out in the width. S_OK; E_FAIL (height 0) when it could not be
  // measured; S_FALSE without a text engine.
  virtual HRESULT GetHeightForWidth(int width, int* height) = 0;
  // Width of the widest line of the text laid out at 10000 pixels; the height is not used.
  // S_OK; E_FAIL (width 0) when it could not be measured; S_FALSE without a text engine.
  virtual HRESULT GetWidthForHeight(int height, int* width) = 0;
  // Draws into the bounds on the bitmap the memory context holds. Always S_OK.
  virtual HRESULT Draw(HDC dc, const RECT* bounds) = 0;
  // The text as RTF, one character per byte. S_OK; S_FALSE without a text engine.
  virtual HRESULT GetRtfText(std::u16string* rtf) = 0;
  // Replaces the content. S_OK; E_FAIL when the RTF could not be read whole (what was read is
  // kept); S_FALSE without a text engine.
  virtual HRESULT SetRtfText(std::u16string_view rtf, bool wordWrap) = 0;
  // size->cx starts as the rectangle's width and size->cy as 0; the text is laid out in that
  // width and size becomes its widest line and its height. S_OK; E_FAIL (cy 0) when it could not
  // be measured; S_FALSE without a text engine.
  virtual HRESULT GetNaturalSize(HDC dc, RECT rect, SIZE* size) = 0;
  // No reference counting: the owner deletes the object. Both answer 0.
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
};

class CFormattedTextDraw : public IFormattedTextDraw {
public:
  CFormattedTextDraw();
  ~CFormattedTextDraw() override;
  CFormattedTextDraw(const CFormattedTextDraw&) = delete;
  CFormattedTextDraw& operator=(const CFormattedTextDraw&) = delete;

  HRESULT GetHeightForWidth(int width, int* height) override;
  HRESULT GetWidthForHeight(int height, int* width) override;
  HRESULT Draw(HDC dc, const RECT* bounds) override;
  HRESULT GetRtfText(std::u16string* rtf) override;
  HRESULT SetRtfText(std::u16string_view rtf, bool wordWrap) override;
  HRESULT GetNaturalSize(HDC dc, RECT rect, SIZE* size) override;
  ULONG AddRef() override { return 0; }
  ULONG Release() override { return 0; }

  // Draw, with nothing drawn outside the clip rectangle (for a caller whose device context would
  // carry a clip region).
  HRESULT Draw(HDC dc, const RECT* bounds, const RECT* clip);

  // Gives the whole text the colour; false without a text engine.
  bool SetTextColor(COLORREF color);
  // Multiplies every character's font size by a / b; false without a text engine or when a
  // character's size cannot be set (it and the characters after it keep their sizes).
  bool ScaleFontSizes(int a, int b);

  // Adds name to list when the list lacks it (compared case-insensitively when asked, else
  // exactly); true when added.
  static bool CollectFontNames(std::vector<std::u16string>& list, const std::u16string& name,
                               bool caseInsensitive);
  // The font names of the text in text order, each once (exact comparison); the count.
  int GetFontNames(std::vector<std::u16string>& list) const;
  // The same, converted to the ANSI code page, added to a list of 8-bit names.
  int GetFontNamesA(std::vector<std::string>& list) const;

  bool HasTextServices() const { return services_ != nullptr; }
  int GetPixelsX() const { return pixelsX_; }
  int GetPixelsY() const { return pixelsY_; }

private:
  // The width text is laid out in when only its height is given.
  static constexpr int kExtent = 10000;

  int pixelsX_ = platform::kRichTextDpi;
  int pixelsY_ = platform::kRichTextDpi;
  std::unique_ptr<platform::RichTextDocument> services_;
};
