// Sound objects playing playlists of real files through the fake audio sink: the order of the
// tracks, loops, unplayable files, the track variable, the owner's events and the commands.
#include "actions/prt_act_object_management.h"
#include "control_test_support.h"
#include "controls/menu_object_sound.h"
#include "model/inner_variable_id.h"
#include "model/object_type_id.h"
#include "objects/object_event_type.h"
#include "objects/object_kind_registry.h"
#include "objects/project.h"
#include "objects/variable_base.h"
#include "platform/base/encoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using controls_test::RecordingOwner;
using controls_test::RunEventLoopUntil;

namespace {

const fs::path kAudio = fs::path(VANTOREL_TEST_DATA) / "audio";

std::u16string Wide(const fs::path& path) {
  return platform::Utf8ToUtf16(path.string());
}

// A sound object that records every value it writes into its track variable and every end of
// a file it hears.
class RecordingSound : public CMenuObjectSound {
public:
  void ApplyInnerVariable(int id) override {
    CMenuVariable* variable = GetInnerVariable(id);
    if (id == InnerVariableCurTrackIndex && variable && IsVariableBusy(variable)) {
      CConstValue value;
      variable->GetValue(value);
      written.push_back(static_cast<int>(value.GetInt64()));
    }
    CMenuObjectSound::ApplyInnerVariable(id);
  }
  void OnPlayerNotify(int eventCode) override {
    if (eventCode == kMp3EventComplete) ++ends;
    CMenuObjectSound::OnPlayerNotify(eventCode);
  }
  int TrackVariable() {
    CConstValue value;
    GetInnerVariable(InnerVariableCurTrackIndex)->GetValue(value);
    return static_cast<int>(value.GetInt64());
  }
  int PlayerState() { return GetPlayer()->GetState(); }

  std::vector<int> written;
  int ends = 0;
};

// The values written, without repeats in a row.
std::vector<int> Changes(const std::vector<int>& written) {
  std::vector<int> changes;
  for (int track : written)
    if (changes.empty() || changes.back() != track) changes.push_back(track);
  return changes;
}

class SoundObjectTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!platform::AudioPlayer::IsAvailable()) GTEST_SKIP() << "GStreamer is not installed";
    platform::AudioPlayer::SetAudioSinkDescription("fakesink sync=true");
    sound_.SetParent(&owner_);
  }
  void TearDown() override { platform::AudioPlayer::SetAudioSinkDescription({}); }

  // The files of the playlist, then the object running.
  void Start(std::initializer_list<const char*> files, int loop) {
    for (const char* file : files) sound_.GetSettings().AddFile(Wide(kAudio / file));
    sound_.GetSettings().loop = loop;
    sound_.SetRunMode(RunModeRunning, 1);
    sound_.written.clear();
  }
  bool WaitUntilStopped() {
    return RunEventLoopUntil([&] { return sound_.PlayerState() == CMP3Player::StateStopped; });
  }
  int PlayerVolume() { return sound_.GetPlayer()->GetVolume(); }

  RecordingOwner owner_;
  RecordingSound sound_;
};

TEST_F(SoundObjectTest, PlaysThePlaylistInOrderSkippingWhatCannotPlay) {
  Start({"tone.wav", "tone.ogg", "text.wav", "missing.wav", "tone.mp3"}, 0);
  ASSERT_EQ(sound_.PlayTrack(0), 1);
  ASSERT_TRUE(RunEventLoopUntil([&] { return sound_.ends == 3; }));
  ASSERT_TRUE(WaitUntilStopped());
  // Without a loop nothing more plays after the last file, which stays the current track.
  EXPECT_EQ(sound_.GetCurrentTrack(), 4);
  EXPECT_EQ(sound_.TrackVariable(), 4);
  EXPECT_EQ(Changes(sound_.written), (std::vector<int>{1, 4})); // from track 0
}

