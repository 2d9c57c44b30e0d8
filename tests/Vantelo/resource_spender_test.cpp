/*
 * Tests how a spender debits a resource and throws visuals for it. The pool handed to `Spend`
 * selects the variable to debit; each call takes its amount there and, at a set rate per amount
 * spent, sends a pooled visual from the worker to a target. The fixture builds the scene from a
 * few settings plus optional extra wallet entries given as JSON.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Vantelo/Pickables/Pickable.h"
#include "tests/Vantelo/SpendingFixture.h"

using namespace platform;
using Vantelo::Pickables::PickableResource;

namespace {

class ResourceSpenderTest : public SpendingFixture {
 protected:
  Transform& Target() { return unlocker->transform(); }
  int Flying() { return engine().CountObjectsOfType<PickableResource>(); }
};

struct RateCase {
  int rate;
  int step;
  // Its length is also the number of `Spend` calls the case makes.
  std::vector<int> flyingAfterEachStep;
  int spawnCountAfter;
};

TEST_F(ResourceSpenderTest, ThrowsOneVisualPerRateSpentAndDropsTheExcess) {
  // In the first case the counter goes 3, 6, 9, 12; the fourth call throws and sets it back to 0.
  // If the 2 above the rate were kept, the seventh call would already throw instead of the eighth.
  // The ninth call leaves 3.
  const RateCase cases[] = {
      {10, 3, {0, 0, 0, 1, 1, 1, 1, 2, 2}, 3},
      {10, 10, {1, 2, 3}, 0},
      {10, 25, {1, 2}, 0},  // 25 spent still throws one
      {10, 0, {0, 0, 0}, 0},
      {0, 0, {1, 2}, 0},  // no rate: every call throws
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "rate " << c.rate << ", step " << c.step);
    Load({.visualRate = c.rate});
    money->SetRuntimeValue(1000);
    std::vector<int> flying;
    for (std::size_t i = 0; i < c.flyingAfterEachStep.size(); ++i) {
      spender->Spend(coins, c.step, Target());
      flying.push_back(Flying());
    }
    EXPECT_EQ(flying, c.flyingAfterEachStep);
    EXPECT_EQ(spender->SpawnCount(), c.spawnCountAfter);
    // The wallet pays the full amount whether or not a visual flies: 1000 - 3 * 9 = 973 in the
    // first case.
    EXPECT_EQ(money->RuntimeValue(), 1000 - c.step * static_cast<int>(c.flyingAfterEachStep.size()));
    // Each case needs a fresh engine, and the last `SetUp` leaves one for the test framework's own
    // `TearDown`.
    TearDown();
    SetUp();
  }
}

TEST_F(ResourceSpenderTest, AVisualFliesFromTheWorkerToTheTargetAndBackIntoItsPool) {
  Load({.visualRate = 1});
  money->SetRuntimeValue(10);
  spender->Spend(coins, 1, Target());
  ASSERT_EQ(Flying(), 1);
  auto* visual = engine().FindObjectOfType<PickableResource>();
  EXPECT_EQ(visual->transform().Position(), worker->transform().Position());
  Simulate(0.25f);
  EXPECT_GT(visual->transform().Position().x, 1.0f);
  EXPECT_LT(visual->transform().Position().x, 9.0f);
  Simulate(0.3f);
  EXPECT_FALSE(visual->gameObject().ActiveSelf());
  EXPECT_EQ(coins->QueuedCount(), 1u);
  EXPECT_NEAR(visual->transform().Position().x, 10.0f, 1e-4f);

  // The parked visual still lies at the target, so taking it again must put it back on the worker.
  spender->Spend(coins, 1, Target());  // reused, not made anew
  EXPECT_EQ(engine().CountObjectsOfType<PickableResource>(true), 1);
  EXPECT_EQ(visual->transform().Position(), worker->transform().Position());
}

TEST_F(ResourceSpenderTest, EachResourceDebitsItsOwnVariableAndAnnouncesTheNewValue) {
  Load({}, R"(, {"SpendingResourcePool": "asset:data/GemPool.json", "ResourceVariable": "asset:data/Gems.json"})");
  money->SetRuntimeValue(50);
  gems->SetRuntimeValue(9);
  std::vector<int> announced;
  gems->ValueChanged.Add([&](int v) { announced.push_back(v); });
  spender->Spend(gemVisuals, 4, Target());
  // Spending 0 leaves the value as it is but still announces it, hence the second 5.
  spender->Spend(gemVisuals, 0, Target());
  EXPECT_EQ(announced, (std::vector<int>{5, 5}));
  EXPECT_EQ(spender->GetRuntimeIntValue(gemVisuals), 5);
  EXPECT_EQ(spender->GetRuntimeIntValue(coins), 50);
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(ResourceSpenderTest, AResourceTheWalletDoesNotHoldIsReportedAndNeverSpent) {
  Load({});
  gems->SetRuntimeValue(9);
  // The pool has no wallet entry, so it reads as 0 although the gem variable holds 9.
  EXPECT_EQ(spender->GetRuntimeIntValue(gemVisuals), 0);
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
  spender->Spend(gemVisuals, 4, Target());
  EXPECT_EQ(gems->RuntimeValue(), 9);
  EXPECT_EQ(Flying(), 0);
}

TEST_F(ResourceSpenderTest, AResourceListedTwiceKeepsItsFirstVariable) {
  Load({}, R"(, {"SpendingResourcePool": "asset:data/CoinPool.json", "ResourceVariable": "asset:data/Gems.json"})");
  EXPECT_TRUE(log().Contains("twice"));
  money->SetRuntimeValue(20);
  gems->SetRuntimeValue(20);
  spender->Spend(coins, 5, Target());
  // The second entry for the coin pool is ignored: 20 - 5 = 15 comes from the money, and the gems
  // stay whole.
  EXPECT_EQ(money->RuntimeValue(), 15);
  EXPECT_EQ(gems->RuntimeValue(), 20);
}

}  // namespace
