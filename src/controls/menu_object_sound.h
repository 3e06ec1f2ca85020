#pragma once
// The sound object: plays a playlist of sound files, one after the other, with an audio player of
// its own while the project runs. It can start by itself when its owner becomes active, stops
// when the owner goes, steps to the next file at the end of each one (round again when it loops)
// and answers the sound commands. Its current track is published in inner variable 20
// (CurTrackIndex): every change of the track is written there, and writing the variable plays
// that track.
//
// Relative file names lie below the project's root folder (the disk-root folder).
//
// The player's volume always follows the object's volume and its mute flag: silent while muted,
// whatever track starts; a volume command un-mutes.

#include "controls/menu_object_windowless.h"
#include "model/mp3_player.h"
#include "model/prt_media.h"

#include <memory>

class CMenuObjectSound : public CMenuObjectWindowless, public IMP3Notify {
public:
  // The sound commands.
  enum Command : int {
    CommandStop = 1,
    CommandPlay = 2, // the parameter's file when it is used, else the current track
    CommandPauseOrResume = 3,
    CommandNext = 4,
    CommandPrevious = 5,
    CommandVolumeUp = 6,   // by 5
    CommandVolumeDown = 7, // by 5
    CommandMute = 8,       // on or off
  };

  CMenuObjectSound();
  ~CMenuObjectSound() override;

  // Running (2): track 0, not muted, the volume of the settings and a new player. Any other
  // mode stops the player and detaches it from this object.
  void SetRunMode(int mode, int flag) override;
  void CreateInnerVariables() override;
  void SyncInnerVariable(int id) override;
  void ApplyInnerVariable(int id) override;
  std::unique_ptr<CMenuObject> Clone() override { return CloneAs<CMenuObjectSound>(); }
  int IsSound() const override { return 1; }
  // A sound command (an action that carries one), only while running with a player; else 0.
  int RunAction(CPropertyBase* action) override;

  // The end of a file plays the next one.
  void OnPlayerNotify(int eventCode) override;

  // Plays track n (resumes it when it is the paused current track); whether it plays.
  int PlayTrack(int n);
  // The next (previous) track that plays, trying each other track once, round to the first
  // (last) when the playlist loops and back to the current track itself; whether one plays.
  int NextTrack();
  int PreviousTrack();
  // Pauses a running track, resumes a paused one, else plays the current track.
  int TogglePause();
  int ToggleMute();
  // A command code with its parameter (used when useParameter is set and it is not empty).
  int RunCommand(int code, int useParameter, CExpressionString* parameter);
  // The file a playlist entry or a parameter names: a relative path lies below the project's
  // root folder, a full path stands as it is.
  std::u16string ResolveSoundPath(const std::u16string& file);

  CPrtSoundGeneral& GetSettings() { return settings_; }
  CMP3Player* GetPlayer() { return player_.get(); }
  int GetCurrentTrack() const { return currentTrack_; }
  int GetVolume() const { return volume_; }
  bool IsMuted() const { return muted_; }

private:
  void OnOwnerActive() override;
  void OnOwnerInactive() override;
  // Makes n the current track and writes it into the track variable.
  void SetCurrentTrack(int n);
  // The volume, or silence while muted; whether the player took it.
  int ApplyVolume();
  int StepTrack(int direction);
  // Applies the volume to the file just opened and plays it; whether it plays.
  int StartOpened();

  CPrtSoundGeneral settings_;
  std::unique_ptr<CMP3Player> player_;
  int volume_ = 50;
  int currentTrack_ = 0;
  bool muted_ = false;
};
