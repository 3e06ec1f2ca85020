#pragma once
// A small running project for the event and action tests: a project whose owner records the
// requests it is handed, a window with a page, items on the page that a test player shows, and
// helpers that store and load records and give objects events with actions.

#include "actions/action_factory.h"
#include "actions/object_event.h"
#include "common/temp_folder.h"
#include "common/test_integration.h"
#include "expression/lexeme.h"
#include "model/inner_variable_id.h"
#include "model/object_type_id.h"
#include "objects/menu_external_variable.h"
#include "objects/menu_ivariable.h"
#include "objects/menu_object.h"
#include "objects/menu_player_base.h"
#include "objects/multi_storage.h"
#include "objects/object_command.h"
#include "objects/project.h"
#include "objects/sub_storages.h"
#include "platform/base/desktop_opener.h"
#include "platform/base/encoding.h"
#include "platform/base/fs_path.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace act_test {

inline std::string Narrow(std::u16string_view text) {
  return platform::Utf16ToUtf8(text);
}

// What the test owner and the test player were handed, in order.
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

inline std::string Describe(const OpenPageRequest& request) {
  return "page " + std::to_string(request.pageId.Data1) + " kind " +
         std::to_string(request.navigationKind) + " window " +
         std::to_string(request.targetWindowId.Data1);
}

// --- The tree -------------------------------------------------------------------------------

// A window or a page: a multi-storage with the sub-storages of its codes. A page can be taken
// off the screen: its objects are then not active.
template <int Type, int... Codes> class TestSheet : public CMultiStorage<CMenuObject> {
public:
  TestSheet() {
    SetTypeId(Type);
    NewGuid();
    AddPropertyToList(&GetHead());
    (AddSubStorage(CreateSubStorage(Codes)), ...);
    Bind();
  }
  int IsVisual() const override { return Type == ObjectTypePage; }
  int IsPage() const override { return Type == ObjectTypePage; }
  int IsWindow() const override { return Type == ObjectTypeWindow; }
  int IsObjectActive(const GUID& id) override {
    return shown ? CMultiStorage<CMenuObject>::IsObjectActive(id) : 0;
  }
  std::unique_ptr<CMenuObject> Clone() override { return nullptr; }

  bool shown = true;
};
using TestWindow = TestSheet<ObjectTypeWindow, SubStoragePages, SubStorageVariables>;
using TestPage = TestSheet<ObjectTypePage, SubStorageObjects, SubStorageVariables>;

// An object on a page: a Visible variable that shows and hides it while the project runs, and
// a log of the commands it receives.
class TestItem : public virtual CMenuObject {
public:
  explicit TestItem(std::u16string name, int type = ObjectTypeRectangle) {
    SetTypeId(type);
    NewGuid();
    GetHead().SetName(std::move(name));
    AddPropertyToList(&GetHead());
    Bind();
    SetInnerVariable(InnerVariableVisible,
                     std::make_unique<CMenuIVariable>(this, InnerVariableVisible, VariableBoolean,
                                                      -1, 255, nullptr, 0));
  }
  int IsVisual() const override { return 1; }
  void SyncInnerVariable(int id) override {
    if (id != InnerVariableVisible) return;
    CConstValue value;
    value.SetInt(visible ? 1 : 0);
    GetInnerVariable(id)->SetValue(value);
  }
  void ApplyInnerVariable(int id) override {
    if (id != InnerVariableVisible) return;
    CConstValue value;
    GetInnerVariable(id)->GetValue(value);
    visible = value.GetInt() != 0;
  }
  int RunAction(CPropertyBase* action) override {
    commands.push_back(action->GetTypeId());
    if (IObjectCommand* command = AsObjectCommand(action)) {
      codes.push_back(command->GetCommandCode());
      parameters.push_back(command->UsesCommandParameter()
                               ? Narrow(command->GetCommandParameter().GetValue())
                               : std::string("-"));
    }
    return 7;
  }
  std::unique_ptr<CMenuObject> Clone() override { return nullptr; }

  bool visible = true;
  std::vector<int> commands;
  // The command codes and parameters ("-" when not used) read through IObjectCommand.
  std::vector<int> codes;
  std::vector<std::string> parameters;
};

// Records what the project hands over at once.
class TestOwner : public IProjectOwner {
public:
  CUpdateUIEventsList* GetProjectUpdateUI() override { return nullptr; }
  bool OpenPage(const OpenPageRequest& request) override {
    Log().push_back("open at once: " + Describe(request));
    return true;
  }
  bool ManageWindow(const WindowManagerRequest& request) override {
    Log().push_back("manage at once: " + std::to_string(request.kind));
    return true;
  }
};

// A player that queues what is posted to it while its window is live, and carries out the
// queue as its message handler does: each action is looked up again by its key.
class TestPlayer : public CMenuPlayerBase {
public:
  void MapRect(RECT*) const override {}
  bool PostActionMessage(UINT message, PostedActionKey action) override {
    if (!live) return false;
    posted.push_back({message, action});
    Log().push_back(message == WM_ACTION_OPENPAGE ? "posted open-page" : "posted window");
    return true;
  }
  void ReapplyRootMode() override { Log().push_back("mode reapplied"); }

