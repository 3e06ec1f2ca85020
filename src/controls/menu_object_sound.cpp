/*
 * Drives one audio player through a playlist. Commands, owner events, writes to the track variable
 * and the end-of-file notice lead to PlayTrack or straight to the player, which exists only once
 * SetRunMode has entered running mode. SetCurrentTrack is the one place that moves currentTrack_,
 * so the published variable follows it. SyncInnerVariable marks that variable busy while writing
 * and ApplyInnerVariable ignores a busy one; without this pair, publishing a track would start
 * playing it.
 */
#include "controls/menu_object_sound.h"

#include "model/inner_variable_id.h"
#include "model/object_type_id.h"
#include "model/variable_value_type.h"
#include "objects/menu_ivariable.h"
#include "objects/object_command.h"
#include "objects/project.h"
#include "objects/variable_base.h"
#include "storage/string_utils.h"

#include <algorithm>

using platform::S_OK;

CMenuObjectSound::CMenuObjectSound() {
  SetTypeId(ObjectTypeSound);
  NewGuid();
  AddPropertyToList(&GetHead());
  AddPropertyToList(&settings_);
  CMenuObjectSound::CreateInnerVariables();
  Bind();
}

CMenuObjectSound::~CMenuObjectSound() {
  // Detached before the members are destroyed, so that the player cannot notify an object that is
  // already partly gone.
  if (player_) player_->SetNotify(nullptr);
}

void CMenuObjectSound::SetRunMode(int mode, int flag) {
  CMenuObject::SetRunMode(mode, 0);
  if (mode == RunModeRunning) {
    muted_ = false;
    volume_ = std::clamp(settings_.volume, 0, 100);
    // The old player is detached before the assignment below destroys it, so a late notice from it
    // cannot move the new run's track.
    if (player_) player_->SetNotify(nullptr);
    player_ = std::make_unique<CMP3Player>();
    player_->SetNotify(this);
    SetCurrentTrack(0);
  } else if (player_) {
    player_->Stop();
    player_->SetNotify(nullptr);
  }
}

void CMenuObjectSound::CreateInnerVariables() {
  DeleteInnerVariables();
  SetInnerVariable(InnerVariableCurTrackIndex,
                   std::make_unique<CMenuIVariable>(this, InnerVariableCurTrackIndex,
                                                    VariableInteger, -1, 255, nullptr, 0));
}

void CMenuObjectSound::SyncInnerVariable(int id) {
  if (id != InnerVariableCurTrackIndex) return;
  CMenuVariable* variable = GetInnerVariable(id);
  if (!variable) return;
  CConstValue value;
  value.SetInt(currentTrack_);
  VariableBusyScope busy(variable);
  variable->SetValue(value);
}

void CMenuObjectSound::ApplyInnerVariable(int id) {
  if (id != InnerVariableCurTrackIndex) return;
  CMenuVariable* variable = GetInnerVariable(id);
  if (!variable || IsVariableBusy(variable)) return;
  CConstValue value;
  variable->GetValue(value);
  PlayTrack(static_cast<int>(value.GetInt64()));
}

void CMenuObjectSound::OnOwnerActive() {
  if (player_ && settings_.autoPlay) PlayTrack(0);
}

void CMenuObjectSound::OnOwnerInactive() {
  if (player_) player_->Stop();
}

std::u16string CMenuObjectSound::ResolveSoundPath(const std::u16string& file) {
  CProject* project = GetProject();
  if (!project || file.empty()) return file;
  return CombinePath(project->GetSettings().GetDiskRootFolder(), file);
}

void CMenuObjectSound::SetCurrentTrack(int n) {
  currentTrack_ = n;
  SyncInnerVariable(InnerVariableCurTrackIndex);
}

int CMenuObjectSound::ApplyVolume() {
  // Muting leaves volume_ untouched, so un-muting returns to the same level.
  const int volume = muted_ ? kMp3VolumeSilent : SoundVolumeToPlayerVolume(volume_);
  return player_->SetVolume(volume) == S_OK ? 1 : 0;
}

int CMenuObjectSound::StartOpened() {
  // Set before Play, so that a muted object makes no sound at the start of a track. A refused
  // volume does not keep the file from playing.
  ApplyVolume();
  return player_->Play() == 1 ? 1 : 0;
}

