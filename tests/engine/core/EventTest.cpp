#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using engine::Event;
using engine::EventHandle;

TEST(Event, CallsHandlersInTheOrderAdded) {
  Event<int, const std::string&> e;
  std::vector<std::string> calls;
  e += [&](int n, const std::string& s) { calls.push_back('a' + std::to_string(n) + s); };
  EventHandle b = e.Add([&](int n, const std::string& s) { calls.push_back('b' + std::to_string(n) + s); });
  e += [&](int n, const std::string& s) { calls.push_back('c' + std::to_string(n) + s); };
  EXPECT_EQ(e.Count(), 3u);
  e.Invoke(1, "x");
  EXPECT_TRUE(e.Remove(b));
  EXPECT_FALSE(e.Remove(b));
  EXPECT_FALSE(e.Remove(0));
  e.Invoke(2, "y");
  EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x", "c1x", "a2y", "c2y"}));
  EXPECT_EQ(e.Add(nullptr), 0u);
  e.Clear();
  EXPECT_EQ(e.Count(), 0u);
  e.Invoke(3, "z");
  EXPECT_EQ(calls.size(), 5u);
}

TEST(Event, ChangesDuringInvokeAreSafe) {
  Event<> e;
  std::vector<std::string> calls;
  EventHandle self = 0, later = 0;
  e += [&] {
    calls.push_back("a");
    e.Remove(later);                         // removed: not called in this invoke
    e.Add([&] { calls.push_back("new"); });  // added: first called by the next invoke
    for (int i = 0; i < 64; ++i) {
      e.Add([] {});  // force the list to grow while a handler runs
    }
  };
  self = e.Add([&] {
    std::string captured = "self";  // the handler's own state must survive its removal
    e.Remove(self);
    calls.push_back(captured);
  });
  later = e.Add([&] { calls.push_back("later"); });
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "self"}));
  calls.clear();
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "new"}));
  EXPECT_EQ(e.Count(), 1u + 65u + 65u);  // "a" plus what its two calls added
}

TEST(Event, ClearAndNestedInvoke) {
  Event<int> e;
  std::vector<int> calls;
  e += [&](int n) {
    calls.push_back(n);
    if (n == 1) {
      e.Invoke(2);  // nested: runs the whole current list
    }
  };
  e += [&](int n) { calls.push_back(10 + n); };
  e.Invoke(1);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 12, 11}));

  Event<> c;
  int after = 0;
  c += [&] { c.Clear(); };
  c += [&] { ++after; };
  c.Invoke();
  EXPECT_EQ(after, 0);
  EXPECT_EQ(c.Count(), 0u);
}

TEST(Event, RemovedHandlersLetGoOfWhatTheyHoldAndTheirRoomIsReused) {
  Event<int> e;
  e.Reserve(2);
  EXPECT_EQ(e.Count(), 0u);
  auto held = std::make_shared<int>(0);
  std::vector<int> calls;
  EventHandle a = e.Add([held, &calls](int n) { calls.push_back(n); });
  e.Add([held, &calls](int n) { calls.push_back(10 + n); });
  EXPECT_EQ(held.use_count(), 3);
  EXPECT_TRUE(e.Remove(a));
  EXPECT_EQ(held.use_count(), 2);  // released at once outside an invoke
  // Removed from inside an invoke: released once the invoke is over.
  EventHandle self = 0;
  self = e.Add([held, &e, &self](int) { e.Remove(self); });
  e.Invoke(1);
  EXPECT_EQ(held.use_count(), 2);
  // Reused records start clean: new handles, called in order, none of the old ones.
  EventHandle c = e.Add([&calls](int n) { calls.push_back(20 + n); });
  EXPECT_NE(c, a);
  EXPECT_NE(c, self);
  EXPECT_FALSE(e.Remove(a));
  e.Invoke(2);
  EXPECT_EQ(calls, (std::vector<int>{11, 12, 22}));
  e.Clear();
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_EQ(e.Count(), 0u);
}
