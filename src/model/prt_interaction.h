#pragma once
// The interaction records of a visual state: the mouse cursor over the object (CPrtOverMouse),
// its tooltip (CPrtTooltip) and the sound it plays (CPrtOverSound, also the base of the
// play-sound action). All three start off (state 0) in every state kind; a state always stores
// them (they never compare equal).

#include "model/expression_string.h"
#include "model/field_record.h"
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

class CPrtOverMouse : public CFieldRecord<CPrtOverMouse, kMergedRecordTraits> {
public:
  // The hand cursor; both arguments are ignored.
  CPrtOverMouse(int ownerType = 0, int stateKind = 0);

  template <class V> static void Fields(V& v) { v(1, &CPrtOverMouse::cursorKind, FieldInt{}); }

  int cursorKind = CursorKindHand;
};

class CPrtTooltip : public CFieldRecord<CPrtTooltip, kMergedRecordTraits> {
public:
  CPrtTooltip();

  // A copy takes the text with its category.
  template <class V> static void Fields(V& v) { v(1, &CPrtTooltip::text_, FieldLocalized{}); }
  // The text, in every state.
  void CollectLocalizable(CLocalizeList& list) override;

  CLocalizeString& GetText() { return text_; }
  const CLocalizeString& GetText() const { return text_; }

private:
  CLocalizeString text_;
};

class CPrtOverSound : public CFieldRecord<CPrtOverSound, kMergedRecordTraits> {
public:
  CPrtOverSound();
  CPrtOverSound(const CPrtOverSound&) = delete;
  CPrtOverSound& operator=(const CPrtOverSound&) = delete;
  // Deletes the player.
  ~CPrtOverSound() override;

  template <class V> static void Fields(V& v) {
    using R = CPrtOverSound;
    v(1, &R::soundFile_, FieldExpression{});
    v(2, &R::volume, FieldInt{});
  }
  // Outside run mode 2 a playing sound stops; the player stays until the record goes.
  void ApplyRunMode(int runMode) override;
  // The sound file, only in state 1.
  void CollectLocalizable(CLocalizeList& list) override;
  // Play.
  int Execute() override { return Play(); }

  // The copy of the fields. The player is never shared or taken over: one this record held is
  // stopped and deleted, and the record makes its own on its next Play.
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
