#pragma once
// The base of every node of a project's object tree: drawn objects, pages, windows, the typed
// sub-storages, variables, timers, sounds, variable namespaces and the project itself. It holds
// the node's identity (type id, id, name), its records, its event records, its inner variables,
// its host player, style flags and run mode, and the one table of operations through which the
// rest of the player talks to any node. Most operations do nothing here; the kinds override
// what they need.

#include "model/localize.h"
#include "model/menu_link.h"
#include "model/property_base.h"
#include "model/prt_head.h"
#include "model/update_ui_events.h"
#include "platform/gdi/gdi_object.h"
#include "platform/base/types.h"
#include "storage/map_ex.h"
#include "storage/settings.h"
#include "storage/vector_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
struct DRAWITEMSTRUCT;
}

class CMenuObject;
class CMenuObjectPath;
class CMenuPlayerBase;
class CMenuVariable;
class CObjectEventBase;
class CObjectStorageBase;
class CObjectStateList;

// Run modes, passed down the tree.
enum ObjectRunMode : int {
  RunModeStopped = 0,
  RunModeDesign = 1,
  RunModeRunning = 2,
  RunModeDesignAlternate = 3,
  RunModeUnloaded = 4,
};

// Style flags (the header record's flags).
enum ObjectStyleFlag : int {
  StyleHidden = 1,
  StyleDisabled = 2,
  StyleDesignView = 4,
  StyleMousePassesThrough = 8,
  StyleDropControlOnLeave = 64,
};

// Flag bits of the object record.
enum ObjectSerializeFlag : int {
  SerializeProperties = 1, // key 2000
  SerializeEvents = 2,     // key 2001
  SerializeVariables = 4,  // key 2002
  SerializeChildren = 8,   // key 101 of storages
};

inline constexpr int kObjectKeyProperties = 2000;
inline constexpr int kObjectKeyEvents = 2001;
inline constexpr int kObjectKeyVariables = 2002;

// A list of objects that does not own them (collections, snapshots).
class CMenuObjectList : public CVectorPtr<CMenuObject> {
public:
  CMenuObjectList() : CVectorPtr<CMenuObject>(false) {}
};

class CMenuObject : public CMenuLink {
public:
  CMenuObject();
  CMenuObject(const CMenuObject&) = delete;
  CMenuObject& operator=(const CMenuObject&) = delete;
  ~CMenuObject() override;

