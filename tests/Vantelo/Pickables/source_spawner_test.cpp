/*
 * Steps a spawner frame by frame and checks when items appear, what holds production back and
 * where items land. The fixture adds one spawner with four cells, a 2 s period and a cap of 3 to
 * the carry scene; tests adjust the cap or upgrades, then step until a wanted count is reached.
 */
#include <gtest/gtest.h>

#include "Vantelo/Pickables/PickableSourceSpawner.h"
#include "tests/Vantelo/CarryFixture.h"

using namespace platform;
using Vantelo::Pickables::PickableSourceSpawner;

namespace {

class SpawnerTest : public CarryFixture {
 protected:
  std::string ExtraObjects() override {
    // Starts with a comma and ends by closing the object list, because the text continues a list
    // begun by the base fixture.
    return R"(, {"name": "Spawner", "position": [3, 0, 0], "components": [{"type": "PickableSourceSpawner", "fields": {
        "RowColumnHeight": {"RowCount": 1, "ColumnCount": 2, "HeightCount": 2, "RowColumnOffset": 0.5, "HeightOffset": 0.3},
        "JumpDuration": 0.1, "_poolerSO": "asset:data/IronPool.json", "_stackingPoint": "#pile",
        "_oreExtractionSec": 2, "totalProduceAmount": 3}}],
      "children": [{"name": "Pile", "id": "pile"}]}])";
  }
  void SetUp() override {
    CarryFixture::SetUp();
    spawner = engine().FindObjectOfType<PickableSourceSpawner>();
    ASSERT_NE(spawner, nullptr);
  }
  /// Frames until the spawner holds `count` items, or -1 within `limit` frames.
  int FramesUntil(std::size_t count, int limit = 2000) {
    for (int f = 1; f <= limit; ++f) {
      Step();
      if (spawner->SpawnedCount() >= count) return f;
    }
    return -1;
  }
  PickableSourceSpawner* spawner = nullptr;
};

TEST_F(SpawnerTest, UpgradesDivideThePeriod) {
  spawner->Upgrade();
  spawner->Upgrade();
  const int first = FramesUntil(1);
  // Counted from the frame the first item appeared, so this measures one whole period.
  const int second = FramesUntil(2);
  EXPECT_NEAR(first, 40, 1);  // 2 s / 3 at 60 frames a second
  EXPECT_NEAR(second, 40, 1);
}

TEST_F(SpawnerTest, AFullGridHoldsTheTimerAndTheCapHoldsProduction) {
  // The authored cap of 3 would stop production before the four cells are full.
  spawner->totalProduceAmount = 10;
  ASSERT_GT(FramesUntil(4), 0);
  const float held = spawner->CurrentTimer();
  Simulate(3.0f);
  EXPECT_EQ(spawner->SpawnedCount(), 4u);  // capacity 4
  EXPECT_FLOAT_EQ(spawner->CurrentTimer(), held);
  ASSERT_NE(spawner->GetPickable(), nullptr);
  Step();
  EXPECT_GT(spawner->CurrentTimer(), held);  // continues from where it stood

  // At the cap the timer runs on, and a raise produces on the very next frame.
  TearDown();
  SetUp();
  ASSERT_GT(FramesUntil(3), 0);
  Simulate(3.0f);
  // Three of the four cells are taken, so the cap holds production here, not the grid.
  EXPECT_EQ(spawner->ProducedCount(), 3.0f);
  spawner->totalProduceAmount += 25;
  Step();
  EXPECT_EQ(spawner->SpawnedCount(), 4u);
}

TEST_F(SpawnerTest, ItemsLandInTheGridAsChildrenOfTheSpawner) {
  spawner->totalProduceAmount = 10;
  ASSERT_GT(FramesUntil(2), 0);
  Simulate(0.2f);
  auto* first = iron->QueuedCount() == 0 ? spawner->GetPickable() : nullptr;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform().Parent(), &spawner->transform());
  // 3 + 1 * 0.5 = 3.5: the item in the last filled cell is handed out first.
  EXPECT_NEAR(first->transform().Position().x, 3.5f, 1e-3f);  // cell 1 of the pile
  EXPECT_EQ(first->Pool(), iron);
}

}  // namespace
