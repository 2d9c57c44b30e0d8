#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Vantelo/LevelGeneration/LevelGenerator.h"
#include "Vantelo/LevelGeneration/Portal.h"
#include "Vantelo/LevelGeneration/Tile.h"
#include "platform/data/AssetDatabase.h"
#include "tests/helicopter_factory/YardFixture.h"

using namespace platform;
using Vantelo::LevelGeneration::LevelGenerator;
using Vantelo::LevelGeneration::Portal;
using Vantelo::LevelGeneration::Tile;

namespace {

/// The runner behind the gate on the east side of the second yard, walked into as a player does.
class RunnerGateTest : public YardFixture {
 protected:
  void SetUp() override {
    YardFixture::SetUp();
    OpenLevel("Level2");
    Simulate(0.5f);
    gate = Thing("Runner Gate");
    ASSERT_NE(gate, nullptr);
    generator = engine().Assets().LoadAsset<LevelGenerator>("data/LevelGeneration/RunnerGenerator.json");
    ASSERT_NE(generator, nullptr);
  }
  /// Holds the joystick to one side until `done`, then lets go; false when it never came.
  bool WalkUntil(Vec2 direction, const std::function<bool()>& done, float seconds) {
    pointer->Press({640, 200});
    Step();
    pointer->MoveTo(Vec2(640, 200) + direction * 50.0f);
    const bool came = RunUntil(done, seconds) >= 0;
    pointer->Release();
    Step();
    return came;
  }
  std::vector<Tile*> Tiles() const {
    std::vector<Tile*> tiles;
    for (const auto& o : generator->InstantiatedLevel())
      if (o)
        if (auto* tile = o->GetComponent<Tile>()) tiles.push_back(tile);
    return tiles;
  }
  /// The back portal, which the generator lays first.
  Portal* BackPortal() const {
    const auto& level = generator->InstantiatedLevel();
    return level.empty() || !level.front() ? nullptr : level.front()->GetComponent<Portal>();
  }
  bool LevelGone() const { return generator->InstantiatedLevel().empty(); }

  GameObject* gate = nullptr;
  LevelGenerator* generator = nullptr;
};

TEST_F(RunnerGateTest, TheGateLaysARunBesideTheYardItsBackPortalRemovesItAndItsExitReturnsTheWorkerToTheOrigin) {
  const Vec3 start = Thing("Runner Start")->transform().Position();
  EXPECT_EQ(Here(), Vec3(0)) << "the origin, where the exit portal sends the worker, is where the worker starts";

  // From the start, south into the lane before the wall and east along it onto the gate.
  const Vec2 at = Zone("Runner Gate");
  WalkTo(at.x, at.y, true);
  ASSERT_FALSE(gate->ActiveSelf()) << "the gate gives way to the level";
  std::vector<Tile*> tiles = Tiles();
  ASSERT_EQ(tiles.size(), 6u) << "a start tile, four with groups, the exit tile";
  EXPECT_EQ(tiles.front()->transform().Position(), start);
  for (Tile* tile : tiles) EXPECT_GT(tile->transform().Position().x - 4.2f, 20.0f) << "beside the yard's ground";
  // The worker stands on the start tile, between its edges and clear of the back portal behind it.
  EXPECT_GT(Here().x, start.x - 3.5f);
  EXPECT_LT(Here().x, start.x + 3.5f);
  EXPECT_GT(Here().z, start.z);
  Portal* back = BackPortal();
  ASSERT_NE(back, nullptr);
  EXPECT_LT(back->transform().Position().z, start.z) << "behind the start";
  Simulate(1);
  EXPECT_FALSE(LevelGone()) << "standing on the start tile touches no portal";

  // Turning back: the back portal removes the level where the worker stands, gate and all back.
  std::vector<Ref<GameObject>> laid;
  for (const auto& o : generator->InstantiatedLevel()) laid.emplace_back(o.Get());
  WalkTo(back->transform().Position().x, Here().z);
  ASSERT_TRUE(WalkUntil({0, -1}, [&] { return LevelGone(); }, 3));
  EXPECT_LT(Here().z, start.z) << "not moved: still at the back portal";
  Step();
  for (const auto& o : laid) EXPECT_FALSE(o) << "the tiles, their groups and both portals are gone";
  EXPECT_TRUE(gate->ActiveSelf());

  // Through the gate again, from the south this time; the run itself is skipped: the worker is put on
  // the exit tile, which carries no group, and walks on into the exit portal.
  WalkTo(at.x, at.y);
  ASSERT_FALSE(gate->ActiveSelf());
  tiles = Tiles();
  ASSERT_EQ(tiles.size(), 6u);
  laid.clear();
  for (const auto& o : generator->InstantiatedLevel()) laid.emplace_back(o.Get());
  worker->transform().SetPosition(tiles.back()->transform().Position() + Vec3(0, 0, 1));
  Step();
  ASSERT_TRUE(WalkUntil({0, 1}, [&] { return LevelGone(); }, 3));
  EXPECT_LT(glm::length(Here()), 0.2f) << "at the origin, give or take the step after the teleport";
  Step();
  for (const auto& o : laid) EXPECT_FALSE(o);
  EXPECT_TRUE(gate->ActiveSelf());
  EXPECT_EQ(log().Count(LogLevel::Warning) + log().Count(LogLevel::Error), 0);
}

}  // namespace