  // --- The operation table --------------------------------------------------------------
  virtual void SetAttached(int flag) { attached_ = flag; }
  // Stores the mode and passes it to every record, event action and inner variable.
  virtual void SetRunMode(int mode, int flag);
  // The first record of the property list with that type id, else null.
  virtual CPropertyBase* FindProperty(int typeId);
  // The record of the same type id takes over the given one (its AssignFrom); nothing when
  // the object has none.
  virtual void ReplaceProperty(CPropertyBase& record);
  virtual int SetCurrentState(const GUID& stateId) { return 0; }
  virtual GUID GetCurrentStateId();
  // Appends a description of each of the object's visual states that the list lacks.
  virtual void MergeStates(CObjectStateList& list) {}
  virtual CPropertyBase* GetStateProperty(int typeId, const GUID& stateId) {
    return FindProperty(typeId);
  }
  virtual CPropertyBase* AssignStateProperty(CPropertyBase& record, const GUID& stateId, int flag);
  virtual int ApplyProperty(int typeId) { return 0; }
  virtual void OnPropertyApplied(int typeId) {}
  // The event types the object fires (for which the action type is usable); the count.
  virtual int ListEventTypes(CVectorEx<int>& out, int actionType) { return 0; }
  // The action types usable for an event type; the count.
  virtual int ListActionTypes(CVectorEx<int>& out, int eventType) { return 0; }
  virtual int HasChildWithFlags(int flag);
  virtual void CreateInnerVariables() {}
  // Copies the object's current value into inner variable id.
  virtual void SyncInnerVariable(int id) {}
  // Applies a changed inner variable id to the object.
  virtual void ApplyInnerVariable(int id) {}
  virtual void OnStateVariableChanging() {}
  virtual void UpdateActiveState() {}
  // FindObject limited to variables.
  virtual CMenuVariable* FindVariable(std::u16string_view path, int searchParents,
                                      CMenuObjectPath* outPath);
  // Resolves a dotted path of names from this object ("[" "]" quote a name).
  virtual CMenuObject* FindObject(std::u16string_view path, int searchParents,
                                  CMenuObjectPath* outPath);
  virtual int HasContent();
  // Dotted quoted names from the outermost owner down to this object.
  virtual std::u16string GetFullName();
  // Appends this object, then the owner's path.
  virtual void AppendPath(CMenuObjectPath& path);
  // The name, in brackets when it holds a character other than a letter, a digit or "_".
  virtual std::u16string GetQuotedName();
  // A new object of the same kind with the same data; null in the base.
  virtual std::unique_ptr<CMenuObject> Clone() { return nullptr; }
  // Makes this object the parent of its records, event records and inner variables.
  virtual void Bind();
  // Answers 0 and keeps nothing; the object factory calls it after SetPlacement (the type
  // name of a kind).
  virtual int InitFromText(const std::string& text) { return 0; }
  virtual void SetPlacement(const RECT& rect) {}
  // Appends the localisable texts of the records, of the event actions and of the inner
  // variables.
  virtual void CollectLocalizable(CLocalizeList& list);
  virtual CMenuPlayerBase* GetHost() { return host_; }
  virtual void SetHost(CMenuPlayerBase* player) { host_ = player; }
  virtual void SetScale(double x, double y) {}
  virtual int TestStyleFlags(int mask) const { return (head_.GetFlags() & mask) != 0 ? 1 : 0; }
  // Sets (set != 0) or clears the mask's bits, then announces the change.
  virtual void SetStyleFlags(int set, int mask, int ignored = 0);
  virtual std::u16string GetName() const { return head_.GetName(); }
  virtual int IsOwnerObject() const { return 1; }
  virtual int IsNameOwner() const { return 1; }
  virtual CObjectStorageBase* GetStorage() { return nullptr; }
  virtual CObjectStorageBase* GetStorageFor(CMenuObject* object);
  virtual CObjectStorageBase* GetObjectList() { return GetStorage(); }
  virtual CObjectStorageBase* GetVariableList() { return nullptr; }
  virtual CObjectStorageBase* GetSubStorageList(int code) { return nullptr; }
  virtual CMenuObject* FindInChildren(const void* argument) { return nullptr; }
  virtual int GetChildCount() { return 0; }
  // Takes the sub-storage over; the base has none and answers 0 (the storage is deleted).
  virtual int AddSubStorage(std::unique_ptr<CMenuObject> storage) { return 0; }
  virtual int CanStore(CMenuObject* object) const { return 0; }
  virtual int CanStoreType(int typeId) const { return 0; }
  virtual int IsSaved() const { return 1; }
  virtual void Invalidate() {}
  virtual void Redraw() {}
  virtual int HasGuid(const GUID& id) { return IsEqualGuid(id, guid_) ? 1 : 0; }
  virtual int ContainsObject(const CMenuObject* object) { return object == this ? 1 : 0; }
  virtual int HasPersistentValue() const { return 0; }
  virtual int IsObjectActive(const GUID& id) { return IsEqualGuid(id, guid_) ? 1 : 0; }
  // Pages connect their sub-windows when they are shown (with the page id to open).
  virtual int ConnectHost(const GUID& pageId) { return 0; }
  virtual void Activate() {}
  virtual void Deactivate() {}
  // Refreshes every inner variable.
  virtual void Refresh();
  // Every inner variable's StoreValue; the OR of the answers.
  virtual int StoreValue(int save, unfs::Settings& record);
  // The object record: keys 2000 (records), 2001 (events), 2002 (stored inner variables).
  virtual int Serialize(int flags, unfs::Settings& record, int save);
  // Saves other into a fresh record and loads that into this object (flags 0xffffff).
  virtual void CopyFrom(CMenuObject& other);
  virtual int IsDragging() const { return 0; }
  virtual void GetPaintRect(RECT* rect);
  virtual void GetRect(RECT* rect);
  virtual void GetTrackRect(RECT* rect);
  virtual void SetRect(int left, int top, int right, int bottom) {}
  virtual void RecalcBounds() {}
  virtual void Relayout() {}
  virtual void SetPositionFlags(int flags) {}
  // Appends this object when type is 0 or its own type id.
  virtual void CollectByType(CMenuObjectList& list, int type);
  virtual int IsVisual() const { return 0; }
  virtual int IsWindow() const { return 0; }
  virtual int IsPage() const { return 0; }
  virtual int IsContainer() const { return 0; }
  virtual int IsDesignFlagSet() const { return 0; }
  virtual int IsHidden() const { return 0; }
  virtual int IsDisabled(int evenInDesignViews) const { return 0; }
  virtual int IsVariable(int writableOnly) const { return 0; }
  virtual int IsTimer() const { return 0; }
  virtual int IsSound() const { return 0; }
  virtual int IsPlugin() const { return 0; }
  virtual int IsRadio() const { return 0; }
  virtual int IsInnerVariable() const { return 0; }
  virtual int IsGroupLike() const { return 0; }
  virtual int IsGroup() const { return 0; }
  virtual int IsUnion() const { return 0; }
  virtual int HasTextFeature() const { return 0; }
  virtual int WrapsLikeEditControl() const { return 0; }
  virtual int WrapsWords() const { return 0; }
  virtual int HasAuthoredStates() const { return 0; }
  // 0, 1 IsVariable; 2 timer; 3 media; 4 sound; 5 web browser; 6 Flash; 7 plug-in;
  // 8 container; else 0.
  virtual int QueryCapability(int code) const;
  virtual int CanScrollHorizontally() const { return 0; }
  virtual int CanScrollVertically() const { return 0; }
  virtual int CanScroll() const { return CanScrollHorizontally() || CanScrollVertically() ? 1 : 0; }
  virtual int QueryEditable() const { return 1; }
  virtual int HasLineEnds() const { return 0; }
  virtual int AutoSizesWidth() const { return 0; }
  virtual int AutoSizesHeight() const { return 0; }
  virtual int HasCaption() const { return 0; }
  virtual int IsPointOverHostedWindow(POINT point) const { return 0; }
  // This object or one of its inner variables with that id; the null id finds nothing.
  virtual CMenuObject* FindByGuid(const GUID& id);
  virtual CMenuObject* FindOwnerOf(const GUID& id) { return nullptr; }
  // The object a storage inserts in place of this one in its copy mode; none in the base.
  virtual std::unique_ptr<CMenuObject> CreateInsertCopy() { return nullptr; }
  virtual void RecalcParentBounds() {}
  virtual void Detach() {}
  virtual void InvalidateHostedWindow(const RECT& rect) {}
  virtual void RepaintHostedFrame(const RECT& rect) {}
  virtual int IsInactive() const { return 0; }
  // Hit bits (bit 1 = hit); the callee may move the point.
  virtual int HitTest(POINT* point, int ignored) { return 0; }
  virtual platform::HGDIOBJ OnCtlColor(platform::HDC dc) { return nullptr; }
  virtual int DrawControlItem(const platform::DRAWITEMSTRUCT* item) { return 0; }
  virtual int OnLButtonDown(POINT* point) { return 0; }
  virtual int OnLButtonUp(POINT* point) { return 0; }
  virtual int OnMouseMove(POINT* point) { return 0; }
  virtual int OnRButtonDown(POINT* point) { return 0; }
  virtual int OnRButtonUp(POINT* point) { return 0; }
  virtual int OnLButtonDblClk(POINT* point) { return 0; }
  virtual LPARAM OnChildNotify(WPARAM wParam, LPARAM lParam) { return 0; }
  // Raises an event: sets the state variables the type drives, then runs every event record
  // of that type whose trigger matches, whose action is on and whose condition holds.
  virtual void FireEvent(int type, void* parameter);
  virtual int OnTimer(std::uintptr_t timerId) { return 0; }
  virtual void OnRadioChecked(CMenuObject* sender, int groupId) {}
  virtual int PassesMouseThrough() const { return 1; }
  virtual int HasHiddenFlag() const { return TestStyleFlags(StyleHidden); }
  virtual int GetCursorKind(POINT* point) { return 0; }
  virtual int HasEvents() const { return events_.IsEmpty() ? 0 : 1; }
  // The first non-zero hit-test code of the actions of the click events; 0 when none.
  virtual int HasClickActions();
  // Carries out an object-command action; 0 in the base.
  virtual int RunAction(CPropertyBase* action) { return 0; }

