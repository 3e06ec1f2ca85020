#include "model/prt_interaction.h"

#include "model/property_factory.h"

#include <exception>

// --- CPrtOverMouse -----------------------------------------------------------------------

CPrtOverMouse::CPrtOverMouse(int, int) : CPropertyBase(PropertyTypeOverMouse) {
  SetState(PropertyStateOff);
}

std::unique_ptr<CPropertyBase> CPrtOverMouse::Clone() const {
  auto copy = std::make_unique<CPrtOverMouse>();
  copy->CopyFrom(*this);
  return copy;
}

int CPrtOverMouse::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteInt32(cursorKind);
  } else {
    record.SelectKey(1).ReadInt32(cursorKind);
  }
  return 1;
}

void CPrtOverMouse::CopyFrom(const CPrtOverMouse& other) {
  CPropertyBase::CopyFrom(other);
  CopyField(cursorKind, other.cursorKind, PropertyUnsetMarker::kInt);
}

void CPrtOverMouse::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtOverMouse>(other);
}

void CPrtOverMouse::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  if (auto* mouse = dynamic_cast<CPrtOverMouse*>(other)) {
    MergeField(cursorKind, mouse->cursorKind, PropertyUnsetMarker::kInt);
  }
}

// --- CPrtTooltip -------------------------------------------------------------------------

CPrtTooltip::CPrtTooltip() : CPropertyBase(PropertyTypeTooltip) {
  SetState(PropertyStateOff);
}

std::unique_ptr<CPropertyBase> CPrtTooltip::Clone() const {
  auto copy = std::make_unique<CPrtTooltip>();
  copy->CopyFrom(*this);
  return copy;
}

int CPrtTooltip::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    WriteLocalizeString(record.SelectKey(1), text_);
  } else {
    ReadLocalizeString(record.SelectKey(1), text_);
  }
  return 1;
}

void CPrtTooltip::CopyFrom(const CPrtTooltip& other) {
  CPropertyBase::CopyFrom(other);
  if (GetMaskFlag() == 0 || !IsUnsetText(other.text_)) text_.CopyConstruct(other.text_);
}

void CPrtTooltip::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtTooltip>(other);
}

void CPrtTooltip::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  if (auto* tooltip = dynamic_cast<CPrtTooltip*>(other)) {
    if (text_.IsDifferent(tooltip->text_)) text_.assign(PropertyUnsetMarker::Text());
  }
}

void CPrtTooltip::CollectLocalizable(CLocalizeList& list) {
  list.PushBack(&text_);
}

// --- CPrtOverSound -----------------------------------------------------------------------

CPrtOverSound::CPrtOverSound()
    : CPropertyBase(PropertyTypeOverSound), soundFile_(this, TextCategoryPath, 1) {
  SetState(PropertyStateOff);
}

CPrtOverSound::~CPrtOverSound() = default;

std::unique_ptr<CPropertyBase> CPrtOverSound::Clone() const {
  auto copy = std::make_unique<CPrtOverSound>();
  copy->CopyFrom(*this);
  return copy;
}

void CPrtOverSound::ApplyRunMode(int runMode) {
  if (runMode != 2) StopSound();
}

int CPrtOverSound::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    WriteExpressionString(record.SelectKey(1), soundFile_);
    record.SelectKey(2).WriteInt32(volume);
  } else {
    ReadExpressionString(record.SelectKey(1), soundFile_);
    record.SelectKey(2).ReadInt32(volume);
  }
  return 1;
}

void CPrtOverSound::CopyFrom(const CPrtOverSound& other) {
  CPropertyBase::CopyFrom(other);
  if (player_) {
    player_->Stop();
    player_.reset();
  }
  CopyExpressionField(soundFile_, other.soundFile_);
  CopyField(volume, other.volume, PropertyUnsetMarker::kInt);
}

void CPrtOverSound::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtOverSound>(other);
}

void CPrtOverSound::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* sound = dynamic_cast<CPrtOverSound*>(other);
  if (!sound) return;
  MergeExpressionField(soundFile_, sound->soundFile_);
  MergeField(volume, sound->volume, PropertyUnsetMarker::kInt);
}

void CPrtOverSound::CollectLocalizable(CLocalizeList& list) {
  if (IsSet()) list.PushBack(&soundFile_);
}

int CPrtOverSound::Play() {
  if (soundFile_.IsEmpty()) return 0;
  if (!player_) {
    try {
      player_ = std::make_unique<CMP3Player>(nullptr);
    } catch (const std::exception&) {
      return 0;
    }
  }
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
