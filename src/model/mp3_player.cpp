/*
 * Plays one file at a time by wrapping the platform's audio player in a state machine. Open leads
 * from no file to stopped, Play, Pause, Resume and Stop move between stopped, running and paused,
 * and Close leads back to no file. The playback calls change the state only after the platform
 * call succeeds. Stream events arrive through the handler set in the constructor, which updates
 * the state before it tells the sink.
 */
#include "model/mp3_player.h"

#include "platform/base/fs_path.h"

#include <algorithm>
#include <cmath>

using platform::E_FAIL;
using platform::S_OK;
using platform::SUCCEEDED;

namespace {

// Hundredths of a decibel as a linear amplitude factor; the quietest volume is silence.
double ToLinearVolume(int hundredthsOfDecibel) {
  if (hundredthsOfDecibel <= kMp3VolumeSilent) return 0.0;
  // Twenty decibels are a factor of ten in amplitude: -2000 gives 0.1 and 0 gives 1.0.
  return std::pow(10.0, hundredthsOfDecibel / 2000.0);
}

HRESULT ToHresult(platform::AudioOpenResult result) {
  switch (result) {
  case platform::AudioOpenResult::Ok:
    return S_OK;
  case platform::AudioOpenResult::NotFound:
    return kMp3FileNotFound;
  case platform::AudioOpenResult::NotAudio:
    return kMp3UnsupportedStream;
  case platform::AudioOpenResult::Timeout:
    return kMp3Timeout;
  case platform::AudioOpenResult::NoFramework:
    break;
  }
  return kMp3NoPlayer;
}

} // namespace

CMP3Player::CMP3Player(HWND owner) : owner_(owner) {
  player_.SetEventHandler([this](int code) { OnStreamEvent(code); });
}

CMP3Player::~CMP3Player() {
  // The handler captures this, so it is removed first and no event can reach a player that is
  // being destroyed.
  player_.SetEventHandler({});
  if (state_ != StateNoFile) Close();
  owner_ = nullptr;
}

HRESULT CMP3Player::Open(const std::u16string& path) {
  if (state_ != StateNoFile) Close();
  const HRESULT result = ToHresult(player_.Open(platform::ResolveFsPath(path)));
  if (SUCCEEDED(result)) state_ = StateStopped;
  return result;
}

HRESULT CMP3Player::Play() {
  if (state_ != StateStopped && state_ != StatePaused) return 1;
  if (!player_.Play()) return E_FAIL;
  state_ = StateRunning;
  return 1;
}

HRESULT CMP3Player::Stop() {
  if (state_ != StateRunning && state_ != StatePaused) return S_OK;
  if (!player_.Stop()) return E_FAIL;
  state_ = StateStopped;
  return S_OK;
}

HRESULT CMP3Player::Pause() {
  if (state_ != StateRunning) return S_OK;
  if (!player_.Pause()) return E_FAIL;
  state_ = StatePaused;
  return S_OK;
}

HRESULT CMP3Player::Resume() {
  if (state_ != StatePaused) return S_OK;
  if (!player_.Play()) return E_FAIL;
  state_ = StateRunning;
  return S_OK;
}

HRESULT CMP3Player::SetVolume(int volume) {
  volume_ = std::clamp(volume, kMp3VolumeSilent, kMp3VolumeFull);
  player_.SetVolume(ToLinearVolume(volume_));
  return S_OK;
}

void CMP3Player::Close() {
  if (state_ == StateNoFile) return;
  // A failed Stop is ignored, since the file is dropped and the state becomes no file either way.
  if (state_ == StateRunning) Stop();
  player_.Close();
  state_ = StateNoFile;
}

void CMP3Player::ProcessGraphEvents() {
  player_.ProcessEvents();
}

void CMP3Player::OnStreamEvent(int code) {
  if (code == kMp3EventComplete) {
    // The state is already stopped when the sink hears of the end, so the sink can call Play at
    // once.
    OnComplete();
  } else if (code == kMp3EventErrorAbort && state_ != StateNoFile) {
    // The pipeline has stopped by itself; a later Play tries the file again.
    state_ = StateStopped;
  }
  // The sink may open another file or delete this player: nothing here runs after it.
  if (sink_) sink_->OnPlayerNotify(code);
}

void CMP3Player::OnComplete() {
  Stop();
}

int SoundVolumeToPlayerVolume(int volume) {
  const int v = std::clamp(volume, 0, 100);
  // Adding 1 keeps the logarithm defined at 0. For 9 the quotient is 0.5, which gives -5000; 100
  // gives 21, which SetVolume clamps to 0.
  return static_cast<int>(std::log(v + 1.0) / std::log(100.0) * 10000.0 - 10000.0);
}