  // The update list of the manager that runs this project; only the project answers.
  virtual CUpdateUIEventsList* GetManagerUpdateUI() { return nullptr; }

  // --- Link tree --------------------------------------------------------------------------
  CMenuObject* AsMenuObject() final { return this; }
  bool IsOwnerLink() final { return IsOwnerObject() != 0; }

  // --- Non-virtual operations -------------------------------------------------------------
  // Fills the id with a fresh random one.
  void NewGuid();
  // The update list of the manager that runs the object's project; null when the object is
  // in no project or the project has no manager.
  CUpdateUIEventsList* GetUpdateUI();
  // Whether the object's project considers it active; 0 outside a project.
  int IsActiveInProject();
  CMenuVariable* GetInnerVariable(int id) const { return innerVariables_.Get(id); }
  // Stores a variable under id, deleting one it replaces; the object owns it.
  void SetInnerVariable(int id, std::unique_ptr<CMenuVariable> variable);
  void DeleteInnerVariables();
  // The event records of that type in list order (not owned); type -1 gives none.
  std::vector<CObjectEventBase*> GetEventsOfType(int type) const;
  // Makes this object the event's parent and inserts it (a negative index appends); -1, and
  // the event is dropped, for an index beyond the list.
  int AddEvent(std::unique_ptr<CObjectEventBase> event, int index);
  // A new record of that type appended; -1 when no record kind has the type.
  int AddEventOfType(int type);
  // True when the action type is 0 or is listed for the event type.
  int IsActionAllowed(int eventType, int actionType);
  // The storage of the parent object, when it is one.
  CObjectStorageBase* GetParentStorage(int onlyOwners, int includeSelf);
  // A page rectangle in the host's window pixels; unchanged without a host.
  void MapRectToDevice(RECT* rect);

