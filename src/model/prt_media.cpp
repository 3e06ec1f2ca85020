#include "model/prt_media.h"

#include "model/property_factory.h"
#include "model/prt_window.h"
#include "model/window_styles.h"

// --- CPrtFlashGeneral --------------------------------------------------------------------

CPrtFlashGeneral::CPrtFlashGeneral()
    : CPropertyBase(PropertyTypeFlashGeneral), movie_(this, TextCategoryPath, 1),
      fallbackText_(DefaultFallbackText()) {}

std::u16string CPrtFlashGeneral::DefaultFallbackText() {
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

std::unique_ptr<CPropertyBase> CPrtFlashGeneral::Clone() const {
  auto copy = std::make_unique<CPrtFlashGeneral>();
  copy->CopyFrom(*this);
  return copy;
}

int CPrtFlashGeneral::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    WriteExpressionString(record.SelectKey(1), movie_);
    record.SelectKey(2).WriteInt32(loop);
    record.SelectKey(3).WriteInt32(unnamed3);
    record.SelectKey(4).WriteInt32(contextMenu);
    record.SelectKey(5).WriteInt32(deviceFont);
    record.SelectKey(6).WriteInt32(quality);
    record.SelectKey(7).WriteInt32(scaleMode);
    record.SelectKey(8).WriteInt32(alignment);
    record.SelectKey(9).WriteInt32(ownBackground);
    record.SelectKey(10).WriteColor(backgroundColor);
  } else {
    ReadExpressionString(record.SelectKey(1), movie_);
    record.SelectKey(2).ReadInt32(loop);
    record.SelectKey(3).ReadInt32(unnamed3);
    record.SelectKey(4).ReadInt32(contextMenu);
    record.SelectKey(5).ReadInt32(deviceFont);
    record.SelectKey(6).ReadInt32(quality);
    record.SelectKey(7).ReadInt32(scaleMode);
    record.SelectKey(8).ReadInt32(alignment);
    record.SelectKey(9).ReadInt32(ownBackground);
    record.SelectKey(10).ReadColor(backgroundColor);
  }
  return 1;
}

void CPrtFlashGeneral::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtFlashGeneral>(other);
}

void CPrtFlashGeneral::CopyFrom(const CPrtFlashGeneral& other) {
  CPropertyBase::CopyFrom(other);
  CopyExpressionField(movie_, other.movie_);
  CopyField(loop, other.loop, PropertyUnsetMarker::kInt);
  CopyField(unnamed3, other.unnamed3, PropertyUnsetMarker::kInt);
  CopyField(contextMenu, other.contextMenu, PropertyUnsetMarker::kInt);
  CopyField(deviceFont, other.deviceFont, PropertyUnsetMarker::kInt);
  CopyField(quality, other.quality, PropertyUnsetMarker::kInt);
  CopyField(scaleMode, other.scaleMode, PropertyUnsetMarker::kInt);
  CopyField(alignment, other.alignment, PropertyUnsetMarker::kInt);
  CopyField(ownBackground, other.ownBackground, PropertyUnsetMarker::kInt);
  CopyField(backgroundColor, other.backgroundColor, PropertyUnsetMarker::kColor);
}

void CPrtFlashGeneral::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* flash = dynamic_cast<CPrtFlashGeneral*>(other);
  if (!flash) return;
  MergeExpressionField(movie_, flash->movie_);
  MergeField(loop, flash->loop, PropertyUnsetMarker::kInt);
  MergeField(unnamed3, flash->unnamed3, PropertyUnsetMarker::kInt);
  MergeField(contextMenu, flash->contextMenu, PropertyUnsetMarker::kInt);
  MergeField(deviceFont, flash->deviceFont, PropertyUnsetMarker::kInt);
  MergeField(quality, flash->quality, PropertyUnsetMarker::kInt);
  MergeField(scaleMode, flash->scaleMode, PropertyUnsetMarker::kInt);
  MergeField(alignment, flash->alignment, PropertyUnsetMarker::kInt);
  MergeField(ownBackground, flash->ownBackground, PropertyUnsetMarker::kInt);
  MergeField(backgroundColor, flash->backgroundColor, PropertyUnsetMarker::kColor);
}

