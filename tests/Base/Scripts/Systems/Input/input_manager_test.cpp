/*
 * Checks how pointer taps become input events and when a tap also starts the game and the level.
 * The tests boot a scene, attach one recorder to the input, game and level events, then tap before
 * and after scene loads and compare the order.
 */
#include <gtest/gtest.h>

#include "Base/Scripts/Systems/Foundations/Managers.h"
#include "Base/Scripts/Systems/Input/InputManager.h"
#include "tests/Base/Scripts/Systems/TemplateFixture.h"

using namespace platform;
using testing_support::Recorder;

namespace {

class InputManagerTest : public testing_support::TemplateFixture {
 protected:
  // Call it after the input manager has been created, since it looks up the instance and attaches
  // to it.
  void Record() {
    input = InputManager::Instance();
    ASSERT_NE(input, nullptr);
    input->OnTapDown.AddListener([&] { events.Add("down"); });
    input->OnTapUp.AddListener([&] { events.Add("up"); });
    game->OnGameStart.AddListener([&] { events.Add("game start"); });
    levels->OnLevelStart.AddListener([&] { events.Add("level start"); });
  }
  InputManager* input = nullptr;
  Recorder events;
};

TEST_F(InputManagerTest, TheFirstTapAfterEachAnnouncedSceneStartsTheGameAndTheLevelOnce) {
  Boot(R"({"name": "Input", "components": [{"type": "InputManager"}]})");
  Record();
  Tap();  // before any scene load: republished only
  EXPECT_EQ(events.Events(), (std::vector<std::string>{"down", "up"}));

  events.Clear();
  LoadAndWait(&LevelManager::LoadLastLevel);
  Tap();
  Tap();
  // The start events come before the "down" of the same tap, and the second tap adds only its own
  // pair.
  EXPECT_EQ(events.Events(), (std::vector<std::string>{"game start", "level start", "down", "up", "down", "up"}));
  EXPECT_TRUE(game->IsGameStarted() && levels->IsLevelStarted());

  // A press and a release in one frame raise only the press.
  events.Clear();
  pointer->Press({100, 100});
  pointer->Release({100, 100});
  Step();
  EXPECT_EQ(events.Events(), (std::vector<std::string>{"down"}));

  // The next announced scene allows one start again; the level manager ignores a level already started.
  events.Clear();
  // A game still running would ignore the start. The level needs no such call, as the reload
  // finishes it.
  game->EndGame();
  LoadAndWait(&LevelManager::ReloadLevel);
  Tap();
  EXPECT_EQ(events.Events(), (std::vector<std::string>{"game start", "level start", "down", "up"}));
}

TEST_F(InputManagerTest, WithoutAManagersObjectTapsStartNothing) {
  Boot();
  engine().DestroyImmediate(*engine().Find("Managers")->GetComponent<Managers>());
  // Created after the Managers component is gone, so the input manager never sees one. Scene
  // loading still works, and taps are still republished.
  Create("Input")->AddComponent<InputManager>();
  Record();
  LoadAndWait(&LevelManager::LoadLastLevel);
  Tap();
  EXPECT_EQ(events.Events(), (std::vector<std::string>{"down", "up"}));
  EXPECT_FALSE(levels->IsLevelStarted());
}

}  // namespace
