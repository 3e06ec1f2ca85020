// The audio player on real files, with sinks that need no sound hardware.
#include "platform/media/audio_player.h"

#include "common/event_loop.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::AudioOpenResult;
using platform::AudioPlayer;
using test_common::RunEventLoopFor;
using test_common::RunEventLoopUntil;

namespace {

// The fixture root comes from the build as VANTOREL_TEST_DATA, so the tests do not depend on the
// directory they are started from.
const fs::path kAudio = fs::path(VANTOREL_TEST_DATA) / "audio";
// With sync=true the sink takes buffers at clock speed, so playing lasts as long as the sound. The
// pause test needs this: an unsynchronised sink could reach the end before the pause took hold.
constexpr const char* kRealTimeSink = "fakesink sync=true";

// The sink description and the preroll timeout are static settings of AudioPlayer, shared by all
// players in the process. The fixture sets the sink before each test and puts both back
// afterwards, so a test may change them freely.
class AudioPlayerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and the test body does not run, but GoogleTest still calls
    // TearDown, which therefore must not rely on the line below having run.
    if (!AudioPlayer::IsAvailable()) GTEST_SKIP() << "GStreamer with playbin is not installed";
    AudioPlayer::SetAudioSinkDescription(kRealTimeSink);
  }
  void TearDown() override {
    AudioPlayer::SetAudioSinkDescription({});
    AudioPlayer::SetPrerollTimeout(5000);
  }
};

// Plays a file to its end with a sink that writes the decoded samples (16-bit mono) to a file,
// and answers the largest sample magnitude. The volume is set before the file is opened, or
// after it has prerolled.
enum class VolumeSet { BeforeOpen, AfterOpen };
// Answers -1 when opening, playing or waiting for the end fails, and also when the capture holds
// no whole sample. Silence answers 0, so a caller that expects 0 cannot mistake a failed run for a
// silent one.
int PeakOfPlayback(const fs::path& file, double volume, VolumeSet when = VolumeSet::BeforeOpen) {
  // Declared outside the player's block, so the folder outlives the player that writes into it and
  // is still there when the capture is read.
  const test_common::TempFolder temp;
  const fs::path capture = temp / (file.filename().string() + ".raw");
  // Conversion and resampling let a file of another format or channel count reach the fixed 16-bit
  // mono caps that the loop below decodes. The quotes keep a path with spaces as one value. By
  // default filesink does not wait for the clock, so this runs faster than real time.
  AudioPlayer::SetAudioSinkDescription(
      "audioconvert ! audioresample ! audio/x-raw,format=S16LE,channels=1 ! filesink location=\"" +
      capture.string() + "\"");
  int peak = -1;
  {
    AudioPlayer player;
    int completed = 0;
    // The comparison adds 1 for an end notice and 0 for any other event code.
    player.SetEventHandler([&](int code) { completed += code == platform::kAudioEventComplete; });
    if (when == VolumeSet::BeforeOpen) player.SetVolume(volume);
    if (player.Open(file) != AudioOpenResult::Ok) return -1;
    if (when == VolumeSet::AfterOpen) player.SetVolume(volume);
    if (!player.Play()) return -1;
    if (!RunEventLoopUntil([&] { return completed > 0; })) return -1;
    // Closed, and then destroyed with the block, before the capture is read, so that no player is
    // still writing to the file.
    player.Close();
  }
  std::ifstream in(capture, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Testing i + 1 skips an odd last byte and also handles an empty capture without wrapping below
  // zero.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // Samples are little-endian: bytes 0x00 0x80 give 0x8000, which is -32768. Without the uint8_t
    // casts a negative low byte would be sign-extended and its ones would overwrite the high byte.
    const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                             (static_cast<uint8_t>(bytes[i + 1]) << 8));
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  }
  AudioPlayer::SetAudioSinkDescription(kRealTimeSink);
  return peak;
}

// Runs its tests once per fixture name; the parameter is a file name inside kAudio.
class AudioPlayerFileTest : public AudioPlayerTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(AudioPlayerFileTest, PlaysToTheEndReportsItOnceAndPlaysAgainAfterStop) {
  AudioPlayer player;
  std::vector<int> events;
  player.SetEventHandler([&](int code) { events.push_back(code); });
  ASSERT_EQ(player.Open(kAudio / GetParam()), AudioOpenResult::Ok);
  EXPECT_TRUE(player.IsOpen());
  // Opening prerolls only: nothing is reported until the file plays.
  RunEventLoopFor(50);
  EXPECT_TRUE(events.empty());

