#pragma once
// The text records: CPrtText, the caption of drawn objects, buttons, check and radio boxes and
// edit boxes (its font is CPrtFont, prt_font.h), and CPrtTextRTF, the formatted text of the
// formatted-text object and the formatted text box with its layout flags.

#include "model/expression_string.h"
#include "model/localize.h"
#include "model/property_base.h"
#include "model/property_type_id.h"
#include "platform/base/types.h"

#include <memory>
#include <string>

class CPrtText : public CPropertyBase {
public:
  // Caption "Text", alignment 0 and no word wrap; the edit box (22) has an empty caption and
  // alignment 1, the check and radio boxes (31, 32) alignment 2, the shaped button (38) and the
  // simple text (41) word wrap. State 1, or 2 (inherit) outside the live and normal states.
  CPrtText(int ownerType = 0, int stateKind = 0);
  CPrtText(const CPrtText&) = delete;
  CPrtText& operator=(const CPrtText&) = delete;

  // Inner variable 5 (Text) mirrors the caption for the owner types 12, 22, 30, 31, 32, 38, 41.
  void RegisterVariables(IInnerVariableRegistry& registry, int ownerType) override;
  std::unique_ptr<CPropertyBase> Clone() const override;
  // Base keys, key 1 the caption (UTF-16), 2 alignment, 3 word wrap.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  int IsEqual(const CPropertyBase* other) const override;
  void AssignFrom(CPropertyBase& other) override;
  void MergeMixed(CPropertyBase* other, int first) override;
  int ApplyChanges(const CPropertyBase* oldRecord, const CPropertyBase* newRecord) override;
  int AffectsLayout() const override { return 1; }
  // The caption, only in state 1.
  void CollectLocalizable(CLocalizeList& list) override;
  // 5 -> the caption.
  PropertyFieldLocator GetVariableFieldOffset(int variableId) override;

  // Base copy; masked, a caption of U+0001 and ints of -1 are skipped.
  void CopyFrom(const CPrtText& other);
  bool IsDifferent(const CPrtText& other) const;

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

class CPrtTextRTF : public CPropertyBase {
public:
  // The default document, "Formatted Text" (or "Formatted Text Box" for the formatted text box,
  // 42) in Arial 14 points; word wrap on, centred, opaque on white. State 1, or 2 (inherit)
  // outside the live and normal states.
  CPrtTextRTF(int ownerType = 0, int stateKind = 0);
  CPrtTextRTF(const CPrtTextRTF&) = delete;
  CPrtTextRTF& operator=(const CPrtTextRTF&) = delete;

  std::unique_ptr<CPropertyBase> Clone() const override;
  void ApplyRunMode(int runMode) override {}
  // Base keys, key 1 the RTF text, 2 word wrap, 3 alignment, 5 transparent, 6 background
  // colour, and key 10 the resolution of the screen (dots per inch). A stored resolution that
  // differs from the current one rescales every font size of the text by stored / current, so
  // that the text keeps its size in pixels; a missing key, or one of 0 or less, rescales
  // nothing.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  int IsEqual(const CPropertyBase* other) const override;
  void AssignFrom(CPropertyBase& other) override;
  void MergeMixed(CPropertyBase* other, int first) override;
  int ApplyChanges(const CPropertyBase* oldRecord, const CPropertyBase* newRecord) override;
  int AffectsLayout() const override { return 1; }
  // The RTF text, in every state.
  void CollectLocalizable(CLocalizeList& list) override;

  // Base copy, the text with its category (masked: skipped when it begins with U+0001) and the
  // ints (masked: skipped at -1).
  void CopyFrom(const CPrtTextRTF& other);
  bool IsDifferent(const CPrtTextRTF& other) const;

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
