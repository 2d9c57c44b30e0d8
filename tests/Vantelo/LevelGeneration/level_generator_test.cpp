/*
 * Generates levels from small templates and checks their layout, their use of the random generator
 * and their removal. A level is a start tile, the requested number of group tiles and an exit
 * tile, with a back portal near the start and an exit portal on the last tile. Tests either call
 * the generator directly with a fixed seed or move the worker into an entrance or portal and let
 * physics trigger it. The generator is one shared asset that keeps the current level's objects and
 * its entrance, so a level has to be destroyed before the next is examined alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Vantelo/LevelGeneration/Group.h"
#include "Vantelo/LevelGeneration/LevelGenerationTrigger.h"
#include "Vantelo/LevelGeneration/LevelGenerator.h"
#include "Vantelo/LevelGeneration/Portal.h"
#include "Vantelo/LevelGeneration/Tile.h"
#include "Vantelo/VanteloTypes.h"
#include "platform/core/Random.h"
#include "platform/data/AssetDatabase.h"
#include "platform/scene/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using namespace Vantelo::LevelGeneration;
using testing_support::EngineFixture;

namespace {

// Matches the position of the "Start" object in the scene, so levels built directly and through
// the entrance lie in the same place.
constexpr Vec3 kStart{20, 0, 0};

/// Tiles 10 long (centre 5 ahead, end 10 ahead, group area ±1 by ±2, groups 0.5 up), four group
/// difficulties with two templates each ("G0a", "G0b", ... "G3b"), and a scene with the worker, an
/// entrance at (-5, 0, 0) that builds a level of three group tiles on budget 9 from (20, 0, 0), and a
/// second entrance sharing the generator.
class LevelGeneratorTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override { Vantelo::RegisterVanteloTypes(types); }
  void SetUp() override {
    EngineFixture::SetUp();
    WriteAsset("data/Input.json", R"({"type": "InputChannelSO"})");
    WriteAsset("data/Move.json", R"({"type": "MovementDataSO"})");
    // The end point is where the next tile begins, and the centre is the middle of the area in
    // which a group is placed.
    WriteAsset("templates/Tile.json", R"({"root": {"name": "Tile", "components": [{"type": "Tile", "fields": {
        "_spawnRange": [1, 2], "_centerPoint": "#c", "_endPoint": "#e", "_heightOffsetForGroup": 0.5}}],
      "children": [{"name": "Centre", "id": "c", "position": [0, 0, 5]}, {"name": "End", "id": "e", "position": [0, 0, 10]}]}})");
    std::string difficulties;
    // A list's place in the data is its difficulty, and the digit in the template name repeats it.
    // That lets a test read the difficulty back from a group's name.
    for (int d = 0; d < 4; ++d) {
      std::string groups;
      for (const char* v : {"a", "b"}) {
        const std::string name = "G" + std::to_string(d) + v;
        WriteAsset("templates/" + name + ".json", R"({"root": {"name": ")" + name +
                                                      R"(", "components": [{"type": "Group"}], "children": [{"name": "Crate"}]}})");
        groups += std::string(groups.empty() ? "" : ", ") + "\"asset:templates/" + name + ".json\"";
      }
      difficulties += std::string(difficulties.empty() ? "" : ", ") + "{\"Groups\": [" + groups + "]}";
    }
    WriteAsset("data/Level.json", R"({"type": "LevelGeneratorData", "fields": {"_spawnableGroups": [)" + difficulties +
                                      R"(], "_tile": "asset:templates/Tile.json"}})");
    WriteAsset("templates/Portal.json", R"({"root": {"name": "Portal", "components": [{"type": "Portal"},
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}}]}})");
    WriteAsset("data/Generator.json", R"({"type": "LevelGenerator", "fields": {"_datas": ["asset:data/Level.json"],
      "_townPortal": "asset:templates/Portal.json"}})");
    // Both entrances use this text and so refer to the same generator asset. The values match
    // those of Generate(9, 3, seed) in this fixture.
    const std::string trigger = R"({"type": "BoxCollider", "fields": {"isTrigger": true}},
      {"type": "LevelGenerationTrigger", "fields": {"_levelGenerator": "asset:data/Generator.json", "_levelStartingPoint": "#start",
        "_backPortalSpawnPoint": [0, 0, -3], "_level": 0, "_difficulty": 9, "_tileLength": 3}})";
    WriteAsset("build.json", R"({"scenes": ["scenes/Run.json"]})");
    // The worker starts at z = -8, away from both entrances, so loading the scene does not build a
    // level.
    WriteAsset("scenes/Run.json", R"({"objects": [
      {"name": "Worker", "id": "w", "position": [0, 0, -8], "components": [
        {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "CapsuleCollider"},
        {"type": "ArcadeIdleMover", "fields": {"_rbd": "#w", "_movementDataSO": "asset:data/Move.json", "_inputChannelSo": "asset:data/Input.json"}}]},
      {"name": "Start", "id": "start", "position": [20, 0, 0]},
      {"name": "Entrance", "position": [-5, 0, 0], "components": [)" + trigger + R"(]},
      {"name": "Entrance 2", "position": [-5, 0, 6], "components": [)" + trigger + R"(]}]})");
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    generator = engine().Assets().LoadAsset<LevelGenerator>("data/Generator.json");
    ASSERT_NE(generator, nullptr);
    worker = engine().Find("Worker");
    entrance = engine().Find("Entrance");
    // Counted once the scene is loaded and before a level exists. Returning to this number after a
    // level is removed shows that nothing was left behind.
    baseline = engine().ObjectCount();
  }

  // Holds plain pointers into the generator's current level. They must not be used after that
  // level is destroyed.
  struct Laid {
    std::vector<Tile*> tiles;
    std::vector<Portal*> portals;
  };
  // Keeps the generator's order: tiles run from start to exit, and the back portal comes before
  // the exit portal. Call it again after each new level.
  Laid Level() const {
    Laid laid;
    for (const auto& o : generator->InstantiatedLevel()) {
      if (auto* t = o->GetComponent<Tile>()) laid.tiles.push_back(t);
      if (auto* p = o->GetComponent<Portal>()) laid.portals.push_back(p);
    }
    return laid;
  }
  /// The group on a tile: its template's name, or "" for none.
  static std::string GroupOn(const Tile& tile) {
    // Looks at direct children alone, because the tile's centre and end points are children as
    // well and are no groups.
    for (Transform* child : tile.transform().Children())
      if (child->gameObject().GetComponent<Group>()) return child->gameObject().Name();
    return "";
  }
  // Reads the digit after the "G", so "G2b" gives 2. It needs a group's name, not the empty one
  // GroupOn returns for a bare tile.
  static int DifficultyOf(const std::string& group) { return group[1] - '0'; }
  void Generate(int difficulty, int tileLength, uint64_t seed) {
    // Seeded right before generating, so the same arguments give the same level whatever was drawn
    // earlier.
    Random::Seed(seed);
    generator->Generate(0, difficulty, tileLength, kStart, {0, 0, -3}, entrance);
  }
  /// Puts the worker somewhere and lets the physics report what it now touches.
  void Teleport(Vec3 position) {
    worker->transform().SetPosition(position);
    Step(4);
  }

  LevelGenerator* generator = nullptr;
  GameObject* worker = nullptr;
  GameObject* entrance = nullptr;
  std::size_t baseline = 0;
};

TEST_F(LevelGeneratorTest, TilesRunEndToEndWithGroupsOnTheMiddleOnes) {
  Generate(9, 3, 1);
  const Laid laid = Level();
  // The later checks index the tiles and portals, so a wrong count has to end the test here.
  ASSERT_EQ(laid.tiles.size(), 5u) << "a start tile, three with groups, an exit tile";
  for (std::size_t i = 0; i < laid.tiles.size(); ++i) {
    // Tiles are 10 long, so tile i starts at 10 * i: the exit tile, number 4, starts at z = 40.
    EXPECT_EQ(laid.tiles[i]->transform().Position(), kStart + Vec3(0, 0, 10.0f * static_cast<float>(i))) << i;
    EXPECT_EQ(laid.tiles[i]->transform().Parent(), nullptr) << "tiles sit at the scene root";
    EXPECT_EQ(GroupOn(*laid.tiles[i]).empty(), i == 0 || i == 4) << i;
  }
  ASSERT_EQ(laid.portals.size(), 2u);
  EXPECT_FALSE(laid.portals[0]->ShouldTeleport());
  // The back portal's offset is measured from the level's start, which puts it 3 units before the
  // first tile.
  EXPECT_EQ(laid.portals[0]->transform().Position(), kStart + Vec3(0, 0, -3));
  EXPECT_TRUE(laid.portals[1]->ShouldTeleport());
  // The exit tile starts at 40 and its centre is 5 further, giving z = 45. The height is the group
  // offset of 0.5.
  EXPECT_EQ(laid.portals[1]->transform().Position(), kStart + Vec3(0, 0.5f, 45)) << "above the exit tile's centre";
  EXPECT_EQ(laid.portals[1]->Generator(), generator);
  EXPECT_FALSE(entrance->ActiveSelf());
  EXPECT_EQ(generator->LevelEntrance(), entrance);

  generator->DestroyLevel();
  // A step passes before counting, so that destroyed objects are gone from the scene.
  Step();
  EXPECT_TRUE(entrance->ActiveSelf());
  EXPECT_TRUE(generator->InstantiatedLevel().empty());
  EXPECT_EQ(engine().ObjectCount(), baseline) << "tiles, groups and both portals are gone";

  // Without group tiles the exit tile moves up to position 10, directly after the start tile, and
  // carries no group.
  Generate(0, 0, 1);
  ASSERT_EQ(Level().tiles.size(), 2u) << "no group tiles: the exit tile follows the start tile";
  EXPECT_EQ(Level().tiles[1]->transform().Position(), kStart + Vec3(0, 0, 10));
  EXPECT_TRUE(GroupOn(*Level().tiles[1]).empty());
}

TEST_F(LevelGeneratorTest, TheBudgetBuysTheHardestGroupsOnceItCoversThemAll) {
  struct Case {
    int difficulty, tileLength;
  };
  // The cases cover a budget that exactly pays for difficulty 3 everywhere, one far above it,
  // zero, a negative one, and three that are too small at first.
  const Case cases[] = {{9, 3}, {100, 3}, {0, 3}, {-4, 3}, {7, 5}, {5, 4}, {12, 6}};
  for (const Case& c : cases) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE("budget " + std::to_string(c.difficulty) + ", " + std::to_string(c.tileLength) + " tiles, seed " +
                   std::to_string(seed));
      Generate(c.difficulty, c.tileLength, seed);
      const Laid laid = Level();
      ASSERT_EQ(laid.tiles.size(), static_cast<std::size_t>(c.tileLength) + 2);
      // Replays the spending from the finished level. With budget 7 and 5 tiles, draws of 0, 0 and
      // 1 leave 6 for the last two tiles; 6 >= 3 * 2, so both must be of difficulty 3.
      int budget = c.difficulty;
      for (int k = 0; k < c.tileLength; ++k) {
        // Tile 0 is the bare start tile, so group tile k is found at k + 1.
        const int d = DifficultyOf(GroupOn(*laid.tiles[static_cast<std::size_t>(k) + 1]));
        const int remaining = c.tileLength - k;
        // Once the budget covers the remaining tiles it goes on covering them, since both sides
        // fall by 3 per tile. Before that point, difficulty 3 must not appear.
        if (budget >= 3 * remaining)
          EXPECT_EQ(d, 3) << "tile " << k;
        else
          EXPECT_LT(d, 3) << "tile " << k;
        budget -= d;
      }
      // Without this the next level would be added to the current one and the tile count above
      // would be wrong.
      generator->DestroyLevel();
      Step();
    }
  }
}

TEST_F(LevelGeneratorTest, GroupsAreDrawnInAFixedOrderAndPlacedInTheTilesArea) {
  // One group tile: difficulty, group, x and z come from the generator in that order.
  Generate(0, 1, 77);
  // Seeding again with 77 repeats the sequence the generator has just used. The draws below must
  // keep its order and ranges, or they give other values.
  Random::Seed(77);
  const int d = Random::Range(0, 3);
  const int index = Random::Range(0, 2);
  const float x = Random::Range(-1.0f, 1.0f);
  const float z = Random::Range(-2.0f, 2.0f);
  const Tile& tile = *Level().tiles[1];
  Transform* group = nullptr;
  for (Transform* child : tile.transform().Children())
    if (child->gameObject().GetComponent<Group>()) group = child;
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->gameObject().Name(), "G" + std::to_string(d) + (index == 0 ? "a" : "b"));
  // The group tile starts at z = 10 and its centre is 5 further, hence 15. The drawn x and z are
  // offsets from that centre.
  const Vec3 expected = kStart + Vec3(0, 0, 15) + Vec3(x, 0.5f, z);
  EXPECT_NEAR(glm::distance(group->Position(), expected), 0, 1e-4f);
  // Groups are turned by 180 degrees about the vertical axis.
  EXPECT_NEAR(math::Angle(group->Rotation(), math::Euler({0, 180, 0})), 0, 0.01f);
  EXPECT_EQ(group->Children().size(), 1u) << "the group's own objects come with it";
  generator->DestroyLevel();
  Step();

  // Every template of a difficulty is chosen, and the same seed makes the same level.
  std::vector<std::string> seen, first, again;
  // Thirty seeds with four tiles give 120 draws over six templates, enough for each to turn up.
  // The seeds are fixed, so the outcome does not vary between runs.
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    Generate(0, 4, seed);
    for (std::size_t i = 1; i <= 4; ++i) {
      const std::string name = GroupOn(*Level().tiles[i]);
      if (std::find(seen.begin(), seen.end(), name) == seen.end()) seen.push_back(name);
      if (seed == 5) first.push_back(name + std::to_string(Level().tiles[i]->transform().Children()[0]->Position().x));
    }
    generator->DestroyLevel();
    Step();
  }
  // With a budget of 0 the hardest groups stay out of reach, which leaves 3 difficulties * 2
  // templates = 6 names.
  EXPECT_EQ(seen.size(), 6u) << "both templates of difficulties 0, 1 and 2";
  Generate(0, 4, 5);
  for (std::size_t i = 1; i <= 4; ++i)
    again.push_back(GroupOn(*Level().tiles[i]) + std::to_string(Level().tiles[i]->transform().Children()[0]->Position().x));
  EXPECT_EQ(again, first);
}

TEST_F(LevelGeneratorTest, TheBackPortalRemovesTheLevelAndTheExitPortalAlsoSendsTheWorkerHome) {
  // Builds the level through the collider and not by a direct call, so the entrance's own settings
  // are tested: 3 group tiles plus 2 gives the 5 below.
  Teleport({-5, 0, 0});  // into the entrance
  ASSERT_FALSE(generator->InstantiatedLevel().empty()) << "the entrance built the level";
  EXPECT_FALSE(entrance->ActiveSelf());
  Laid laid = Level();
  ASSERT_EQ(laid.tiles.size(), 5u);

  // Copied before the move, because touching the portal destroys it together with the level.
  const Vec3 back = laid.portals[0]->transform().Position();
  Teleport(back);
  EXPECT_TRUE(generator->InstantiatedLevel().empty());
  EXPECT_TRUE(entrance->ActiveSelf());
  EXPECT_NEAR(glm::distance(worker->transform().Position(), back), 0, 0.01f) << "the back portal moves no one";
  EXPECT_EQ(engine().ObjectCount(), baseline);

  // The entrance is active again and can build a second level. The earlier pointers are dead by
  // now, so the level is read anew.
  Teleport({-5, 0, 0});
  laid = Level();
  ASSERT_EQ(laid.portals.size(), 2u);
  Teleport(laid.portals[1]->transform().Position());
  // The origin is 5 units from the entrance, so arriving there does not start another level, as
  // the empty list below confirms.
  EXPECT_NEAR(glm::distance(worker->transform().Position(), Vec3(0)), 0, 0.01f) << "the exit portal sends the worker to the origin";
  EXPECT_TRUE(generator->InstantiatedLevel().empty());
  EXPECT_TRUE(entrance->ActiveSelf());
  // Passing true counts inactive portals too, so one that was merely switched off would be
  // noticed.
  EXPECT_EQ(engine().CountObjectsOfType<Portal>(true), 0) << "no exit portal stays behind";
  EXPECT_EQ(engine().ObjectCount(), baseline);
}

TEST_F(LevelGeneratorTest, ASecondEntranceTakesOverTheLevelOfTheSharedGenerator) {
  GameObject* second = engine().Find("Entrance 2");
  Generate(0, 2, 3);
  // Generated without destroying the first level. The new one lies 30 units to the side, and its
  // objects join the same list: (2 + 2) + (2 + 2) = 8 tiles.
  generator->Generate(0, 0, 2, kStart + Vec3(30, 0, 0), {}, second);
  EXPECT_EQ(generator->LevelEntrance(), second);
  EXPECT_EQ(Level().tiles.size(), 8u) << "both levels are the current one";
  generator->DestroyLevel();
  Step();
  EXPECT_TRUE(second->ActiveSelf());
  // The second call replaced the recorded entrance, so DestroyLevel has no record of the first
  // one, which stays inactive.
  EXPECT_FALSE(entrance->ActiveSelf()) << "only the entrance recorded last comes back";
  EXPECT_EQ(engine().ObjectCount(), baseline);
}

TEST_F(LevelGeneratorTest, ALevelThatCannotBeMadeLeavesTheEntranceAsItWas) {
  // The data has a single difficulty with no templates in it, so a group tile cannot be filled
  // while the tile and portal templates are still available.
  WriteAsset("data/Empty.json", R"({"type": "LevelGeneratorData", "fields": {"_spawnableGroups": [{"Groups": []}],
    "_tile": "asset:templates/Tile.json"}})");
  WriteAsset("data/Broken.json", R"({"type": "LevelGenerator", "fields": {"_datas": ["asset:data/Empty.json"],
    "_townPortal": "asset:templates/Portal.json"}})");
  auto* broken = engine().Assets().LoadAsset<LevelGenerator>("data/Broken.json");
  // The generator has one set of level data, so 0 is its single valid index; 1 and -1 test both
  // sides of it.
  const struct {
    LevelGenerator* generator;
    int level, tileLength;
    const char* message;
  } cases[] = {
      {generator, 1, 3, "level generator data/Generator.json: no level data at index 1; no level generated"},
      {generator, -1, 3, "level generator data/Generator.json: no level data at index -1; no level generated"},
      {broken, 0, 2, "level generator data/Broken.json: no group template of difficulty 0; no level generated"},
  };
  for (const auto& c : cases) {
    log().Clear();
    // A failure has to be noticed before anything changes: the entrance stays active, the list
    // stays empty and no object is left over.
    c.generator->Generate(c.level, 5, c.tileLength, kStart, {}, entrance);
    EXPECT_EQ(log().CountText(c.message), 1) << c.message;
    EXPECT_TRUE(entrance->ActiveSelf());
    EXPECT_TRUE(c.generator->InstantiatedLevel().empty());
    EXPECT_EQ(engine().ObjectCount(), baseline);
  }
  // With zero group tiles the empty difficulty is not consulted and the level is built: 2 tiles
  // and 2 portals make the 4 objects.
  broken->Generate(0, 5, 0, kStart, {}, entrance);
  // Level reads the fixture's own generator, which has built nothing in this test; the new level
  // belongs to the other one.
  EXPECT_EQ(Level().tiles.size(), 0u);
  EXPECT_EQ(broken->InstantiatedLevel().size(), 4u) << "without group tiles the groups are not needed";
}

}  // namespace
