#pragma once
// What the player tests build on: a project of menu windows and pages made in code, drawn
// rectangles whose fill follows their visual state and that note the clip rectangles they were
// asked to draw in, event records that log "name:event", navigation and window actions that
// post to their player as the event layer's do, and the event loop run until a condition holds.

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "model/property_factory.h"
#include "model/property_type_id.h"
#include "model/prt_flooding.h"
#include "model/prt_window.h"
#include "model/state_ids.h"
#include "objects/action_messages.h"
#include "objects/menu_object_rect.h"
#include "objects/navigation_ids.h"
#include "objects/object_event_base.h"
#include "objects/object_event_type.h"
#include "objects/object_factory.h"
#include "objects/project.h"
#include "player/menu_object_wnd.h"
#include "player/menu_page.h"
#include "player/menu_player.h"
#include "player/menu_window.h"
#include "player/player_kinds.h"
#include "player/project_starter.h"
#include "platform/base/encoding.h"
#include "platform/ui/cursor.h"
#include "platform/ui/qt_window.h"
#include "platform/ui/ui_test_util.h"

#include <QRegion>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
inline void PrintTo(const RECT& rect, std::ostream* out) {
  *out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}
inline void PrintTo(const POINT& point, std::ostream* out) {
  *out << "(" << point.x << ", " << point.y << ")";
}
} // namespace platform

