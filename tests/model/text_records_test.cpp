// The caption, font and formatted-text records.
#include "model/prt_font.h"
#include "model/prt_text.h"

#include "model/property_factory.h"
#include "records_test_support.h"

#include <gtest/gtest.h>

#include <map>

using namespace records_test;

namespace {

// Checks the caption, font and formatted-text records through the values they build for an owner
// type, their stored bytes, and how they merge, copy and apply changes. Most tests build a record
// from an owner type and a state kind, send it through SaveBytes and LoadBytes or through
// MergeMixed and AssignFrom, and then compare single fields. A merge starts with a call passing 1
// and takes in further records with 0. Variables keeps the last info registered under each id, so
// a test can look up what RegisterVariables reported.
struct Variables : IInnerVariableRegistry {
  std::map<int, InnerVariableInfo> map;
  void RegisterInnerVariable(const InnerVariableInfo& info) override { map[info.id] = info; }
};

TEST(TextRecord, DefaultsFollowTheOwnerType) {
  struct Case {
    int owner;
    std::u16string caption;
    int alignment;
    int wordWrap;
  };
  // Owner 22 is the one case with an empty caption and alignment 1; 31 and 32 start with alignment
  // 2, and 38 and 41 start wrapped. Owner 0 gets the same values as 5.
  const Case cases[] = {
      {5, u"Text", 0, 0},  {22, u"", 1, 0},     {31, u"Text", 2, 0}, {32, u"Text", 2, 0},
      {38, u"Text", 0, 1}, {41, u"Text", 0, 1}, {30, u"Text", 0, 0}, {0, u"Text", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    CPrtText text(c.owner, 1);
    EXPECT_EQ(text.GetTypeId(), PropertyTypeText);
    EXPECT_EQ(text.GetCaption().GetStoredText(), c.caption);
    EXPECT_EQ(text.alignment, c.alignment);
    EXPECT_EQ(text.wordWrap, c.wordWrap);
    EXPECT_EQ(text.GetState(), PropertyStateSet);
    EXPECT_EQ(text.GetCaption().GetTextCategory(), TextCategoryDisplay);
    EXPECT_EQ(text.GetCaption().GetEvaluateOption(), 0);
  }
  // A state kind of 2 gives the inherit state, while 0 and 1 both give the set state.
  EXPECT_EQ(CPrtText(5, 2).GetState(), PropertyStateInherit);
  EXPECT_EQ(CPrtText(5, 0).GetState(), PropertyStateSet);
}

TEST(TextRecord, RoundTripsItsKeysAndComparesByValue) {
  CPrtText text(5, 1);
  text.GetCaption().AssignText(u"Hello %name%");
  text.alignment = 7;
  text.wordWrap = 1;
  const Bytes bytes = SaveBytes(text);
  const auto entries = Entries(bytes);
  EXPECT_EQ(WideOf(entries.at(1)), u"Hello %name%");
  EXPECT_EQ(Int32Of(entries.at(2)), 7);
  EXPECT_EQ(Int32Of(entries.at(3)), 1);
  EXPECT_EQ(Int32Of(entries.at(1000)), PropertyTypeText);

  // Built for owner 22, whose empty caption and alignment 1 differ from the saved values, so
  // equality has to come from the loaded bytes.
  CPrtText loaded(22, 1);
  LoadBytes(loaded, bytes);
  EXPECT_EQ(loaded.IsEqual(&text), 1);
  loaded.alignment = 8;
  EXPECT_EQ(loaded.IsEqual(&text), 0);
  EXPECT_EQ(SaveBytes(*text.Clone()), bytes);
}

TEST(TextRecord, MergedCaptionsAreUnsetAndAMaskedCopyKeepsTheDestinations) {
  CPrtText a(5, 1), b(5, 1), merged(5, 1);
  a.GetCaption().AssignText(u"One");
  b.GetCaption().AssignText(u"Two");
  b.wordWrap = 1;
  merged.MergeMixed(&a, 1);
  merged.MergeMixed(&b, 0);
  // Captions that differ collapse to the single character U+0001, the text counterpart of the -1
  // in wordWrap. The alignment is 0 in both records and so stays a real value.
  EXPECT_EQ(merged.GetCaption().GetStoredText(), std::u16string(1, u'\x0001'));
  EXPECT_EQ(merged.alignment, 0);
  EXPECT_EQ(merged.wordWrap, -1);

  CPrtText target(5, 1);
  target.GetCaption().AssignText(u"Mine");
  target.wordWrap = 1;
  target.alignment = 3;
  // With the mask flag set, fields holding a marker are skipped: the caption and wordWrap stay,
  // but alignment 3 gives way to the common 0. Once the flag is cleared, the same assignment
  // copies the marker -1 itself.
  target.SetMaskFlag(1);
  target.AssignFrom(merged);
  EXPECT_EQ(target.GetCaption().GetStoredText(), u"Mine");
  EXPECT_EQ(target.wordWrap, 1);
  EXPECT_EQ(target.alignment, 0); // common to the merged records: copied
  target.SetMaskFlag(0);
  target.AssignFrom(merged);
  EXPECT_EQ(target.wordWrap, -1);
}

TEST(TextRecord, LocalisesAndMirrorsItsCaptionWhereThePartsSay) {
  CPrtText set(5, 1), inherited(5, 2);
  CLocalizeList list;
  // The inherited record must add nothing. The same list is then reused, so the count of 1 comes
  // from the set record alone.
  inherited.CollectLocalizable(list);
  EXPECT_EQ(list.GetCount(), 0);
  set.CollectLocalizable(list);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetAt(0), &set.GetCaption());

  for (int owner : {12, 22, 30, 31, 32, 38, 41, 5, 2, 42}) {
    // A fresh registry for each owner, so an id registered in an earlier round cannot satisfy the
    // count.
    Variables variables;
    set.RegisterVariables(variables, owner);
    const bool expected = owner != 5 && owner != 2 && owner != 42;
    ASSERT_EQ(variables.map.count(5), expected ? 1u : 0u) << owner;
    if (expected) {
      EXPECT_EQ(variables.map[5].valueType, 7);
      EXPECT_EQ(variables.map[5].propertyId, PropertyTypeText);
      EXPECT_EQ(variables.map[5].accessFlags, 255);
    }
  }
  const PropertyFieldLocator locator = set.GetVariableFieldOffset(5);
  EXPECT_EQ(locator.kind, PropertyFieldLocator::Kind::Localizable);
  // The locator holds the address of the caption's CILocalize base, hence the cast before
  // comparing.
  EXPECT_EQ(locator.field, static_cast<CILocalize*>(&set.GetCaption()));
  EXPECT_TRUE(set.GetVariableFieldOffset(4).IsNone());
}

TEST(TextRecord, DrawTextFlagsFollowAlignmentAndWrap) {
  CPrtText text(5, 1);
  // Alignments 0, 4 and 5 add 0x1, 6 and 8 add 0x2, and 1 and 3 add nothing. 0x800 is in every
  // result, and 0x20 comes from the first argument while wrapping is off.
  const std::pair<int, UINT> alignments[] = {{0, 0x1}, {1, 0},   {3, 0},  {4, 0x1},
                                             {5, 0x1}, {6, 0x2}, {8, 0x2}};
  for (auto [alignment, horizontal] : alignments) {
    text.alignment = alignment;
    EXPECT_EQ(text.GetDrawTextFlags(true, false), 0x800u | horizontal | 0x20u) << alignment;
  }
  // The second argument has no effect until wordWrap is on: then wrapping adds 0x10 and the
  // argument adds 0x2000 to it.
  text.alignment = 1;
  EXPECT_EQ(text.GetDrawTextFlags(false, true), 0x800u);
  text.wordWrap = 1;
  EXPECT_EQ(text.GetDrawTextFlags(false, false), 0x800u | 0x10u);
  EXPECT_EQ(text.GetDrawTextFlags(false, true), 0x800u | 0x10u | 0x2000u);
}

TEST(FontRecord, DefaultsFollowTheOwnerType) {
  struct Case {
    int owner;
    std::u16string face;
    int bold;
    int height;
    int state;
  };
  // Owner 22 ends in state 0 although 1 is passed; passing 3 for the same owner gives the inherit
  // state.
  const Case cases[] = {
      {5, u"Arial", 0, -16, 1},  {12, u"Comic Sans MS", 1, -35, 1}, {22, u"Arial", 0, -13, 0},
      {30, u"Arial", 0, -13, 1}, {32, u"Arial", 0, -13, 1},         {41, u"Arial", 0, -19, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    CPrtFont font(c.owner, 1);
    EXPECT_EQ(font.face, c.face);
    EXPECT_EQ(font.bold, c.bold);
    EXPECT_EQ(font.height, c.height);
    EXPECT_EQ(font.GetState(), c.state);
    EXPECT_EQ(font.color, 0u);
    EXPECT_EQ(font.spacing, 0.0);
  }
  EXPECT_EQ(CPrtFont(22, 3).GetState(), PropertyStateInherit);
}

TEST(FontRecord, MergedHeightsAreZeroAndAMaskedCopyKeepsTheDestinations) {
  CPrtFont a(5, 1), b(5, 1), merged(5, 1);
  b.height = -20;
  b.spacing = 1.5;
  merged.MergeMixed(&a, 1);
  merged.MergeMixed(&b, 0);
  // Height uses 0 as its marker instead of -1, and spacing a special double that must be tested
  // with IsUnsetDouble. The face is the same in both records and survives.
  EXPECT_EQ(merged.height, 0);
  EXPECT_TRUE(IsUnsetDouble(merged.spacing));
  EXPECT_EQ(merged.face, u"Arial");

  // Owner 12 starts bold in Comic Sans MS at -35. The common face and bold replace its own, while
  // the unset height and spacing leave -35 and 0.0 in place.
  CPrtFont target(12, 1);
  target.SetMaskFlag(1);
  target.AssignFrom(merged);
  EXPECT_EQ(target.height, -35);
  EXPECT_EQ(target.spacing, 0.0);
  EXPECT_EQ(target.face, u"Arial");
  EXPECT_EQ(target.bold, 0);
}

TEST(FontRecord, RoundTripsEveryKey) {
  CPrtFont font(5, 1);
  font.face = u"Liberation Serif";
  font.italic = 1;
  font.underline = 1;
  font.color = RGB(10, 20, 30);
  font.spacing = 2.25;
  CPrtFont loaded(12, 1);
  LoadBytes(loaded, SaveBytes(font));
  EXPECT_EQ(loaded.IsEqual(&font), 1);
  CPrtFont fresh(12, 1);
  // Gives each own 4-byte entry the value 7000 plus its key, so two fields stored under swapped
  // keys would show up.
  ExpectIntsRoundTrip(font, fresh);
}

TEST(FontRecord, CaptionFontFallsBackToArialAtTenPoints) {
  // Ten points at 96 dots per inch are 10 x 96 / 72 = 13.3 pixels, hence -13. A null record and
  // the owner 22 record in state 0 both give this font.
  const CaptionFont fallback{u"Arial", -13, 400, false, false};
  EXPECT_EQ(CPrtFont::GetCaptionFont(nullptr), fallback);
  CPrtFont off(22, 1);
  EXPECT_EQ(CPrtFont::GetCaptionFont(&off), fallback);
  CPrtFont outline(12, 1);
  outline.italic = 1;
  // The bold flag becomes weight 700, against 400 in the fallback, and italic is carried over.
  EXPECT_EQ(CPrtFont::GetCaptionFont(&outline),
            (CaptionFont{u"Comic Sans MS", -35, 700, true, false}));
}

TEST(RtfTextRecord, DefaultDocumentsAndRoundTrip) {
  EXPECT_EQ(CPrtTextRTF::DefaultDocument(40).size(), 205u);
  // Four characters longer than the document of owner 40, the length of " Box".
  EXPECT_EQ(CPrtTextRTF::DefaultDocument(42).size(), 209u);
  CPrtTextRTF box(42, 1);
  EXPECT_NE(box.GetRtfText().find(u"Formatted Text Box"), std::u16string::npos);
  EXPECT_EQ(box.wordWrap, 1);
  EXPECT_EQ(box.backgroundColor, 0xFFFFFFu);

  CPrtTextRTF text(40, 1);
  const Bytes bytes = SaveBytes(text);
  EXPECT_EQ(Int32Of(Entries(bytes).at(10)), 96);
  CPrtTextRTF loaded(42, 1);
  LoadBytes(loaded, bytes);
  EXPECT_EQ(static_cast<const std::u16string&>(loaded.GetRtfText()),
            CPrtTextRTF::DefaultDocument(40));
  CPrtTextRTF fresh(40, 1);
  // Key 10 keeps its value because it is the resolution the text was written at: changing it would
  // make loading rescale the font sizes, and the text would not come back as stored.
  ExpectIntsRoundTrip(text, fresh, {10});
}

// The stored text with key 10 as given (or without it).
Bytes WithResolution(CPrtTextRTF& text, const int* dpi) {
  const auto entries = Entries(SaveBytes(text));
  unfs::Settings settings;
  for (const auto& [key, data] : entries) {
    if (key == 10) continue;
    settings.SelectKey(key).WriteRaw(data.data(), data.size());
  }
  // A null dpi leaves the key out altogether. Otherwise it is written last, behind any larger
  // keys, so loading must find it by key and not by position.
  if (dpi) settings.SelectKey(10).WriteInt32(*dpi);
  return Bytes(settings.GetRecordData(), settings.GetRecordData() + settings.GetRecordSize());
}

TEST(RtfTextRecord, TextFromAnotherResolutionKeepsItsPixelSize) {
  CPrtTextRTF source(40, 1);
  const std::u16string original = source.GetRtfText();
  const int at120 = 120;
  CPrtTextRTF loaded(40, 1);
  // RTF counts \fs in half points, so the stored 28 becomes 28 x 120 / 96 = 35.
  LoadBytes(loaded, WithResolution(source, &at120));
  // 14 points written at 120 dots per inch are 17.5 points at 96.
  EXPECT_NE(loaded.GetRtfText().find(u"\\fs35"), std::u16string::npos)
      << std::string(loaded.GetRtfText().begin(), loaded.GetRtfText().end());
  EXPECT_NE(loaded.GetRtfText().find(u"Formatted Text"), std::u16string::npos);

  // No key, 0 or a negative value: nothing is rescaled.
  const int zero = 0, negative = -120;
  // The null pointer stands for a missing key; its cast gives the list a single element type,
  // without which the loop would not compile.
  for (const int* dpi : {static_cast<const int*>(nullptr), &zero, &negative}) {
    CPrtTextRTF kept(40, 1);
    LoadBytes(kept, WithResolution(source, dpi));
    EXPECT_EQ(static_cast<const std::u16string&>(kept.GetRtfText()), original);
  }

  std::u16string shrunk = original;
  // Sizes are multiplied by the third argument and divided by the fourth, and the result is a
  // whole number. With equal resolutions the text must stay identical.
  CPrtTextRTF::RescaleFontSizes(shrunk, true, 96, 120);
  EXPECT_NE(shrunk.find(u"\\fs22"), std::u16string::npos); // 28 x 96 / 120 = 22.4
  std::u16string same = original;
  CPrtTextRTF::RescaleFontSizes(same, true, 96, 96);
  EXPECT_EQ(same, original);
}

TEST(RtfTextRecord, MergeMasksAndLocalisesInEveryState) {
  CPrtTextRTF a(40, 1), b(42, 1), merged(40, 1);
  b.transparent = 1;
  merged.MergeMixed(&a, 1);
  merged.MergeMixed(&b, 0);
  // The default documents of owners 40 and 42 differ, so the merged text becomes the marker, and
  // the masked copy below leaves the target its own document.
  EXPECT_EQ(merged.GetRtfText().front(), u'\x0001');
  EXPECT_EQ(merged.transparent, -1);
  EXPECT_EQ(merged.wordWrap, 1);

  CPrtTextRTF target(42, 1);
  target.transparent = 1;
  target.SetMaskFlag(1);
  target.AssignFrom(merged);
  EXPECT_EQ(static_cast<const std::u16string&>(target.GetRtfText()),
            CPrtTextRTF::DefaultDocument(42));
  EXPECT_EQ(target.transparent, 1);

  CPrtTextRTF inherited(40, 2);
  CLocalizeList list;
  inherited.CollectLocalizable(list);
  // Unlike the caption record, the formatted text is collected even in the inherit state.
  EXPECT_EQ(list.GetCount(), 1);
}

TEST(TextRecords, ApplyChangesTakesOnlyWhatChangedAndWasNotEditedHere) {
  CPrtText before(5, 1), after(5, 1), mine(5, 1);
  after.GetCaption().AssignText(u"New");
  after.alignment = 4;
  mine.alignment = 2; // edited here: stays
  // A field is taken when before and after differ and the target still equals before. The caption
  // goes from "Text" to "New"; alignment changed from 0 to 4, but the target's 2 is no longer the
  // old 0 and stays.
  EXPECT_EQ(mine.ApplyChanges(&before, &after), 1);
  EXPECT_EQ(mine.GetCaption().GetStoredText(), u"New");
  EXPECT_EQ(mine.alignment, 2);
  // Nothing differs between the two records, so nothing is taken and the result is 0.
  EXPECT_EQ(mine.ApplyChanges(&before, &before), 0);

  CPrtFont fontBefore(5, 1), fontAfter(5, 1), font(5, 1);
  fontAfter.spacing = 3.0;
  EXPECT_EQ(font.ApplyChanges(&fontBefore, &fontAfter), 1);
  EXPECT_EQ(font.spacing, 3.0);
}

TEST(TextRecords, TheFactoryMakesThemForOwnerAndStateKind) {
  auto text = CreatePropertyRecord(PropertyTypeText, 22, 2);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetState(), PropertyStateInherit);
  // Alignment 1 is the default of owner 22, which shows that the factory passes the owner on along
  // with the state kind.
  EXPECT_EQ(static_cast<CPrtText&>(*text).alignment, 1);
  auto font = CreatePropertyRecord(PropertyTypeFont, 12, 1);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(static_cast<CPrtFont&>(*font).face, u"Comic Sans MS");
  auto rtf = CreatePropertyRecord(PropertyTypeTextRTF, 42, 1);
  ASSERT_NE(rtf, nullptr);
  EXPECT_EQ(rtf->AffectsLayout(), 1);
}

} // namespace