bool CPrtFlashGeneral::IsDifferent(const CPrtFlashGeneral& other) const {
  return IsStateDifferent(other) || movie_.GetStoredText() != other.movie_.GetStoredText() ||
         loop != other.loop || unnamed3 != other.unnamed3 || contextMenu != other.contextMenu ||
         deviceFont != other.deviceFont || quality != other.quality ||
         scaleMode != other.scaleMode || alignment != other.alignment ||
         ownBackground != other.ownBackground || backgroundColor != other.backgroundColor;
}

void CPrtFlashGeneral::CollectLocalizable(CLocalizeList& list) {
  if (IsSet()) list.PushBack(&movie_);
}

int CPrtFlashGeneral::ToAlignMode(int alignment) {
  static constexpr int kModes[9] = {0, 5, 1, 9, 4, 8, 6, 2, 10};
  return alignment >= 0 && alignment <= 8 ? kModes[alignment] : 0;
}

int CPrtFlashGeneral::GetControlBackgroundColor() const {
  return static_cast<int>((GetRValue(backgroundColor) << 16) | (GetGValue(backgroundColor) << 8) |
                          GetBValue(backgroundColor));
}

// --- CPrtWebGeneral ----------------------------------------------------------------------

CPrtWebGeneral::CPrtWebGeneral()
    : CPropertyBase(PropertyTypeWebGeneral), address_(this, TextCategoryPath, 1) {
  address_.AssignText(u"http://www.");
}

std::unique_ptr<CPropertyBase> CPrtWebGeneral::Clone() const {
  auto copy = std::make_unique<CPrtWebGeneral>();
  copy->CopyFrom(*this);
  return copy;
}

int CPrtWebGeneral::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    WriteExpressionString(record.SelectKey(1), address_);
  } else {
    ReadExpressionString(record.SelectKey(1), address_);
  }
  return 1;
}

void CPrtWebGeneral::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtWebGeneral>(other);
}

void CPrtWebGeneral::CopyFrom(const CPrtWebGeneral& other) {
  CPropertyBase::CopyFrom(other);
  CopyExpressionField(address_, other.address_);
}

void CPrtWebGeneral::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  if (auto* web = dynamic_cast<CPrtWebGeneral*>(other))
    MergeExpressionField(address_, web->address_);
}

void CPrtWebGeneral::CollectLocalizable(CLocalizeList& list) {
  if (!IsSet()) return;
  const std::u16string value = address_.GetValue();
  if (value.empty()) return;
  for (const char16_t* web : {u"http://", u"https://", u"www."}) {
    if (value.find(web) != std::u16string::npos) return;
  }
  list.PushBack(&address_);
}

// --- CPrtRichGeneral ---------------------------------------------------------------------

CPrtRichGeneral::CPrtRichGeneral()
    : CPropertyBase(PropertyTypeRichGeneral), file_(this, TextCategoryPath, 1) {}

std::unique_ptr<CPropertyBase> CPrtRichGeneral::Clone() const {
  auto copy = std::make_unique<CPrtRichGeneral>();
  copy->CopyFrom(*this);
  return copy;
}

int CPrtRichGeneral::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    WriteExpressionString(record.SelectKey(1), file_);
    record.SelectKey(2).WriteColor(backgroundColor);
    record.SelectKey(3).WriteInt32(wordWrap);
  } else {
    ReadExpressionString(record.SelectKey(1), file_);
    record.SelectKey(2).ReadColor(backgroundColor);
    record.SelectKey(3).ReadInt32(wordWrap);
  }
  return 1;
}

void CPrtRichGeneral::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtRichGeneral>(other);
}

