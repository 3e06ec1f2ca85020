// The audio player as its callers use it: states, answers, volumes and the end notice.
#include "model/mp3_player.h"

#include "common/event_loop.h"
#include "common/temp_folder.h"
#include "platform/base/encoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace fs = std::filesystem;
using platform::S_OK;
using test_common::RunEventLoopUntil;

namespace {

// The folder comes from a macro set by the build, so the tests do not depend on the directory they
// are started from.
const fs::path kAudio = fs::path(VANTOREL_TEST_DATA) / "audio";
// GStreamer's fakesink drops the samples, so no sound device is needed. With sync=true it still
// waits for each buffer's time on the clock; without that the tone could be over before a test has
// checked StateRunning.
constexpr const char* kRealTimeSink = "fakesink sync=true";

std::u16string Wide(const fs::path& path) {
  return platform::Utf8ToUtf16(path.string());
}

// Records every event with the player's state at the time it arrives.
struct RecordingSink : IMP3Notify {
  // Has to be set before the first event arrives, because OnPlayerNotify follows this pointer
  // without checking it.
  CMP3Player* player = nullptr;
  std::vector<std::pair<int, int>> events; // code, state
  // The state is read inside the call. Reading it after the wait could not show whether the player
  // had stopped before or after it gave the notice.
  void OnPlayerNotify(int code) override { events.emplace_back(code, player->GetState()); }
};

class Mp3PlayerTest : public ::testing::Test {
protected:
  // The sink description is static, so it applies to players made later in the test, not to one
  // object. A skip here keeps the test body from running, but TearDown still runs.
  void SetUp() override {
    if (!platform::AudioPlayer::IsAvailable()) GTEST_SKIP() << "GStreamer is not installed";
    platform::AudioPlayer::SetAudioSinkDescription(kRealTimeSink);
  }
  void TearDown() override { platform::AudioPlayer::SetAudioSinkDescription({}); }
};

class Mp3PlayerFileTest : public Mp3PlayerTest,
                          public ::testing::WithParamInterface<const char*> {};

// Runs once for each file named in the instantiation below, so both formats have to pass through
// the same states and give the same notice.
TEST_P(Mp3PlayerFileTest, OpensPlaysAndReportsTheEndAfterStopping) {
  CMP3Player player;
  RecordingSink sink;
  sink.player = &player;
  player.SetNotify(&sink);
  EXPECT_EQ(player.GetState(), CMP3Player::StateNoFile);

  ASSERT_EQ(player.Open(Wide(kAudio / GetParam())), S_OK);
  EXPECT_EQ(player.GetState(), CMP3Player::StateStopped);
  EXPECT_EQ(player.SetVolume(SoundVolumeToPlayerVolume(50)), S_OK);
  EXPECT_EQ(player.Play(), 1);
  EXPECT_EQ(player.GetState(), CMP3Player::StateRunning);
  EXPECT_EQ(player.Play(), 1); // running already: nothing changes
  // The loop has to run here for the notice to come in. The ASSERT also guards front() below,
  // which must not be called on an empty vector.
  ASSERT_TRUE(RunEventLoopUntil([&] { return !sink.events.empty(); }));
  // The sink hears of the end after the player has stopped.
  EXPECT_EQ(sink.events.front(), std::make_pair(kMp3EventComplete, int(CMP3Player::StateStopped)));
  EXPECT_EQ(player.GetState(), CMP3Player::StateStopped);
}

INSTANTIATE_TEST_SUITE_P(WavAndMp3, Mp3PlayerFileTest, ::testing::Values("tone.wav", "tone.mp3"));

TEST_F(Mp3PlayerTest, AnswersOfEachStateFollowTheStateTable) {
  CMP3Player player;
  // No file: play does nothing and answers 1; the others have nothing to do.
  EXPECT_EQ(player.Play(), 1);
  EXPECT_EQ(player.Stop(), S_OK);
  EXPECT_EQ(player.Pause(), S_OK);
  EXPECT_EQ(player.Resume(), S_OK);
  EXPECT_EQ(player.GetState(), CMP3Player::StateNoFile);

  ASSERT_EQ(player.Open(Wide(kAudio / "tone.wav")), S_OK);
  EXPECT_EQ(player.Pause(), S_OK); // stopped: not paused
  EXPECT_EQ(player.GetState(), CMP3Player::StateStopped);
  EXPECT_EQ(player.Play(), 1);
  EXPECT_EQ(player.Resume(), S_OK); // running: nothing to resume
  EXPECT_EQ(player.GetState(), CMP3Player::StateRunning);
  EXPECT_EQ(player.Pause(), S_OK);
  EXPECT_EQ(player.GetState(), CMP3Player::StatePaused);
  EXPECT_EQ(player.Resume(), S_OK);
  EXPECT_EQ(player.GetState(), CMP3Player::StateRunning);
  EXPECT_EQ(player.Pause(), S_OK);
  EXPECT_EQ(player.Play(), 1); // paused: play runs on
  EXPECT_EQ(player.GetState(), CMP3Player::StateRunning);
  EXPECT_EQ(player.Stop(), S_OK);
  EXPECT_EQ(player.GetState(), CMP3Player::StateStopped);
  player.Close();
  EXPECT_EQ(player.GetState(), CMP3Player::StateNoFile);
}

// Each round first gets a good file playing, so a failed Open has to give up a running file and
// not merely leave an empty player empty. The same player goes through all the cases, which shows
// that one failure does not spoil the next Open.
TEST_F(Mp3PlayerTest, FailedOpensLeaveNoFileAndTheNextOpenWorks) {
  struct Case {
    fs::path path;
    HRESULT expected;
  };
  // The web address expects the same answer as a missing file: Open takes its text as a file path.
  const Case cases[] = {
      {kAudio / "missing.mp3", kMp3FileNotFound},
      {kAudio / "text.wav", kMp3UnsupportedStream},
      {fs::path("http://localhost/tone.mp3"), kMp3FileNotFound},
  };
  CMP3Player player;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    ASSERT_EQ(player.Open(Wide(kAudio / "tone.mp3")), S_OK);
    ASSERT_EQ(player.Play(), 1);
    EXPECT_EQ(player.Open(Wide(c.path)), c.expected);
    EXPECT_EQ(player.GetState(), CMP3Player::StateNoFile);
    EXPECT_EQ(player.Play(), 1); // without a file: nothing plays
    EXPECT_EQ(player.GetState(), CMP3Player::StateNoFile);
  }
  // Attached only after the failing rounds, so the wait below can be met only by an event that
  // comes after this point.
  RecordingSink sink;
  sink.player = &player;
  player.SetNotify(&sink);
  ASSERT_EQ(player.Open(Wide(kAudio / "tone.wav")), S_OK);
  ASSERT_EQ(player.Play(), 1);
  EXPECT_TRUE(RunEventLoopUntil([&] { return !sink.events.empty(); }));
}