  // --- Fields -------------------------------------------------------------------------------
  int IsAttached() const { return attached_; }
  int GetTypeId() const { return typeId_; }
  void SetTypeId(int typeId) { typeId_ = typeId; }
  const GUID& GetGuid() const { return guid_; }
  void SetGuid(const GUID& id) { guid_ = id; }
  int GetRunMode() const { return runMode_; }
  int GetStyleFlags() const { return head_.GetFlags(); }
  CPrtHead& GetHead() { return head_; }
  const CPrtHead& GetHead() const { return head_; }
  // The object's own records outside the visual states. The list points at records embedded
  // in the object and never deletes them.
  CVectorPtr<CPropertyBase>& GetPropertyList() { return properties_; }
  const CVectorPtr<CObjectEventBase>& GetEventList() const { return events_; }
  const CMapPtrEx<int, CMenuVariable>& GetInnerVariables() const { return innerVariables_; }
  int GetRecordInt1() const { return recordInt1_; }
  int GetRecordInt2() const { return recordInt2_; }

protected:
  // Kinds add their embedded records (the header first).
  void AddPropertyToList(CPropertyBase* record) { properties_.PushBack(record); }
  // Sends a notification to the update list when there is one.
  void NotifyUpdateUI(int type, CMenuObject* object, int argument);
  void DeleteEvents();

private:
  int attached_ = 0;
  int typeId_ = 0;
  GUID guid_{};
  int runMode_ = RunModeStopped;
  CVectorPtr<CPropertyBase> properties_{false};
  CVectorPtr<CObjectEventBase> events_{true};
  CMapPtrEx<int, CMenuVariable> innerVariables_{true};
  CMenuPlayerBase* host_ = nullptr;
  CPrtHead head_;
  int recordInt1_ = 1;
  int recordInt2_ = 0;
};
