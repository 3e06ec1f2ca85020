/*
 * Builds the default caption or RTF document for each kind of owner, maps alignment codes to draw
 * flags, and keeps formatted text at its pixel size when it was stored at another resolution.
 * Saving writes the fields and then the resolution; loading reads them in the same order and
 * rescales only when the resolutions differ.
 */
#include "model/prt_text.h"

#include "graphics/formatted_text_draw.h"
#include "model/inner_variable_id.h"
#include "model/object_type_id.h"
#include "model/property_factory.h"
#include "model/prt_font.h"
#include "model/variable_value_type.h"
#include "model/window_styles.h"
#include "platform/text/rich_text.h"

namespace {

bool HasCaptionVariable(int ownerType) {
  switch (ownerType) {
  case ObjectTypeCoolText:
  case ObjectTypeEditCtrl:
  case ObjectTypeButtonCtrl:
  case ObjectTypeCheckCtrl:
  case ObjectTypeRadioCtrl:
  case ObjectTypeCoolButton:
  case ObjectTypeSimpleText:
    return true;
  default:
    return false;
  }
}

} // namespace

// --- CPrtText ----------------------------------------------------------------------------

CPrtText::CPrtText(int ownerType, int stateKind)
    : CFieldRecord(PropertyTypeText), caption_(this, TextCategoryDisplay, 0) {
  // These are the codes GetDrawTextFlags decodes: 1 and 2 both draw to the left, while owners not
  // given a code keep 0, which is centred.
  switch (ownerType) {
  case ObjectTypeEditCtrl:
    alignment = 1;
    break;
  case ObjectTypeCheckCtrl:
  case ObjectTypeRadioCtrl:
    alignment = 2;
    break;
  case ObjectTypeCoolButton:
  case ObjectTypeSimpleText:
    wordWrap = 1;
    break;
  default:
    break;
  }
  caption_.AssignText(ownerType == ObjectTypeEditCtrl ? u"" : u"Text");
  InitStateForKind(stateKind, PropertyStateSet);
}

void CPrtText::RegisterVariables(IInnerVariableRegistry& registry, int ownerType) {
  if (!HasCaptionVariable(ownerType)) return;
  RegisterFieldVariable(registry, InnerVariableText, VariableMirroredText, PropertyTypeText);
}

void CPrtText::CollectLocalizable(CLocalizeList& list) {
  if (IsSet()) list.PushBack(&caption_);
}

// Only the id is checked here, so the caption is answered even for an owner type that
// RegisterVariables left without the variable.
PropertyFieldLocator CPrtText::GetVariableFieldOffset(int variableId) {
  if (variableId == InnerVariableText) return PropertyFieldLocator::ForLocalizable(caption_);
  return PropertyFieldLocator::None();
}

UINT CPrtText::GetDrawTextFlags(bool singleLine, bool pushButton) const {
  // DT_NOPREFIX shows an ampersand in the caption as it is instead of underlining the next
  // character.
  UINT flags = DT_NOPREFIX;
  // Only the horizontal part of the code reaches the flags, so 1, 2 and 3 give the same result. A
  // code outside 0 to 8 adds nothing, which draws to the left because DT_LEFT is zero.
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

CPrtTextRTF::CPrtTextRTF(int ownerType, int stateKind) : CFieldRecord(PropertyTypeTextRTF) {
  rtf_.assign(DefaultDocument(ownerType));
  InitStateForKind(stateKind, PropertyStateSet);
}

std::u16string CPrtTextRTF::DefaultDocument(int ownerType) {
  // RTF counts font sizes in half points, so fs28 is 14 points. The visible text uses the Western
  // font f0; the closing paragraph mark switches to f1, whose charset 204 is Cyrillic.
  std::u16string document =
      u"{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
      u"{\\f1\\fswiss\\fcharset204{\\*\\fname Arial;}Arial CYR;}}\r\n"
      u"\\viewkind4\\uc1\\pard\\lang1033\\f0\\fs28 ";
  document += ownerType == ObjectTypeTextBox ? u"Formatted Text Box" : u"Formatted Text";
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
  // The caller's text is replaced only after reading, scaling and writing back have succeeded.
  // Going from 120 to 96 dpi, for example, 14 points become 17.5, about 23 pixels in both cases.
  rtf = std::move(scaled);
}

int CPrtTextRTF::Save(int flags, unfs::Settings& record) const {
  CFieldRecord::Save(flags, record);
  // The resolution written is the current one, not the one loaded, so a text rescaled on load is
  // saved with the value it now fits and is not scaled a second time.
  record.SelectKey(10).WriteInt32(GetScreenLogPixelsY());
  return 1;
}

int CPrtTextRTF::Load(int flags, unfs::Settings& record) {
  CFieldRecord::Load(flags, record);
  const int currentDpi = GetScreenLogPixelsY();
  // Starting from the current value makes a record without key 10 compare as equal, so its text is
  // left alone.
  int storedDpi = currentDpi;
  record.SelectKey(10).ReadInt32(storedDpi);
  if (storedDpi != currentDpi) {
    std::u16string text = rtf_;
    // The base load has to come first, since both the text and the word-wrap setting used here
    // come from it. A wordWrap value other than 1 counts as off.
    RescaleFontSizes(text, wordWrap == 1, storedDpi, currentDpi);
    rtf_.assign(text);
  }
  return 1;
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
