/*
 * Supplies the cursor, tooltip and sound records of a state, with nearly all the logic in the
 * sound. Its player is created by the first Play that has a file name, reused by later ones,
 * silenced by StopSound or a change of run mode, and dropped when other fields are copied in.
 */
#include "model/prt_interaction.h"

#include "model/property_factory.h"

#include <exception>

// --- CPrtOverMouse -----------------------------------------------------------------------

CPrtOverMouse::CPrtOverMouse(int, int) : CFieldRecord(PropertyTypeOverMouse) {
  SetState(PropertyStateOff);
}

// --- CPrtTooltip -------------------------------------------------------------------------

CPrtTooltip::CPrtTooltip() : CFieldRecord(PropertyTypeTooltip) {
  SetState(PropertyStateOff);
}

void CPrtTooltip::CollectLocalizable(CLocalizeList& list) {
  // The list receives a pointer to the member itself, not a copy of the text.
  list.PushBack(&text_);
}

// --- CPrtOverSound -----------------------------------------------------------------------

CPrtOverSound::CPrtOverSound()
    : CFieldRecord(PropertyTypeOverSound), soundFile_(this, TextCategoryPath, 1) {
  SetState(PropertyStateOff);
}

CPrtOverSound::~CPrtOverSound() = default;

void CPrtOverSound::ApplyRunMode(int runMode) {
  if (runMode != 2) StopSound();
}

void CPrtOverSound::CopyFrom(const CPrtOverSound& other) {
  if (player_) {
    player_->Stop();
    player_.reset();
  }
  CFieldRecord::CopyFrom(other);
}

void CPrtOverSound::CollectLocalizable(CLocalizeList& list) {
  if (IsSet()) list.PushBack(&soundFile_);
}

int CPrtOverSound::Play() {
  if (soundFile_.IsEmpty()) return 0;
  if (!player_) {
    try {
      // If construction throws, player_ stays null, so the next Play tries again.
      player_ = std::make_unique<CMP3Player>(nullptr);
    } catch (const std::exception&) {
      return 0;
    }
  }
  // Stopping first makes a repeated Play restart the sound. The file name is evaluated anew on
  // each call, and the volume is set before playback begins.
  player_->Stop();
  player_->Open(soundFile_.GetValue());
  player_->SetVolume(SoundVolumeToPlayerVolume(volume));
  player_->Play();
  return 1;
}

void CPrtOverSound::StopSound() {
  if (player_) player_->Stop();
}

// --- Registration ------------------------------------------------------------------------

void RegisterInteractionRecords() {
  RegisterPropertyType(PropertyTypeOverMouse, &MakePropertyRecord<CPrtOverMouse>);
  RegisterPropertyType(PropertyTypeOverSound, &MakePlainPropertyRecord<CPrtOverSound>);
  RegisterPropertyType(PropertyTypeTooltip, &MakePlainPropertyRecord<CPrtTooltip>);
}
