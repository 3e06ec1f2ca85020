#pragma once
// The audio player of the sound records, the play-sound action and the sound object: one sound
// file at a time, without a window, answering as the callers expect (HRESULT codes, volumes in
// hundredths of a decibel) and reporting stream events to a sink on the GUI thread.

#include "platform/media/audio_player.h"
#include "platform/base/types.h"
#include "platform/base/window_handle.h"

#include <string>

// Stream event codes passed to IMP3Notify.
inline constexpr int kMp3EventComplete = 1;   // the end of the file was reached
inline constexpr int kMp3EventErrorAbort = 3; // playing stopped on a failure

// Failures that Open answers.
inline constexpr HRESULT kMp3FileNotFound = static_cast<HRESULT>(0x80070002u);
inline constexpr HRESULT kMp3UnsupportedStream = static_cast<HRESULT>(0x8004022Fu);
inline constexpr HRESULT kMp3Timeout = static_cast<HRESULT>(0x800705B4u);
inline constexpr HRESULT kMp3NoPlayer = static_cast<HRESULT>(0x80040154u);

// The quietest and the loudest volume, in hundredths of a decibel.
inline constexpr int kMp3VolumeSilent = -10000;
inline constexpr int kMp3VolumeFull = 0;

// The sink of a player's stream events.
class IMP3Notify {
public:
  virtual ~IMP3Notify() = default;
  virtual void OnPlayerNotify(int eventCode) = 0;
};

class CMP3Player {
public:
  enum State : int {
    StateStopped = 0,
    StateRunning = 1,
    StatePaused = 2,
    StateNoFile = 3,
  };

  // The owner window is kept for callers that pass one; no caller does, and no window message
  // is sent to it.
  explicit CMP3Player(HWND owner = nullptr);
  virtual ~CMP3Player();
  CMP3Player(const CMP3Player&) = delete;
  CMP3Player& operator=(const CMP3Player&) = delete;

  // Closes the current file, then loads the local file at path ("\" separators, any case) and
  // prepares it to play: 0 on success (state stopped), else a failure code with the state left
  // at no file. A path is always a file, never an address.
  HRESULT Open(const std::u16string& path);
  // Stopped or paused: runs the file, 1 on success, else the failure. Running or without a
  // file: does nothing and answers 1.
  HRESULT Play();
  // Running or paused: stops (the next Play starts from the beginning). 0, or the failure.
  HRESULT Stop();
  // Running: pauses. 0, or the failure.
  HRESULT Pause();
  // Paused: runs on. 0, or the failure.
  HRESULT Resume();
  // Clamps to -10000..0 hundredths of a decibel and applies it (to later files as well).
  HRESULT SetVolume(int volume);
  // Drops the file (nothing without one).
  void Close();

  int GetState() const { return state_; }
  int GetVolume() const { return volume_; }
  HWND GetOwnerWindow() const { return owner_; }
  void SetNotify(IMP3Notify* sink) { sink_ = sink; }
  IMP3Notify* GetNotify() const { return sink_; }

  // Reads the pending stream events now (the event loop does this by itself).
  void ProcessGraphEvents();

private:
  void OnStreamEvent(int code);
  void OnComplete();

  int state_ = StateNoFile;
  HWND owner_ = nullptr;
  int volume_ = kMp3VolumeFull;
  IMP3Notify* sink_ = nullptr;
  platform::AudioPlayer player_;
};

// The player volume, in hundredths of a decibel, of a volume 0..100 on the logarithmic scale
// log(v + 1) / log(100) x 10000 - 10000, truncated (0 gives -10000, 50 gives -1462, 99 gives 0,
// 100 slightly more than 0). Volumes outside 0..100 count as the nearest end.
int SoundVolumeToPlayerVolume(int volume);
