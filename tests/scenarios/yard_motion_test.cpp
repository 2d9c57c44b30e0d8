/*
 * Opens each yard in turn and compares heights before and after 0.4 simulated seconds, so the
 * coins and the customer's bubble must really move, while the coins must carry no collider.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/Collider.h"
#include "tests/helicopter_factory/YardFixture.h"

using namespace platform;

namespace {

class YardMotionTest : public YardFixture {};

/// The ambient motion of the yards: decoration only, so nothing that moves blocks the worker.
TEST_F(YardMotionTest, TheCoinsOverTheSellAreaTurnAndBobAndTheCustomersBubbleBobs) {
  for (const char* level : {"Level1", "Level2"}) {
    SCOPED_TRACE(level);
    Restart();
    OpenLevel(level);
    GameObject* coins = Thing("Sale Coins");
    GameObject* coin = Thing("Coin Left");
    GameObject* bubble = Thing("Chat Bubble");
    ASSERT_TRUE(coins && coin && bubble);
    std::vector<Collider*> colliders;
    coins->GetComponentsInChildren(colliders, true);
    EXPECT_TRUE(colliders.empty());
    // One step runs before the starting heights are read, so the rise is measured in a yard
    // already running.
    Step();
    const float height = coins->transform().LocalPosition().y;
    const float bubbleHeight = bubble->transform().LocalPosition().y;
    Simulate(0.4f);
    EXPECT_GT(coins->transform().LocalPosition().y, height + 0.05f);
    EXPECT_GT(bubble->transform().LocalPosition().y, bubbleHeight + 0.03f);
    // The magnitude is tested, so a turn either way passes; 45 is half the quarter turn expected.
    EXPECT_GT(std::abs(coin->transform().LocalEulerAngles().y), 45.0f) << "a quarter turn in 0.4 s";
  }
}

}  // namespace
