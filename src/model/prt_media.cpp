/*
 * Provides the content settings of the embedded Flash, web, rich text, media, sound and timer
 * objects, and translates them into the forms a control or timer expects: alignment modes, colour
 * order, edit styles, a UI mode name and a bounded interval. File and address expressions are
 * created with their record as owner, and the CollectLocalizable methods offer them for
 * localisation while the record is set.
 */
#include "model/prt_media.h"

#include "model/property_factory.h"
#include "model/prt_window.h"
#include "model/window_styles.h"

// --- CPrtFlashGeneral --------------------------------------------------------------------

CPrtFlashGeneral::CPrtFlashGeneral()
    : CFieldRecord(PropertyTypeFlashGeneral), movie_(this, TextCategoryPath, 1),
      fallbackText_(DefaultFallbackText()) {}

std::u16string CPrtFlashGeneral::DefaultFallbackText() {
  // The text is RTF, so backslashes and braces are markup and must stay balanced when the wording
  // changes.
  return u"{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fcharset0 "
         u"Arial;}}\r\n"
         u"{\\colortbl ;\\red0\\green0\\blue255;}\r\n"
         u"\\viewkind4\\uc1\\pard\\lang1033\\b\\i\\f0\\fs20 The contents of this object cannot be "
         u"displayed. The Adobe Flash player for Internet Explorer is required.\\par\r\n"
         u"{\\field{\\*\\fldinst{HYPERLINK \"https://www.adobe.com/go/getflashplayer\"}}"
         u"{\\fldrslt{\\cf1\\ul Click here}}}\\cf0\\ulnone  to install the Adobe Flash "
         u"player.\\par\r\n"
         u"}\r\n";
}

void CPrtFlashGeneral::CollectLocalizable(CLocalizeList& list) {
  if (IsSet()) list.PushBack(&movie_);
}

int CPrtFlashGeneral::ToAlignMode(int alignment) {
  // The table is indexed by alignment, so its order is fixed: 3 gives 9. Values outside 0 to 8
  // fall back to 0.
  static constexpr int kModes[9] = {0, 5, 1, 9, 4, 8, 6, 2, 10};
  return alignment >= 0 && alignment <= 8 ? kModes[alignment] : 0;
}

int CPrtFlashGeneral::GetControlBackgroundColor() const {
  // A COLORREF keeps red in the lowest byte, while this result has it in the highest: 0x0000FF
  // becomes 0xFF0000.
  return static_cast<int>((GetRValue(backgroundColor) << 16) | (GetGValue(backgroundColor) << 8) |
                          GetBValue(backgroundColor));
}

// --- CPrtWebGeneral ----------------------------------------------------------------------

CPrtWebGeneral::CPrtWebGeneral()
    : CFieldRecord(PropertyTypeWebGeneral), address_(this, TextCategoryPath, 1) {
  address_.AssignText(u"http://www.");
}

void CPrtWebGeneral::CollectLocalizable(CLocalizeList& list) {
  if (!IsSet()) return;
  const std::u16string value = address_.GetValue();
  if (value.empty()) return;
  // Web addresses are left out, and the rest counts as a local file. The search is case-sensitive
  // and matches anywhere in the evaluated text, so "pages/index.htm" is collected, while the
  // constructor's initial address is not.
  for (const char16_t* web : {u"http://", u"https://", u"www."}) {
    if (value.find(web) != std::u16string::npos) return;
  }
  list.PushBack(&address_);
}

// --- CPrtRichGeneral ---------------------------------------------------------------------

CPrtRichGeneral::CPrtRichGeneral()
    : CFieldRecord(PropertyTypeRichGeneral), file_(this, TextCategoryPath, 1) {}

void CPrtRichGeneral::CollectLocalizable(CLocalizeList& list) {
  if (IsSet()) list.PushBack(&file_);
}

DWORD CPrtRichGeneral::GetEditStyle(const CPrtBaseWndStyle* frame) const {
  DWORD style = ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY;
  // A null frame is allowed and simply means no scroll bars.
  if (frame && frame->verticalScrollBar) style |= WS_VSCROLL;
  if (!wordWrap) {
    // In a multiline edit control ES_AUTOHSCROLL turns word wrapping off. Wrapped text never runs
    // past the right edge, so the horizontal bar is considered in this branch alone.
    style |= ES_AUTOHSCROLL;
    if (frame && frame->horizontalScrollBar) style |= WS_HSCROLL;
  }
  return style;
}

// --- Playlists ---------------------------------------------------------------------------

CPrtPlaylistBase::CPrtPlaylistBase(PropertyTypeId typeId) : CPrtExpressionListBase(typeId, 1) {}

CExpressionString& CPrtPlaylistBase::AddFile(std::u16string_view path) {
  auto file = std::make_unique<CExpressionString>(this, TextCategoryPath, 1);
  file->AssignText(path);
  // The pointer is saved before release() empties the unique_ptr. The playlist holds the object
  // from then on, so the returned reference is good only while the entry stays there.
  CExpressionString* added = file.get();
  playlist_.PushBack(file.release());
  return *added;
}

// --- CPrtMediaGeneral --------------------------------------------------------------------

CPrtMediaGeneral::CPrtMediaGeneral() : CListFieldRecord(PropertyTypeMediaGeneral) {}

const char16_t* CPrtMediaGeneral::GetUiMode() const {
  switch (controls) {
  case 0:
    return u"none";
  case 2:
    return u"mini";
  // Value 1 and any unknown value give the full controls.
  default:
    return u"full";
  }
}

// --- CPrtSoundGeneral --------------------------------------------------------------------

CPrtSoundGeneral::CPrtSoundGeneral() : CListFieldRecord(PropertyTypeSoundGeneral) {
  loop = 1;
}

// --- CPrtTimerGeneral --------------------------------------------------------------------

CPrtTimerGeneral::CPrtTimerGeneral() : CFieldRecord(PropertyTypeTimerGeneral) {}

INT64 CPrtTimerGeneral::GetIntervalMilliseconds() const {
  INT64 factor = 1;
  if (unit == TimerUnitMinutes) {
    factor = 60000;
  } else if (unit == TimerUnitSeconds) {
    factor = 1000;
  }
  // Widening before the multiplication avoids 32-bit overflow: 40000 minutes make 2400000000 ms,
  // more than an int holds. A unit other than minutes or seconds counts as milliseconds, so 5
  // gives 5000 in seconds but 5 here, before the limits apply.
  const INT64 elapse = static_cast<INT64>(interval) * factor;
  // Negative intervals return 0 and must be caught first, or the next test would raise them to the
  // minimum.
  if (elapse < 0) return 0;
  if (elapse < kMinimumInterval) return kMinimumInterval;
  if (elapse > kMaximumInterval) return kMaximumInterval;
  return elapse;
}

// --- Registration ------------------------------------------------------------------------

void RegisterMediaRecords() {
  RegisterPropertyType(PropertyTypeFlashGeneral, &MakePlainPropertyRecord<CPrtFlashGeneral>);
  RegisterPropertyType(PropertyTypeWebGeneral, &MakePlainPropertyRecord<CPrtWebGeneral>);
  RegisterPropertyType(PropertyTypeRichGeneral, &MakePlainPropertyRecord<CPrtRichGeneral>);
  RegisterPropertyType(PropertyTypeMediaGeneral, &MakePlainPropertyRecord<CPrtMediaGeneral>);
}