TEST_F(Mp3PlayerTest, StoredPathsWithBackslashesAndAnotherCaseFindTheFile) {
  const test_common::TempFolder temp;
  const fs::path folder = temp / "Sounds";
  fs::create_directories(folder);
  fs::copy_file(kAudio / "tone.wav", folder / "Tone.WAV", fs::copy_options::overwrite_existing);
  // The file on disk is Sounds/Tone.WAV, while the stored text ends in \sounds\TONE.wav. Both the
  // separators and the case differ, so on a file system that tells case apart, opening the text as
  // it stands would fail.
  std::u16string stored = Wide(folder.parent_path()) + u"\\sounds\\TONE.wav";
  CMP3Player player;
  EXPECT_EQ(player.Open(stored), S_OK);
  player.Close();
}

TEST_F(Mp3PlayerTest, VolumeIsClampedAndTakenInHundredthsOfADecibel) {
  CMP3Player player;
  // The range is -10000 to 0: 500 ends at 0 and -20000 at -10000. Both calls answer S_OK, so a
  // value out of range is not an error.
  EXPECT_EQ(player.SetVolume(500), S_OK);
  EXPECT_EQ(player.GetVolume(), 0);
  EXPECT_EQ(player.SetVolume(-20000), S_OK);
  EXPECT_EQ(player.GetVolume(), -10000);

  // -20 dB is a tenth of the amplitude in the decoded samples.
  const test_common::TempFolder temp;
  const fs::path capture = temp / "capture.raw";
  // Plays the tone at one volume into a raw file and returns the largest absolute sample, or -1
  // when opening or playing fails. The old capture is removed first so that a failed run cannot be
  // measured by the samples of the run before. The sink is described before the player is made,
  // and the player is closed before its file is read.
  auto peakAt = [&](int volume) {
    fs::remove(capture);
    platform::AudioPlayer::SetAudioSinkDescription(
        "audioconvert ! audio/x-raw,format=S16LE,channels=1 ! filesink location=\"" +
        capture.string() + "\"");
    CMP3Player p;
    RecordingSink sink;
    sink.player = &p;
    p.SetNotify(&sink);
    if (p.Open(Wide(kAudio / "tone.wav")) != S_OK) return -1;
    p.SetVolume(volume);
    p.Play();
    if (!RunEventLoopUntil([&] { return !sink.events.empty(); })) return -1;
    p.Close();
    std::ifstream in(capture, std::ios::binary);
    int peak = 0;
    char bytes[2];
    while (in.read(bytes, 2)) {
      // The samples are little-endian, low byte first. Each byte goes through uint8_t because a
      // plain char may be signed, and a low byte such as 0x80 would then fill the high bits with
      // ones. Bytes 00 80 give -32768, whose absolute value 32768 fits only because it is taken as
      // an int.
      const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[0]) |
                                               (static_cast<uint8_t>(bytes[1]) << 8));
      peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
  };
  const int full = peakAt(0);
  const int tenth = peakAt(-2000);
  const int silent = peakAt(-10000);
  // The lower limit rules out the -1 of a failed run and keeps rounding small beside the ratio: a
  // peak of 8000 has to come down to about 800.
  ASSERT_GT(full, 8000);
  EXPECT_NEAR(static_cast<double>(tenth) / full, 0.1, 0.01);
  EXPECT_EQ(silent, 0);
}

