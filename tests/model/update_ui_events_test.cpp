/*
 * Checks how a notification list calls its listeners, using a listener that records the types it
 * gets in order. Registering sends the new listener a type 0, type 8 suspends delivery, type 9
 * resumes it, and Init clears both the suspension and the listeners. The tests compare whole
 * histories, so a lost, extra or misordered call shows up.
 */
#include "model/update_ui_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Listener : IUpdateUIEvents {
  void OnUpdateUI(int type, CMenuObject* object, int argument) override {
    types.push_back(type);
    if (onCall) onCall(type);
  }
  void OnIdle() override { ++idles; }
  std::vector<int> types;
  int idles = 0;
  std::function<void(int)> onCall;
};

TEST(UpdateUIEventsTest, RegisterWelcomesTheListenerFirst) {
  CUpdateUIEventsList list;
  Listener a, b;
  list.Register(&a);
  list.Register(&b);
  list.Notify(6, nullptr, 0);
  // Registering b sends the 0 to b alone; a broadcast would have given a {0, 0, 6}.
  EXPECT_EQ(a.types, (std::vector<int>{0, 6}));
  EXPECT_EQ(b.types, (std::vector<int>{0, 6}));
  list.NotifyIdle();
  EXPECT_EQ(a.idles, 1);
  EXPECT_EQ(list.GetListenerCount(), 2);
}

TEST(UpdateUIEventsTest, SuspensionDropsAllButTheLoadNotifications) {
  CUpdateUIEventsList list;
  Listener listener;
  list.Register(&listener);
  list.Notify(8, nullptr, 0); // delivered, then suspended
  EXPECT_TRUE(list.IsSuspended());
  // Of these, 14, 15 and 16 get through; the second 8 is dropped like the rest, because the list
  // is already suspended.
  for (int type : {4, 6, 12, 14, 15, 16, 8}) list.Notify(type, nullptr, 0);
  list.NotifyIdle();
  EXPECT_EQ(listener.idles, 0);
  list.Notify(9, nullptr, 0); // resumed, then delivered
  EXPECT_FALSE(list.IsSuspended());
  list.Notify(4, nullptr, 0);
  list.NotifyIdle();
  EXPECT_EQ(listener.types, (std::vector<int>{0, 8, 14, 15, 16, 9, 4}));
  EXPECT_EQ(listener.idles, 1);
  list.Notify(8, nullptr, 0);
  list.Init();
  EXPECT_FALSE(list.IsSuspended());
  EXPECT_EQ(list.GetListenerCount(), 0);
}

TEST(UpdateUIEventsTest, ListenersMayLeaveWhileTheyAreCalled) {
  CUpdateUIEventsList list;
  Listener first, second;
  list.Register(&first);
  list.Register(&second);
  // Set after Register, so the callback does not see the welcoming 0. The listener removes itself
  // in the middle of the round, and second must still get that 6.
  first.onCall = [&](int type) {
    if (type == 6) list.Unregister(&first);
  };
  list.Notify(6, nullptr, 0);
  list.Notify(4, nullptr, 0);
  EXPECT_EQ(first.types, (std::vector<int>{0, 6}));
  EXPECT_EQ(second.types, (std::vector<int>{0, 6, 4}));
}

} // namespace
