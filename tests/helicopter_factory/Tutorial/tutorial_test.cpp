#include <gtest/gtest.h>

#include "helicopter_factory/Tutorial/TargetIndicator.h"
#include "helicopter_factory/Tutorial/TutorialTargetUpdater.h"
#include "platform/scene/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/helicopter_factory/HelicopterGameFixture.h"

using namespace platform;

namespace {

/// A guide on a worker at the origin, with its arrow below it, over three targets: A at (5, 0, 0),
/// B at (0, 0, 5) and C 0.5 beyond B. Each has a highlight (A's on at the start); the arrow hides
/// 2 s after the switch to B and 1 s after the switch to C.
class TutorialTest : public HelicopterTypesFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    WriteAsset("build.json", R"({"scenes": ["scenes/T.json"]})");
    WriteAsset("scenes/T.json", R"({"objects": [
      {"name": "A", "id": "a", "position": [5, 0, 0]}, {"name": "B", "id": "b", "position": [0, 0, 5]},
      {"name": "C", "id": "c", "position": [0, 0, 5.5]},
      {"name": "Glow A", "id": "ga"}, {"name": "Glow B", "id": "gb", "active": false}, {"name": "Glow C", "id": "gc", "active": false},
      {"name": "Worker", "components": [{"type": "TutorialTargetUpdater", "fields": {"tutorialObjects": ["#a", "#b", "#c"],
        "particles": ["#ga", "#gb", "#gc"], "delayList": [0, 2, 1], "currentTutorialIndex": 0}}],
       "children": [{"name": "Arrow", "components": [{"type": "TargetIndicator", "fields": {"rotationSpeed": 6}}]}]}
    ]})");
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    guide = engine().FindObjectOfType<TutorialTargetUpdater>();
    arrow = guide->Indicator();
    worker = &guide->transform();
    Step();
  }
  bool Shown(const char* name) {
    for (GameObject* root : engine().Scenes().SceneAt(0)->RootObjects())
      if (root->Name() == name) return root->ActiveSelf();
    return false;
  }
  std::string Target() { return guide->CurrentTarget()->Name(); }

  TutorialTargetUpdater* guide = nullptr;
  TargetIndicator* arrow = nullptr;
  Transform* worker = nullptr;
};

TEST_F(TutorialTest, TheGuideMovesOnBelowOneUnitNotAtOneAndHidesTheArrowForTheNewTargetsDelay) {
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->target.Get(), &engine().Find("A")->transform());
  worker->SetPosition({4.0f, 0, 0});  // 1.0 from A
  Step(3);
  EXPECT_EQ(Target(), "A");
  EXPECT_TRUE(arrow->gameObject().ActiveSelf());
  worker->SetPosition({4.01f, 0, 0});  // 0.99
  Step();
  EXPECT_EQ(Target(), "B");
  EXPECT_EQ(arrow->target.Get(), &engine().Find("B")->transform());
  EXPECT_FALSE(arrow->gameObject().ActiveSelf());
  EXPECT_FALSE(Shown("Glow A"));
  EXPECT_TRUE(Shown("Glow B"));
  Simulate(1.9f);
  EXPECT_FALSE(arrow->gameObject().ActiveSelf());
  Simulate(0.15f);
  EXPECT_TRUE(arrow->gameObject().ActiveSelf());
}

TEST_F(TutorialTest, TheArrowTurnsTowardsItsTargetByItsRateEachFrameKeepingUpUp) {
  // From facing +z towards A along +x: 6 x 1/60 of the remaining turn each frame.
  Transform& t = arrow->transform();
  t.SetRotation(Quat(1, 0, 0, 0));
  const Quat goal = math::LookRotation({1, 0, 0});
  const float before = math::Angle(t.Rotation(), goal);
  Step();
  EXPECT_NEAR(math::Angle(t.Rotation(), goal), before * 0.9f, 0.5f);
  Simulate(2);
  EXPECT_NEAR(math::Angle(t.Rotation(), goal), 0, 0.1f);
  EXPECT_NEAR(glm::length(t.Up() - Vec3(0, 1, 0)), 0, 1e-4f);
}