namespace player_test {

inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

using ui_test::Drain;
using ui_test::RunUntil;

// The record of a type in the object's normal state.
template <class Record> Record* Normal(CMenuObject& object, int typeId) {
  return dynamic_cast<Record*>(object.GetStateProperty(typeId, StateIdNormal));
}
template <class Record> Record* Live(CMenuObjectVisual& object, int typeId) {
  return dynamic_cast<Record*>(object.GetLiveSet().GetProperty(typeId));
}

// The colour of a pixel of a 24- or 32-bpp bitmap, as a COLORREF.
inline COLORREF PixelAt(HBITMAP bitmap, int x, int y) {
  const DWORD bgra = LxGetPixel(bitmap, x, y);
  return RGB(static_cast<BYTE>((bgra >> 16) & 0xFF), static_cast<BYTE>((bgra >> 8) & 0xFF),
             static_cast<BYTE>(bgra & 0xFF));
}

// A bottom-up 24-bpp BMP file in the temporary folder: black in the columns left of blackUntil,
// white elsewhere (a shape mask).
inline std::filesystem::path WriteMaskFile(const std::string& name, int width, int height,
                                           int blackUntil) {
  const int stride = (width * 3 + 3) & ~3;
  std::vector<unsigned char> file(54 + static_cast<std::size_t>(stride * height), 0);
  auto put = [&file](std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      file[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
    }
  };
  file[0] = 'B';
  file[1] = 'M';
  put(2, static_cast<std::uint32_t>(file.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < height; ++y) {
    for (int x = blackUntil; x < width; ++x) {
      for (int c = 0; c < 3; ++c) file[54 + static_cast<std::size_t>(y * stride + x * 3 + c)] = 255;
    }
  }
  auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return path;
}

// --- Events and actions ---------------------------------------------------------------------

inline std::string EventName(int type) {
  switch (type) {
  case ObjectEventClick:
    return "click";
  case ObjectEventMouseEnter:
    return "enter";
  case ObjectEventMouseLeave:
    return "leave";
  case ObjectEventButtonDown:
    return "press";
  case ObjectEventButtonUp:
    return "release";
  case ObjectEventActivated:
    return "shown";
  case ObjectEventDeactivated:
    return "hidden";
  case ObjectEventWindowShown:
    return "window shown";
  case ObjectEventWindowHidden:
    return "window hidden";
  case ObjectEventPageChanged:
    return "page changed";
  default:
    return std::to_string(type);
  }
}

// An action that logs its label when it runs.
class LogAction : public CPropertyBase {
public:
  explicit LogAction(std::string label) : CPropertyBase(1007), label_(std::move(label)) {}
  int Execute() override {
    Log().push_back(label_);
    return 1;
  }

private:
  std::string label_;
};

// An event record of one type that accepts every parameter.
class LogEvent : public CObjectEventBase {
public:
  explicit LogEvent(int type) : CObjectEventBase(type), trigger_(2002) {}
  void CopyFrom(CObjectEventBase&) override {}
  std::unique_ptr<CObjectEventBase> Clone() override {
    return std::make_unique<LogEvent>(GetEventType());
  }
  CPropertyBase* GetTriggerProperty() override { return &trigger_; }

private:
  CPropertyBase trigger_;
};

inline void AddEvent(CMenuObject& object, int type, std::unique_ptr<CPropertyBase> action) {
  auto event = std::make_unique<LogEvent>(type);
  event->SetAction(std::move(action));
  object.AddEvent(std::move(event), -1);
}

// Event records that log "name:event" for each type.
inline void Watch(CMenuObject& object, const std::string& name,
                  std::initializer_list<int> types) {
  for (int type : types) AddEvent(object, type, std::make_unique<LogAction>(name + ":" + EventName(type)));
}

// The player of the action's object, or null.
inline CMenuPlayerBase* PlayerOf(CMenuLink& action) {
  CMenuObject* object = action.GetParentObject(true, true);
  return object ? object->GetHost() : nullptr;
}

// An open-page action as the event layer makes it: posted to its player while that has a
// window, else handed to the project's owner at once.
class NavigateAction : public CPropertyBase, public IPlayerRequestSource {
public:
  NavigateAction(int kind, GUID page = GUID{}, GUID target = GUID_ACTION_WINDOW)
      : CPropertyBase(1000), kind_(kind), page_(page), target_(target) {}
  int Execute() override {
    CMenuPlayerBase* player = PlayerOf(*this);
    if (player && player->PostActionMessage(WM_ACTION_OPENPAGE, slot_.GetKey())) return 1;
    OpenPageRequest request;
    GetOpenPageRequest(request);
    CProject* project = GetProject();
    if (project && project->GetOwner()) project->GetOwner()->OpenPage(request);
    return 1;
  }
  bool GetOpenPageRequest(OpenPageRequest& out) override {
    out.pageId = page_;
    out.navigationKind = kind_;
    out.targetWindowId = target_;
    out.origin = this;
    return true;
  }
  PostedActionKey GetKey() const { return slot_.GetKey(); }

private:
  int kind_;
  GUID page_;
  GUID target_;
  CPostedActionSlot slot_{*this};
};

// A window-manager action: kind 2 makes its object a drag area (hit-test code 2).
class WindowAction : public CPropertyBase, public IPlayerRequestSource {
public:
  explicit WindowAction(int kind) : CPropertyBase(1010), kind_(kind) {}
  int Execute() override {
    if (kind_ == WindowManagerDragArea) return 0;
    CMenuPlayerBase* player = PlayerOf(*this);
    if (kind_ == WindowManagerClose && player &&
        player->PostActionMessage(WM_ACTION_WNDMANAGER, slot_.GetKey())) {
      return 1;
    }
    WindowManagerRequest request;
    GetWindowManagerRequest(request);
    CProject* project = GetProject();
    if (project && project->GetOwner()) project->GetOwner()->ManageWindow(request);
    return 1;
  }
  bool GetWindowManagerRequest(WindowManagerRequest& out) override {
    out.kind = kind_;
    out.origin = this;
    return true;
  }
  int GetHitTestCode() const override { return kind_ == WindowManagerDragArea ? 2 : 0; }
  PostedActionKey GetKey() const { return slot_.GetKey(); }

private:
  int kind_;
  CPostedActionSlot slot_{*this};
};

// --- A drawn rectangle ----------------------------------------------------------------------

// A rectangle (type 3) filled with its live fill colour; the mouse-over state has a colour of
// its own. It notes every clip rectangle it was asked to draw in.
class TestButton : public CMenuObjectRect {
public:
  TestButton() {
    SetTypeId(ObjectTypeRectangle);
    BuildStates({StateKindNormal, StateKindMouseOver, StateKindPressed});
    Bind();
  }
  void DeclareStateProperties(CObjectStateBase& state) override {
    DeclareCommonStateRecords(state, GetTypeId());
    AddStateRecords(state, {PropertyTypeFlooding});
    state.Attach(this);
  }
  void Draw(HDC, HBITMAP target, const RECT* clip, int) override {
    RECT rect;
    GetRect(&rect);
    if (!IsDrawnIn(rect, clip)) return;
    clips.push_back(clip ? *clip : RECT{});
    const CPrtFlooding* fill = GetFlooding();
    if (!fill || !fill->IsSet()) return;
    const RECT inclusive{rect.left, rect.top, rect.right - 1, rect.bottom - 1};
    LxFillRect(target, &inclusive, fill->color1);
  }
  std::unique_ptr<CMenuObject> Clone() override { return nullptr; }

  // Places the rectangle and gives the normal and mouse-over states their colours.
  void Setup(const RECT& rect, COLORREF normal, COLORREF over) {
    GetNormalPosition()->SetRect(rect);
    auto* fill = Normal<CPrtFlooding>(*this, PropertyTypeFlooding);
    fill->SetState(PropertyStateSet);
    fill->kind = kFloodingSolid;
    fill->color1 = normal;
    auto* overFill =
        dynamic_cast<CPrtFlooding*>(GetStateProperty(PropertyTypeFlooding, StateIdMouseOver));
    overFill->SetState(PropertyStateSet);
    overFill->kind = kFloodingSolid;
    overFill->color1 = over;
    ReapplyAllProperties();
  }

  std::vector<RECT> clips;
};

// A child window of the player window.
class ChildWindow : public platform::WindowImpl {
public:
  bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) override { return false; }
};

// A hosted object whose child window the test makes.
class TestHosted : public CMenuObjectWnd {
public:
  TestHosted() {
    SetTypeId(ObjectTypeEditCtrl);
    BuildStates({StateKindNormal});
    Bind();
  }
  void DeclareStateProperties(CObjectStateBase& state) override {
    DeclareCommonStateRecords(state, GetTypeId());
    AddStateRecords(state, {PropertyTypeBaseWndStyle});
    state.Attach(this);
  }
  std::unique_ptr<CMenuObject> Clone() override { return nullptr; }
  void MakeWindow(const RECT& rect) {
    GetNormalPosition()->SetRect(rect);
    ReapplyAllProperties();
    const HWND hwnd =
        window.Create(GetHost()->GetHwnd(), rect, u"", WS_CHILD | WS_VISIBLE, 0);
    SetChildWindow(hwnd);
  }
  // The window's region, in its own coordinates (empty: not shaped).
  QRegion Mask() const { return platform::GetWindowWidget(GetChildWindow())->mask(); }

