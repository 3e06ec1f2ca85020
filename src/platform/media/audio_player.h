#pragma once
// Plays one local sound file at a time through GStreamer's playbin, without any window. Opening
// prerolls the file to paused and waits for it (a bounded wait), so that the caller learns at
// once whether the file can be played. Stream events (the end of the stream, a failure while
// playing) are read from the pipeline's bus by the event loop of the GUI thread and handed to the
// event handler there; nothing is called from GStreamer's own threads.
//
// The audio goes to the system's default output (autoaudiosink). The environment variable
// VANTOREL_AUDIO_SINK, or SetAudioSinkDescription, names another sink by a pipeline description
// ("fakesink sync=true" in the tests, which run without sound hardware).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// Stream events reported to the event handler.
inline constexpr int kAudioEventComplete = 1;   // the end of the stream was reached
inline constexpr int kAudioEventErrorAbort = 3; // playing stopped on a failure

enum class AudioOpenResult {
  Ok,
  NotFound,    // no regular file at the path
  NotAudio,    // the file holds no stream that can be played as audio
  Timeout,     // the preroll did not finish in time
  NoFramework, // GStreamer or playbin is not available
};

class AudioPlayer {
public:
  AudioPlayer();
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // Whether GStreamer and playbin can be used at all.
  static bool IsAvailable();

  // Drops the current file, then loads the local file at path and prerolls it to paused. On any
  // failure nothing of the new pipeline is kept and the player has no file.
  AudioOpenResult Open(const std::filesystem::path& path);
  // Drops the current file (nothing when there is none).
  void Close();
  bool IsOpen() const;

  // Each answers false when there is no file or the pipeline refused the change.
  bool Play();  // runs from the current position
  bool Pause(); // keeps the position
  bool Stop();  // back to the start; the output device is released until the next Play

  // Linear amplitude factor, 0 silence, 1 full; kept for the files opened later too.
  void SetVolume(double linear);
  double GetVolume() const;

  // Called on the GUI thread with kAudioEvent... codes. The handler may close, open or destroy
  // the player.
  void SetEventHandler(std::function<void(int)> handler);
  // Reads the pending bus messages now and reports their events (the event loop does this by
  // itself whenever messages arrive).
  void ProcessEvents();

  // The longest wait of Open, in milliseconds (5000 unless changed).
  static void SetPrerollTimeout(int milliseconds);
  // A pipeline description of the audio sink to use in place of the default; empty restores the
  // default (VANTOREL_AUDIO_SINK when set, else autoaudiosink).
  static void SetAudioSinkDescription(std::string description);

private:
  struct Pipeline;
  void ReleasePipeline();
  // Asks the pipeline for a GstState; false without a pipeline or when it refuses.
  bool SetPipelineState(int state);

  std::unique_ptr<Pipeline> pipeline_;
  std::function<void(int)> handler_;
  double volume_ = 1.0;
  unsigned generation_ = 0;
  std::shared_ptr<bool> alive_;
};

} // namespace platform
