/*
 * Wraps the platform's rich-text document and translates its answers into HRESULTs, sizes and
 * lists. The constructor decides once whether there is an engine, and a null services_ stands for
 * its absence from then on, which is why the methods that use the engine test it first. Content
 * enters through SetRtfText, may be altered by the colour and font-size calls, and is then
 * measured or drawn by the same document.
 */
#include "graphics/formatted_text_draw.h"

#include "platform/base/encoding.h"

#include <algorithm>

CFormattedTextDraw::CFormattedTextDraw() {
  auto services = std::make_unique<platform::RichTextDocument>();
  // An unavailable document is dropped here, so later code needs only the null test and never asks
  // IsAvailable again.
  if (services->IsAvailable()) services_ = std::move(services);
}

CFormattedTextDraw::~CFormattedTextDraw() = default;

HRESULT CFormattedTextDraw::GetHeightForWidth(int width, int* height) {
  if (!services_) return platform::S_FALSE;
  SIZE size;
  const bool measured = services_->GetNaturalSize(width, size);
  if (height) *height = measured ? size.cy : 0;
  return measured ? platform::S_OK : platform::E_FAIL;
}

HRESULT CFormattedTextDraw::GetWidthForHeight(int height, int* width) {
  if (!services_) return platform::S_FALSE;
  SIZE size;
  // The height does not take part: the text is laid out in kExtent pixels, so a line wider than
  // 10000 is measured as wrapped.
  const bool measured = services_->GetNaturalSize(kExtent, size);
  if (width) *width = measured ? size.cx : 0;
  return measured ? platform::S_OK : platform::E_FAIL;
}

HRESULT CFormattedTextDraw::Draw(HDC dc, const RECT* bounds) {
  return Draw(dc, bounds, nullptr);
}

HRESULT CFormattedTextDraw::Draw(HDC dc, const RECT* bounds, const RECT* clip) {
  // Without an engine or bounds nothing is drawn, and the result is still S_OK.
  if (services_ && bounds) services_->Draw(dc, *bounds, clip);
  return platform::S_OK;
}

HRESULT CFormattedTextDraw::GetRtfText(std::u16string* rtf) {
  if (!services_) return platform::S_FALSE;
  const std::string bytes = services_->GetRtf();
  if (rtf) {
    rtf->assign(bytes.size(), u'\0');
    // The step through unsigned char keeps bytes above 0x7F from being sign-extended: 0xE9 becomes
    // U+00E9, not U+FFE9.
    std::transform(bytes.begin(), bytes.end(), rtf->begin(),
                   [](char b) { return static_cast<char16_t>(static_cast<unsigned char>(b)); });
  }
  return platform::S_OK;
}

HRESULT CFormattedTextDraw::SetRtfText(std::u16string_view rtf, bool wordWrap) {
  if (!services_) return platform::S_FALSE;
  return services_->SetRtf(rtf, wordWrap) ? platform::S_OK : platform::E_FAIL;
}

HRESULT CFormattedTextDraw::GetNaturalSize(HDC dc, RECT rect, SIZE* size) {
  // This start value is what the caller receives when there is no engine or measuring fails.
  SIZE s{rect.right - rect.left, 0};
  if (!services_) {
    if (size) *size = s;
    return platform::S_FALSE;
  }
  SIZE measured;
  HRESULT hr = platform::E_FAIL;
  if (services_->GetNaturalSize(s.cx, measured)) {
    s = measured;
    hr = platform::S_OK;
  }
  if (size) *size = s;
  return hr;
}

bool CFormattedTextDraw::SetTextColor(COLORREF color) {
  return services_ && services_->SetTextColor(color);
}

bool CFormattedTextDraw::ScaleFontSizes(int a, int b) {
  return services_ && services_->ScaleFontSizes(a, b);
}

bool CFormattedTextDraw::CollectFontNames(std::vector<std::u16string>& list,
                                          const std::u16string& name, bool caseInsensitive) {
  for (const std::u16string& n : list) {
    if (caseInsensitive ? platform::EqualsNoCase(n, name) : n == name) return false;
  }
  list.push_back(name);
  return true;
}

int CFormattedTextDraw::GetFontNames(std::vector<std::u16string>& list) const {
  if (services_) {
    for (const std::u16string& name : services_->GetFontNames())
      CollectFontNames(list, name, false);
  }
  // The count covers the whole list, including names the caller had put there before the call.
  return static_cast<int>(list.size());
}

int CFormattedTextDraw::GetFontNamesA(std::vector<std::string>& list) const {
  if (services_) {
    for (const std::u16string& name : services_->GetFontNames()) {
      std::string narrow;
      platform::WideToMultiByte(name, platform::CP_ACP, narrow);
      // Names are compared after conversion, so two wide names that convert to the same bytes are
      // listed once.
      if (std::find(list.begin(), list.end(), narrow) == list.end())
        list.push_back(std::move(narrow));
    }
  }
  return static_cast<int>(list.size());
}
