// Timer objects on a timer host driven by the Qt event loop: ticks counted, owners followed,
// commands, intervals, and the kind in the object factory.
#include "actions/prt_act_object_management.h"
#include "control_test_support.h"
#include "controls/menu_object_timer.h"
#include "model/object_type_id.h"
#include "objects/object_event_type.h"
#include "objects/object_kind_registry.h"
#include "objects/timer_host.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>

using controls_test::RecordingOwner;
using controls_test::RunEventLoopUntil;

namespace {

// A host whose timers are QTimers; each tick is offered to the tree below root, as the
// program's timer procedure does. It records the intervals asked for.
class QtTimerHost : public ITimerHost {
public:
  // Registers this host for the whole process, so a timer object started during a test asks it for
  // its ticks. The destructor clears the registration again, which leaves no pointer to a
  // destroyed host behind for the next test.
  explicit QtTimerHost(CMenuObject& root) : root_(root) { SetTimerHost(this); }
  ~QtTimerHost() override { SetTimerHost(nullptr); }

  std::uintptr_t SetTimer(INT64 elapse) override {
    requested.push_back(elapse);
    // Ids are counted from 1, so 0 stays free to mean that a timer object has no host timer, which
    // is how the tests read GetTimerId. An id is not handed out twice by one host, so a restarted
    // timer can be told from its earlier run.
    const std::uintptr_t id = ++lastId_;
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(static_cast<int>(elapse));
    // The id is captured by value because the slot runs later from the event loop, when this
    // call's local variable is gone.
    QObject::connect(timer.get(), &QTimer::timeout, [this, id] { OfferTimerTick(root_, id); });
    timer->start();
    timers_[id] = std::move(timer);
    return id;
  }
  void KillTimer(std::uintptr_t id) override {
    // An id that is unknown, or was killed before, is ignored.
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    // KillTimer can be called from inside the timer's own timeout slot. Stopping it prevents
    // further ticks, and release keeps the erase below from deleting the QTimer while it is still
    // emitting. Qt deletes it once control is back in the event loop.
    it->second->stop();
    it->second.release()->deleteLater(); // it may be the timer that is ticking now
    timers_.erase(it);
  }
  // A killed timer leaves the map at once, so it no longer counts here even while its QTimer still
  // waits for the deferred deletion.
  std::size_t Running() const { return timers_.size(); }

  std::vector<INT64> requested;

private:
  CMenuObject& root_;
  std::uintptr_t lastId_ = 0;
  std::map<std::uintptr_t, std::unique_ptr<QTimer>> timers_;
};

class TimerObjectTest : public ::testing::Test {
protected:
  // A running timer of the owner, ticking every 5 ms.
  CMenuObjectTimer& AddTimer(int repeatCount) {
    // The owner gets only a raw pointer in its children, which puts the timer in the tree that
    // ticks are offered to. The fixture's timers_ list owns the object. Running refers to the run
    // mode here; the tests start the timer themselves.
    auto timer = std::make_unique<CMenuObjectTimer>();
    timer->SetParent(&owner_);
    timer->GetSettings().interval = 5;
    timer->GetSettings().unit = TimerUnitMilliseconds;
    timer->GetSettings().repeatCount = repeatCount;
    timer->SetRunMode(RunModeRunning, 1);
    owner_.children.push_back(timer.get());
    timers_.push_back(std::move(timer));
    // The reference stays valid when later calls grow the vector, because the vector moves the
    // unique_ptr and not the timer object it points to.
    return *timers_.back();
  }
  // Counts from the events the owner recorded, matching the timer's GUID, so several timers below
  // one owner are counted separately.
  int TicksOf(const CMenuObjectTimer& timer) const {
    int n = 0;
    for (const auto& fired : owner_.events)
      n += fired.type == ObjectEventTimer && IsEqualGuid(fired.timer, timer.GetGuid()) ? 1 : 0;
    return n;
  }
  // Lets a reference timer of the same rate tick a number of times.
  void LetTicksPass(int ticks) {
    // Waiting is measured in ticks of the same event loop and not in wall-clock time, so on a slow
    // machine a timer that wrongly kept running still gets its chance to fire. The counter is
    // declared before the reference timer, whose slot refers to it.
    int seen = 0;
    QTimer reference;
    reference.setInterval(5);
    QObject::connect(&reference, &QTimer::timeout, [&] { ++seen; });
    reference.start();
    RunEventLoopUntil([&] { return seen >= ticks; });
  }

