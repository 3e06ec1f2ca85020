// The Flash, web, rich-text, media, sound and timer records.
#include "model/prt_media.h"

#include "model/property_factory.h"
#include "model/prt_window.h"
#include "model/window_styles.h"
#include "records_test_support.h"

#include <gtest/gtest.h>

#include <climits>

using namespace records_test;

namespace {

// Collects the stored texts, because the playlist holds pointers, and those would differ between
// two records with the same files.
std::vector<std::u16string> FilesOf(const CPrtPlaylistBase& record) {
  std::vector<std::u16string> out;
  for (const CExpressionString* file : record.GetPlaylist()) out.push_back(file->GetStoredText());
  return out;
}

TEST(MediaRecords, DefaultsAndStoredKeys) {
  CPrtFlashGeneral flash, freshFlash;
  EXPECT_EQ(flash.contextMenu, 1);
  EXPECT_EQ(flash.quality, 3);
  EXPECT_EQ(flash.backgroundColor, 0xFFFFFFu);
  flash.GetMovie().AssignText(u"intro.swf");
  // The helper saves the first record and loads the bytes into the second, which is why the movie
  // name can be looked for in the fresh record afterwards.
  ExpectIntsRoundTrip(flash, freshFlash);
  EXPECT_EQ(freshFlash.GetMovie().GetStoredText(), u"intro.swf");

  CPrtWebGeneral web, freshWeb;
  EXPECT_EQ(web.GetAddress().GetStoredText(), u"http://www.");
  LoadBytes(freshWeb, SaveBytes(web));
  EXPECT_EQ(freshWeb.GetAddress().GetStoredText(), u"http://www.");

  CPrtRichGeneral rich, freshRich;
  EXPECT_EQ(rich.wordWrap, 1);
  ExpectIntsRoundTrip(rich, freshRich);

  CPrtMediaGeneral media, freshMedia;
  EXPECT_EQ(media.autoStart, 1);
  EXPECT_EQ(media.stretchToFit, 1);
  EXPECT_EQ(media.controls, 1);
  EXPECT_EQ(media.loop, 0);
  EXPECT_EQ(media.volume, 50);
  ExpectIntsRoundTrip(media, freshMedia);

  CPrtSoundGeneral sound, freshSound;
  EXPECT_EQ(sound.autoPlay, 0);
  EXPECT_EQ(sound.loop, 1);
  ExpectIntsRoundTrip(sound, freshSound);

  CPrtTimerGeneral timer, freshTimer;
  EXPECT_EQ(timer.interval, 3);
  EXPECT_EQ(timer.unit, TimerUnitSeconds);
  EXPECT_EQ(timer.repeatCount, 1);
  ExpectIntsRoundTrip(timer, freshTimer);

  // All six records share these traits: they start set, are not even equal to themselves, so that
  // they count as changed and are stored, and do not affect the layout.
  for (CPropertyBase* record :
       std::initializer_list<CPropertyBase*>{&flash, &web, &rich, &media, &sound, &timer}) {
    EXPECT_EQ(record->GetState(), PropertyStateSet);
    EXPECT_EQ(record->IsEqual(record), 0);
    EXPECT_EQ(record->AffectsLayout(), 0);
  }
}

TEST(MediaRecords, ASoundRecordWithoutItsLoopKeyKeepsLooping) {
  RecordWriter record;
  // The bytes are built by hand with the type under key 1000 and the volume under key 4, and the
  // loop key is left out. Loading must then keep the value from the constructor, which is 1, and
  // not clear it.
  record.Int(1000, PropertyTypeSoundGeneral).Int(4, 70);
  CPrtSoundGeneral sound;
  LoadBytes(sound, record.GetBytes());
  EXPECT_EQ(sound.loop, 1);
  EXPECT_EQ(sound.volume, 70);
}

TEST(MediaRecords, TimerIntervalsAreMillisecondsInSixtyFourBitsAndNeverBelowTen) {
  struct Case {
    int interval, unit;
    INT64 expected;
  };
  // A negative interval gives 0. Otherwise the product is raised to at least 10 and held to at
  // most 0x7FFFFFFF, so 0 seconds gives 10, and 40000 minutes times 60000 is cut to 2147483647.
  const Case cases[] = {
      {2, TimerUnitMinutes, 120000},
      {3, TimerUnitSeconds, 3000},
      {250, TimerUnitMilliseconds, 250},
      {25, 5, 25},                    // any other unit counts milliseconds
      {1, TimerUnitMilliseconds, 10}, // shorter than the shortest tick
      {0, TimerUnitSeconds, 10},
      {-4, TimerUnitMinutes, 0},               // refused
      {40000, TimerUnitMinutes, 0x7FFFFFFF},   // 2 400 000 000 ms: past 32 bits
      {INT_MAX, TimerUnitSeconds, 0x7FFFFFFF}, // would wrap in 32 bits
      {INT_MIN, TimerUnitMinutes, 0},
      {-1, 5, 0},
  };
  CPrtTimerGeneral timer;
  for (const Case& c : cases) {
    timer.interval = c.interval;
    timer.unit = c.unit;
    EXPECT_EQ(timer.GetIntervalMilliseconds(), c.expected) << c.interval << " " << c.unit;
  }
}

TEST(MediaRecords, FlashControlValues) {
  // The index is the stored alignment, 0 to 8. Values outside that range fall back to 0, the same
  // result as alignment 0, and never read past the table.
  const int modes[] = {0, 5, 1, 9, 4, 8, 6, 2, 10};
  for (int alignment = 0; alignment <= 8; ++alignment) {
    EXPECT_EQ(CPrtFlashGeneral::ToAlignMode(alignment), modes[alignment]) << alignment;
  }
  EXPECT_EQ(CPrtFlashGeneral::ToAlignMode(9), 0);
  EXPECT_EQ(CPrtFlashGeneral::ToAlignMode(-1), 0);
  CPrtFlashGeneral flash;
  flash.backgroundColor = RGB(0x11, 0x22, 0x33);
  // RGB puts red in the lowest byte, so the stored value is 0x332211. The control wants red on
  // top, so the bytes are swapped to 0x112233.
  EXPECT_EQ(flash.GetControlBackgroundColor(), 0x112233);
  EXPECT_TRUE(flash.SetsScaleMode());
  // Mode 3 is the one tried here for which no scale mode is to be set on the control.
  flash.scaleMode = 3;
  EXPECT_FALSE(flash.SetsScaleMode());

  // The fallback text is neither stored, copied nor localised.
  EXPECT_EQ(flash.GetFallbackText().front(), u'{');
  EXPECT_NE(flash.GetFallbackText().find(u"cannot be displayed"), std::u16string::npos);
  CLocalizeList list;
  flash.CollectLocalizable(list);
  ASSERT_EQ(list.GetCount(), 1);
  // Comparing the address shows that the single entry is the movie itself and not the fallback
  // text.
  EXPECT_EQ(list.GetAt(0), &flash.GetMovie());
  flash.SetState(PropertyStateOff);
  CLocalizeList none;
  flash.CollectLocalizable(none);
  EXPECT_EQ(none.GetCount(), 0);
}

TEST(MediaRecords, WebAddressesAreLocalisedOnlyWhenTheyAreFiles) {
  const std::pair<const char16_t*, bool> cases[] = {
      {u"http://example.org", false},
      {u"https://example.org", false},
      {u"www.example.org", false},
      {u"see http://x", false},
      {u"help\\index.htm", true},
      {u"HTTP://EXAMPLE.ORG", true}, // case matters
      {u"", false},
  };
  int index = 0;
  for (auto [address, localised] : cases) {
    SCOPED_TRACE(index++);
    CPrtWebGeneral web;
    web.GetAddress().AssignText(address);
    CLocalizeList list;
    web.CollectLocalizable(list);
    EXPECT_EQ(list.GetCount(), localised ? 1 : 0);
  }
  CPrtWebGeneral off;
  // The same address is collected when the record is set, so here only the state keeps the list
  // empty.
  off.GetAddress().AssignText(u"help\\index.htm");
  off.SetState(PropertyStateOff);
  CLocalizeList list;
  off.CollectLocalizable(list);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(MediaRecords, PlaylistsRoundTripLocaliseAndCapTheirCounts) {
  CPrtMediaGeneral media;
  media.AddFile(u"a.wmv");
  // The empty entry keeps its place when stored, so three files come back, but it is skipped when
  // texts are collected, which leaves two.
  media.AddFile(u"");
  media.AddFile(u"c.wmv");
  CPrtMediaGeneral loaded;
  // Loading has to replace the playlist; if it only added to it, this entry would remain in front.
  loaded.AddFile(u"stale.wmv");
  LoadBytes(loaded, SaveBytes(media));
  EXPECT_EQ(FilesOf(loaded), FilesOf(media));
  EXPECT_EQ(loaded.GetPlaylist().GetAt(0)->GetTextCategory(), TextCategoryPath);
  CLocalizeList list;
  loaded.SetState(PropertyStateOff); // whatever the state
  loaded.CollectLocalizable(list);
  EXPECT_EQ(list.GetCount(), 2);

  RecordWriter files;
  // The count under key 1 claims a thousand million files, while names stand only under keys 2 and
  // 3, the first file at key 2. Loading may not trust the count, or it would build an enormous
  // list; the limit of 3 leaves room for one entry beyond the two real ones.
  files.Int(1, 1000000000).Wide(2, u"one.mp3").Wide(3, u"two.mp3");
  RecordWriter record;
  record.Nested(1, files);
  CPrtSoundGeneral sound;
  LoadBytes(sound, record.GetBytes());
  EXPECT_LE(sound.GetPlaylist().GetCount(), 3);
  EXPECT_EQ(sound.GetPlaylist().GetAt(0)->GetStoredText(), u"one.mp3");
  EXPECT_EQ(sound.GetPlaylist().GetAt(1)->GetStoredText(), u"two.mp3");
}

TEST(MediaRecords, MergedPlaylistsAreNotCommon) {
  CPrtMediaGeneral a, b, merged;
  a.AddFile(u"a.avi");
  b.AddFile(u"b.avi");
  b.loop = 1;
  merged.MergeMixed(&a, 1);
  merged.MergeMixed(&b, 0);
  EXPECT_EQ(merged.GetPlaylist().GetCount(), 0);
  // An empty playlist is also a proper value, so a flag of its own says that the merged records
  // had no list in common.
  EXPECT_FALSE(merged.IsPlaylistValid());
  EXPECT_EQ(merged.loop, -1);
  // Both records have the default volume of 50, so this field stays common while the loop differs.
  EXPECT_EQ(merged.volume, 50);

  CPrtMediaGeneral target;
  target.AddFile(u"mine.avi");
  target.loop = 1;
  target.SetMaskFlag(1);
  target.AssignFrom(merged);
  EXPECT_EQ(FilesOf(target), std::vector<std::u16string>{u"mine.avi"});
  EXPECT_EQ(target.loop, 1);
  // The mask is still on, but this list is valid and so it replaces the target's.
  target.AssignFrom(a);
  EXPECT_EQ(FilesOf(target), FilesOf(a));
  auto clone = b.Clone();
  EXPECT_EQ(FilesOf(static_cast<CPrtMediaGeneral&>(*clone)), FilesOf(b));
  EXPECT_EQ(static_cast<CPrtMediaGeneral&>(*clone).loop, 1);
}

TEST(MediaRecords, MaskedCopiesSkipUnsetFields) {
  CPrtTimerGeneral a, b, merged;
  b.unit = TimerUnitMinutes;
  merged.MergeMixed(&a, 1);
  merged.MergeMixed(&b, 0);
  EXPECT_EQ(merged.unit, -1);
  CPrtTimerGeneral timer;
  timer.unit = TimerUnitMilliseconds;
  timer.SetMaskFlag(1);
  // The differing unit is -1 and is skipped; the common interval of 3 is copied like any set
  // field.
  timer.AssignFrom(merged);
  EXPECT_EQ(timer.unit, TimerUnitMilliseconds);
  EXPECT_EQ(timer.interval, 3);

  CPrtRichGeneral richA, richB, richMerged;
  richA.GetFile().AssignText(u"a.rtf");
  richB.GetFile().AssignText(u"b.rtf");
  richMerged.MergeMixed(&richA, 1);
  richMerged.MergeMixed(&richB, 0);
  CPrtRichGeneral rich;
  rich.GetFile().AssignText(u"mine.rtf");
  rich.SetMaskFlag(1);
  rich.AssignFrom(richMerged);
  EXPECT_EQ(rich.GetFile().GetStoredText(), u"mine.rtf");
  rich.SetMaskFlag(0);
  // Without the mask the unset mark is copied as if it were a file name, so merged records should
  // be assigned with the mask on.
  rich.AssignFrom(richMerged);
  EXPECT_EQ(rich.GetFile().GetStoredText(), std::u16string(1, u'\x0001'));
}

TEST(MediaRecords, RichEditStyleAndMediaControls) {
  CPrtRichGeneral rich;
  CPrtBaseWndStyle frame(42, 1);
  const DWORD base = ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY;
  // The scroll bars depend on the frame record: with it the vertical bar is there, and turning
  // word wrap off adds the horizontal one. With no frame both bars are missing, but ES_AUTOHSCROLL
  // still follows word wrap.
  EXPECT_EQ(rich.GetEditStyle(&frame), base | WS_VSCROLL);
  rich.wordWrap = 0;
  EXPECT_EQ(rich.GetEditStyle(&frame), base | WS_VSCROLL | ES_AUTOHSCROLL | WS_HSCROLL);
  EXPECT_EQ(rich.GetEditStyle(nullptr), base | ES_AUTOHSCROLL);

  CPrtMediaGeneral media;
  // Only 0 and 2 have modes of their own here; the unknown value 7 gets the full controls, as 1
  // does.
  const std::pair<int, std::u16string> modes[] = {
      {0, u"none"}, {1, u"full"}, {2, u"mini"}, {7, u"full"}};
  for (const auto& [controls, mode] : modes) {
    media.controls = controls;
    EXPECT_EQ(media.GetUiMode(), mode);
  }
}

TEST(MediaRecords, TheFactoryMakesTheFourItServes) {
  // The other two media types answer null from the factory, so a caller has to check the result
  // before using it.
  for (int type : {PropertyTypeFlashGeneral, PropertyTypeWebGeneral, PropertyTypeRichGeneral,
                   PropertyTypeMediaGeneral}) {
    auto record = CreatePropertyRecord(type, 7, 2);
    ASSERT_NE(record, nullptr) << type;
    EXPECT_EQ(record->GetTypeId(), type);
    EXPECT_EQ(record->GetState(), PropertyStateSet);
  }
  // The timer and sound objects make their own records.
  EXPECT_EQ(CreatePropertyRecord(PropertyTypeTimerGeneral, 35, 1), nullptr);
  EXPECT_EQ(CreatePropertyRecord(PropertyTypeSoundGeneral, 36, 1), nullptr);
}

} // namespace
