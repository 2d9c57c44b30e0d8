/*
 * Checks the runner level's generator on the game's own data: harder groups must block more floor
 * on average, and a generated level must join end to end and leave nothing behind when destroyed.
 * The fixture creates a scene of its own and loads the generator and its level data as assets. The
 * tiles are read from the generator's list, so those checks come before DestroyLevel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Vantelo/LevelGeneration/Group.h"
#include "Vantelo/LevelGeneration/LevelGenerator.h"
#include "Vantelo/LevelGeneration/LevelGeneratorData.h"
#include "Vantelo/LevelGeneration/Tile.h"
#include "platform/data/AssetDatabase.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/helicopter_factory/HelicopterGameFixture.h"

using namespace platform;
using namespace Vantelo::LevelGeneration;
using testing_support::EngineFixture;

namespace {

/// The runner level of the game's data files under assets/.
class RunnerLevelTest : public HelicopterGameFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine().Scenes().CreateScene("Run");
    generator = engine().Assets().LoadAsset<LevelGenerator>("data/LevelGeneration/RunnerGenerator.json");
    data = engine().Assets().LoadAsset<LevelGeneratorData>("data/LevelGeneration/RunnerLevel.json");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use both pointers
    // unchecked.
    ASSERT_NE(generator, nullptr);
    ASSERT_NE(data, nullptr);
  }
  LevelGenerator* generator = nullptr;
  LevelGeneratorData* data = nullptr;
};

TEST_F(RunnerLevelTest, GroupsGetHarderWithTheirDifficulty) {
  // What a group puts in the runner's way: the floor area of its solid parts.
  auto blocked = [](const Group& group) {
    // Only direct children with a BoxCollider count, by local scale alone: a part scaled 2 in x
    // and 0.5 in z adds 1.
    float area = 0;
    for (Transform* part : group.transform().Children())
      if (part->gameObject().GetComponent<BoxCollider>()) area += part->LocalScale().x * part->LocalScale().z;
    return area;
  };
  ASSERT_EQ(data->MaxLevel(), 3);
  float easier = -1;
  for (const SpawnableGroups& groups : data->GroupsByDifficulty()) {
    // Also keeps the division for the mean away from zero.
    ASSERT_GE(groups.Groups.size(), 2u);
    float sum = 0;
    for (const auto& group : groups.Groups) sum += blocked(*group);
    const float mean = sum / static_cast<float>(groups.Groups.size());
    EXPECT_GT(mean, easier);
    easier = mean;
  }
}

TEST_F(RunnerLevelTest, ALevelOfTwentyTilesIsLaidAndRemovedWhole) {
  // Counted before the entrance exists, so the entrance must be destroyed too for the counts to
  // match.
  const std::size_t before = engine().ObjectCount();
  GameObject* entrance = engine().CreateObject("Entrance");
  generator->Generate(0, 40, 20, {0, 0, 30}, {0, 0, -2}, entrance);
  std::vector<Tile*> tiles;
  for (const auto& o : generator->InstantiatedLevel())
    if (auto* tile = o->GetComponent<Tile>()) tiles.push_back(tile);
  ASSERT_EQ(tiles.size(), 22u);
  // Covers tiles 1 to 20; the first and last of the 22 are exempt from holding a group.
  for (std::size_t i = 1; i + 1 < tiles.size(); ++i) {
    const Transform* end = tiles[i - 1]->GetEndPoint();
    EXPECT_EQ(tiles[i]->transform().Position(), end->Position()) << "end to end";
    int groups = 0;
    for (Transform* child : tiles[i]->transform().Children()) groups += child->gameObject().GetComponent<Group>() != nullptr;
    EXPECT_EQ(groups, 1) << i;
  }
  EXPECT_EQ(generator->InstantiatedLevel().size(), 24u) << "the tiles and both portals";
  generator->DestroyLevel();
  Step();
  engine().DestroyImmediate(*entrance);
  EXPECT_EQ(engine().ObjectCount(), before);
  EXPECT_EQ(log().Count(LogLevel::Warning) + log().Count(LogLevel::Error), 0);
}

}  // namespace
