// The cursor, tooltip and sound records; the sound plays through the audio player.
#include "model/prt_interaction.h"

#include "common/event_loop.h"
#include "model/property_factory.h"
#include "platform/base/encoding.h"
#include "records_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace records_test;
namespace fs = std::filesystem;
using test_common::RunEventLoopUntil;

namespace {

const fs::path kAudio = fs::path(VANTOREL_TEST_DATA) / "audio";

// The path's narrow string is read as UTF-8, so the sound records get the same file name in
// UTF-16.
std::u16string Wide(const fs::path& path) {
  return platform::Utf8ToUtf16(path.string());
}

// The constructor leaves the state off for each of the four kinds tried, so a new record has to be
// switched on before it counts as set.
TEST(OverMouseRecord, StartsOffWithTheHandAndMergesToUnset) {
  for (int kind : {0, 1, 2, 3}) {
    CPrtOverMouse mouse(5, kind);
    EXPECT_EQ(mouse.GetState(), PropertyStateOff);
    EXPECT_EQ(mouse.cursorKind, CursorKindHand);
  }
  CPrtOverMouse a, b, merged;
  b.cursorKind = CursorKindIBeam;
  // The second argument is 1 for the first record, whose values are taken over, and 0 for a later
  // one, which is compared. Hand against I-beam differs, so the merged cursor becomes -1, the mark
  // for "no common value".
  merged.MergeMixed(&a, 1);
  merged.MergeMixed(&b, 0);
  EXPECT_EQ(merged.cursorKind, -1);
  CPrtOverMouse target;
  target.cursorKind = CursorKindWait;
  // With the mask flag at 1, AssignFrom passes over fields that hold the unset mark. The merged
  // cursor is -1, so the wait cursor of the target survives.
  target.SetMaskFlag(1);
  target.AssignFrom(merged);
  EXPECT_EQ(target.cursorKind, CursorKindWait);
  EXPECT_EQ(target.IsEqual(&target), 0); // always stored
  CPrtOverMouse fresh;
  ExpectIntsRoundTrip(b, fresh);
}

TEST(TooltipRecord, MergesToUnsetAndCopiesItsCategory) {
  CPrtTooltip a, b, merged;
  a.GetText().assign(u"Open");
  b.GetText().assign(u"Close");
  b.GetText().SetTextCategory(TextCategoryDisplay);
  merged.MergeMixed(&a, 1);
  merged.MergeMixed(&b, 0);
  // A text has no -1, so its unset mark is a string of the single character U+0001. A masked copy
  // has to recognise it, or the mark would replace the real tooltip.
  EXPECT_EQ(static_cast<const std::u16string&>(merged.GetText()), std::u16string(1, u'\x0001'));

  CPrtTooltip target;
  target.GetText().assign(u"Mine");
  target.SetMaskFlag(1);
  target.AssignFrom(merged);
  EXPECT_EQ(static_cast<const std::u16string&>(target.GetText()), u"Mine");
  // Without the mask the copy takes everything, the text category included.
  target.SetMaskFlag(0);
  target.AssignFrom(b);
  EXPECT_EQ(static_cast<const std::u16string&>(target.GetText()), u"Close");
  EXPECT_EQ(target.GetText().GetTextCategory(), TextCategoryDisplay);

  CPrtTooltip loaded;
  LoadBytes(loaded, SaveBytes(b));
  EXPECT_EQ(static_cast<const std::u16string&>(loaded.GetText()), u"Close");
  CLocalizeList list;
  loaded.CollectLocalizable(list); // whatever the state
  EXPECT_EQ(list.GetCount(), 1);
}

class OverSoundTest : public ::testing::Test {
protected:
  // A skip here keeps the test body from running, but TearDown still runs, so it must work when no
  // sink was set.
  void SetUp() override {
    if (!platform::AudioPlayer::IsAvailable()) GTEST_SKIP() << "GStreamer is not installed";
    // The fakesink throws the sound away, and sync=true makes it keep to the clock. Without that a
    // short tone could be over before the test looks for the running state.
    platform::AudioPlayer::SetAudioSinkDescription("fakesink sync=true");
  }
  // The sink is set through a static call and would outlive the test, so it is given up here for
  // the tests that follow.
  void TearDown() override { platform::AudioPlayer::SetAudioSinkDescription({}); }
};

TEST_F(OverSoundTest, PlaysTheFileAtItsVolumeAndStopsWhenTheRunEnds) {
  CPrtOverSound sound;
  EXPECT_EQ(sound.GetState(), PropertyStateOff);
  EXPECT_EQ(sound.volume, 50);
  EXPECT_EQ(sound.Play(), 0); // no file: no player either
  EXPECT_EQ(sound.GetPlayer(), nullptr);

  sound.GetSoundFile().AssignText(Wide(kAudio / "tone.wav"));
  EXPECT_EQ(sound.Execute(), 1);
  CMP3Player* player = sound.GetPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetState(), CMP3Player::StateRunning);
  // The player counts volume on another scale than the record: 50 arrives as -1462 and 100,
  // further down, as 0.
  EXPECT_EQ(player->GetVolume(), -1462);