  RecordingOwner owner_;
  // The host needs the owner, so it is declared after it. The timers come last and are therefore
  // destroyed first, while the host is still registered.
  QtTimerHost host_{owner_};
  std::vector<std::unique_ptr<CMenuObjectTimer>> timers_;
};

TEST_F(TimerObjectTest, CountedTimersFireTheirCountAndStop) {
  for (int count : {1, 3}) {
    SCOPED_TRACE(count);
    owner_.events.clear();
    CMenuObjectTimer& timer = AddTimer(count);
    ASSERT_EQ(timer.RunCommand(CMenuObjectTimer::CommandStart), 1);
    ASSERT_NE(timer.GetTimerId(), 0u);
    // The timer shows that it has stopped by itself when its id returns to 0 after the last
    // counted tick.
    EXPECT_TRUE(RunEventLoopUntil([&] { return timer.GetTimerId() == 0; }));
    EXPECT_EQ(TicksOf(timer), count);
    // Ten more periods pass so that a surplus tick would show up in the count.
    LetTicksPass(10);
    EXPECT_EQ(TicksOf(timer), count);
    // The timer of the first pass still exists in the second one, so zero here covers both.
    EXPECT_EQ(host_.Running(), 0u);
  }
}

TEST_F(TimerObjectTest, EndlessTimerTicksUntilStoppedAndTicksGoToTheirOwnTimer) {
  CMenuObjectTimer& endless = AddTimer(0);
  CMenuObjectTimer& once = AddTimer(1);
  // The stop is issued from within the fifth tick's own event, so the host has to kill a timer
  // that is just firing. The final count of 5 relies on the owner recording an event before it
  // calls onEvent.
  owner_.onEvent = [&](const RecordingOwner::Fired&) {
    if (TicksOf(endless) == 5) endless.RunCommand(CMenuObjectTimer::CommandStop);
  };
  endless.Start();
  once.Start();
  ASSERT_NE(endless.GetTimerId(), once.GetTimerId());
  EXPECT_TRUE(RunEventLoopUntil([&] { return endless.GetTimerId() == 0; }));
  LetTicksPass(10);
  EXPECT_EQ(TicksOf(endless), 5);
  EXPECT_EQ(TicksOf(once), 1);
  EXPECT_EQ(endless.OnTimer(12345), 0); // not its timer
}

TEST_F(TimerObjectTest, StartingAgainRestartsWithAFreshCount) {
  CMenuObjectTimer& timer = AddTimer(3);
  timer.Start();
  const std::uintptr_t first = timer.GetTimerId();
  // The tick is delivered by a direct call, so no event loop runs and the count is exact: 3
  // becomes 2, and the second start sets it back to 3.
  ASSERT_EQ(timer.OnTimer(first), 1);
  EXPECT_EQ(timer.GetRemaining(), 2);
  timer.Start();
  EXPECT_NE(timer.GetTimerId(), first);
  EXPECT_EQ(timer.GetRemaining(), 3);
  // One running host timer proves that the restart killed the first one and did not just add
  // another.
  EXPECT_EQ(host_.Running(), 1u);
  EXPECT_EQ(timer.OnTimer(first), 0); // the old timer is gone
}

TEST_F(TimerObjectTest, IntervalsInSixtyFourBitsAndNegativeOnesRefused) {
  struct Case {
    int interval, unit;
    INT64 elapse; // 0: refused
  };
  // 40000 minutes are 2,400,000,000 ms, more than the 2,147,483,647 that 0x7FFFFFFF allows, so the
  // request is capped there. In 32-bit arithmetic the product would overflow before the cap could
  // apply.
  const Case cases[] = {
      {3, TimerUnitSeconds, 3000},
      {2, TimerUnitMinutes, 120000},
      {25, 5, 25}, // another unit counts milliseconds
      {40000, TimerUnitMinutes, 0x7FFFFFFF},
      {INT_MAX, TimerUnitSeconds, 0x7FFFFFFF},
      {-1, TimerUnitMilliseconds, 0},
      {-3, TimerUnitMinutes, 0},
  };
  CMenuObjectTimer& timer = AddTimer(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    host_.requested.clear();
    timer.GetSettings().interval = c.interval;
    timer.GetSettings().unit = c.unit;
    timer.Start();
    if (c.elapse == 0) {
      EXPECT_TRUE(host_.requested.empty());
      EXPECT_EQ(timer.GetTimerId(), 0u);
    } else {
      EXPECT_EQ(host_.requested, std::vector<INT64>{c.elapse});
      EXPECT_NE(timer.GetTimerId(), 0u);
    }
    // Stopping after each case lets the next one begin without a timer, so an id of 0 after a
    // refused start belongs to that start.
    timer.Stop();
  }
}

TEST_F(TimerObjectTest, FollowsItsOwner) {
  struct Case {
    int type;
    bool ownerAsParameter;
    bool starts; // with auto start set
    bool stops;
  };
  const Case cases[] = {
      {ObjectEventActivated, true, true, false},    {ObjectEventWindowShown, true, true, false},
      {ObjectEventProjectStart, true, true, false}, {ObjectEventActivated, false, false, false},
      {ObjectEventDeactivated, true, false, true},  {ObjectEventWindowHidden, true, false, true},
      {ObjectEventProjectClose, true, false, true}, {ObjectEventDeactivated, false, false, false},
      {ObjectEventClick, true, false, false},
  };
  CMenuObjectTimer& timer = AddTimer(1);
  // Auto start matters only for starting; the stopping events must work with both values.
  for (int autoStart : {1, 0}) {
    timer.GetSettings().autoStart = autoStart;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << autoStart << " " << c.type << " " << c.ownerAsParameter);
      void* parameter = c.ownerAsParameter ? &owner_ : nullptr;
      // Each event is sent twice, first to a stopped timer and then to a started one. The first
      // pass shows whether it starts the timer, the second whether it stops it or leaves it alone.
      // An event whose parameter is not the owner must do neither.
      timer.Stop();
      timer.FireEvent(c.type, parameter);
      EXPECT_EQ(timer.GetTimerId() != 0, c.starts && autoStart);
      timer.Start();
      timer.FireEvent(c.type, parameter);
      EXPECT_EQ(timer.GetTimerId() != 0, !c.stops);
    }
  }
  // Its own activation and deactivation name the owner.
  timer.Stop();
  timer.GetSettings().autoStart = 1;
  timer.Activate();
  EXPECT_NE(timer.GetTimerId(), 0u);
  timer.Deactivate();
  EXPECT_EQ(timer.GetTimerId(), 0u);
}

