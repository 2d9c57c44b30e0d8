/*
 * Checks how one sale runs from the worker's step into the sell area to the helicopter's take-off,
 * and how the next helicopter and its buyer are made. The sale tests call TriggerEnter directly
 * instead of moving a body into the area, then push simulated time forward with Step or Simulate.
 * The enableSellArea flag decides whether an entry has any effect. Payment falls within the
 * TriggerEnter call itself, the customer's walk starts 2.5 seconds later, and by the end of that
 * walk the helicopter is in flight.
 */
#include <gtest/gtest.h>

#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/Pickables/PickableSourceSpawner.h"
#include "helicopter_factory/Customers/Customer.h"
#include "helicopter_factory/Customers/CustomerManager.h"
#include "helicopter_factory/Customers/SellArea.h"
#include "helicopter_factory/Helicopter/VehicleMain.h"
#include "helicopter_factory/Helicopter/VehicleManager.h"
#include "platform/scene/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/helicopter_factory/HelicopterGameFixture.h"

using namespace platform;

namespace {

/// A helicopter with one unfilled part, its manager, a customer waiting (its walk in starts 35 units
/// west of where it waits), the customer manager with a two-marker path, a switched-off spawner, a
/// till that pays 3000 and the sell area with its label.
class SellAreaTest : public HelicopterTypesFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    WriteAsset("data/Money.json", R"({"type": "SaveableRuntimeIntVariable", "fields": {"_guid": "money"}})");
    WriteAsset("templates/Heli.json", R"({"root": {"name": "Heli", "children": [{"name": "Body", "components": [{"type": "VehicleMain"}],
      "children": [{"name": "Hull", "components": [{"type": "MeshRenderer"}, {"type": "VehiclePart"}]}]}]}})");
    WriteAsset("templates/Buyer.json", R"({"root": {"name": "Buyer", "components": [{"type": "Customer", "fields": {"chatBubble": "#bubble"}},
      {"type": "Animator", "fields": {"parameters": [{"name": "Move", "type": "Bool"}]}}], "children": [{"name": "Bubble", "id": "bubble"}]}})");
    WriteAsset("build.json", R"({"scenes": ["scenes/S.json"]})");
    // References that start with `asset:` name a file and those that start with `#` name an
    // object's id, so `#till` is the object called Till. The Customers object has no position of
    // its own, so the places of its two markers are also their world places.
    WriteAsset("scenes/S.json", R"({"objects": [
      {"name": "Vehicles", "components": [{"type": "VehicleManager", "fields": {"vehicle": "asset:templates/Heli.json", "heliccopterPosition": [0, 0, 10]}}],
       "children": [{"name": "Helicopter", "template": "asset:templates/Heli.json", "position": [0, 0, 10]}]},
      {"name": "Spawner", "id": "spawner", "active": false, "components": [{"type": "PickableSourceSpawner", "fields": {"totalProduceAmount": 25}}]},
      {"name": "Customers", "components": [{"type": "CustomerManager", "fields": {"customer": "asset:templates/Buyer.json",
        "customerPosition": [-35, 0, 0], "pathObjects": ["#p1", "#p2"], "pickableSourceSpawner": "#spawner"}}],
       "children": [{"name": "Customer", "template": "asset:templates/Buyer.json", "position": [-35, 0, 0]},
                    {"name": "P1", "id": "p1", "position": [2, 0, 5]}, {"name": "P2", "id": "p2", "position": [1, 0, 9]}]},
      {"name": "Till", "id": "till", "components": [{"type": "PickableSellerFloatingText", "fields": {"IncomeResource": "asset:data/Money.json",
        "amountToSell": 3000}}]},
      {"name": "Sell", "components": [{"type": "SellArea", "fields": {"pickableSourceSpawner": "#spawner", "pickableSeller": "#till"}}],
       "children": [{"name": "Label", "components": [{"type": "Text"}]}]}
    ]})");
    // The files must be written before this point, and Load(0) takes its index from the list in
    // build.json, so the build order is read first.
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    area = engine().FindObjectOfType<SellArea>();
    customer = engine().FindObjectOfType<Customer>();
    helicopter = engine().FindObjectOfType<VehicleMain>();
    // The spawner is authored inactive, so the search has to be told to take in inactive objects.
    spawner = engine().FindObjectOfType<Vantelo::Pickables::PickableSourceSpawner>(true);
    // This is the asset the till names as its IncomeResource, so what the till pays can be read
    // here.
    money = engine().Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json");
    Simulate(3.1f);  // the customer has walked in
  }

  SellArea* area = nullptr;
  Customer* customer = nullptr;
  VehicleMain* helicopter = nullptr;
  Vantelo::Pickables::PickableSourceSpawner* spawner = nullptr;
  Vantelo::DataAssets::SaveableRuntimeIntVariable* money = nullptr;
};

