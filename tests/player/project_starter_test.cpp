// Running a project: its start and close, the saved values of its persistent variables, the
// requests made while it starts or closes, and the timers of its timer objects.

#include "common/event_loop.h"
#include "common/scoped_env.h"
#include "common/temp_folder.h"
#include "model/object_type_id.h"
#include "model/variable_value_type.h"
#include "objects/menu_external_variable.h"
#include "objects/saved_variables.h"
#include "objects/timer_host.h"
#include "player/project_manager.h"
#include "player_fixture.h"
#include "platform/base/fs_path.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/timers.h"
#include "storage/storage_file.h"

#include <gtest/gtest.h>

namespace {

using namespace player_test;
namespace fs = std::filesystem;

// An action that gives a variable a number.
class AssignAction : public CPropertyBase {
public:
  AssignAction(CMenuVariable* variable, std::u16string value)
      : CPropertyBase(1001), variable_(variable), value_(std::move(value)) {}
  // Goes through SetValue as a number, the same way as Assign in the fixture, so a test can set a
  // value from inside an event.
  int Execute() override {
    CConstValue value(ValueKindNumber, value_, std::u16string());
    variable_->SetValue(value);
    Log().push_back("assign");
    return 1;
  }

private:
  // Not owned: the variable belongs to its project. An action made before Renew would point into
  // the destroyed project, so tests build theirs after it.
  CMenuVariable* variable_;
  std::u16string value_;
};

// An action that closes the project through its starter.
class CloseAction : public CPropertyBase {
public:
  explicit CloseAction(CProjectStarter& starter) : CPropertyBase(1002), starter_(starter) {}
  int Execute() override {
    Log().push_back("close");
    // Calls back into the starter while the starter may still be running the event that holds this
    // action, which is the nesting the close test needs.
    starter_.CloseProject();
    return 1;
  }

private:
  CProjectStarter& starter_;
};

// A timer object that counts its ticks.
class TickTimer : public CMenuObject {
public:
  TickTimer() {
    SetTypeId(ObjectTypeTimer);
    NewGuid();
    AddPropertyToList(&GetHead());
    Bind();
  }
  int IsTimer() const override { return 1; }
  std::unique_ptr<CMenuObject> Clone() override { return nullptr; }
  // Answers 0 for an id that is not its own, so with two of these objects each counts its own
  // ticks only.
  int OnTimer(std::uintptr_t timerId) override {
    if (timerId != id) return 0;
    ++ticks;
    return 1;
  }
  // Without a host the id becomes 0, which stands for no timer. The id is not cleared when the
  // timer stops, so a test can still ask for it after the project has closed.
  void Start() { id = GetTimerHost() ? GetTimerHost()->SetTimer(10) : 0; }

  std::uintptr_t id = 0;
  int ticks = 0;
};

std::string Text(CMenuVariable* variable) {
  CConstValue value;
  variable->GetValue(value);
  return Narrow(value.GetText());
}

class StarterTest : public PlayerTest {
protected:
  void SetUp() override {
    // The base set-up comes first because Build is handed the project by reference and needs it to
    // exist.
    PlayerTest::SetUp();
    Build(*project);
  }
  // A window with the pages A and B, the persistent variables score and level and a variable
  // that is not kept.
  void Build(CProject& target) {
    // The same name appears in file_ as Setup.vdata, so the two have to be changed together. Build
    // also points the page and variable members at the target, and they stay valid only as long as
    // that project lives.
    target.SetBaseName(u"Setup");
    CMenuWindow* window = AddWindow(target, u"W");
    a = AddPage(*window, u"A", SIZE{100, 80}, RGB(10, 20, 30));
    b = AddPage(*window, u"B", SIZE{100, 80}, RGB(30, 20, 10));
    score = AddVariable(target, u"score", u"1", true);
    level = AddVariable(target, u"level", u"2", true);
    temp = AddVariable(target, u"temp", u"3", false);
  }
  static CMenuExternalVariable* AddVariable(CProject& target, const std::u16string& name,
                                    const std::u16string& initial, bool persistent) {
    auto variable = std::make_unique<CMenuExternalVariable>();
    variable->GetHead().SetName(name);
    variable->GetRecord().SetValueType(VariableInteger);
    variable->GetRecord().SetPersistent(persistent ? 1 : 0);
    variable->SetInitialValue(initial.c_str());
    // Ownership passes to the project; the returned pointer is only for looking at the variable
    // later.
    return AddTo(target, std::move(variable));
  }
  void Assign(CMenuVariable* variable, const std::u16string& number) {
    CConstValue value(ValueKindNumber, number, std::u16string());
    variable->SetValue(value);
  }
  // A fresh project of the same build in place of the one run before.
  void Renew() {
    // The close comes before the replacement, since the starter still refers to the old project
    // while it runs. It also writes the persistent values, which is how they reach the next start.
    starter->CloseProject();
    project = std::make_unique<CProject>();
    Build(*project);
  }