void CPrtRichGeneral::CopyFrom(const CPrtRichGeneral& other) {
  CPropertyBase::CopyFrom(other);
  CopyExpressionField(file_, other.file_);
  CopyField(backgroundColor, other.backgroundColor, PropertyUnsetMarker::kColor);
  CopyField(wordWrap, other.wordWrap, PropertyUnsetMarker::kInt);
}

void CPrtRichGeneral::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* rich = dynamic_cast<CPrtRichGeneral*>(other);
  if (!rich) return;
  MergeExpressionField(file_, rich->file_);
  MergeField(backgroundColor, rich->backgroundColor, PropertyUnsetMarker::kColor);
  MergeField(wordWrap, rich->wordWrap, PropertyUnsetMarker::kInt);
}

void CPrtRichGeneral::CollectLocalizable(CLocalizeList& list) {
  if (IsSet()) list.PushBack(&file_);
}

DWORD CPrtRichGeneral::GetEditStyle(const CPrtBaseWndStyle* frame) const {
  DWORD style = ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY;
  if (frame && frame->verticalScrollBar) style |= WS_VSCROLL;
  if (!wordWrap) {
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
  CExpressionString* added = file.get();
  playlist_.PushBack(file.release());
  return *added;
}

void CPrtPlaylistBase::CopyListFields(const CPrtExpressionListBase& other) {
  auto& list = static_cast<const CPrtPlaylistBase&>(other);
  CopyField(loop, list.loop, PropertyUnsetMarker::kInt);
  CopyField(volume, list.volume, PropertyUnsetMarker::kInt);
  CopyOwnFields(list);
}

void CPrtPlaylistBase::MergeListFields(const CPrtExpressionListBase& other) {
  auto& list = static_cast<const CPrtPlaylistBase&>(other);
  MergeField(loop, list.loop, PropertyUnsetMarker::kInt);
  MergeField(volume, list.volume, PropertyUnsetMarker::kInt);
  MergeOwnFields(list);
}

// --- CPrtMediaGeneral --------------------------------------------------------------------

CPrtMediaGeneral::CPrtMediaGeneral() : CPrtPlaylistBase(PropertyTypeMediaGeneral) {}

int CPrtMediaGeneral::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  SerializePlaylist(record, save);
  if (save) {
    record.SelectKey(2).WriteInt32(autoStart);
    record.SelectKey(3).WriteInt32(contextMenu);
    record.SelectKey(4).WriteInt32(stretchToFit);
    record.SelectKey(5).WriteInt32(controls);
    record.SelectKey(6).WriteInt32(loop);
    record.SelectKey(7).WriteInt32(volume);
  } else {
    record.SelectKey(2).ReadInt32(autoStart);
    record.SelectKey(3).ReadInt32(contextMenu);
    record.SelectKey(4).ReadInt32(stretchToFit);
    record.SelectKey(5).ReadInt32(controls);
    record.SelectKey(6).ReadInt32(loop);
    record.SelectKey(7).ReadInt32(volume);
  }
  return 1;
}

const char16_t* CPrtMediaGeneral::GetUiMode() const {
  switch (controls) {
  case 0:
    return u"none";
  case 2:
    return u"mini";
  default:
    return u"full";
  }
}

void CPrtMediaGeneral::CopyOwnFields(const CPrtPlaylistBase& other) {
  auto& media = static_cast<const CPrtMediaGeneral&>(other);
  CopyField(autoStart, media.autoStart, PropertyUnsetMarker::kInt);
  CopyField(contextMenu, media.contextMenu, PropertyUnsetMarker::kInt);
  CopyField(stretchToFit, media.stretchToFit, PropertyUnsetMarker::kInt);
  CopyField(controls, media.controls, PropertyUnsetMarker::kInt);
}

void CPrtMediaGeneral::MergeOwnFields(const CPrtPlaylistBase& other) {
  auto& media = static_cast<const CPrtMediaGeneral&>(other);
  MergeField(autoStart, media.autoStart, PropertyUnsetMarker::kInt);
  MergeField(contextMenu, media.contextMenu, PropertyUnsetMarker::kInt);
  MergeField(stretchToFit, media.stretchToFit, PropertyUnsetMarker::kInt);
  MergeField(controls, media.controls, PropertyUnsetMarker::kInt);
}