TEST_F(TutorialTest, ATargetAlreadyInReachAdvancesOnTheNextFrameAndTheLastHidesTheArrowForGood) {
  worker->SetPosition({0, 0, 5.2f});  // 0.2 from B, 0.3 from C
  guide->SetNextTarget();             // on to B
  EXPECT_EQ(Target(), "B");
  Step();
  EXPECT_EQ(Target(), "C");  // B was in reach already
  EXPECT_TRUE(Shown("Glow C"));
  EXPECT_FALSE(Shown("Glow B"));
  Step();  // C in reach: the last one
  EXPECT_FALSE(guide->Enabled());
  EXPECT_EQ(Target(), "C");
  EXPECT_TRUE(Shown("Glow C")) << "the last highlight stays";
  // The switches to B and C each scheduled the arrow's return; neither brings it back now.
  Simulate(3);
  EXPECT_FALSE(arrow->gameObject().ActiveSelf());
}

/// The same guide keeping its step in the save file: a restart comes back where the player was, and a
/// finished guide stays finished, its arrow gone and the last highlight on.
class SavedTutorialTest : public HelicopterTypesFixture {
 protected:
  void Open() {
    WriteAsset("data/Step.json", R"({"type": "SaveableRuntimeIntVariable", "fields": {"_guid": "step"}})");
    WriteAsset("build.json", R"({"scenes": ["scenes/T.json"]})");
    WriteAsset("scenes/T.json", R"({"objects": [
      {"name": "A", "id": "a", "position": [5, 0, 0]}, {"name": "B", "id": "b", "position": [0, 0, 5]},
      {"name": "C", "id": "c", "position": [0, 0, 9]},
      {"name": "Glow A", "id": "ga"}, {"name": "Glow B", "id": "gb", "active": false}, {"name": "Glow C", "id": "gc", "active": false},
      {"name": "Worker", "components": [{"type": "TutorialTargetUpdater", "fields": {"tutorialObjects": ["#a", "#b", "#c"],
        "particles": ["#ga", "#gb", "#gc"], "delayList": [0, 2, 1], "currentTutorialIndex": 0, "savedStep": "asset:data/Step.json"}}],
       "children": [{"name": "Arrow", "components": [{"type": "TargetIndicator", "fields": {"rotationSpeed": 6}}]}]},
      {"name": "Save", "components": [{"type": "SaveManager", "fields": {"_saveables": ["asset:data/Step.json"]}}]}
    ]})");
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    guide = engine().FindObjectOfType<TutorialTargetUpdater>(true);
    Step();
  }
  bool Shown(const char* name) {
    for (GameObject* root : engine().Scenes().SceneAt(0)->RootObjects())
      if (root->Name() == name) return root->ActiveSelf();
    return false;
  }
  /// Quits (which saves) and starts the scene again.
  void Reopen() {
    engine().Quit();
    Restart();
    Open();
  }
  TutorialTargetUpdater* guide = nullptr;
};

TEST_F(SavedTutorialTest, ARestartComesBackAtTheStepReachedAndAFinishedGuideStaysFinished) {
  Open();
  guide->transform().SetPosition({5, 0, 0.5f});
  Step();  // A reached
  EXPECT_EQ(guide->CurrentTarget()->Name(), "B");
  Reopen();
  EXPECT_EQ(guide->CurrentTarget()->Name(), "B");
  EXPECT_TRUE(Shown("Glow B"));
  EXPECT_FALSE(Shown("Glow A"));
  EXPECT_TRUE(guide->Indicator()->gameObject().ActiveSelf()) << "back at once: the player saw the delay before";
  EXPECT_EQ(guide->Indicator()->target.Get(), &engine().Find("B")->transform());

  guide->SetNextTarget();  // C
  guide->SetNextTarget();  // the last: finished
  EXPECT_TRUE(guide->Finished());
  Reopen();
  EXPECT_TRUE(guide->Finished());
  EXPECT_FALSE(guide->Enabled());
  EXPECT_FALSE(guide->Indicator()->gameObject().ActiveSelf());
  EXPECT_TRUE(Shown("Glow C"));
  EXPECT_FALSE(Shown("Glow A")) << "the guide does not begin again";
  Simulate(3);
  EXPECT_FALSE(guide->Indicator()->gameObject().ActiveSelf());
}

}  // namespace
