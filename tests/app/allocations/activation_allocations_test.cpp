// Components that activate in play, long after their scene loaded, find room in the engine's lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/routine/Routine.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Component;
using platform::GameObject;

class Ticker : public Component {
 public:
  void OnUpdate() override { ++ticks; }
  void OnFixedUpdate() override {}
  void OnLateUpdate() override {}
  int ticks = 0;
};

/// Switches its objects on from inside the frame walk, when told to.
class Waker : public Component {
 public:
  void OnUpdate() override {
    for (GameObject* o : wake) o->SetActive(true);
    wake.clear();
  }
  std::vector<GameObject*> wake;
};

class ActivationAllocationsTest : public testing_support::EngineFixture {
 protected:
  void RegisterTypes(platform::TypeRegistry& types) override { types.Component<Ticker>("Ticker"); }
};

// A scene of one ticking object and 300 inactive ones (each with two tickers, the second under a
// child) that switch on, from a frame hook and between frames, well after the load, and off and on
// again: the update lists and the start queue were sized for all of them when the scene went live.
TEST_F(ActivationAllocationsTest, InactiveComponentsActivatingInPlayAllocateNothing) {
  constexpr int kSleepers = 300;
  std::string objects = R"({"name": "Awake", "components": [{"type": "Ticker"}]})";
  for (int i = 0; i < kSleepers; ++i)
    objects += R"(, {"name": "Sleeper", "active": false, "components": [{"type": "Ticker"}],
                    "children": [{"name": "Part", "components": [{"type": "Ticker"}]}]})";
  WriteAsset("build.json", R"({"scenes": ["scenes/Sleepers.json"]})");
  WriteAsset("scenes/Sleepers.json", R"({"objects": [)" + objects + "]}");
  engine().Scenes().ReadBuildOrder();
  ASSERT_NE(engine().Scenes().Load("Sleepers"), nullptr);
  Step(2);

  std::vector<GameObject*> sleepers;
  for (GameObject* root : engine().Scenes().SceneByName("Sleepers")->RootObjects())
    if (!root->ActiveSelf()) sleepers.push_back(root);
  ASSERT_EQ(sleepers.size(), static_cast<std::size_t>(kSleepers));

  auto* waker = engine().Find("Awake")->AddComponent<Waker>();
  waker->wake.reserve(kSleepers);
  Step();

  testing_support::AllocationTrace trace;
  testing_support::AllocationScope scope;
  waker->wake.assign(sleepers.begin(), sleepers.begin() + kSleepers / 2);  // inside the walk
  Step();
  for (int i = 0; i < kSleepers / 2; ++i) sleepers[i]->SetActive(false);
  for (int i = kSleepers / 2; i < kSleepers; ++i) sleepers[i]->SetActive(true);
  Step();
  for (int i = 0; i < kSleepers / 2; ++i) sleepers[i]->SetActive(true);
  Step();
  EXPECT_EQ(scope.Count(), 0u) << trace.Stacks();
  EXPECT_EQ(sleepers.back()->GetComponent<Ticker>()->ticks, 2);
  EXPECT_EQ(sleepers.front()->GetComponent<Ticker>()->ticks, 1);  // woken in a walk: from the next frame
}

/// Holds a routine's frame of about `Bytes` for a few frames.
template <std::size_t Bytes>
platform::Routine Hold(int& done) {
  volatile char ballast[Bytes] = {};
  for (int i = 0; i < 3; ++i) co_await platform::NextFrame{};
  ballast[0] = 1;
  done += ballast[0];
}

// Eight routines of each of several sizes started at once in play, as zones start one for each
// carrier that comes in, on a scene that has just gone live: their frames were ready.
TEST_F(ActivationAllocationsTest, RoutinesStartedTogetherInPlayAllocateNothing) {
  WriteAsset("build.json", R"({"scenes": ["scenes/Zones.json"]})");
  WriteAsset("scenes/Zones.json", R"({"objects": [{"name": "Zone", "components": [{"type": "Ticker"}]}]})");
  engine().Scenes().ReadBuildOrder();
  ASSERT_NE(engine().Scenes().Load("Zones"), nullptr);
  Step();
  auto& zone = *engine().Find("Zone")->GetComponent<Ticker>();
  int done = 0;
  testing_support::AllocationTrace trace;
  testing_support::AllocationScope scope;
  for (int i = 0; i < 8; ++i) {
    engine().StartRoutine(zone, Hold<40>(done));
    engine().StartRoutine(zone, Hold<200>(done));
    engine().StartRoutine(zone, Hold<700>(done));
  }
  Step(4);
  EXPECT_EQ(scope.Count(), 0u) << trace.Stacks();
  EXPECT_EQ(done, 24);
}

}  // namespace