TEST_F(SoundObjectTest, LoopingPlaylistsStartAgain) {
  for (int files : {3, 1}) {
    SCOPED_TRACE(files);
    RecordingSound& sound = sound_;
    sound.GetSettings().GetPlaylist().Clear(true);
    sound.ends = 0;
    if (files == 3)
      Start({"tone.wav", "text.wav", "tone.ogg"}, 1);
    else
      Start({"tone.ogg"}, 1); // one file with loop set plays again and again
    ASSERT_EQ(sound.PlayTrack(files - 1), 1);
    ASSERT_TRUE(RunEventLoopUntil([&] { return sound.ends == 3; }));
    EXPECT_EQ(sound.PlayerState(), CMP3Player::StateRunning);
    // Three ends: 2, 0 (1 cannot play), 2, and 0 plays again; the single file played thrice.
    const std::vector<int> expected =
        files == 3 ? std::vector<int>{2, 0, 2, 0} : std::vector<int>{};
    EXPECT_EQ(Changes(sound.written), expected);
    sound.RunCommand(CMenuObjectSound::CommandStop, 0, nullptr);
  }
}

TEST_F(SoundObjectTest, NextAndPreviousWalkTheOtherTracksOnce) {
  Start({"tone.wav", "text.wav", "missing.wav", "tone.mp3"}, 1);
  ASSERT_EQ(sound_.PlayTrack(0), 1);
  struct Step {
    int command;
    int answer;
    int track;
  };
  const Step steps[] = {
      {CMenuObjectSound::CommandNext, 1, 3},
      {CMenuObjectSound::CommandNext, 1, 0},
      {CMenuObjectSound::CommandPrevious, 1, 3},
      {CMenuObjectSound::CommandPrevious, 1, 0},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(sound_.RunCommand(step.command, 0, nullptr), step.answer);
    EXPECT_EQ(sound_.GetCurrentTrack(), step.track);
    EXPECT_EQ(sound_.TrackVariable(), step.track);
  }
  // Without a loop the walk ends at the ends of the playlist.
  sound_.GetSettings().loop = 0;
  EXPECT_EQ(sound_.PreviousTrack(), 0);
  EXPECT_EQ(sound_.GetCurrentTrack(), 0);
}

TEST_F(SoundObjectTest, NothingPlayableAnswersZero) {
  Start({"text.wav", "missing.wav", "text.wav"}, 1);
  EXPECT_EQ(sound_.PlayTrack(0), 0);
  EXPECT_EQ(sound_.NextTrack(), 0);
  EXPECT_EQ(sound_.PreviousTrack(), 0);
  EXPECT_EQ(sound_.PlayTrack(3), 0); // past the end
  EXPECT_EQ(sound_.PlayTrack(-1), 0);
  EXPECT_EQ(sound_.GetCurrentTrack(), 0);
  EXPECT_EQ(sound_.TrackVariable(), 0);
}

TEST_F(SoundObjectTest, PauseResumeAndStop) {
  Start({"tone.wav", "tone.ogg"}, 0);
  struct Step {
    int command;
    int state;
  };
  const Step steps[] = {
      {CMenuObjectSound::CommandPauseOrResume, CMP3Player::StateRunning}, // stopped: plays
      {CMenuObjectSound::CommandPauseOrResume, CMP3Player::StatePaused},
      {CMenuObjectSound::CommandPauseOrResume, CMP3Player::StateRunning},
      {CMenuObjectSound::CommandPauseOrResume, CMP3Player::StatePaused},
      {CMenuObjectSound::CommandPlay, CMP3Player::StateRunning}, // the paused track runs on
      {CMenuObjectSound::CommandStop, CMP3Player::StateStopped},
      {CMenuObjectSound::CommandPlay, CMP3Player::StateRunning},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    EXPECT_EQ(sound_.RunCommand(step.command, 0, nullptr), 1);
    EXPECT_EQ(sound_.PlayerState(), step.state);
    EXPECT_EQ(sound_.GetCurrentTrack(), 0);
  }
  EXPECT_EQ(sound_.RunCommand(9, 0, nullptr), 0);
  EXPECT_EQ(sound_.RunCommand(0, 0, nullptr), 0);
}