int CMenuObjectSound::PlayTrack(int n) {
  if (!player_) return 0;
  // A paused current track goes on from where it stopped; opening the file again would lose the
  // position.
  if (n == currentTrack_ && player_->GetState() == CMP3Player::StatePaused) {
    return player_->Resume() == S_OK ? 1 : 0;
  }
  auto& playlist = settings_.GetPlaylist();
  if (n < 0 || n >= playlist.GetCount()) return 0;
  const int playing = player_->Open(ResolveSoundPath(playlist.GetAt(n)->GetValue())) == S_OK &&
                      StartOpened();
  if (playing) {
    SetCurrentTrack(n);
  } else {
    // The request may have come from a write to the variable, which then holds the refused number;
    // this puts back the track that is still current.
    SyncInnerVariable(InnerVariableCurTrackIndex);
  }
  return playing;
}

int CMenuObjectSound::StepTrack(int direction) {
  const int count = settings_.GetPlaylist().GetCount();
  const int from = currentTrack_;
  int playing = 0;
  // Every other track once; when the playlist loops the walk ends on the current track itself,
  // so that a playlist of one file plays it again.
  for (int step = 1; step <= count && !playing; ++step) {
    int n = from + direction * step;
    if (n < 0 || n >= count) {
      if (!settings_.loop) break;
      // Adding count first keeps the remainder from being negative. With 3 tracks, stepping back
      // from track 0 gives -1, -2, -3 and so tracks 2, 1, 0; stepping on from track 2 gives 3, 4,
      // 5 and again 0, 1, 2.
      n = (n + count) % count;
    }
    playing = PlayTrack(n);
  }
  SyncInnerVariable(InnerVariableCurTrackIndex);
  return playing;
}

int CMenuObjectSound::NextTrack() {
  return StepTrack(1);
}

int CMenuObjectSound::PreviousTrack() {
  return StepTrack(-1);
}

int CMenuObjectSound::TogglePause() {
  if (!player_) return 0;
  switch (player_->GetState()) {
  case CMP3Player::StateRunning:
    return player_->Pause() == S_OK ? 1 : 0;
  case CMP3Player::StatePaused:
    return player_->Resume() == S_OK ? 1 : 0;
  default:
    // Neither running nor paused: the current track is opened anew and starts from its beginning.
    return PlayTrack(currentTrack_);
  }
}

int CMenuObjectSound::ToggleMute() {
  if (!player_) return 0;
  muted_ = !muted_;
  return ApplyVolume();
}

void CMenuObjectSound::OnPlayerNotify(int eventCode) {
  if (eventCode == kMp3EventComplete) NextTrack();
}

int CMenuObjectSound::RunAction(CPropertyBase* action) {
  IObjectCommand* command = AsObjectCommand(action);
  if (!command) return 0;
  return RunCommand(command->GetCommandCode(), command->UsesCommandParameter(),
                    &command->GetCommandParameter());
}

int CMenuObjectSound::RunCommand(int code, int useParameter, CExpressionString* parameter) {
  if (GetRunMode() != RunModeRunning || !player_) return 0;
  switch (code) {
  case CommandStop:
    return player_->Stop() == S_OK ? 1 : 0;
  case CommandPlay: {
    const std::u16string file = useParameter && parameter ? parameter->GetValue() : u"";
    if (file.empty()) return PlayTrack(currentTrack_);
    if (player_->Open(ResolveSoundPath(file)) != S_OK) return 0;
    // A file named by the parameter counts as track 0, whether or not it is in the playlist, so
    // the next command goes on with track 1.
    SetCurrentTrack(0);
    return StartOpened();
  }
  case CommandPauseOrResume:
    return TogglePause();
  case CommandNext:
    return NextTrack();
  case CommandPrevious:
    return PreviousTrack();
  case CommandVolumeUp:
  case CommandVolumeDown:
    // The clamp holds the range at both ends: 98 goes up to 100, not 103, and 3 goes down to 0.
    volume_ = std::clamp(volume_ + (code == CommandVolumeUp ? 5 : -5), 0, 100);
    muted_ = false; // the new volume is heard
    return ApplyVolume();
  case CommandMute:
    return ToggleMute();
  default:
    return 0;
  }
}
