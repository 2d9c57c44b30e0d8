/*
 * Loads the boot scene with different stored level numbers and checks which level it opens beside
 * itself, and what it logs on the way.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Base/Scripts/Systems/Foundations/Managers.h"
#include "Base/Scripts/Systems/GameFlow/SceneController.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/scene/SceneManager.h"
#include "tests/helicopter_factory/HelicopterGameFixture.h"

using namespace platform;

namespace {

/// The game's own build: the boot scene at index 0 opens the level stored under "SavedScene".
class BootTest : public HelicopterGameFixture,
                 public ::testing::WithParamInterface<std::pair<std::optional<int>, const char*>> {};

TEST_P(BootTest, TheBootSceneOpensTheStoredLevelAndStaysActiveWithTheManagers) {
  const auto [stored, expected] = GetParam();
  // Must be stored before the boot scene loads, since that scene picks the level from it. With no
  // value the key stays unset, as on a first start.
  if (stored) engine().Prefs().SetInt("SavedScene", *stored);
  ASSERT_EQ(engine().Scenes().PathOfBuildIndex(0), "scenes/Boot.json");
  ASSERT_NE(engine().Scenes().Load(0), nullptr);
  // The level is not expected straight after Load(0); these 0.6 seconds of play give the boot
  // scene time to open it.
  Simulate(0.6f);
  ASSERT_EQ(engine().Scenes().SceneCount(), 2);
  EXPECT_EQ(engine().Scenes().SceneAt(1)->Name(), expected);
  EXPECT_EQ(engine().Scenes().ActiveScene()->Name(), "Boot");
  EXPECT_NE(Managers::Instance(), nullptr);  // the template's presence test finds the manager layer
  EXPECT_NE(SceneController::Instance(), nullptr);
  EXPECT_NE(engine().Find("Worker"), nullptr);
  // Only 7 falls back to Level1 with a warning. An empty optional never equals 7, so a first start
  // must reach the same level without one.
  EXPECT_EQ(log().Count(LogLevel::Warning), stored == 7 ? 1 : 0);
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(SavedScene, BootTest,
                         ::testing::Values(std::make_pair(std::optional<int>{}, "Level1"), std::make_pair(std::optional<int>{2}, "Level2"),
                                           std::make_pair(std::optional<int>{7}, "Level1")));

}  // namespace