TEST_F(SoundObjectTest, VolumeAndMuteKeepThePlayerAndTheFlagInStep) {
  sound_.GetSettings().volume = 98;
  Start({"tone.wav", "tone.ogg"}, 0);
  ASSERT_EQ(sound_.PlayTrack(0), 1);
  EXPECT_EQ(PlayerVolume(), SoundVolumeToPlayerVolume(98));
  struct Step {
    int command;
    int volume;
    bool muted;
    int playerVolume;
  };
  const Step steps[] = {
      {CMenuObjectSound::CommandVolumeUp, 100, false, kMp3VolumeFull}, // clamped to full
      {CMenuObjectSound::CommandMute, 100, true, kMp3VolumeSilent},
      // A volume change while muted is heard: the object is no longer muted.
      {CMenuObjectSound::CommandVolumeDown, 95, false, SoundVolumeToPlayerVolume(95)},
      {CMenuObjectSound::CommandMute, 95, true, kMp3VolumeSilent},
      {CMenuObjectSound::CommandMute, 95, false, SoundVolumeToPlayerVolume(95)},
      {CMenuObjectSound::CommandMute, 95, true, kMp3VolumeSilent},
      {CMenuObjectSound::CommandVolumeUp, 100, false, kMp3VolumeFull}, // clamped to full
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    EXPECT_EQ(sound_.RunCommand(step.command, 0, nullptr), 1);
    EXPECT_EQ(sound_.GetVolume(), step.volume);
    EXPECT_EQ(sound_.IsMuted(), step.muted);
    EXPECT_EQ(PlayerVolume(), step.playerVolume);
  }
  // A track that starts while muted stays silent.
  sound_.RunCommand(CMenuObjectSound::CommandMute, 0, nullptr);
  ASSERT_EQ(sound_.PlayTrack(1), 1);
  EXPECT_TRUE(sound_.IsMuted());
  EXPECT_EQ(PlayerVolume(), kMp3VolumeSilent);
  // The floor.
  for (int i = 0; i < 25; ++i) sound_.RunCommand(CMenuObjectSound::CommandVolumeDown, 0, nullptr);
  EXPECT_EQ(sound_.GetVolume(), 0);
  EXPECT_EQ(PlayerVolume(), kMp3VolumeSilent);
  // Entering the running mode again starts from the settings.
  sound_.RunCommand(CMenuObjectSound::CommandMute, 0, nullptr);
  sound_.SetRunMode(RunModeRunning, 1);
  EXPECT_EQ(sound_.GetVolume(), 98);
  EXPECT_FALSE(sound_.IsMuted());
}

TEST_F(SoundObjectTest, TheTrackVariablePlaysItsTrackAndFollowsEveryChange) {
  Start({"tone.wav", "tone.ogg", "tone.mp3"}, 0);
  CMenuVariable* variable = sound_.GetInnerVariable(InnerVariableCurTrackIndex);
  ASSERT_NE(variable, nullptr);
  CConstValue value;
  value.SetInt(1);
  variable->SetValue(value);
  EXPECT_EQ(sound_.GetCurrentTrack(), 1);
  EXPECT_EQ(sound_.PlayerState(), CMP3Player::StateRunning);
  EXPECT_EQ(sound_.TrackVariable(), 1);
  EXPECT_TRUE(sound_.written.empty()); // the object did not write back what it was told

  // A file given with the play command becomes track 0, and the variable says so.
  CExpressionString parameter(&sound_, TextCategoryPath, 1);
  parameter.AssignText(Wide(kAudio / "tone.wav"));
  EXPECT_EQ(sound_.RunCommand(CMenuObjectSound::CommandPlay, 1, &parameter), 1);
  EXPECT_EQ(sound_.GetCurrentTrack(), 0);
  EXPECT_EQ(sound_.TrackVariable(), 0);
  // Unused or empty parameters play the current track; a file that cannot play answers 0.
  parameter.AssignText(Wide(kAudio / "text.wav"));
  EXPECT_EQ(sound_.RunCommand(CMenuObjectSound::CommandPlay, 0, &parameter), 1);
  EXPECT_EQ(sound_.RunCommand(CMenuObjectSound::CommandPlay, 1, &parameter), 0);
  parameter.AssignText(u"");
  EXPECT_EQ(sound_.RunCommand(CMenuObjectSound::CommandPlay, 1, &parameter), 1);

  // A new run starts at track 0, in the variable too.
  ASSERT_EQ(sound_.PlayTrack(2), 1);
  sound_.SetRunMode(RunModeRunning, 1);
  EXPECT_EQ(sound_.GetCurrentTrack(), 0);
  EXPECT_EQ(sound_.TrackVariable(), 0);
}