  ASSERT_TRUE(player.Play());
  ASSERT_TRUE(RunEventLoopUntil([&] { return !events.empty(); }));
  // Time for a wrong second notice to arrive before the list is compared.
  RunEventLoopFor(50);
  EXPECT_EQ(events, std::vector<int>{platform::kAudioEventComplete});

  // Stopped, the file starts again from its beginning.
  ASSERT_TRUE(player.Stop());
  ASSERT_TRUE(player.Play());
  // The list is not cleared between the runs, so the second end makes it two entries long.
  ASSERT_TRUE(RunEventLoopUntil([&] { return events.size() == 2; }));
  EXPECT_EQ(events.back(), platform::kAudioEventComplete);
}

TEST_P(AudioPlayerFileTest, DecodesRealSamplesAndScalesThemByTheVolume) {
  const int full = PeakOfPlayback(kAudio / GetParam(), 1.0);
  const int tenth = PeakOfPlayback(kAudio / GetParam(), 0.1);
  // Also guards the divisions below: a failed run (-1) or a silent one (0) stops the test here.
  ASSERT_GT(full, 8000) << "the fixture is a loud sine";
  // Volume is a linear factor on the samples: with a full peak of 10000, the quiet peak has to lie
  // between 900 and 1100.
  EXPECT_NEAR(static_cast<double>(tenth) / full, 0.1, 0.01);
  EXPECT_EQ(PeakOfPlayback(kAudio / GetParam(), 0.0), 0);
  // A prerolled file takes a new volume from its first sample on.
  const int tenthAfterOpen = PeakOfPlayback(kAudio / GetParam(), 0.1, VolumeSet::AfterOpen);
  EXPECT_NEAR(static_cast<double>(tenthAfterOpen) / full, 0.1, 0.01);
  EXPECT_EQ(PeakOfPlayback(kAudio / GetParam(), 0.0, VolumeSet::AfterOpen), 0);
}

INSTANTIATE_TEST_SUITE_P(WavAndMp3, AudioPlayerFileTest, ::testing::Values("tone.wav", "tone.mp3"));

TEST_F(AudioPlayerTest, RefusesWhatIsNoLocalAudioFileAndKeepsNothingOfIt) {
  struct Case {
    fs::path path;
    AudioOpenResult expected;
  };
  // A path that is not an existing regular file answers NotFound, while an existing file without
  // sound answers NotAudio, whatever its extension says.
  const Case cases[] = {
      {kAudio / "missing.wav", AudioOpenResult::NotFound},
      {kAudio, AudioOpenResult::NotFound}, // a folder
      {fs::path(), AudioOpenResult::NotFound},
      {"http://localhost/tone.wav", AudioOpenResult::NotFound}, // never an address
      {kAudio / "text.wav", AudioOpenResult::NotAudio},
      {fs::path(VANTOREL_TEST_DATA) / "images" / "picture.png", AudioOpenResult::NotAudio},
  };
  AudioPlayer player;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    // A good file first: a failed open also drops the file that was loaded before.
    ASSERT_EQ(player.Open(kAudio / "tone.wav"), AudioOpenResult::Ok);
    EXPECT_EQ(player.Open(c.path), c.expected);
    EXPECT_FALSE(player.IsOpen());
    // With nothing loaded, the three controls report failure by their result.
    EXPECT_FALSE(player.Play());
    EXPECT_FALSE(player.Pause());
    EXPECT_FALSE(player.Stop());
  }
}