std::unique_ptr<CPrtExpressionListBase> CPrtMediaGeneral::MakeEmpty() const {
  return std::make_unique<CPrtMediaGeneral>();
}

// --- CPrtSoundGeneral --------------------------------------------------------------------

CPrtSoundGeneral::CPrtSoundGeneral() : CPrtPlaylistBase(PropertyTypeSoundGeneral) {
  loop = 1;
}

int CPrtSoundGeneral::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  SerializePlaylist(record, save);
  if (save) {
    record.SelectKey(2).WriteInt32(autoPlay);
    record.SelectKey(3).WriteInt32(loop);
    record.SelectKey(4).WriteInt32(volume);
  } else {
    record.SelectKey(2).ReadInt32(autoPlay);
    record.SelectKey(3).ReadInt32(loop);
    record.SelectKey(4).ReadInt32(volume);
  }
  return 1;
}

void CPrtSoundGeneral::CopyOwnFields(const CPrtPlaylistBase& other) {
  CopyField(autoPlay, static_cast<const CPrtSoundGeneral&>(other).autoPlay,
            PropertyUnsetMarker::kInt);
}

void CPrtSoundGeneral::MergeOwnFields(const CPrtPlaylistBase& other) {
  MergeField(autoPlay, static_cast<const CPrtSoundGeneral&>(other).autoPlay,
             PropertyUnsetMarker::kInt);
}

std::unique_ptr<CPrtExpressionListBase> CPrtSoundGeneral::MakeEmpty() const {
  return std::make_unique<CPrtSoundGeneral>();
}

// --- CPrtTimerGeneral --------------------------------------------------------------------

CPrtTimerGeneral::CPrtTimerGeneral() : CPropertyBase(PropertyTypeTimerGeneral) {}

std::unique_ptr<CPropertyBase> CPrtTimerGeneral::Clone() const {
  auto copy = std::make_unique<CPrtTimerGeneral>();
  copy->CopyFrom(*this);
  return copy;
}

int CPrtTimerGeneral::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteInt32(interval);
    record.SelectKey(2).WriteInt32(unit);
    record.SelectKey(3).WriteInt32(repeatCount);
    record.SelectKey(4).WriteInt32(autoStart);
  } else {
    record.SelectKey(1).ReadInt32(interval);
    record.SelectKey(2).ReadInt32(unit);
    record.SelectKey(3).ReadInt32(repeatCount);
    record.SelectKey(4).ReadInt32(autoStart);
  }
  return 1;
}

void CPrtTimerGeneral::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtTimerGeneral>(other);
}

void CPrtTimerGeneral::CopyFrom(const CPrtTimerGeneral& other) {
  CPropertyBase::CopyFrom(other);
  CopyField(interval, other.interval, PropertyUnsetMarker::kInt);
  CopyField(unit, other.unit, PropertyUnsetMarker::kInt);
  CopyField(repeatCount, other.repeatCount, PropertyUnsetMarker::kInt);
  CopyField(autoStart, other.autoStart, PropertyUnsetMarker::kInt);
}

void CPrtTimerGeneral::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* timer = dynamic_cast<CPrtTimerGeneral*>(other);
  if (!timer) return;
  MergeField(interval, timer->interval, PropertyUnsetMarker::kInt);
  MergeField(unit, timer->unit, PropertyUnsetMarker::kInt);
  MergeField(repeatCount, timer->repeatCount, PropertyUnsetMarker::kInt);
  MergeField(autoStart, timer->autoStart, PropertyUnsetMarker::kInt);
}

INT64 CPrtTimerGeneral::GetIntervalMilliseconds() const {
  INT64 factor = 1;
  if (unit == TimerUnitMinutes) {
    factor = 60000;
  } else if (unit == TimerUnitSeconds) {
    factor = 1000;
  }
  const INT64 elapse = static_cast<INT64>(interval) * factor;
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