  void Deliver() {
    for (const Message& message : posted) {
      OpenPageRequest page;
      WindowManagerRequest window;
      if (message.id == WM_ACTION_OPENPAGE && ResolvePostedOpenPage(message.key, page)) {
        Log().push_back("delivered: " + Describe(page));
      } else if (message.id == WM_ACTION_WNDMANAGER &&
                 ResolvePostedWindowManager(message.key, window)) {
        Log().push_back("delivered window: " + std::to_string(window.kind));
      } else {
        Log().push_back("delivered: gone");
      }
    }
    posted.clear();
  }

  struct Message {
    UINT id;
    PostedActionKey key;
  };
  std::vector<Message> posted;
  bool live = true;
};

template <class Kind> Kind* AddTo(CMenuObject& owner, std::unique_ptr<Kind> child) {
  Kind* raw = child.get();
  CObjectStorageBase* list = owner.GetStorageFor(raw);
  std::unique_ptr<CMenuObject> owned(child.release());
  if (!list || list->AddObject(owned, -1, AddObjectRunMode) < 0) return nullptr;
  return raw;
}

// A project variable added to an owner.
inline CMenuExternalVariable* AddVariable(CMenuObject& owner, std::u16string name, int valueType,
                                          const std::u16string& initialValue = {}) {
  auto variable = std::make_unique<CMenuExternalVariable>();
  variable->GetHead().SetName(std::move(name));
  variable->GetRecord().SetValueType(valueType);
  variable->SetInitialValue(initialValue.c_str());
  return AddTo(owner, std::move(variable));
}

inline std::u16string ValueOf(CMenuVariable* variable) {
  CConstValue value;
  variable->GetValue(value);
  return value.GetText();
}

inline void Assign(CMenuVariable* variable, int kind, std::u16string text) {
  CConstValue value;
  value.SetValue(kind, std::move(text));
  variable->SetValue(value);
}

// An event of the type on the object with an action of the action type; answers the action.
template <class Action> Action& AddAction(CMenuObject& object, int actionType, int eventType = 1) {
  std::unique_ptr<CObjectEventBase> event = CreateObjectEvent(eventType);
  auto action = CreateAction(actionType);
  auto* raw = dynamic_cast<Action*>(action.get());
  EXPECT_NE(raw, nullptr);
  event->SetAction(std::move(action));
  EXPECT_GE(object.AddEvent(std::move(event), -1), 0);
  return *raw;
}

// A running project: owner, window, page, two items on the page shown by the player.
struct RunningProject {
  RunningProject() {
    Log().clear();
    window = AddTo(project, std::make_unique<TestWindow>());
    page = AddTo(*window, std::make_unique<TestPage>());
    item = AddTo(*page, std::make_unique<TestItem>(u"Button"));
    other = AddTo(*page, std::make_unique<TestItem>(u"Label"));
    item->SetHost(&player);
    other->SetHost(&player);
    project.SetRunMode(RunModeRunning, 1);
    project.Refresh();
  }
  ~RunningProject() { project.SetRunMode(RunModeStopped, 1); }

  TestOwner owner;
  TestPlayer player;
  CProject project{&owner};
  TestWindow* window = nullptr;
  TestPage* page = nullptr;
  TestItem* item = nullptr;
  TestItem* other = nullptr;
};

// --- Records --------------------------------------------------------------------------------

inline std::vector<std::uint8_t> Bytes(const unfs::Settings& record) {
  return {record.GetRecordData(), record.GetRecordData() + record.GetRecordSize()};
}

// The record saved with everything, switched to reading.
inline unfs::Settings Saved(CPropertyBase& record) {
  unfs::Settings out;
  record.Serialize(kSerializeAll, out, 1);
  out.SetMode(0);
  return out;
}

inline void LoadInto(CPropertyBase& record, const std::vector<std::uint8_t>& bytes) {
  unfs::Settings in;
  in.LoadFromMemory(bytes.data(), bytes.size());
  record.Serialize(kSerializeAll, in, 0);
}

// The texts a record hands to localisation, in order.
inline std::vector<std::string> CollectedTexts(CPropertyBase& record) {
  CLocalizeList list;
  record.CollectLocalizable(list);
  std::vector<std::string> texts;
  for (CILocalize* text : list) texts.push_back(Narrow(text->GetText()));
  return texts;
}

// --- Desktop and folders --------------------------------------------------------------------

// An opener that records what it is asked to open and answers as told.
class RecordingOpener : public platform::IDesktopOpener {
public:
  RecordingOpener() { TestPlatform().SetDesktopOpener(this); }
  ~RecordingOpener() override { TestPlatform().SetDesktopOpener(nullptr); }
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;

  bool OpenAddress(std::u16string_view address) override {
    opened.push_back("address " + Narrow(address));
    return answer;
  }
  bool OpenPath(const std::filesystem::path& path) override {
    opened.push_back("path " + path.native());
    return answer;
  }

  std::vector<std::string> opened;
  bool answer = true;
};

// The test's private folder (test_common::TempFolder) with wide paths and file helpers.
class TempFolder {
public:
  const std::filesystem::path& Path() const { return folder_.Path(); }
  std::u16string Wide(const std::string& relative = {}) const {
    return platform::FromFsPath(relative.empty() ? Path() : Path() / relative);
  }
  // Writes a file (with its folders) and answers its path.
  std::filesystem::path Write(const std::string& relative, const std::string& content) const;
  std::string Read(const std::string& relative) const;

private:
  test_common::TempFolder folder_;
};

} // namespace act_test
