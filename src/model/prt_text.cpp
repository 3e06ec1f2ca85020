#include "model/prt_text.h"

#include "graphics/formatted_text_draw.h"
#include "model/property_factory.h"
#include "model/prt_font.h"
#include "model/window_styles.h"
#include "platform/text/rich_text.h"

namespace {

bool HasCaptionVariable(int ownerType) {
  switch (ownerType) {
  case 12: // outline text
  case 22: // edit box
  case 30: // push button
  case 31: // check box
  case 32: // radio button
  case 38: // shaped button
  case 41: // simple text
    return true;
  default:
    return false;
  }
}

bool IsUnsetRtf(const std::u16string& text) {
  return !text.empty() && text.front() == PropertyUnsetMarker::kTextChar;
}

} // namespace

// --- CPrtText ----------------------------------------------------------------------------

CPrtText::CPrtText(int ownerType, int stateKind)
    : CPropertyBase(PropertyTypeText), caption_(this, TextCategoryDisplay, 0) {
  switch (ownerType) {
  case 22: // edit box
    alignment = 1;
    break;
  case 31: // check box
  case 32: // radio button
    alignment = 2;
    break;
  case 38: // shaped button
  case 41: // simple text
    wordWrap = 1;
    break;
  default:
    break;
  }
  caption_.AssignText(ownerType == 22 ? u"" : u"Text");
  InitStateForKind(stateKind, PropertyStateSet);
}

void CPrtText::RegisterVariables(IInnerVariableRegistry& registry, int ownerType) {
  if (!HasCaptionVariable(ownerType)) return;
  RegisterFieldVariable(registry, 5, 7, PropertyTypeText); // Text, the text of an expression
}

std::unique_ptr<CPropertyBase> CPrtText::Clone() const {
  auto copy = std::make_unique<CPrtText>(0, 0);
  copy->CopyFrom(*this);
  return copy;
}

int CPrtText::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    WriteExpressionString(record.SelectKey(1), caption_);
    record.SelectKey(2).WriteInt32(alignment);
    record.SelectKey(3).WriteInt32(wordWrap);
  } else {
    ReadExpressionString(record.SelectKey(1), caption_);
    record.SelectKey(2).ReadInt32(alignment);
    record.SelectKey(3).ReadInt32(wordWrap);
  }
  return 1;
}

bool CPrtText::IsDifferent(const CPrtText& other) const {
  return IsStateDifferent(other) || caption_.GetStoredText() != other.caption_.GetStoredText() ||
         alignment != other.alignment || wordWrap != other.wordWrap;
}

int CPrtText::IsEqual(const CPropertyBase* other) const {
  auto* text = dynamic_cast<const CPrtText*>(other);
  return text && !IsDifferent(*text) ? 1 : 0;
}

void CPrtText::CopyFrom(const CPrtText& other) {
  CPropertyBase::CopyFrom(other);
  CopyExpressionField(caption_, other.caption_);
  CopyField(alignment, other.alignment, PropertyUnsetMarker::kInt);
  CopyField(wordWrap, other.wordWrap, PropertyUnsetMarker::kInt);
}

void CPrtText::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtText>(other);
}

void CPrtText::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* text = dynamic_cast<CPrtText*>(other);
  if (!text) return;
  MergeExpressionField(caption_, text->caption_);
  MergeField(alignment, text->alignment, PropertyUnsetMarker::kInt);
  MergeField(wordWrap, text->wordWrap, PropertyUnsetMarker::kInt);
}

int CPrtText::ApplyChanges(const CPropertyBase* oldRecord, const CPropertyBase* newRecord) {
  auto* before = dynamic_cast<const CPrtText*>(oldRecord);
  auto* after = dynamic_cast<const CPrtText*>(newRecord);
  if (!before || !after) return 0;
  int changed = 0;
  std::u16string caption = caption_.GetStoredText();
  ApplyField(caption, before->caption_.GetStoredText(), after->caption_.GetStoredText(), changed);
  caption_.AssignText(caption);
  ApplyField(alignment, before->alignment, after->alignment, changed);
  ApplyField(wordWrap, before->wordWrap, after->wordWrap, changed);
  return changed;
}

void CPrtText::CollectLocalizable(CLocalizeList& list) {
  if (IsSet()) list.PushBack(&caption_);
}

PropertyFieldLocator CPrtText::GetVariableFieldOffset(int variableId) {
  if (variableId == 5) return PropertyFieldLocator::ForLocalizable(caption_);
  return PropertyFieldLocator::None();
}

UINT CPrtText::GetDrawTextFlags(bool singleLine, bool pushButton) const {
  UINT flags = DT_NOPREFIX;
  switch (alignment) {
  case 0:
  case 4:
  case 5:
    flags |= DT_CENTER;
    break;
  case 1:
  case 2:
  case 3:
    flags |= DT_LEFT;
    break;
  case 6:
  case 7:
  case 8:
    flags |= DT_RIGHT;
    break;
  default:
    break;
  }
  if (singleLine) {
    flags |= DT_SINGLELINE;
  } else if (wordWrap) {
    flags |= DT_WORDBREAK;
    if (pushButton) flags |= DT_EDITCONTROL;
  }
  return flags;
}

// --- CPrtTextRTF -------------------------------------------------------------------------

CPrtTextRTF::CPrtTextRTF(int ownerType, int stateKind) : CPropertyBase(PropertyTypeTextRTF) {
  rtf_.assign(DefaultDocument(ownerType));
  InitStateForKind(stateKind, PropertyStateSet);
}

