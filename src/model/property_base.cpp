/*
 * Carries the behaviour property records share: saving and loading common fields, copying, merging
 * and asking the owning state about itself. AssignFrom goes through the virtual Save and Load, so
 * a derived class's own keys travel too, whereas CopyFrom moves just the base members directly.
 * MergeCommon raises the mask flag that CopyFrom reads. Free functions handle the unset markers
 * and the alignment codes.
 */
#include "model/property_base.h"

#include "model/expression_string.h"
#include "model/object_state.h"

namespace PropertyUnsetMarker {

double Double() {
  double value;
  // These bytes form a tiny positive number, not a NaN; IsUnsetDouble compares bytes, so just this
  // exact pattern counts as unset.
  std::memset(&value, 0x0F, sizeof(value));
  return value;
}

const std::u16string& Text() {
  static const std::u16string text(1, kTextChar);
  return text;
}

} // namespace PropertyUnsetMarker

bool IsUnsetDouble(double value) {
  const double marker = PropertyUnsetMarker::Double();
  return std::memcmp(&value, &marker, sizeof(double)) == 0;
}

bool IsUnsetText(const std::u16string& text) {
  return text == PropertyUnsetMarker::Text();
}

CPropertyBase::~CPropertyBase() = default;

int CPropertyBase::Save(int, unfs::Settings& record) const {
  record.SelectKey(kPropertyKeyTypeId).WriteInt32(typeId_);
  record.SelectKey(kPropertyKeyFlagWord2).WriteInt32(flagWord2_);
  record.SelectKey(kPropertyKeyState).WriteInt32(state_);
  return 1;
}

int CPropertyBase::Load(int, unfs::Settings& record) {
  record.SelectKey(kPropertyKeyTypeId).ReadInt32(typeId_);
  record.SelectKey(kPropertyKeyFlagWord2).ReadInt32(flagWord2_);
  record.SelectKey(kPropertyKeyState).ReadInt32(state_);
  return 1;
}

void CPropertyBase::AssignFrom(const CPropertyBase& other) {
  if (&other == this) return;
  unfs::Settings record;
  // typeId2_ and flagWord1_ have no key in the base Save, so they keep their old values here
  // unless an override carries them; CopyFrom does copy both.
  other.Save(kSerializeAll, record);
  record.SetMode(0);
  Load(kSerializeAll, record);
}

void CPropertyBase::CopyFrom(const CPropertyBase& other) {
  typeId_ = other.typeId_;
  typeId2_ = other.typeId2_;
  flagWord2_ = other.flagWord2_;
  flagWord1_ = other.flagWord1_;
  // With the mask set, a source state of -1 leaves a state of 1 at 1; with it clear, the state
  // becomes -1.
  if (!(maskFlag_ != 0 && other.state_ == PropertyStateUnset)) state_ = other.state_;
}

bool CPropertyBase::IsStateDifferent(const CPropertyBase& other) const {
  return state_ != other.state_ && state_ != PropertyStateInherit &&
         other.state_ != PropertyStateInherit;
}

bool CPropertyBase::IsInNormalState() {
  CObjectStateBase* state = GetParent() ? GetParent()->AsObjectState() : nullptr;
  return !state || state->IsNormalState();
}

GUID CPropertyBase::GetOwnerStateId() {
  CObjectStateBase* state = GetParent() ? GetParent()->AsObjectState() : nullptr;
  return state ? state->GetStateId() : GUID{};
}

bool CPropertyBase::MergeCommon(const CPropertyBase* other, int first) {
  if (!other) return false;
  if (first) {
    // The flag has to be up before AssignFrom, since an override that ends in CopyFrom reads it
    // there; the false below tells the caller that no fields are left to mark.
    maskFlag_ = 1;
    AssignFrom(*other);
    maskFlag_ = 0;
    return false;
  }
  MergeState(*other);
  return true;
}

RECT AlignRectInRect(int alignment, const RECT& frame, const RECT& rect) {
  const LONG w = rect.right - rect.left;
  const LONG h = rect.bottom - rect.top;
  const LONG l = frame.left, t = frame.top, r = frame.right, b = frame.bottom;
  // A frame from 0 to 10 and a width of 13 give -3 / 2 = -1, so an oversized rectangle sticks out
  // on both sides.
  const LONG centreX = l + (r - l - w) / 2;
  const LONG middleY = t + (b - t - h) / 2;
  LONG left = l;
  LONG top = t;
  switch (alignment) {
  case 0:
    left = centreX, top = middleY;
    break;
  case 1:
    left = l, top = t;
    break;
  case 2:
    left = l, top = middleY;
    break;
  case 3:
    left = l, top = b - h;
    break;
  case 4:
    left = centreX, top = t;
    break;
  case 5:
    left = centreX, top = b - h;
    break;
  case 6:
    left = r - w, top = t;
    break;
  case 7:
    left = r - w, top = middleY;
    break;
  case 8:
    left = r - w, top = b - h;
    break;
  default:
    break;
  }
  return RECT{left, top, left + w, top + h};
}

int GetAlignmentCommandId(int alignment, int table) {
  static constexpr int kTables[3][9] = {
      {32982, 32985, 32986, 32987, 32981, 32983, 32988, 32989, 32990},
      {390, 383, 386, 387, 388, 391, 389, 392, 393},
      {33682, 33678, 33679, 33680, 33681, 33684, 33685, 33686, 33687},
  };
  if (alignment < 0 || alignment > 8 || table < 0 || table > 2) return 0;
  return kTables[table][alignment];
}