TEST_F(TimerObjectTest, CommandsOnlyWhileRunning) {
  CMenuObjectTimer& timer = AddTimer(1);
  timer.SetRunMode(RunModeStopped, 1);
  EXPECT_EQ(timer.RunCommand(CMenuObjectTimer::CommandStart), 0);
  EXPECT_EQ(timer.GetTimerId(), 0u);
  // An empty request list shows that the command was refused before the host was asked, and not
  // started and then stopped again.
  EXPECT_TRUE(host_.requested.empty());
  timer.SetRunMode(RunModeRunning, 1);
  // An unknown command number returns 0 even in the running mode.
  EXPECT_EQ(timer.RunCommand(3), 0);
  EXPECT_EQ(timer.RunCommand(CMenuObjectTimer::CommandStart), 1);
  EXPECT_NE(timer.GetTimerId(), 0u);
  EXPECT_EQ(timer.RunCommand(CMenuObjectTimer::CommandStop), 1);
  EXPECT_EQ(timer.GetTimerId(), 0u);
  EXPECT_EQ(timer.RunAction(nullptr), 0); // a record without a command

  // The commands of a timer action record.
  CPrtActTimerActions action;
  // The record only carries the command number; RunAction gives the same result and effect as
  // RunCommand with that number.
  action.command = CMenuObjectTimer::CommandStart;
  EXPECT_EQ(timer.RunAction(&action), 1);
  EXPECT_NE(timer.GetTimerId(), 0u);
  action.command = CMenuObjectTimer::CommandStop;
  EXPECT_EQ(timer.RunAction(&action), 1);
  EXPECT_EQ(timer.GetTimerId(), 0u);
}

// The timer is never started here, so the test needs no host and no event loop.
TEST(TimerObjectKind, MadeByTheFactoryAndStoredWithItsSettings) {
  auto made = CreateMenuObject(ObjectTypeTimer, RECT{});
  ASSERT_NE(made, nullptr);
  auto* timer = dynamic_cast<CMenuObjectTimer*>(made.get());
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->IsTimer(), 1);
  EXPECT_EQ(timer->QueryCapability(2), 1);
  timer->GetSettings().interval = 7;
  timer->GetSettings().repeatCount = 0;
  timer->GetSettings().autoStart = 1;
  auto copy = timer->Clone();
  auto* copied = dynamic_cast<CMenuObjectTimer*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(IsEqualGuid(copied->GetGuid(), timer->GetGuid()));
  EXPECT_EQ(copied->GetSettings().interval, 7);
  EXPECT_EQ(copied->GetSettings().repeatCount, 0);
  EXPECT_EQ(copied->GetSettings().autoStart, 1);
  // The unit was not set above, so this also checks that the default of seconds survives the copy.
  EXPECT_EQ(copied->GetSettings().unit, TimerUnitSeconds);
}

} // namespace
