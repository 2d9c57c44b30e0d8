#include <gtest/gtest.h>

#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/Unlocker.h"
#include "platform/persistence/Files.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "tests/helicopter_factory/YardFixture.h"

using namespace platform;

namespace {

/// The money loop of the yard through the real data files: collect, sell, pay, save, restart.
class MoneyLoopTest : public YardFixture {
 protected:
  void SetUp() override {
    YardFixture::SetUp();
    Open();
  }
  void Open() {
    OpenLevel();
    money = engine().Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json");
    unlocker = engine().FindObjectOfType<Vantelo::Unlocker>();
    Step();
  }
  /// A full stack of iron from the pick-up, once the forklift has set a load down. Between the zones
  /// the worker keeps to the lane at z = 3, south of the factories.
  void CollectIron() {
    const Vec2 pickUp = Zone("Iron Pick-up");
    WalkTo(pickUp.x, 3, true);
    auto* zone = engine().Find("Iron Pick-up")->GetComponent<BoxCollider>();
    ASSERT_GT(RunUntil([&] { return zone->Enabled(); }), 0);
    WalkTo(pickUp.x, pickUp.y);
    ASSERT_GT(RunUntil([&] { return Carried() == 10; }, 5), 0);
    WalkTo(pickUp.x, 3);
  }
  std::string MoneyText() { return engine().Find("MoneyText")->GetComponent<Text>()->GetText(); }
  std::string UnlockText() { return engine().Find("Price")->GetComponent<Text>()->GetText(); }
  /// The unlock zone's marking, price tag and progress ring.
  bool UnlockShown() { return unlocker->transform().FindChild("Display")->gameObject().ActiveSelf(); }

  Vantelo::DataAssets::SaveableRuntimeIntVariable* money = nullptr;
  Vantelo::Unlocker* unlocker = nullptr;
};

TEST_F(MoneyLoopTest, SellPayLeaveFinishSaveAndRestore) {
  ASSERT_EQ(money->RuntimeValue(), 0);
  CollectIron();

  // The text seller: money rises as each thrown item lands, 5 for an iron.
  const Vec2 seller = Zone("Seller");
  WalkTo(seller.x, 3);
  WalkTo(seller.x, seller.y);
  const int sold = 10 - Carried();
  EXPECT_GE(sold, 1);
  Simulate(0.3f);
  EXPECT_LE(money->RuntimeValue(), 5 * sold);  // the first throw is still in the air
  Simulate(4.0f);
  EXPECT_EQ(Carried(), 0);
  EXPECT_EQ(money->RuntimeValue(), 50);
  EXPECT_EQ(MoneyText(), "50");

  // The icon seller: the money rises only once the flying icon reaches the counter.
  CollectIron();
  const Vec2 iconSeller = Zone("Icon Seller");
  WalkTo(iconSeller.x, 3);
  WalkTo(iconSeller.x, iconSeller.y);  // the first item was thrown about 0.3 s ago, on entry
  Simulate(0.2f);                      // it has landed; its icon flies 0.6 s to the counter
  EXPECT_EQ(money->RuntimeValue(), 50);
  Simulate(0.7f);
  EXPECT_GE(money->RuntimeValue(), 55);
  Simulate(5.0f);
  EXPECT_EQ(money->RuntimeValue(), 100);

  // The unlocker: pay part, leave, come back, finish.
  const Vec2 price = Zone("Unlocker");
  WalkTo(iconSeller.x, 3, true);
  WalkTo(price.x, 3);
  WalkTo(price.x, price.y);
  Simulate(0.6f);
  WalkTo(price.x, 3);
  const int partial = unlocker->CollectedResource();
  EXPECT_GT(partial, 0);
  EXPECT_LT(partial, 30);
  Simulate(1.0f);
  EXPECT_EQ(unlocker->CollectedResource(), partial);  // kept while away
  EXPECT_FALSE(engine().Find("New Area"));

  // ... and across a restart: the rest of the price shows, the money paid stays spent.
  Restart();
  Open();
  EXPECT_EQ(unlocker->CollectedResource(), partial);
  EXPECT_EQ(UnlockText(), std::to_string(30 - partial));
  EXPECT_TRUE(UnlockShown()) << "half paid, it still asks for the rest";
  EXPECT_EQ(money->RuntimeValue(), 100 - partial);
  EXPECT_FALSE(engine().Find("New Area"));
  WalkTo(price.x, 3, true);  // from where the worker starts
  WalkTo(price.x, price.y);
  Simulate(3.0f);
  EXPECT_FALSE(unlocker->CanWork());
  EXPECT_NE(engine().Find("New Area"), nullptr);
  EXPECT_FALSE(UnlockShown()) << "the paid zone keeps its tag";
  EXPECT_EQ(money->RuntimeValue(), 70);
  Simulate(2.0f);
  EXPECT_EQ(money->RuntimeValue(), 70);  // nothing after unlocking

  engine().SetPaused(true);
  EXPECT_EQ(Files::ReadAllText(DataDir() / "gamedata.json").value_or(""),
            R"({"keys":["money","newAreaUnlock","engineerSpeedLvl","machineSpeedLvl","incomeAmountLvl","nextYardUnlock",)"
            R"("tutorialStep"],)"
            R"("values":[70,30,1,1,1,0,1]})");
  engine().SetPaused(false);

  // The unlock comes back revealed before the first frame, and nothing is charged twice.
  Restart();
  Open();
  EXPECT_EQ(money->RuntimeValue(), 70);
  EXPECT_EQ(MoneyText(), "70");
  EXPECT_FALSE(unlocker->CanWork());
  EXPECT_NE(engine().Find("New Area"), nullptr);
  EXPECT_FALSE(UnlockShown());
  WalkTo(price.x, 3, true);
  WalkTo(price.x, price.y);
  Simulate(3.0f);
  EXPECT_EQ(money->RuntimeValue(), 70);
}

}  // namespace