// A plain TEST without the fixture, because the mapping needs no player; it runs even where
// GStreamer is absent. Volumes below 0 give the value for 0 and those above 100 the value for 100.
// The 21 for 100 lies above the player's own upper limit of 0, so SetVolume would still cut it.
TEST(Mp3PlayerVolume, SoundVolumesMapOnTheLogarithmicScale) {
  const std::pair<int, int> cases[] = {
      {0, -10000}, {50, -1462}, {99, 0}, {100, 21}, {-1, -10000}, {-50, -10000}, {1000, 21},
  };
  for (auto [volume, expected] : cases) {
    EXPECT_EQ(SoundVolumeToPlayerVolume(volume), expected) << volume;
  }
}

// The sink owns the player and destroys it while the player is calling it, so after the notice the
// player must not touch its own members.
TEST_F(Mp3PlayerTest, ASinkMayDeleteThePlayerFromTheEndNotice) {
  struct DeletingSink : IMP3Notify {
    std::unique_ptr<CMP3Player> player;
    bool notified = false;
    void OnPlayerNotify(int) override {
      player.reset();
      // Set after the reset, so the wait below ends only once the destructor has returned.
      notified = true;
    }
  } sink;
  sink.player = std::make_unique<CMP3Player>();
  sink.player->SetNotify(&sink);
  ASSERT_EQ(sink.player->Open(Wide(kAudio / "tone.mp3")), S_OK);
  ASSERT_EQ(sink.player->Play(), 1);
  EXPECT_TRUE(RunEventLoopUntil([&] { return sink.notified; }));
  EXPECT_EQ(sink.player, nullptr);
}

} // namespace
