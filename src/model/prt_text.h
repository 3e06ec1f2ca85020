#pragma once
// The text records: CPrtText, the caption of drawn objects, buttons, check and radio boxes and
// edit boxes (its font is CPrtFont, prt_font.h), and CPrtTextRTF, the formatted text of the
// formatted-text object and the formatted text box with its layout flags.

#include "model/expression_string.h"
#include "model/field_record.h"
#include "model/localize.h"
#include "model/property_base.h"
#include "model/property_type_id.h"
#include "platform/base/types.h"

#include <memory>
#include <string>

class CPrtText : public CFieldRecord<CPrtText, kDrawingRecordTraits> {
public:
  // Caption "Text", alignment 0 and no word wrap; the edit box (22) has an empty caption and
  // alignment 1, the check and radio boxes (31, 32) alignment 2, the shaped button (38) and the
  // simple text (41) word wrap. State 1, or 2 (inherit) outside the live and normal states.
  CPrtText(int ownerType = 0, int stateKind = 0);
  CPrtText(const CPrtText&) = delete;
  CPrtText& operator=(const CPrtText&) = delete;

  // Inner variable 5 (Text) mirrors the caption for the owner types 12, 22, 30, 31, 32, 38, 41.
  void RegisterVariables(IInnerVariableRegistry& registry, int ownerType) override;
  template <class V> static void Fields(V& v) {
    using R = CPrtText;
    v(1, &R::caption_, FieldExpression{});
    v(2, &R::alignment, FieldInt{});
    v(3, &R::wordWrap, FieldInt{});
  }
  int AffectsLayout() const override { return 1; }
  // The caption, only in state 1.
  void CollectLocalizable(CLocalizeList& list) override;
  // 5 -> the caption.
  PropertyFieldLocator GetVariableFieldOffset(int variableId) override;

  // The layout flags of the caption: DT_NOPREFIX and the horizontal alignment of the code;
  // DT_SINGLELINE for kinds that show one line, else DT_WORDBREAK with word wrap (and then
  // DT_EDITCONTROL for the push button).
  UINT GetDrawTextFlags(bool singleLine, bool pushButton) const;

  CExpressionString& GetCaption() { return caption_; }
  const CExpressionString& GetCaption() const { return caption_; }

  int alignment = 0;
  int wordWrap = 0;

private:
  CExpressionString caption_;
};

class CPrtTextRTF : public CFieldRecord<CPrtTextRTF, kDrawingRecordTraits> {
public:
  // The default document, "Formatted Text" (or "Formatted Text Box" for the formatted text box,
  // 42) in Arial 14 points; word wrap on, centred, opaque on white. State 1, or 2 (inherit)
  // outside the live and normal states.
  CPrtTextRTF(int ownerType = 0, int stateKind = 0);
  CPrtTextRTF(const CPrtTextRTF&) = delete;
  CPrtTextRTF& operator=(const CPrtTextRTF&) = delete;

  // Masked, a text that begins with U+0001 is skipped.
  template <class V> static void Fields(V& v) {
    using R = CPrtTextRTF;
    v(1, &R::rtf_, FieldLocalized{true});
    v(2, &R::wordWrap, FieldInt{});
    v(3, &R::alignment, FieldInt{});
    v(5, &R::transparent, FieldInt{});
    v(6, &R::backgroundColor, FieldColor{});
  }
  // The fields, then key 10 the resolution of the screen (dots per inch). A stored resolution
  // that differs from the current one rescales every font size of the text by stored / current,
  // so that the text keeps its size in pixels; a missing key, or one of 0 or less, rescales
  // nothing.
  int Save(int flags, unfs::Settings& record) const override;
  int Load(int flags, unfs::Settings& record) override;
  void ApplyRunMode(int runMode) override {}
  int AffectsLayout() const override { return 1; }
  // The RTF text, in every state.
  void CollectLocalizable(CLocalizeList& list) override;

  CLocalizeString& GetRtfText() { return rtf_; }
  const CLocalizeString& GetRtfText() const { return rtf_; }

  // The default document for an owner type.
  static std::u16string DefaultDocument(int ownerType);
  // The resolution (dots per inch) of the screen the text is shown on.
  static int GetScreenLogPixelsY();
  // Multiplies every font size of the RTF text by storedDpi / currentDpi through the rich-text
  // renderer; the text is left alone when the factor is 1, when either value is 0 or less, or
  // when the renderer cannot read the text whole.
  static void RescaleFontSizes(std::u16string& rtf, bool wordWrap, int storedDpi, int currentDpi);

  int wordWrap = 1;
  int alignment = 0;
  int transparent = 0;
  COLORREF backgroundColor = 0xFFFFFF;

private:
  CLocalizeString rtf_;
};

// Registers the caption, font and formatted-text records with the property factory.
void RegisterTextRecords();
