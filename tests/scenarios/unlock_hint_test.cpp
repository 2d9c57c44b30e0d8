#include <gtest/gtest.h>

#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/UnlockPriceHint.h"
#include "Vantelo/Unlocker.h"
#include "platform/ui/GreyOut.h"
#include "tests/helicopter_factory/YardFixture.h"

using namespace platform;

namespace {

/// The first yard's unlock zone tells the player whether the money pays it.
class UnlockHintTest : public YardFixture {};

TEST_F(UnlockHintTest, TheTagIsGreyedWhileTheMoneyCannotPayTheRestAndShakesForAnEmptyWallet) {
  OpenLevel();
  auto* money =
      engine().Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json");
  auto* unlocker = engine().FindObjectOfType<Vantelo::Unlocker>();
  Transform& tag = *unlocker->transform().FindChild("Display")->FindChild("Price Tag");
  auto greyed = [&] { return tag.gameObject().GetComponent<GreyOut>()->Greyed(); };
  Step();
  EXPECT_TRUE(greyed()) << "nothing to pay 30 with";

  // Walking in with an empty wallet: the tag shakes, nothing is paid.
  const Vec2 zone = Zone("Unlocker");
  WalkTo(zone.x, 3, true);
  const float scale = tag.LocalScale().x;
  float widest = 0;
  pointer->Press({640, 200});
  Step();
  pointer->MoveTo({640, 150});
  for (int f = 0; f < 60 && Here().z > zone.y; ++f, Step()) widest = std::max(widest, tag.LocalScale().x);
  pointer->Release();
  for (int f = 0; f < 30; ++f, Step()) widest = std::max(widest, tag.LocalScale().x);
  EXPECT_GT(widest, scale * 1.05f);
  EXPECT_EQ(unlocker->CollectedResource(), 0);

  money->SetRuntimeValue(20);
  EXPECT_TRUE(greyed()) << "20 of 30";
  money->SetRuntimeValue(45);
  EXPECT_FALSE(greyed());
  // Back in, with money: it is paid, and what is left over stays.
  WalkTo(zone.x, 3);
  WalkTo(zone.x, zone.y);
  ASSERT_GT(RunUntil([&] { return !unlocker->CanWork(); }, 5), 0);
  EXPECT_EQ(money->RuntimeValue(), 15);
  EXPECT_FALSE(tag.gameObject().ActiveInHierarchy()) << "a paid zone shows no tag";
}

}  // namespace
