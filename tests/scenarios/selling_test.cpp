#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/Pickables/PickableCollectorStockpiler.h"
#include "Vantelo/Pickables/PickableSourceSpawner.h"
#include "helicopter_factory/Customers/Customer.h"
#include "helicopter_factory/Customers/CustomerManager.h"
#include "helicopter_factory/Customers/SellArea.h"
#include "helicopter_factory/Helicopter/VehicleMain.h"
#include "helicopter_factory/Tutorial/TutorialTargetUpdater.h"
#include "helicopter_factory/Upgrades/UpgradeArea.h"
#include "platform/input/PointerScript.h"
#include "platform/ui/Text.h"
#include "tests/helicopter_factory/YardFixture.h"

using namespace platform;

namespace {

/// The whole first level through its data, from a fresh save: the tutorial leads, a helicopter is
/// built and sold, and the next one comes.
class SellingTest : public YardFixture {
 protected:
  void SetUp() override {
    YardFixture::SetUp();
    OpenLevel();
    money = engine().Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json");
    Step();  // the save manager restores the money
    money->ValueChanged.Add([this](int value) { payments.push_back({engine().Now(), value}); });
    guide = worker->GetComponent<TutorialTargetUpdater>();
    sellArea = engine().FindObjectOfType<SellArea>();
    bonus = BonusSpawner();
    Step();
  }
  Vantelo::Pickables::PickableSourceSpawner* BonusSpawner() {
    for (auto* s : engine().FindObjectsOfType<Vantelo::Pickables::PickableSourceSpawner>(true))
      if (s->gameObject().Name() == "Bonus Chute") return s;
    return nullptr;
  }
  /// The customer who waits, or null.
  Customer* Waiting() { return engine().FindObjectOfType<Customer>(); }
  /// Boxes on the racks of the helicopter's stations (the converters whose output is their input).
  std::size_t StationBoxes() {
    std::size_t n = 0;
    for (auto* zone : engine().FindObjectsOfType<Vantelo::Pickables::PickableCollectorStockpiler>(true))
      if (zone->InputPool() == zone->GetPool()) n += zone->SpawnedCount();
    return n;
  }
  /// The object is active (Find sees active objects only).
  bool Active(const char* name) { return engine().Find(name) != nullptr; }
  std::string Target() {
    GameObject* t = guide->CurrentTarget();
    return t ? t->Name() : "";
  }

  struct Payment {
    double time;
    int value;
  };
  Vantelo::DataAssets::SaveableRuntimeIntVariable* money = nullptr;
  std::vector<Payment> payments;
  TutorialTargetUpdater* guide = nullptr;
  SellArea* sellArea = nullptr;
  Vantelo::Pickables::PickableSourceSpawner* bonus = nullptr;
};

TEST_F(SellingTest, FromAFreshSaveTheArrowLeadsToTheFirstSaleAndTheCycleRepeats) {
  ASSERT_EQ(money->RuntimeValue(), 0);
  EXPECT_EQ(Target(), "Target Iron");
  EXPECT_TRUE(Active("Highlight Iron"));
  EXPECT_FALSE(Active("Highlight GreenIntake"));
  EXPECT_TRUE(Active("Arrow"));
  Customer* first = Waiting();
  ASSERT_NE(first, nullptr);
  VehicleMain* helicopter = engine().FindObjectOfType<VehicleMain>();
  ASSERT_EQ(first->Vehicle(), helicopter);
  // It walks in 35 units along x and waits there facing along x, with its bubble.
  const Vec3 arrival = engine().FindObjectOfType<CustomerManager>()->CustomerPosition() + Vec3(35, 0, 0);
  Simulate(3.1f);
  EXPECT_NEAR(glm::distance(first->transform().Position(), arrival), 0, 1e-3f);
  EXPECT_NEAR(first->transform().EulerAngles().y, 90, 0.01f);
  EXPECT_TRUE(first->ChatBubble()->ActiveSelf());
  EXPECT_FALSE(first->GetComponent<Animator>()->GetBool("Move"));

  // The arrow moves on as the worker reaches each place, hiding for a while each time.
  CollectIron();
  EXPECT_EQ(Target(), "Target GreenIntake");
  EXPECT_FALSE(Active("Highlight Iron"));
  EXPECT_TRUE(Active("Highlight GreenIntake"));
  FeedTheIntakes();  // along the row of intakes, as the arrow goes from one to the next
  EXPECT_EQ(Target(), "Target BluePickUp");
  EXPECT_TRUE(Active("Highlight BluePickUp"));
  EXPECT_FALSE(Active("Highlight BlueIntake"));
  CollectTheBoxes();
  EXPECT_EQ(Target(), "Target GreenStation");
  DeliverTheBoxes();
  EXPECT_EQ(Target(), "Target Sell");
  ASSERT_GT(RunUntil([&] { return helicopter->hasCompleted; }, 3), 0);
  EXPECT_TRUE(sellArea->enableSellArea);
  EXPECT_EQ(sellArea->SellText()->Color(), Vec4(0, 1, 0, 1));
  EXPECT_TRUE(payments.empty()) << "nothing sold yet";
  ASSERT_NE(bonus, nullptr);
  EXPECT_FALSE(bonus->gameObject().ActiveSelf());

  // Into the sell area: the customer pays once, on entry, and the spawner beside it comes on.
  const Vec2 sell = Zone("Sell Area");
  WalkTo(sell.x, sell.y, true);
  ASSERT_EQ(payments.size(), 1u);
  const double sold = payments[0].time;
  EXPECT_EQ(payments[0].value, 3000);
  EXPECT_TRUE(first->hasPaid);
  EXPECT_TRUE(bonus->gameObject().ActiveSelf());
  EXPECT_EQ(Target(), "Target Upgrade");

  // 2.5 s later it walks the path to the helicopter; the worker stays in the area all along.
  const double walks = RunUntil([&] { return first->hasWalking; }, 4);
  EXPECT_NEAR(walks - sold, 2.5, 0.05);
  EXPECT_FALSE(first->ChatBubble()->ActiveSelf());
  EXPECT_TRUE(first->GetComponent<Animator>()->GetBool("Move"));
  // The walk takes 7 s.
  const double gone = RunUntil([&] { return !first->gameObject().ActiveSelf(); }, 9);
  EXPECT_NEAR(gone - walks, 7.0, 0.05);
  const Vec3 end = engine().FindObjectOfType<CustomerManager>()->pathVal.back();
  EXPECT_NEAR(glm::distance(first->transform().Position(), end), 0, 1e-3f) << "left where the path ends";
  EXPECT_TRUE(helicopter->FlightStarted());
  EXPECT_FALSE(sellArea->enableSellArea);
  EXPECT_EQ(sellArea->SellText()->Color(), Vec4(1, 0, 0, 1));

  // The helicopter rises to 15 and is gone 3 s later, when the next helicopter and customer come.
  Ref<VehicleMain> sold1(helicopter);
  Ref<Customer> buyer1(first);
  EXPECT_GT(StationBoxes(), 0u) << "the delivered boxes wait on the stations' racks";
  const double next = RunUntil([&] { return Waiting() != nullptr; }, 4);
  EXPECT_NEAR(next - gone, 3.0, 0.05);
  Step();
  EXPECT_FALSE(sold1) << "the sold helicopter is destroyed";
  VehicleMain* second = engine().FindObjectOfType<VehicleMain>();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->hasCompleted);
  EXPECT_EQ(Waiting()->Vehicle(), second);
  EXPECT_FALSE(bonus->gameObject().ActiveSelf());
  EXPECT_EQ(bonus->totalProduceAmount, 50);
  EXPECT_EQ(engine().FindObjectOfType<StockUIHelicopter>()->Count(BoxTypes::Blue), 0)
      << "the board starts again";
  EXPECT_EQ(StationBoxes(), 0u) << "the flown helicopter's boxes leave the racks for their pools";
  EXPECT_EQ(payments.size(), 1u) << "standing in the area all along paid once";
  EXPECT_FALSE(buyer1) << "the buyer goes once the next customer is there";
  EXPECT_EQ(engine().FindObjectsOfType<Customer>(true).size(), 1u);
  EXPECT_EQ(engine().FindObjectOfType<CustomerManager>()->RetiredBuyers(), 1);