  // The order of these three members matters: the environment variable and the expected path are
  // both taken from the temporary folder. Redirecting XDG_STATE_HOME keeps the saved values out of
  // the user's real state folder.
  test_common::TempFolder state_;
  test_common::ScopedEnv env_{"XDG_STATE_HOME", state_.Path().c_str()};
  const fs::path file_ = state_ / "vantorel" / "Setup.vdata" / "variable.dat";
  CMenuPage* a = nullptr;
  CMenuPage* b = nullptr;
  CMenuExternalVariable* score = nullptr;
  CMenuExternalVariable* level = nullptr;
  CMenuExternalVariable* temp = nullptr;
};

TEST_F(StarterTest, SavedValuesComeBackAtTheNextStartAndGoWhenNoneIsLeft) {
  Start();
  fs::path path;
  ASSERT_TRUE(starter->GetVariablesFilePath(path));
  EXPECT_EQ(path, file_);
  Assign(score, u"7");
  // Assigned as well, although it is not persistent: its initial 3 after the restart shows that
  // the 9 was not kept.
  Assign(temp, u"9");
  starter->CloseProject();
  ASSERT_TRUE(fs::is_regular_file(file_));

  Renew();
  Start();
  EXPECT_EQ(Text(score), "7");
  // Never assigned in the first run, so it has its initial value whether or not it was saved.
  EXPECT_EQ(Text(level), "2");
  EXPECT_EQ(Text(temp), "3");

  // Nothing persistent any more: the file and its folder go.
  score->GetRecord().SetPersistent(0);
  level->GetRecord().SetPersistent(0);
  // The flags are cleared while the project runs, and the close goes by their state at that
  // moment, not by what was loaded at the start.
  starter->CloseProject();
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_FALSE(fs::exists(file_.parent_path()));
}

TEST_F(StarterTest, AnEmptySavedRecordStartsAsWithoutFile) {
  // A file whose record is empty: the initial values stand.
  fs::create_directories(file_.parent_path());
  {
    // The scope and the explicit Close end the access to the file before the starter reads it.
    unfsws::StorageFile storage;
    ASSERT_EQ(storage.Open(platform::FromFsPath(file_), storage_constants::kModeCreate), 1);
    unfs::Settings record;
    ASSERT_EQ(storage.WriteSettings(kSavedVariablesEntryName, record), 1);
    storage.Close();
  }
  Start();
  EXPECT_EQ(Text(score), "1");
  EXPECT_EQ(Text(level), "2");
}

TEST_F(StarterTest, WhatTheStartEventAssignsWinsOverTheSavedValues) {
  Start();
  Assign(score, u"7");
  Assign(level, u"8");
  starter->CloseProject();

  Renew();
  // Added after Renew because both the project and score are new by then. The event's 42 replaces
  // the saved 7, while level, which the event leaves alone, shows with its 8 that the file was
  // read.
  AddEvent(*project, ObjectEventProjectStart, std::make_unique<AssignAction>(score, u"42"));
  Start();
  EXPECT_EQ(Text(score), "42");
  EXPECT_EQ(Text(level), "8");
}

TEST_F(StarterTest, RequestsOfTheStartEventAreCarriedOutOnceTheStartWindowShows) {
  // Both actions run in the start event, before the start window shows. Their requests must
  // therefore be held back and then carried out, not lost.
  AddEvent(*project, ObjectEventProjectStart,
           std::make_unique<NavigateAction>(OpenPageById, b->GetGuid()));
  AddEvent(*project, ObjectEventProjectStart,
           std::make_unique<WindowAction>(WindowManagerMinimize));
  Start();
  ASSERT_TRUE(starter->IsRunning());
  EXPECT_EQ(CurrentPageName(), "B");
  // The start itself is the first entry and the requested page the second, so the navigation
  // happens after a complete start and does not replace it. The first entry is the start target
  // id, not the id of page A.
  ASSERT_EQ(starter->GetBackHistory().size(), 2u);
  EXPECT_TRUE(IsEqualGuid(starter->GetBackHistory()[0], GUID_START_TARGET));
  EXPECT_TRUE(IsEqualGuid(starter->GetBackHistory()[1], b->GetGuid()));
  EXPECT_TRUE(platform::IsIconic(Current()->GetHwnd()));
}

TEST_F(StarterTest, AStartEventThatClosesTheProjectClosesItAfterTheStart) {
  AddEvent(*project, ObjectEventProjectStart, std::make_unique<WindowAction>(WindowManagerClose));
  AddEvent(*project, ObjectEventProjectClose, std::make_unique<LogAction>("closing"));
  platform::SetCursorPos(5000, 5000);
  // Start and close both happen inside this call. When it returns the close event has run once and
  // the starter has let go of the project, so the checks need no message loop.
  starter->StartProject(3, project.get(), 0, GUID_START_TARGET);
  EXPECT_EQ(Log(), (std::vector<std::string>{"closing"}));
  EXPECT_FALSE(starter->IsRunning());
  EXPECT_EQ(starter->GetProject(), nullptr);
}

TEST_F(StarterTest, ACloseInsideTheCloseEventDoesNotCloseAgainAndQuitIsPostedOnce) {
  AddEvent(*project, ObjectEventProjectClose, std::make_unique<LogAction>("closing"));
  AddEvent(*project, ObjectEventProjectClose, std::make_unique<WindowAction>(WindowManagerClose));
  // The third of four actions in the close event. The window close before it and the page request
  // after it must be ignored as well, and no action may set off the event again.
  AddEvent(*project, ObjectEventProjectClose, std::make_unique<CloseAction>(*starter));
  AddEvent(*project, ObjectEventProjectClose,
           std::make_unique<NavigateAction>(OpenPageById, b->GetGuid()));
  Start();
  Drain();
  // Counted after Drain, so the difference measures what the close posts and not what the start
  // left in the queue.
  const std::size_t before = platform::PendingPostedMessages();
  starter->CloseProject();
  const std::size_t afterFirst = platform::PendingPostedMessages();
  // A second close from outside, with nothing running any more. It must neither run the event
  // again nor post another quit message.
  starter->CloseProject();
  EXPECT_EQ(Log(), (std::vector<std::string>{"closing", "close"}));
  EXPECT_FALSE(starter->IsRunning());
  EXPECT_EQ(afterFirst, before + 1);
  EXPECT_EQ(platform::PendingPostedMessages(), afterFirst);
  // The one quit ends the loop.
  platform::MessageLoop loop;
  // Returns only when it meets the quit message, so a close that posted none would leave the test
  // waiting here.
  EXPECT_EQ(loop.Run(), 0);
}

TEST_F(StarterTest, LocalisationStartsWhenTheFlagsSelectPlainOrDisplayTexts) {
  // flags, category of the text, whether it is registered at the start
  const struct {
    // In each row the text's category fits the flags, apart from the first, where no flag is set.
    // The path row shows that a fitting category is not enough: the flags must select plain or
    // display texts for anything to be registered.
    int flags;
    int category;
    bool registered;
  } cases[] = {{0, TextCategoryPlain, false},
               {TextCategoryPlain, TextCategoryPlain, true},
               {TextCategoryDisplay, TextCategoryDisplay, true},
               {TextCategoryPath, TextCategoryPath, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    // Ends the run of the previous row and gives a project with no registered texts. The reference
    // below has to be taken after this, as it refers into the current project.
    Renew();
    CExpressionString& text = project->GetSettings().GetExpression21();
    text.SetText(u"Hello");
    text.SetTextCategory(c.category);
    // Text, category and flags are all set before Start, because the registration is done during
    // the start.
    project->GetSettings().SetLocalizationFlags(c.flags);
    Start();
    EXPECT_EQ(project->GetRegisteredSources(),
              c.registered ? std::vector<std::u16string>{u"Hello"} : std::vector<std::u16string>{});
  }
}

TEST_F(StarterTest, TheOwnerLinkFollowsTheRunAndACopyIsTheStartersOwn) {
  // Local to the test, so it and its project are destroyed before the fixture's starter. The
  // starter therefore has to be closed before the test ends, or it would still refer to the held
  // project.
  CProjectManager manager(state_ / "Setup");
  ASSERT_EQ(manager.CreateProject(), 1);
  CProject* held = manager.GetProject();
  Build(*held);
  held->GetSettings().SetResourcesFolder(u"/work/Resources");

  // With 0 as third argument the starter runs the given project itself, and takes over its owner
  // link for as long as it runs. With 1, further down, it runs a copy and leaves the link of the
  // original alone.
  starter->StartProject(3, held, 0, GUID_START_TARGET);
  EXPECT_EQ(starter->GetProject(), held);
  EXPECT_EQ(held->GetOwner(), starter.get());
  EXPECT_EQ(held->GetManagerUpdateUI(), starter->GetProjectUpdateUI());
  // Closing through the manager's face closes the run and leaves the project to its owner.
  EXPECT_TRUE(starter->CloseProjectChecked());
  EXPECT_EQ(starter->GetProject(), nullptr);
  // The owner from before the run is put back, not cleared; otherwise the manager's project would
  // no longer know its manager.
  EXPECT_EQ(held->GetOwner(), &manager);
  EXPECT_TRUE(held->HasWindows());

  starter->StartProject(3, held, 1, GUID_START_TARGET);
  CProject* copy = starter->GetProject();
  ASSERT_NE(copy, nullptr);
  // The copy is a separate object, yet it must carry over the base name and the resources folder
  // set on the original.
  EXPECT_NE(copy, held);
  EXPECT_TRUE(starter->IsCopy());
  EXPECT_EQ(copy->GetOwner(), starter.get());
  EXPECT_EQ(held->GetOwner(), &manager);
  EXPECT_EQ(copy->GetBaseName(), u"Setup");
  EXPECT_EQ(copy->GetSettings().GetResourcesFolder(), u"/work/Resources");
  ASSERT_NE(Current(), nullptr);
  // The window on screen belongs to the copy, so what the run changes does not reach the held
  // project.
  EXPECT_EQ(Current()->GetWindowObject()->GetProject(), copy);
  starter->CloseProject();
  EXPECT_EQ(starter->GetProject(), nullptr);
  EXPECT_FALSE(starter->IsCopy());
  EXPECT_EQ(manager.GetProject(), held);
}

TEST_F(StarterTest, AProjectTheStarterMadeItselfIsKeptWhenItRunsIt) {
  ASSERT_EQ(starter->CreateProject(), 1);
  CProject* own = starter->GetProject();
  Build(*own);
  // The project passed in is the one the starter already owns. A start that first discarded its
  // present project would be left with a dangling pointer, so the same pointer and page A are
  // checked afterwards.
  starter->StartProject(3, own, 0, GUID_START_TARGET);
  EXPECT_EQ(starter->GetProject(), own);
  EXPECT_TRUE(starter->IsRunning());
  EXPECT_EQ(CurrentPageName(), "A");
  starter->CloseProject();
}

TEST_F(StarterTest, TimersTickThroughTheLoopAndStopWithTheProject) {
  // Two timers, to show that the host gives them different ids and sends each tick to the right
  // object.
  TickTimer* first = AddTo(*project, std::make_unique<TickTimer>());
  TickTimer* second = AddTo(*project, std::make_unique<TickTimer>());
  EXPECT_EQ(GetTimerHost(), nullptr);
  first->Start();
  EXPECT_EQ(first->id, 0u); // no host before the start
  Start();
  EXPECT_EQ(GetTimerHost(), starter.get());
  first->Start();
  second->Start();
  ASSERT_NE(first->id, 0u);
  ASSERT_NE(second->id, 0u);
  EXPECT_NE(first->id, second->id);
  // The starter has a timer of its own, and a shared id would mix its ticks with those of the
  // object.
  EXPECT_NE(first->id, starter->GetTimerId());
  ASSERT_TRUE(test_common::RunEventLoopUntil([&] { return first->ticks >= 2 && second->ticks >= 2; }));

  starter->CloseProject();
  EXPECT_EQ(GetTimerHost(), nullptr);
  const int ticks = first->ticks;
  // About six periods of the 10 ms timer, enough for a timer that survived the close to be
  // noticed.
  test_common::RunEventLoopFor(60);
  EXPECT_EQ(first->ticks, ticks);
  // FALSE says there was no such timer left to kill, so the close removed it and did not merely
  // ignore its ticks.
  EXPECT_EQ(platform::KillTimer(nullptr, first->id), platform::FALSE); // gone already
}

// An action that starts a timer object and waits in the event loop, as a message box would.
class StartAndWaitAction : public CPropertyBase {
public:
  explicit StartAndWaitAction(TickTimer& timer) : CPropertyBase(1003), timer_(timer) {}
  int Execute() override {
    timer_.Start();
    // Runs a nested loop inside the start event, for at most 3000 ms. The result is dropped, since
    // the test checks the tick count itself once the start has returned.
    test_common::RunEventLoopUntil([this] { return timer_.ticks >= 1; }, 3000);
    return 1;
  }

private:
  TickTimer& timer_;
};

TEST_F(StarterTest, ATimerStartedByTheStartEventTicksWhileTheStartWaits) {
  TickTimer* timer = AddTo(*project, std::make_unique<TickTimer>());
  AddEvent(*project, ObjectEventProjectStart, std::make_unique<StartAndWaitAction>(*timer));
  Start();
  EXPECT_GE(timer->ticks, 1);
  // Remembered so that the next check needs a tick that comes after the start, showing that
  // finishing the start did not stop the timer.
  const int ticks = timer->ticks;
  EXPECT_TRUE(test_common::RunEventLoopUntil([&] { return timer->ticks > ticks; }));
}

TEST_F(StarterTest, ATickWhileNothingRunsKillsItsTimer) {
  Start();
  starter->CloseProject();
  // A timer that reaches the starter after its project closed.
  const UINT_PTR id = platform::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {});
  starter->OnTimerTick(id);
  EXPECT_EQ(platform::KillTimer(nullptr, id), platform::FALSE);
}

} // namespace
