/*
 * Checks the motion helpers by starting a movement or a count, simulating past its duration and
 * comparing the end state. Some tests also stop half-way, to look at an item in the air or to
 * cancel its jump.
 */
#include <gtest/gtest.h>

#include "platform/tween/Tween.h"
#include "tests/Vantelo/CarryFixture.h"

using namespace platform;
using Vantelo::ArcadeIdleHelper;

namespace {

class MotionTest : public CarryFixture {};

TEST_F(MotionTest, CountUpTargetsAndDurations) {
  // The target is collected + mine, capped at required: 40 + 30 = 70, while 40 + 90 = 130 becomes
  // 100. The duration column is target / required, the share of the full 2 s that the count may
  // take: 70 / 100 gives 0.7, so 1.4 s.
  const struct {
    int required, collected, mine, target;
    float duration;
  } cases[] = {{100, 40, 30, 70, 0.7f}, {100, 40, 90, 100, 1.0f}, {100, 40, 60, 100, 1.0f}};
  for (const auto& c : cases) {
    std::vector<int> values;
    TweenHandle slot;
    ArcadeIdleHelper::SpendResource(c.required, c.collected, c.mine, slot, 2.0f, Ease::Linear,
                                    [&values](int v) { values.push_back(v); });
    EXPECT_NEAR(slot.DurationSeconds(), c.duration * 2.0f, 1e-5f);
    Simulate(c.duration * 2.0f + 0.05f);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), c.target);
    // The count starts from what was already collected, not from zero.
    EXPECT_GE(values.front(), c.collected);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  }
}

TEST_F(MotionTest, ClearStopsAJumpIntoThePoolWhereItIs) {
  auto* item = iron->TakeFromPool();
  GameObject* target = Create("Target");
  target->transform().SetPosition({4, 0, 0});
  ArcadeIdleHelper::JumpToDisappearIntoPool(*item, target->transform(), 1, 1, 0.5f);
  Simulate(0.25f);
  const Vec3 at = item->transform().Position();
  ArcadeIdleHelper::Clear(item->transform());
  // Long enough for the remaining 0.25 s of the jump, so a tween still running would have moved
  // and parked the item.
  Simulate(1.0f);
  EXPECT_EQ(item->transform().Position(), at);
  EXPECT_TRUE(item->gameObject().ActiveSelf());
  EXPECT_EQ(iron->QueuedCount(), 0u);
}

TEST_F(MotionTest, JumpIntoPoolEndsParkedAtDefaultScale) {
  auto* item = iron->TakeFromPool();
  GameObject* target = Create("Target");
  ArcadeIdleHelper::JumpToDisappearIntoPool(*item, target->transform(), 1, 1, 0.3f);
  Simulate(0.6f);
  EXPECT_FALSE(item->gameObject().ActiveSelf());
  // A parked copy is handed out again later, so the shrinking must not leave its mark on the
  // scale.
  EXPECT_EQ(item->transform().LocalScale(), item->DefaultScale());
  EXPECT_EQ(iron->QueuedCount(), 1u);
}

TEST_F(MotionTest, SetParentAndJumpDeactivatesWithoutACallback) {
  GameObject* o = Create("O");
  GameObject* parent = Create("P");
  parent->transform().SetPosition({2, 0, 0});
  ArcadeIdleHelper::SetParentAndJump(o->transform(), parent->transform());
  EXPECT_EQ(o->transform().Parent(), &parent->transform());
  // No duration is passed, so the helper's default has to end within this time.
  Simulate(0.45f);
  EXPECT_FALSE(o->ActiveSelf());
}

TEST_F(MotionTest, JumpOrganizedLandsAlongTheRotatedPivotAndTurns) {
  GameObject* pivot = Create("Pivot");
  pivot->transform().SetPosition({10, 0, 0});
  pivot->transform().SetEulerAngles({0, 90, 0});
  GameObject* item = Create("Item");
  bool done = false;
  Vantelo::JumpOrganizedData data;
  data.Item = &item->transform();
  data.PivotPoint = &pivot->transform();
  // The last value is the spacing within a layer, as the landing 1.0 from the pivot shows; index 1
  // lies in the lowest layer, so 0.3 adds nothing.
  data.RowColumnHeight = {2, 2, 1, 0.3f, 1.0f};
  data.Index = 1;  // one step along the pivot's x, which points along world -z
  data.Duration = 0.4f;
  ArcadeIdleHelper::JumpOrganized(data, [&done] { done = true; });
  Simulate(0.2f);
  EXPECT_GT(item->transform().Position().y, 0.5f);  // in the air half-way
  Simulate(0.3f);
  EXPECT_TRUE(done);
  const Vec3 p = item->transform().Position();
  EXPECT_NEAR(p.x, 10.0f, 1e-3f);
  EXPECT_NEAR(p.y, 0.0f, 1e-3f);
  // A turn of 90 degrees about y carries the step (1, 0, 0) to (0, 0, -1), so the item lands at
  // (10, 0, -1).
  EXPECT_NEAR(p.z, -1.0f, 1e-3f);
  EXPECT_NEAR(item->transform().LocalEulerAngles().y, 180.0f, 1e-2f);
}

}  // namespace