  // Playing again restarts the same player; volume 100 asks a little above 0, clamped.
  sound.volume = 100;
  EXPECT_EQ(sound.Play(), 1);
  EXPECT_EQ(sound.GetPlayer(), player);
  EXPECT_EQ(player->GetVolume(), 0);

  // Run mode 2 leaves the sound playing and 0 stops it. Stopping keeps the player object, which is
  // why the pointer taken earlier may still be used below.
  sound.ApplyRunMode(2);
  EXPECT_EQ(player->GetState(), CMP3Player::StateRunning);
  sound.ApplyRunMode(0);
  EXPECT_EQ(sound.GetPlayer(), player);
  EXPECT_EQ(player->GetState(), CMP3Player::StateStopped);

  // A file that cannot be opened plays nothing and is not reported.
  sound.GetSoundFile().AssignText(Wide(kAudio / "text.wav"));
  // Play answers 1 as soon as there is a file name to hand over; that the file failed to open
  // shows only in the player's state.
  EXPECT_EQ(sound.Play(), 1);
  EXPECT_EQ(player->GetState(), CMP3Player::StateNoFile);
}

TEST_F(OverSoundTest, ASoundPlaysToItsEnd) {
  CPrtOverSound sound;
  sound.GetSoundFile().AssignText(Wide(kAudio / "tone.mp3"));
  ASSERT_EQ(sound.Play(), 1);
  // The wait turns the event loop instead of sleeping, and the state is asked for anew through the
  // record on each check.
  EXPECT_TRUE(
      RunEventLoopUntil([&] { return sound.GetPlayer()->GetState() == CMP3Player::StateStopped; }));
}

TEST_F(OverSoundTest, ACopyHasNoPlayerAndTheDestinationsPlayerIsStoppedAndDeleted) {
  CPrtOverSound source;
  source.GetSoundFile().AssignText(Wide(kAudio / "tone.wav"));
  source.volume = 80;
  ASSERT_EQ(source.Play(), 1);

  CPrtOverSound target;
  target.GetSoundFile().AssignText(Wide(kAudio / "tone.mp3"));
  ASSERT_EQ(target.Play(), 1);
  ASSERT_NE(target.GetPlayer(), nullptr);
  // File and volume are copied, but a player belongs to one record. The target's player held the
  // old file, so it goes, and a pointer to it kept from before this call would dangle.
  target.AssignFrom(source);
  EXPECT_EQ(target.GetPlayer(), nullptr);
  EXPECT_EQ(target.GetSoundFile().GetStoredText(), source.GetSoundFile().GetStoredText());
  EXPECT_EQ(target.volume, 80);
  EXPECT_NE(source.GetPlayer(), nullptr);

  auto clone = source.Clone();
  auto& cloned = static_cast<CPrtOverSound&>(*clone);
  EXPECT_EQ(cloned.GetPlayer(), nullptr);
  // The clone gets its player at its first Play, and it is one of its own, so the two sounds run
  // independently.
  EXPECT_EQ(cloned.Play(), 1);
  EXPECT_NE(cloned.GetPlayer(), nullptr);
  EXPECT_NE(cloned.GetPlayer(), source.GetPlayer());
}

TEST(OverSoundRecord, StoresMergesAndLocalisesOnlyWhenSet) {
  CPrtOverSound a, b, merged;
  a.GetSoundFile().AssignText(u"click.wav");
  b.GetSoundFile().AssignText(u"beep.wav");
  b.volume = 10;
  merged.MergeMixed(&a, 1);
  merged.MergeMixed(&b, 0);
  EXPECT_EQ(merged.GetSoundFile().GetStoredText(), std::u16string(1, u'\x0001'));
  EXPECT_EQ(merged.volume, -1);

  CPrtOverSound loaded;
  LoadBytes(loaded, SaveBytes(b));
  EXPECT_EQ(loaded.GetSoundFile().GetStoredText(), u"beep.wav");
  EXPECT_EQ(loaded.volume, 10);
  EXPECT_EQ(loaded.GetSoundFile().GetTextCategory(), TextCategoryPath);

  CLocalizeList list;
  // The record is still off, so nothing is collected, unlike a tooltip. The same list is used
  // again after the state is set, and its count goes from 0 to 1.
  loaded.CollectLocalizable(list);
  EXPECT_EQ(list.GetCount(), 0);
  loaded.SetState(PropertyStateSet);
  loaded.CollectLocalizable(list);
  EXPECT_EQ(list.GetCount(), 1);
}

TEST(InteractionRecords, TheFactoryMakesThemOffInEveryStateKind) {
  for (int type : {PropertyTypeOverMouse, PropertyTypeOverSound, PropertyTypeTooltip}) {
    for (int kind : {1, 2}) {
      auto record = CreatePropertyRecord(type, -1, kind);
      ASSERT_NE(record, nullptr) << type;
      EXPECT_EQ(record->GetTypeId(), type);
      EXPECT_EQ(record->GetState(), PropertyStateOff);
      EXPECT_EQ(record->AffectsLayout(), 0);
    }
  }
}

} // namespace