  ChildWindow window;
};

// --- Building a project ---------------------------------------------------------------------

inline void InstallKinds() {
  RegisterBuiltMenuObjectKinds();
  RegisterPlayerObjectKinds();
  RegisterDrawingPropertyRecords();
}

template <class Kind> Kind* AddTo(CMenuObject& owner, std::unique_ptr<Kind> child) {
  Kind* raw = child.get();
  CObjectStorageBase* list = owner.GetStorageFor(raw);
  std::unique_ptr<CMenuObject> owned(child.release());
  if (!list || list->AddObject(owned, -1, AddObjectRunMode) < 0) return nullptr;
  return raw;
}

// A window named name whose client area takes the size of its pages (size mode 0) unless a
// given client size is passed.
inline CMenuWindow* AddWindow(CProject& project, const std::u16string& name,
                              SIZE given = SIZE{0, 0}) {
  CMenuWindow* window = AddTo(project, std::make_unique<CMenuWindow>());
  window->GetHead().SetName(name);
  auto* size = Normal<CPrtWndSize>(*window, PropertyTypeWndSize);
  if (given.cx > 0) {
    size->sizeMode = WindowSizeGiven;
    size->width = given.cx;
    size->height = given.cy;
    size->clientSize = 1;
  } else {
    size->sizeMode = WindowSizeOfPage;
  }
  window->ReapplyAllProperties();
  return window;
}

// A page of the size with a solid opaque fill.
inline CMenuPage* AddPage(CMenuWindow& window, const std::u16string& name, SIZE size,
                          COLORREF fill) {
  CMenuPage* page = AddTo(window, std::make_unique<CMenuPage>());
  page->GetHead().SetName(name);
  auto* pageSize = Normal<CPrtPageSize>(*page, PropertyTypePageSize);
  pageSize->width = size.cx;
  pageSize->height = size.cy;
  auto* flooding = Normal<CPrtFlooding>(*page, PropertyTypeFlooding);
  flooding->SetState(PropertyStateSet);
  flooding->kind = kFloodingSolid;
  flooding->opacity = 100;
  flooding->color1 = fill;
  page->ReapplyAllProperties();
  page->UpdatePageRect();
  return page;
}

inline TestButton* AddButton(CMenuObject& page, const RECT& rect, COLORREF normal,
                             COLORREF over) {
  TestButton* button = AddTo(page, std::make_unique<TestButton>());
  button->Setup(rect, normal, over);
  return button;
}

inline std::string Narrow(const std::u16string& text) {
  return platform::Utf16ToUtf8(text);
}

// A project with its starter; the starter goes first, closing the project.
class PlayerTest : public ::testing::Test {
protected:
  void SetUp() override {
    InstallKinds();
    Log().clear();
  }
  void TearDown() override {
    starter.reset();
    project.reset();
  }
  // Starts the project with the mouse far from every window.
  void Start(const GUID& startId = GUID_START_TARGET) {
    platform::SetCursorPos(5000, 5000);
    starter->StartProject(3, project.get(), 0, startId);
    Log().clear();
  }
  CMenuPlayer* Current() { return starter->GetCurrentPlayer(); }
  CMenuPage* CurrentPage() { return Current() ? Current()->GetCurrentPage() : nullptr; }
  std::string CurrentPageName() {
    CMenuPage* page = CurrentPage();
    return page ? Narrow(page->GetName()) : std::string("-");
  }

  std::unique_ptr<CProject> project = std::make_unique<CProject>();
  std::unique_ptr<CProjectStarter> starter = std::make_unique<CProjectStarter>();
};

} // namespace player_test