TEST_F(SoundObjectTest, FollowsItsOwnerAndTakesCommandsOnlyWhileRunning) {
  sound_.GetSettings().autoPlay = 1;
  Start({"tone.ogg"}, 1);
  sound_.FireEvent(ObjectEventActivated, nullptr); // not from its owner
  EXPECT_EQ(sound_.PlayerState(), CMP3Player::StateNoFile);
  sound_.Activate();
  EXPECT_EQ(sound_.PlayerState(), CMP3Player::StateRunning);
  sound_.FireEvent(ObjectEventWindowHidden, &owner_);
  EXPECT_EQ(sound_.PlayerState(), CMP3Player::StateStopped);
  sound_.FireEvent(ObjectEventProjectStart, &owner_);
  EXPECT_EQ(sound_.PlayerState(), CMP3Player::StateRunning);
  sound_.Deactivate();
  EXPECT_EQ(sound_.PlayerState(), CMP3Player::StateStopped);

  sound_.GetSettings().autoPlay = 0;
  sound_.FireEvent(ObjectEventWindowShown, &owner_);
  EXPECT_EQ(sound_.PlayerState(), CMP3Player::StateStopped);

  ASSERT_EQ(sound_.PlayTrack(0), 1);
  sound_.SetRunMode(RunModeStopped, 1); // leaving the run stops and detaches the player
  EXPECT_EQ(sound_.PlayerState(), CMP3Player::StateStopped);
  EXPECT_EQ(sound_.GetPlayer()->GetNotify(), nullptr);
  EXPECT_EQ(sound_.RunCommand(CMenuObjectSound::CommandPlay, 0, nullptr), 0);
  EXPECT_EQ(sound_.RunAction(nullptr), 0);
}

TEST_F(SoundObjectTest, RelativeFilesLieBelowTheProjectRootAndCommandsComeFromTheRecord) {
  CProject project;
  project.GetSettings().SetDiskRootFolder(Wide(kAudio));
  RecordingSound sound;
  sound.SetParent(&project);
  EXPECT_EQ(sound.ResolveSoundPath(u"tone.ogg"), Wide(kAudio) + u"\\tone.ogg");
  EXPECT_EQ(sound.ResolveSoundPath(Wide(kAudio / "tone.wav")), Wide(kAudio / "tone.wav"));
  sound.GetSettings().AddFile(u"tone.ogg");
  sound.SetRunMode(RunModeRunning, 1);
  EXPECT_EQ(sound.PlayTrack(0), 1);

  // A play command with a relative parameter file, read from the action record.
  CPrtActSoundActions action;
  action.command = CMenuObjectSound::CommandStop;
  EXPECT_EQ(sound.RunAction(&action), 1);
  EXPECT_EQ(sound.PlayerState(), CMP3Player::StateStopped);
  action.command = CMenuObjectSound::CommandPlay;
  action.useParameter = 1;
  action.GetParameter().SetText(u"tone.wav");
  EXPECT_EQ(sound.RunAction(&action), 1);
  EXPECT_EQ(sound.PlayerState(), CMP3Player::StateRunning);
  sound.SetRunMode(RunModeStopped, 1);
}

TEST(SoundObjectKind, MadeByTheFactoryWithItsTrackVariableAndStoredWithItsSettings) {
  auto made = CreateMenuObject(ObjectTypeSound, RECT{});
  auto* sound = dynamic_cast<CMenuObjectSound*>(made.get());
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->IsSound(), 1);
  EXPECT_EQ(sound->QueryCapability(4), 1);
  EXPECT_EQ(sound->GetPlayer(), nullptr); // no player before the project runs
  EXPECT_EQ(sound->PlayTrack(0), 0);
  ASSERT_NE(sound->GetInnerVariable(InnerVariableCurTrackIndex), nullptr);
  sound->GetSettings().AddFile(u"Sounds\\intro.ogg");
  sound->GetSettings().autoPlay = 1;
  sound->GetSettings().volume = 30;
  auto copy = sound->Clone();
  auto* copied = dynamic_cast<CMenuObjectSound*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(IsEqualGuid(copied->GetGuid(), sound->GetGuid()));
  ASSERT_EQ(copied->GetSettings().GetPlaylist().GetCount(), 1);
  EXPECT_EQ(copied->GetSettings().GetPlaylist().GetAt(0)->GetStoredText(), u"Sounds\\intro.ogg");
  EXPECT_EQ(copied->GetSettings().autoPlay, 1);
  EXPECT_EQ(copied->GetSettings().loop, 1);
  EXPECT_EQ(copied->GetSettings().volume, 30);
  EXPECT_NE(copied->GetInnerVariable(InnerVariableCurTrackIndex), nullptr);
}

} // namespace
