// The per-frame lists on their own: what listing a component twice, or listing and unlisting during a
// walk, does to the calls a walk makes.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/UpdateList.h"

using namespace platform;

namespace {

class Probe : public Component {};

TEST(UpdateListTest, AComponentListedTwiceIsCalledOnceAndOneListedDuringAWalkFromTheNextWalk) {
  UpdateList list(FramePhase::Update);
  Probe a, b, c;
  list.Add(a);
  list.Add(a);  // enabled again while listed
  list.Add(c);
  EXPECT_EQ(list.Size(), 2u);

  std::string calls;
  auto walk = [&](bool changeList) {
    calls.clear();
    list.Walk([&](Component& each) {
      calls += &each == &a ? "a" : &each == &b ? "b" : "c";
      if (changeList && &each == &a) {
        list.Add(b);
        list.Add(b);  // twice while it waits for the walk's end
        list.Remove(c);  // not yet walked: it is not called
      }
    });
  };
  walk(true);
  EXPECT_EQ(calls, "a") << "b waits for the next walk, c left before its turn";
  EXPECT_EQ(list.Size(), 2u);
  walk(false);
  EXPECT_EQ(calls, "ab");
  list.Remove(a);
  list.Remove(a);
  walk(false);
  EXPECT_EQ(calls, "b");
  list.Remove(b);
  EXPECT_EQ(list.Size(), 0u);
}

}  // namespace
