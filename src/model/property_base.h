#pragma once
// The base of every property record (drawing, text, interaction, window, page, control, media
// and project records, the project settings, and the triggers and actions of events): a type
// id, a state, serialisation into a keyed record, full and masked copies, merging of the
// records of several objects into one mixed record, and the binding of inner variables to
// record fields.

#include "model/localize.h"
#include "model/menu_link.h"
#include "platform/base/types.h"
#include "storage/settings.h"

#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

class CILocalize;

// The state field of a record (key 1002).
enum PropertyState : int {
  PropertyStateUnset = -1, // only in merged records whose sources had different states
  PropertyStateOff = 0,
  PropertyStateSet = 1,
  PropertyStateInherit = 2, // outside the normal visual state the normal state's record applies
};

// Base keys of every record.
inline constexpr int kPropertyKeyTypeId = 1000;
inline constexpr int kPropertyKeyFlagWord2 = 1001;
inline constexpr int kPropertyKeyState = 1002;

// Serialisation flags that mean everything.
inline constexpr int kSerializeAll = 0xFFFFFF;

// --- Unset markers ------------------------------------------------------------------------
// The per-field values that mark a field of a merged record as differing among the merged
// records; a masked copy skips source fields that hold them.
namespace PropertyUnsetMarker {
inline constexpr int kInt = -1;
inline constexpr COLORREF kColor = static_cast<COLORREF>(kInt); // colours: all bits set
inline constexpr int kEffectAmount = 0xFFFF;                    // effect amounts, slant
inline constexpr int kOffset = INT_MAX;        // centre offsets, shadow distance, picture offsets
inline constexpr BYTE kByte = 255;             // line-end bytes
inline constexpr double kLineWidthLimit = 0.1; // widths below this are skipped
inline constexpr char16_t kTextChar = 0x0001;  // texts: the one-character text U+0001
// A double whose eight bytes are all 0x0F.
double Double();
const std::u16string& Text();
} // namespace PropertyUnsetMarker

// Whether a double holds the unset marker (all eight bytes 0x0F).
bool IsUnsetDouble(double value);
// Whether a text is the unset marker (exactly U+0001).
bool IsUnsetText(const std::u16string& text);

// --- Inner-variable binding -----------------------------------------------------------------
// Where an inner variable's value lives in a record: the field and, for a variable that maps
// onto one bit of a flag word, the bit number.
struct PropertyFieldLocator {
  enum class Kind {
    None,
    Int32,       // value types 0 and 1; with a bit: value types 4 and 5
    Double,      // value type 2
    NarrowText,  // value type 3
    WideText,    // value type 6
    Localizable, // value type 7: the text of an expression text
  };
  Kind kind = Kind::None;
  void* field = nullptr;
  int bit = -1; // 0..31 for flag bits, else -1

  bool IsNone() const { return kind == Kind::None || !field; }
  static PropertyFieldLocator None() { return {}; }
  static PropertyFieldLocator ForInt(int& value) { return {Kind::Int32, &value, -1}; }
  static PropertyFieldLocator ForBit(int& flags, int bit) { return {Kind::Int32, &flags, bit}; }
  static PropertyFieldLocator ForDouble(double& value) { return {Kind::Double, &value, -1}; }
  static PropertyFieldLocator ForNarrowText(std::string& text) {
    return {Kind::NarrowText, &text, -1};
  }
  static PropertyFieldLocator ForWideText(std::u16string& text) {
    return {Kind::WideText, &text, -1};
  }
  static PropertyFieldLocator ForLocalizable(CILocalize& text) {
    return {Kind::Localizable, &text, -1};
  }
};

// What a record hands over when it creates an inner variable that mirrors one of its fields.
struct InnerVariableInfo {
  CMenuLink* parent = nullptr; // the record
  int id = 0;                  // InnerVariableId
  int valueType = 0;           // VariableValueType
  int propertyId = -1;         // the mirrored record's type id, or -1
  int accessFlags = 255;
  std::optional<std::u16string> initialValue; // initial-value expression text, or none
  int group = 0;
};

// The object's map of inner variables as a record sees it: a record registers the variables it
// mirrors; the object makes each one and stores it under its id, replacing an entry of the
// same id.
class IInnerVariableRegistry {
public:
  virtual ~IInnerVariableRegistry() = default;
  virtual void RegisterInnerVariable(const InnerVariableInfo& info) = 0;
};

// --- The record base ----------------------------------------------------------------------
class CPropertyBase : public CMenuLink {
public:
  CPropertyBase() = default;
  // A record of the given type id (both type-id fields).
  explicit CPropertyBase(int typeId) : typeId_(typeId), typeId2_(typeId) {}
  CPropertyBase(const CPropertyBase&) = default;
  CPropertyBase& operator=(const CPropertyBase&) = default;
  ~CPropertyBase() override;

