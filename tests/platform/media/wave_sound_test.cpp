/*
 * Embeds a real wave file as a WAVE resource in a small file on disk, then opens that file as a
 * module and plays the sound by its name.
 */
#include "platform/media/wave_sound.h"

#include "common/temp_folder.h"
#include "platform/media/audio_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace platform;

namespace {

TEST(WaveSoundTest, PlaysAWaveResourceOfAModule) {
  const test_common::TempFolder folder;
  const fs::path file = folder / "module.bin";
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // update opens the file.
  std::ofstream(file, std::ios::binary) << "code";
  std::vector<BYTE> wave;
  {
    std::ifstream in(fs::path(VANTOREL_TEST_DATA) / "audio" / "tone.wav", std::ios::binary);
    wave.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_FALSE(wave.empty());
  ResourceUpdate update;
  ASSERT_TRUE(update.Begin(file, false));
  ASSERT_TRUE(update.Update(ResourceId(u"WAVE"), ResourceId(u"TONE"), kResourceLanguageEnUs,
                            wave.data(), wave.size()));
  ASSERT_TRUE(update.End(false));

  ModuleResources module;
  ASSERT_TRUE(module.Open(file));
  // A missing name answers 0 with or without GStreamer, so this needs no availability check.
  EXPECT_EQ(PlayWaveResource(module, u"missing"), 0);
  if (AudioPlayer::IsAvailable()) {
    AudioPlayer::SetAudioSinkDescription("fakesink sync=true");
    // Stored as TONE and asked for as tone: the lookup ignores case.
    EXPECT_EQ(PlayWaveResource(module, u"tone"), 1);
    AudioPlayer::SetAudioSinkDescription("");
  }
}

} // namespace