  // The cycle repeats: the second helicopter sells like the first.
  BuildAHelicopter();
  ASSERT_GT(RunUntil([&] { return second->hasCompleted; }, 3), 0);
  WalkTo(sell.x, sell.y, true);
  ASSERT_EQ(payments.size(), 2u);
  EXPECT_EQ(money->RuntimeValue(), 6000);
  Customer* buyer = Waiting();
  EXPECT_GT(RunUntil([&] { return !buyer->gameObject().ActiveSelf(); }, 11), 0);
  EXPECT_GT(RunUntil([&] { return Waiting() != nullptr; }, 4), 0);
  EXPECT_EQ(money->RuntimeValue(), 6000);
}

/// The built-in headless walk (scripts/play without a display) through the boot scene, as the game
/// runs it: the same way to the first sale, then two upgrades; by the end of its 60 s the next
/// helicopter and customer are there.
class BuiltInWalkTest : public YardFixture {};

TEST_F(BuiltInWalkTest, ItSellsTheFirstHelicopterBuysTwoUpgradesAndSeesTheNextCustomerIn60Seconds) {
  ASSERT_NE(engine().Scenes().Load(0), nullptr);
  engine().Input().SetPointerSource(
      ScriptedPointerSource::FromFile(std::filesystem::path(HF_SOURCE_DIR) / "assets/input/walk_to_collector.txt"));
  Simulate(60);
  auto* money = engine().Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json");
  EXPECT_EQ(money->RuntimeValue(), 3000 - 1000 - 1000);
  const UpgradeArea* area = engine().FindObjectOfType<UpgradeArea>();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->EngineerSpeedLvl(), 2);
  EXPECT_EQ(area->MachineSpeedLvl(), 1);
  EXPECT_EQ(area->IncomeAmountLvl(), 2);
  EXPECT_FALSE(engine().FindObjectOfType<TutorialTargetUpdater>(true)->Enabled()) << "led all the way to the upgrades";
  const std::vector<Customer*> customers = engine().FindObjectsOfType<Customer>(true);
  ASSERT_EQ(customers.size(), 1u) << "the buyer has gone";
  EXPECT_EQ(engine().FindObjectOfType<CustomerManager>()->RetiredBuyers(), 1);
  EXPECT_FALSE(customers[0]->hasPaid);
  EXPECT_TRUE(customers[0]->gameObject().ActiveSelf());
  const VehicleMain* next = engine().FindObjectOfType<VehicleMain>();
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->FlightStarted());
  EXPECT_EQ(engine().Find("Worker")->GetComponent<Vantelo::InventoryManager>()->Visible().Count(), 10) << "bonus irons";
}

}  // namespace
