/*
 * Checks how listener lists treat duplicates, removal and changes made while they are being
 * invoked. The first test works with receiver-and-method pairs on EngineEvent, the second with
 * lambdas and the ids that EventList hands out.
 */
#include <gtest/gtest.h>

#include "platform/events/EngineEvent.h"
#include "platform/events/ListenerList.h"

using namespace platform;

namespace {

struct Counter {
  std::vector<std::string> calls;
  void A(int v) { calls.push_back("A" + std::to_string(v)); }
  void B(int v) { calls.push_back("B" + std::to_string(v)); }
};

TEST(EngineEventTest, RemovingTakesOneListenerWithTheSameReceiverAndMethod) {
  EngineEvent<int> e;
  Counter x, y;
  e.AddListener(&x, &Counter::A);
  e.AddListener(&x, &Counter::A);  // twice: called twice
  e.AddListener(&x, &Counter::B);
  e.AddListener(&y, &Counter::A);
  e.Invoke(1);
  EXPECT_EQ(x.calls, (std::vector<std::string>{"A1", "A1", "B1"}));
  EXPECT_TRUE(e.RemoveListener(&x, &Counter::A));
  EXPECT_FALSE(e.RemoveListener(&y, &Counter::B));  // never added
  EXPECT_FALSE(e.RemoveListener(ListenerId{}));     // an id never handed out names no listener
  x.calls.clear();
  y.calls.clear();
  e.Invoke(2);
  EXPECT_EQ(x.calls, (std::vector<std::string>{"A2", "B2"}));
  EXPECT_EQ(y.calls, (std::vector<std::string>{"A2"}));
}

TEST(EngineEventTest, ChangesDuringInvokeApplyAfterIt) {
  EventList<> list;
  std::vector<std::string> calls;
  ListenerId second;
  list.Add([&] {
    calls.push_back("first");
    list.Remove(second);  // not called in this invoke
    list.Add([&] { calls.push_back("late"); });  // first called next invoke
  });
  // The first lambda holds this id by reference, so although it was added before the id existed,
  // it reads the real one once Invoke runs.
  second = list.Add([&] { calls.push_back("second"); });
  list.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  list.Invoke();
  // The first listener has by now added a second late one, which again has to wait.
  EXPECT_EQ(calls.front(), "first");
  EXPECT_EQ(calls.back(), "late");
}

}  // namespace