std::u16string CPrtTextRTF::DefaultDocument(int ownerType) {
  std::u16string document =
      u"{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
      u"{\\f1\\fswiss\\fcharset204{\\*\\fname Arial;}Arial CYR;}}\r\n"
      u"\\viewkind4\\uc1\\pard\\lang1033\\f0\\fs28 ";
  document += ownerType == 42 ? u"Formatted Text Box" : u"Formatted Text";
  document += u"\\lang1049\\f1\\par\r\n}\r\n";
  return document;
}

int CPrtTextRTF::GetScreenLogPixelsY() {
  // Text is laid out and drawn at a fixed resolution on every screen.
  return platform::kRichTextDpi;
}

void CPrtTextRTF::RescaleFontSizes(std::u16string& rtf, bool wordWrap, int storedDpi,
                                   int currentDpi) {
  if (storedDpi <= 0 || currentDpi <= 0 || storedDpi == currentDpi) return;
  CFormattedTextDraw renderer;
  // A text the reader cannot take whole is kept as stored rather than cut to what was read.
  if (renderer.SetRtfText(rtf, wordWrap) != platform::S_OK) return;
  if (!renderer.ScaleFontSizes(storedDpi, currentDpi)) return;
  std::u16string scaled;
  if (renderer.GetRtfText(&scaled) != platform::S_OK) return;
  rtf = std::move(scaled);
}

std::unique_ptr<CPropertyBase> CPrtTextRTF::Clone() const {
  auto copy = std::make_unique<CPrtTextRTF>(0, 0);
  copy->CopyFrom(*this);
  return copy;
}

int CPrtTextRTF::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  const int currentDpi = GetScreenLogPixelsY();
  if (save) {
    WriteLocalizeString(record.SelectKey(1), rtf_);
    record.SelectKey(2).WriteInt32(wordWrap);
    record.SelectKey(3).WriteInt32(alignment);
    record.SelectKey(5).WriteInt32(transparent);
    record.SelectKey(6).WriteColor(backgroundColor);
    record.SelectKey(10).WriteInt32(currentDpi);
  } else {
    ReadLocalizeString(record.SelectKey(1), rtf_);
    record.SelectKey(2).ReadInt32(wordWrap);
    record.SelectKey(3).ReadInt32(alignment);
    record.SelectKey(5).ReadInt32(transparent);
    record.SelectKey(6).ReadColor(backgroundColor);
    int storedDpi = currentDpi;
    record.SelectKey(10).ReadInt32(storedDpi);
    if (storedDpi != currentDpi) {
      std::u16string text = rtf_;
      RescaleFontSizes(text, wordWrap == 1, storedDpi, currentDpi);
      rtf_.assign(text);
    }
  }
  return 1;
}

bool CPrtTextRTF::IsDifferent(const CPrtTextRTF& other) const {
  return IsStateDifferent(other) || rtf_.IsDifferent(other.rtf_) || wordWrap != other.wordWrap ||
         alignment != other.alignment || transparent != other.transparent ||
         backgroundColor != other.backgroundColor;
}

int CPrtTextRTF::IsEqual(const CPropertyBase* other) const {
  auto* text = dynamic_cast<const CPrtTextRTF*>(other);
  return text && !IsDifferent(*text) ? 1 : 0;
}

void CPrtTextRTF::CopyFrom(const CPrtTextRTF& other) {
  CPropertyBase::CopyFrom(other);
  if (GetMaskFlag() == 0 || !IsUnsetRtf(other.rtf_)) rtf_.CopyConstruct(other.rtf_);
  CopyField(wordWrap, other.wordWrap, PropertyUnsetMarker::kInt);
  CopyField(alignment, other.alignment, PropertyUnsetMarker::kInt);
  CopyField(transparent, other.transparent, PropertyUnsetMarker::kInt);
  CopyField(backgroundColor, other.backgroundColor, PropertyUnsetMarker::kColor);
}

void CPrtTextRTF::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtTextRTF>(other);
}

void CPrtTextRTF::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* text = dynamic_cast<CPrtTextRTF*>(other);
  if (!text) return;
  if (rtf_.IsDifferent(text->rtf_)) rtf_.assign(PropertyUnsetMarker::Text());
  MergeField(wordWrap, text->wordWrap, PropertyUnsetMarker::kInt);
  MergeField(alignment, text->alignment, PropertyUnsetMarker::kInt);
  MergeField(transparent, text->transparent, PropertyUnsetMarker::kInt);
  MergeField(backgroundColor, text->backgroundColor, PropertyUnsetMarker::kColor);
}

int CPrtTextRTF::ApplyChanges(const CPropertyBase* oldRecord, const CPropertyBase* newRecord) {
  auto* before = dynamic_cast<const CPrtTextRTF*>(oldRecord);
  auto* after = dynamic_cast<const CPrtTextRTF*>(newRecord);
  if (!before || !after) return 0;
  int changed = 0;
  if (!rtf_.IsDifferent(before->rtf_) && before->rtf_.IsDifferent(after->rtf_)) {
    rtf_.CopyConstruct(after->rtf_);
    changed = 1;
  }
  ApplyField(wordWrap, before->wordWrap, after->wordWrap, changed);
  ApplyField(alignment, before->alignment, after->alignment, changed);
  ApplyField(transparent, before->transparent, after->transparent, changed);
  ApplyField(backgroundColor, before->backgroundColor, after->backgroundColor, changed);
  return changed;
}

void CPrtTextRTF::CollectLocalizable(CLocalizeList& list) {
  list.PushBack(&rtf_);
}

// --- Registration ------------------------------------------------------------------------

void RegisterTextRecords() {
  RegisterPropertyType(PropertyTypeText, &MakePropertyRecord<CPrtText>);
  RegisterPropertyType(PropertyTypeFont, &MakePropertyRecord<CPrtFont>);
  RegisterPropertyType(PropertyTypeTextRTF, &MakePropertyRecord<CPrtTextRTF>);
}