  // Creates the inner variables that mirror fields of this record for an owner object type.
  virtual void RegisterVariables(IInnerVariableRegistry& registry, int ownerType) {}
  // A new record of the same class with the same data; null in the base.
  [[nodiscard]] virtual std::unique_ptr<CPropertyBase> Clone() const { return nullptr; }
  // Sets both type-id fields.
  virtual void Init(int typeId) {
    typeId_ = typeId;
    typeId2_ = typeId;
  }
  // Loads (modes other than 0 and 4) or frees the record's resources.
  virtual void ApplyRunMode(int runMode) {}
  // Writes (save != 0, through Save) or reads (through Load) the record.
  int Serialize(int flags, unfs::Settings& record, int save) {
    return save ? Save(flags, record) : Load(flags, record);
  }
  // Write or read keys 1000 to 1002; record classes add their own keys below 1000. Answer 1.
  virtual int Save(int flags, unfs::Settings& record) const;
  virtual int Load(int flags, unfs::Settings& record);
  // 0 in the base: never equal.
  virtual int IsEqual(const CPropertyBase* other) const { return 0; }
  // A full copy through a property record; record classes answer their CopyFrom. The source
  // is saved into the record and the record loaded from it.
  virtual void AssignFrom(const CPropertyBase& other);
  // Whether groups may merge this record over their children.
  virtual int CanMerge() const { return 1; }
  // Merges another record into this mixed one (first: take it as the start value).
  virtual void MergeMixed(const CPropertyBase* other, int first) {}
  // Takes over the fields that the new record changed against the old one; answers whether
  // anything changed.
  virtual int ApplyChanges(const CPropertyBase* oldRecord, const CPropertyBase* newRecord) {
    return 0;
  }
  // Whether a change of this record re-lays the object out.
  virtual int AffectsLayout() const { return 0; }
  // Appends the localisable texts of the record.
  virtual void CollectLocalizable(CLocalizeList& list) {}
  // Runs the record (actions; the mouse-over sound plays); 0 in the base.
  virtual int Execute() { return 0; }
  // The field that mirrors an inner variable; none in the base.
  virtual PropertyFieldLocator GetVariableFieldOffset(int variableId) {
    return PropertyFieldLocator::None();
  }
  // The non-client hit-test code that a click action asks its window to report; 0.
  virtual int GetHitTestCode() const { return 0; }
  // Whether a trigger accepts an event parameter; 1 in the base.
  virtual int Matches(const void* eventParameter) const { return 1; }

  // The base copy: type ids, both flag words, and the state unless the mask flag is set and
  // the source state is unset (-1).
  void CopyFrom(const CPropertyBase& other);
  // True when the two states differ and neither is 2 (inherit).
  bool IsStateDifferent(const CPropertyBase& other) const;
  // False only when the record belongs to a visual state other than a normal one.
  bool IsInNormalState();
  // The id of the visual state that holds the record; the null id when no state holds it.
  GUID GetOwnerStateId();

  int GetTypeId() const { return typeId_; }
  int GetSecondTypeId() const { return typeId2_; }
  int GetState() const { return state_; }
  void SetState(int state) { state_ = state; }
  bool IsSet() const { return state_ == PropertyStateSet; }
  int GetMaskFlag() const { return maskFlag_; }
  void SetMaskFlag(int flag) { maskFlag_ = flag; }
  int GetFlagWord1() const { return flagWord1_; }
  void SetFlagWord1(int value) { flagWord1_ = value; }
  int GetFlagWord2() const { return flagWord2_; }
  void SetFlagWord2(int value) { flagWord2_ = value; }

protected:
  // Starts the state at 2 (inherit) when the state kind is neither live (0) nor normal (1),
  // else at the class default.
  void InitStateForKind(int stateKind, int classDefault) {
    state_ = (stateKind == 0 || stateKind == 1) ? classDefault : PropertyStateInherit;
  }

  // Registers an inner variable that mirrors a field of this record.
  void RegisterFieldVariable(IInnerVariableRegistry& registry, int id, int valueType,
                             int propertyId, int accessFlags = 255) {
    InnerVariableInfo info;
    info.parent = this;
    info.id = id;
    info.valueType = valueType;
    info.propertyId = propertyId;
    info.accessFlags = accessFlags;
    registry.RegisterInnerVariable(info);
  }

  // AssignFrom of a record whose CopyFrom takes its own class: a Record (other than this one)
  // through CopyFrom, any other record through the base.
  template <class Record> void AssignThroughCopy(const CPropertyBase& other) {
    if (auto* record = dynamic_cast<const Record*>(&other)) {
      if (record != this) static_cast<Record&>(*this).CopyFrom(*record);
    } else {
      CPropertyBase::AssignFrom(other);
    }
  }

  // The state of a merged record: unset when the states differ.
  void MergeState(const CPropertyBase& other) {
    if (state_ != other.state_) state_ = PropertyStateUnset;
  }
  // The merge steps every record class shares: nothing for a null record; with first set a
  // masked full copy (the mask flag set around AssignFrom); answers whether the caller still
  // has to mark the differing own fields (not first, other not null), after merging the state.
  bool MergeCommon(const CPropertyBase* other, int first);

private:
  int typeId_ = -1;
  int typeId2_ = -1;
  int maskFlag_ = 0;
  int state_ = PropertyStateSet;
  int flagWord1_ = 1;
  int flagWord2_ = 1;
};

// Places a rectangle of the given rectangle's size inside the frame by an alignment code:
// 0 centre; 1 to 3 left top, middle, bottom; 4 and 5 centre top and bottom; 6 to 8 right top,
// middle, bottom; any other code the frame's top left. Halves truncate toward zero.
RECT AlignRectInRect(int alignment, const RECT& frame, const RECT& rect);

// The command identifier of an alignment code in one of three tables (0, 1, 2); 0 for any
// other code or table.
int GetAlignmentCommandId(int alignment, int table);