// The area is entered on 30 successive frames and then left for 3 seconds. That is longer than the
// 2.5 seconds between a paid entry and the walk, so a walk started by mistake would show up in
// hasWalking.
TEST_F(SellAreaTest, WithNoHelicopterCompleteTheWorkerInTheAreaDoesNothing) {
  ASSERT_FALSE(helicopter->hasCompleted);
  ASSERT_FALSE(area->enableSellArea);
  for (int i = 0; i < 30; ++i) {
    area->TriggerEnter(nullptr);
    Step();
  }
  Simulate(3);
  EXPECT_EQ(money->RuntimeValue(), 0);
  EXPECT_FALSE(customer->hasPaid);
  EXPECT_FALSE(customer->hasWalking);
  EXPECT_FALSE(spawner->gameObject().ActiveSelf());
}

// Two entries one second apart would make two walks due, at 2.5 and 3.5 seconds. The checks at
// 2.45 and 2.55 seconds bracket the first, and the one at 3.65 lies past the second.
TEST_F(SellAreaTest, ACustomerPaysOnceHoweverOftenTheWorkerEntersAndWalksOnce) {
  area->enableSellArea = true;
  area->TriggerEnter(nullptr);
  EXPECT_EQ(money->RuntimeValue(), 3000);
  EXPECT_TRUE(customer->hasPaid);
  EXPECT_TRUE(spawner->gameObject().ActiveSelf());
  Simulate(1);
  area->TriggerEnter(nullptr);  // out and back in
  Simulate(1.45f);
  EXPECT_FALSE(customer->hasWalking);
  Simulate(0.1f);
  EXPECT_TRUE(customer->hasWalking) << "2.5 s after the first entry";
  EXPECT_FALSE(customer->ChatBubble()->ActiveSelf());
  const Vec3 walkingFrom = customer->transform().Position();
  Simulate(1.1f);  // the second entry's walk comes due: nothing new
  // A direct call while the customer is already walking must neither pay again nor restart the
  // path.
  customer->DoPath();
  EXPECT_EQ(money->RuntimeValue(), 3000);
  EXPECT_NE(customer->transform().Position(), walkingFrom);
  // The clock now stands at 1 + 1.45 + 0.1 + 1.1 + 6 = 9.65 seconds after the first entry, and the
  // walk began at 2.5.
  Simulate(6.0f);  // just over 7 s after the walk began
  EXPECT_FALSE(customer->gameObject().ActiveSelf());
  EXPECT_TRUE(helicopter->FlightStarted());
  EXPECT_FALSE(area->enableSellArea);
  EXPECT_EQ(area->SellText()->Color(), Vec4(1, 0, 0, 1));
  EXPECT_NEAR(glm::distance(customer->transform().Position(), Vec3(1, 0, 9)), 0, 1e-3f);
}

TEST_F(SellAreaTest, AnEnabledAreaWithNoCustomerSwitchesTheSpawnerOnAndPaysNothing) {
  // An inactive customer counts as no customer, yet the spawner is still switched on: that step
  // does not depend on a payment.
  customer->gameObject().SetActive(false);
  area->enableSellArea = true;
  area->TriggerEnter(nullptr);
  EXPECT_TRUE(spawner->gameObject().ActiveSelf());
  EXPECT_EQ(money->RuntimeValue(), 0);
  Simulate(3);
  EXPECT_FALSE(customer->hasWalking);
}

TEST_F(SellAreaTest, TheNextCustomerBuysTheNewHelicopterWhileTheSoldOneIsStillOnItsWayOut) {
  auto* customers = engine().FindObjectOfType<CustomerManager>();
  engine().Find("P1")->transform().SetPosition({50, 0, 50});  // the path was taken at creation
  EXPECT_EQ(customers->pathVal, (std::vector<Vec3>{{2, 0, 5}, {1, 0, 9}}));

  helicopter->FlyHelicopter();
  GameObject* next = engine().FindObjectOfType<VehicleManager>()->InstantiateHelicopter();
  GameObject* buyer = customers->InstantiateCustomer();
  ASSERT_TRUE(next && buyer);
  // Two helicopters exist here, so the buyer must be tied to the new one and not to the one
  // already flying off.
  EXPECT_EQ(buyer->GetComponent<Customer>()->Vehicle(), next->GetComponentInChildren<VehicleMain>());
  EXPECT_EQ(buyer->transform().Parent(), &customers->transform());
  EXPECT_EQ(buyer->transform().Position(), Vec3(-35, 0, 0));
  EXPECT_FALSE(spawner->gameObject().ActiveSelf());
  // The scene gives the spawner 25; making the next pair has raised that by another 25, although
  // the spawner itself stays off.
  EXPECT_EQ(spawner->totalProduceAmount, 50);
}

}  // namespace