TEST_F(AudioPlayerTest, APrerollThatNeverEndsTimesOutAndTheNextOpenStartsClean) {
  // Shortened so that the test does not sit out the normal wait; TearDown restores it.
  AudioPlayer::SetPrerollTimeout(200);
  // The valve drops every buffer, so the sink never gets one to preroll on.
  AudioPlayer::SetAudioSinkDescription("valve drop=true ! fakesink");
  AudioPlayer player;
  int completed = 0;
  player.SetEventHandler([&](int code) { completed += code == platform::kAudioEventComplete; });
  EXPECT_EQ(player.Open(kAudio / "tone.wav"), AudioOpenResult::Timeout);
  EXPECT_FALSE(player.IsOpen());

  // The player already exists here, so a new sink description has to take effect at the next Open
  // and not at construction.
  AudioPlayer::SetAudioSinkDescription(kRealTimeSink);
  ASSERT_EQ(player.Open(kAudio / "tone.mp3"), AudioOpenResult::Ok);
  ASSERT_TRUE(player.Play());
  // Exactly one end: the attempt that timed out must not add a notice of its own.
  EXPECT_TRUE(RunEventLoopUntil([&] { return completed == 1; }));
}

TEST_F(AudioPlayerTest, AnUnusableSinkDescriptionFailsTheOpen) {
  AudioPlayer::SetAudioSinkDescription("no_such_element_here");
  AudioPlayer player;
  // A sink that cannot be built is reported as a framework problem, not as a fault of the good
  // audio file.
  EXPECT_EQ(player.Open(kAudio / "tone.wav"), AudioOpenResult::NoFramework);
  EXPECT_FALSE(player.IsOpen());
}

TEST_F(AudioPlayerTest, PauseAndResumeKeepPlayingToTheEnd) {
  AudioPlayer player;
  int completed = 0;
  player.SetEventHandler([&](int code) { completed += code == platform::kAudioEventComplete; });
  ASSERT_EQ(player.Open(kAudio / "tone.wav"), AudioOpenResult::Ok);
  ASSERT_TRUE(player.Play());
  ASSERT_TRUE(player.Pause());
  RunEventLoopFor(400); // longer than the file: paused, it cannot end
  EXPECT_EQ(completed, 0);
  ASSERT_TRUE(player.Play());
  EXPECT_TRUE(RunEventLoopUntil([&] { return completed == 1; }));
}

TEST_F(AudioPlayerTest, TheHandlerMayOpenTheNextFileOrDestroyThePlayer) {
  // A two-file playlist driven from the end notice.
  AudioPlayer player;
  std::vector<int> ends;
  const fs::path files[] = {kAudio / "tone.wav", kAudio / "tone.mp3"};
  // Starts at 1 because files[0] is opened by hand below.
  size_t next = 1;
  player.SetEventHandler([&](int code) {
    ends.push_back(code);
    // At the second end next is 2, so nothing more is opened and the list stays at two entries.
    if (next < std::size(files)) {
      // Open is called from inside the notice of the same player, so the player must be ready to
      // drop its current file while it reports that file's end. A failing ASSERT here leaves only
      // the lambda.
      ASSERT_EQ(player.Open(files[next++]), AudioOpenResult::Ok);
      player.Play();
    }
  });
  ASSERT_EQ(player.Open(files[0]), AudioOpenResult::Ok);
  ASSERT_TRUE(player.Play());
  ASSERT_TRUE(RunEventLoopUntil([&] { return ends.size() == 2; }));
  RunEventLoopFor(50);
  EXPECT_EQ(ends.size(), 2u);

  auto owned = std::make_unique<AudioPlayer>();
  bool ended = false;
  owned->SetEventHandler([&](int) {
    // Destroys the player in the middle of its own callback. The next statement still uses a
    // capture, so the closure has to live until the call returns.
    owned.reset();
    ended = true;
  });
  ASSERT_EQ(owned->Open(files[0]), AudioOpenResult::Ok);
  ASSERT_TRUE(owned->Play());
  EXPECT_TRUE(RunEventLoopUntil([&] { return ended; }));
  EXPECT_EQ(owned, nullptr);
}

TEST_F(AudioPlayerTest, VolumeIsClampedToSilenceAndFull) {
  AudioPlayer player;
  EXPECT_EQ(player.GetVolume(), 1.0);
  player.SetVolume(2.5);
  EXPECT_EQ(player.GetVolume(), 1.0);
  player.SetVolume(-1.0);
  EXPECT_EQ(player.GetVolume(), 0.0);
  // NaN compares false with everything, so it passes through a plain range check; it must not show
  // up as the volume.
  player.SetVolume(std::nan(""));
  EXPECT_EQ(player.GetVolume(), 0.0);
}

} // namespace
