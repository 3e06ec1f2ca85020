#pragma once
// The interaction records of a visual state: the mouse cursor over the object (CPrtOverMouse),
// its tooltip (CPrtTooltip) and the sound it plays (CPrtOverSound, also the base of the
// play-sound action). All three start off (state 0) in every state kind; a state always stores
// them (they never compare equal).

#include "model/expression_string.h"
#include "model/localize.h"
#include "model/mp3_player.h"
#include "model/property_base.h"
#include "model/property_type_id.h"

#include <memory>

// Cursor kinds of CPrtOverMouse; any other value is the arrow.
enum CursorKind : int {
  CursorKindArrow = 0,
  CursorKindHand = 1,
  CursorKindIBeam = 2,
  CursorKindCross = 3,
  CursorKindHelp = 4,
  CursorKindWait = 5,
  CursorKindNo = 6,
};

class CPrtOverMouse : public CPropertyBase {
public:
  // The hand cursor; both arguments are ignored.
  CPrtOverMouse(int ownerType = 0, int stateKind = 0);

  std::unique_ptr<CPropertyBase> Clone() const override;
  // Base keys, key 1 the cursor kind.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  void AssignFrom(CPropertyBase& other) override;
  void MergeMixed(CPropertyBase* other, int first) override;

  // Base copy; masked, a kind of -1 is skipped.
  void CopyFrom(const CPrtOverMouse& other);

  int cursorKind = CursorKindHand;
};

class CPrtTooltip : public CPropertyBase {
public:
  CPrtTooltip();

  std::unique_ptr<CPropertyBase> Clone() const override;
  // Base keys, key 1 the text.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  void AssignFrom(CPropertyBase& other) override;
  void MergeMixed(CPropertyBase* other, int first) override;
  // The text, in every state.
  void CollectLocalizable(CLocalizeList& list) override;

  // Base copy; the text with its category (masked: skipped at U+0001).
  void CopyFrom(const CPrtTooltip& other);

  CLocalizeString& GetText() { return text_; }
  const CLocalizeString& GetText() const { return text_; }

private:
  CLocalizeString text_;
};

class CPrtOverSound : public CPropertyBase {
public:
  CPrtOverSound();
  CPrtOverSound(const CPrtOverSound&) = delete;
  CPrtOverSound& operator=(const CPrtOverSound&) = delete;
  // Deletes the player.
  ~CPrtOverSound() override;

  std::unique_ptr<CPropertyBase> Clone() const override;
  // Outside run mode 2 a playing sound stops; the player stays until the record goes.
  void ApplyRunMode(int runMode) override;
  // Base keys, key 1 the sound file (UTF-16), key 2 the volume.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  void AssignFrom(CPropertyBase& other) override;
  void MergeMixed(CPropertyBase* other, int first) override;
  // The sound file, only in state 1.
  void CollectLocalizable(CLocalizeList& list) override;
  // Play.
  int Execute() override { return Play(); }

  // Base copy, the file (masked: skipped at U+0001) and the volume (masked: skipped at -1).
  // The player is never shared or taken over: one this record held is stopped and deleted, and
  // the record makes its own on its next Play.
  void CopyFrom(const CPrtOverSound& other);

  // 0 for an empty file name, or when no player can be made. Otherwise (re)starts the sound:
  // the player (made on first use) stops, opens the expanded file name, takes the volume and
  // plays; 1. A file that cannot be opened is not reported.
  int Play();
  // Stops the sound when there is a player.
  void StopSound();

  CExpressionString& GetSoundFile() { return soundFile_; }
  const CExpressionString& GetSoundFile() const { return soundFile_; }
  // The record's player, or null before the first Play.
  CMP3Player* GetPlayer() const { return player_.get(); }

  int volume = 50;

private:
  CExpressionString soundFile_;
  std::unique_ptr<CMP3Player> player_;
};

// Registers the cursor, tooltip and sound records with the property factory.
void RegisterInteractionRecords();
