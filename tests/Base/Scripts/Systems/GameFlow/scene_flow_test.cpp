/*
 * Runs the boot sequence and the scene controller against a build of six tiny scenes written for
 * each test. The boot tests check which scene opens for a stored index and what is then left in
 * the preferences. The controller tests record its events in order and compare them with the
 * loaded and active scenes. Loads take simulated time, so the tests step the engine until a
 * condition holds instead of expecting results at once.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Base/BaseTypes.h"
#include "Base/Scripts/Systems/GameFlow/InitManager.h"
#include "Base/Scripts/Systems/GameFlow/SceneController.h"
#include "Vantelo/VanteloTypes.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/scene/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

/// A build of six scenes: the boot scene, then "LevelOne", "LevelTwo", "Plain", "Test" and
/// "LevelTest", each holding one object named after it. The boot scene's content is the test's.
class SceneFlowTest : public testing_support::EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override {
    Vantelo::RegisterVanteloTypes(types);
    RegisterBaseTypes(types);
  }
  // Build indices follow the order of the list: Boot 0, LevelOne 1, LevelTwo 2, Plain 3, Test 4,
  // LevelTest 5. Tests below rely on these numbers, so a scene added in the middle would shift
  // them.
  void WriteBuild(const std::string& bootObjects) {
    std::string build = R"({"scenes": ["scenes/Boot.json")";
    for (const char* name : {"LevelOne", "LevelTwo", "Plain", "Test", "LevelTest"}) {
      build += std::string(R"(, "scenes/)") + name + R"(.json")";
      WriteAsset(std::string("scenes/") + name + ".json", std::string(R"({"objects": [{"name": "In )") + name + R"("}]})");
    }
    WriteAsset("build.json", build + "]}");
    WriteAsset("scenes/Boot.json", R"({"objects": [)" + bootObjects + "]}");
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
  }
  // Names come in the engine's order of loaded scenes, and a scene that is loaded twice is listed
  // twice.
  std::vector<std::string> Loaded() {
    std::vector<std::string> names;
    for (Scene* s : engine().Scenes().LoadedScenes()) names.push_back(s->Name());
    return names;
  }
  /// Steps until `done` holds; the simulated time then, or -1 after `seconds`.
  double RunUntil(const std::function<bool()>& done, float seconds = 10) {
    // The condition is tested before each step, so one that already holds costs no time, and once
    // more after the loop so that the last step counts.
    for (int f = 0; f * kFrame < seconds; ++f) {
      if (done()) return engine().Now();
      Step();
    }
    return done() ? engine().Now() : -1;
  }
};

class BootTest : public SceneFlowTest, public ::testing::WithParamInterface<std::optional<int>> {};

TEST_P(BootTest, OpensTheStoredSceneOrBuildIndexOneHalfASecondInAndLeavesTheBootSceneActive) {
  const std::optional<int> stored = GetParam();
  // Stored before the boot scene is loaded, so that InitManager finds the value from its start.
  if (stored) engine().Prefs().SetInt("SavedScene", *stored);
  WriteBuild(R"({"name": "Managers", "components": [{"type": "Managers"}]}, {"name": "Init", "components": [{"type": "InitManager"}]})");
  Scene* boot = engine().Scenes().SceneAt(0);
  // Only 1 to 5 can be opened on top of the boot scene: 5 opens 5, while 0, 6 and -2 all open 1.
  const int expected = stored && *stored >= 1 && *stored < 6 ? *stored : 1;
  const std::string expectedName = engine().Scenes().PathOfBuildIndex(expected);

  const double opened = RunUntil([&] { return engine().Scenes().SceneCount() == 2; });
  EXPECT_EQ(engine().TargetFrameRate(), 60);
  EXPECT_NEAR(opened, 0.5, 0.06);  // a delayed call, then a load over two frames
  ASSERT_EQ(engine().Scenes().SceneAt(1)->BuildIndex(), expected);
  EXPECT_EQ(engine().Scenes().ActiveScene(), boot);
  // The init object is still there when the second scene appears; one more frame lets it be
  // destroyed.
  Step();
  EXPECT_EQ(engine().FindObjectOfType<InitManager>(), nullptr);  // its object is gone
  EXPECT_NE(engine().Find("Managers"), nullptr);

  // The key: written as 1 when absent or 0, otherwise left as it was, also when it names no scene.
  EXPECT_EQ(engine().Prefs().GetInt("SavedScene", -99), stored && *stored != 0 ? *stored : 1);
  // An absent key and 0 also lead to scene 1 but count as normal, so they log no warning.
  const bool bad = stored && (*stored < 0 || *stored >= 6);
  EXPECT_EQ(log().Count(LogLevel::Warning), bad ? 1 : 0);
  if (bad) {
    const auto& text = log().Entries().front().text;
    EXPECT_NE(text.find("\"SavedScene\" is " + std::to_string(*stored)), std::string::npos) << text;
  }
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

// Covers an absent key, the boot scene's own index, a middle scene, the last valid index, the
// first one past the end, one far past it, and a negative one.
INSTANTIATE_TEST_SUITE_P(SavedScene, BootTest, ::testing::Values(std::nullopt, 0, 2, 5, 6, 9, -2));

/// The boot scene holds a scene controller, whose events are recorded.
class SceneControllerTest : public SceneFlowTest {
 protected:
  void SetUp() override {
    SceneFlowTest::SetUp();
    WriteBuild(R"({"name": "Managers", "components": [{"type": "Managers"}, {"type": "SceneController"}]})");
    // Exists only after WriteBuild has loaded the boot scene that holds the controller.
    controller = SceneController::Instance();
    ASSERT_NE(controller, nullptr);
    controller->OnSceneStartedLoading.AddListener([this] { events.push_back("started loading"); });
    controller->OnSceneUnloading.AddListener([this] { events.push_back("unloading"); });
    // Reads the active scene at the moment of the event, so "loaded LevelOne" proves that the
    // level was made active before it was announced.
    controller->OnSceneLoaded.AddListener([this] { events.push_back("loaded " + ActiveName()); });
    controller->OnSceneUnLoaded.AddListener([this] { events.push_back("unloaded"); });
    controller->OnSceneInfo.AddListener([this](Ref<Scene> scene, bool loaded) {
      // The reference can be empty, which is recorded as "none" instead of being dereferenced.
      events.push_back(std::string("info ") + (scene ? scene->Name() : "none") + (loaded ? " in" : " out"));
    });
  }
  std::string ActiveName() { return engine().Scenes().ActiveScene()->Name(); }
  /// Asks for a scene and waits until the controller is idle again.
  void LoadAndWait(const std::string& name) {
    // The controller counts as loading from the moment of the call, so the wait below cannot end
    // before the load has begun. A load that hangs makes RunUntil give -1 and fails the assertion.
    controller->LoadScene(name);
    ASSERT_GT(RunUntil([&] { return !controller->loadingInProgress(); }), 0);
  }

  SceneController* controller = nullptr;
  std::vector<std::string> events;
};

TEST_F(SceneControllerTest, ALevelLoadsAfterTwoSecondsBecomesActiveAndSettlesBeforeItIsAnnounced) {
  controller->LoadScene("LevelOne");
  controller->LoadScene("LevelTwo");  // same frame: dropped
  EXPECT_TRUE(controller->loadingInProgress());
  const double started = RunUntil([&] { return !events.empty(); });
  EXPECT_NEAR(started, 2.0, 0.05);
  const double announced = RunUntil([&] { return events.size() == 3; });
  // The load takes two frames and is followed by a settling time of 0.2 s before the events.
  EXPECT_NEAR(announced - started, 0.2 + 2 * kFrame, 0.05);
  EXPECT_EQ(events, (std::vector<std::string>{"started loading", "loaded LevelOne", "info LevelOne in"}));
  EXPECT_FALSE(controller->loadingInProgress());
  // Waits longer than the two-second delay, which shows that the second request was dropped and
  // not queued.
  Simulate(3.0f);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Boot", "LevelOne"}));

  // The next level replaces it.
  events.clear();
  LoadAndWait("LevelTwo");
  // The old level is fully unloaded before the new load starts. No "unloading" appears here,
  // unlike after a direct call to UnloadScene.
  EXPECT_EQ(events, (std::vector<std::string>{"info LevelOne out", "unloaded", "started loading", "loaded LevelTwo",
                                              "info LevelTwo in"}));
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Boot", "LevelTwo"}));
}

TEST_F(SceneControllerTest, TheNameRulesDecideWhatIsUnloadedLoadedAndAnnounced) {
  // Neither "Level" nor "Test": no OnSceneLoaded, the active scene stays.
  LoadAndWait("Plain");
  EXPECT_EQ(events, (std::vector<std::string>{"started loading", "info Plain in"}));
  EXPECT_EQ(ActiveName(), "Boot");

  // A loaded test scene turns every request into "Test".
  events.clear();
  LoadAndWait("Test");
  LoadAndWait("LevelOne");
  // The request for LevelOne brought in a second copy of Test. Plain and the first Test stay,
  // since only level scenes are unloaded before a load.
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Boot", "Plain", "Test", "Test"}));
  EXPECT_EQ(events.back(), "info Test in");

  // "LevelTest" counts as a level scene: the next load unloads it first.
  for (const char* name : {"Test", "Test", "Plain"}) {
    // Each call removes one scene, so "Test" is listed twice for its two copies. Were a copy left,
    // the later request for LevelOne would again be turned into "Test".
    controller->UnloadScene(name);
    Step(2);
  }
  ASSERT_EQ(Loaded(), (std::vector<std::string>{"Boot"}));
  LoadAndWait("LevelTest");
  events.clear();
  LoadAndWait("LevelOne");
  EXPECT_EQ(events.front(), "info LevelTest out");
  // LevelOne loads as asked, so "LevelTest" does not trigger the redirection although its name
  // contains "Test".
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Boot", "LevelOne"}));
}

TEST_F(SceneControllerTest, UnloadingMakesTheBootSceneActiveFirstAndLookupsFallBackToTwo) {
  LoadAndWait("LevelOne");
  ASSERT_EQ(ActiveName(), "LevelOne");
  events.clear();
  controller->UnloadScene("LevelOne");
  // Checked without a step: the active scene changes and the first two events arrive within the
  // call itself, while "unloaded" follows once the scene is gone.
  EXPECT_EQ(ActiveName(), "Boot");
  EXPECT_EQ(events, (std::vector<std::string>{"unloading", "info LevelOne out"}));
  Simulate(0.1f);
  EXPECT_EQ(events.back(), "unloaded");
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Boot"}));

  EXPECT_EQ(controller->GetScene("Plain"), 3);
  EXPECT_EQ(controller->GetScene("Level"), 1);  // the first path that contains it
  // 2 is also LevelTwo's own index, so the result alone does not tell a found name from the
  // fallback.
  EXPECT_EQ(controller->GetScene("Nowhere"), 2);
  EXPECT_EQ(controller->GetCurrentScene(0), engine().Scenes().SceneAt(0));
  EXPECT_EQ(controller->GetCurrentScene("Boot"), engine().Scenes().SceneAt(0));
  // LevelOne is in the build but no longer loaded, so this lookup gives null instead of falling
  // back.
  EXPECT_EQ(controller->GetCurrentScene("LevelOne"), nullptr);
}

TEST_F(SceneControllerTest, AFailedLoadFreesTheControllerForTheNextRequest) {
  // The wait inside this call is part of the check: it ends only if the controller stops loading
  // after the failure. Nothing is announced beyond the start of the load.
  LoadAndWait("Missing");
  EXPECT_EQ(events, (std::vector<std::string>{"started loading"}));
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
  LoadAndWait("LevelOne");
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Boot", "LevelOne"}));
}

}  // namespace
