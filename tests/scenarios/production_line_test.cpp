#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Vantelo/Pickables/PickableCollectorStockpiler.h"
#include "Vantelo/Pickables/PickableSourceSpawner.h"
#include "Vantelo/Pools/PickablePoolerSO.h"
#include "helicopter_factory/Customers/SellArea.h"
#include "helicopter_factory/Helicopter/VehicleMain.h"
#include "helicopter_factory/Helicopter/VehiclePart.h"
#include "helicopter_factory/IronDelivery/ForkliftBehaviour.h"
#include "helicopter_factory/IronDelivery/Iron.h"
#include "helicopter_factory/StockBoard/StockUIHelicopter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "tests/helicopter_factory/YardFixture.h"

using namespace platform;
using Vantelo::Pickables::PickableCollectorStockpiler;

namespace {

/// The production line of the first level through its data: the forklift's deliveries, an iron factory,
/// the stations at the helicopter, the stock board and the helicopter itself. Between the zones the
/// worker keeps to lanes: z = 3 south of the factories, x between two factory columns, z = 12.8 between
/// the pick-ups and the stations.
class ProductionLineTest : public YardFixture {
 protected:
  void SetUp() override {
    YardFixture::SetUp();
    OpenLevel();
    forklift = engine().FindObjectOfType<ForkliftBehaviour>();
    spawner = engine().FindObjectOfType<Vantelo::Pickables::PickableSourceSpawner>();
    board = engine().FindObjectOfType<StockUIHelicopter>();
    vehicle = engine().FindObjectOfType<VehicleMain>();
    sellArea = engine().FindObjectOfType<SellArea>();
    pickUpZone = engine().Find("Iron Pick-up")->GetComponent<BoxCollider>();
    ASSERT_TRUE(forklift && spawner && board && vehicle && sellArea);
  }
  PickableCollectorStockpiler* Stockpiler(const std::string& name) {
    return engine().Find(name)->GetComponent<PickableCollectorStockpiler>();
  }
  std::vector<VehiclePart*> PartsOf(BoxTypes colour) {
    std::vector<VehiclePart*> parts;
    for (const auto& p : vehicle->VehicleParts())
      if (p->BoxTypes() == colour) parts.push_back(p.Get());
    return parts;
  }
  /// Waits for a load on the ground, walks in from the lane and takes a full stack.
  void CollectIron() {
    const Vec2 at = Zone("Iron Pick-up");
    WalkTo(at.x, 3, true);
    ASSERT_GT(RunUntil([&] { return pickUpZone->Enabled(); }, 30), 0);
    WalkTo(at.x, at.y);
    ASSERT_GT(RunUntil([&] { return Carried() == 10; }, 5), 0);
    WalkTo(at.x, 3);
  }
  /// Into a factory's intake from the lane, until it has taken everything the worker carries.
  void Feed(const std::string& colour) {
    const Vec2 at = Zone(colour + " Factory Intake");
    WalkTo(at.x, 3);
    WalkTo(at.x, at.y);
    ASSERT_GT(RunUntil([&] { return Carried() == 0; }, 6), 0);
    WalkTo(at.x, 3);
  }
  std::string BoardText(const char* object) { return engine().Find(object)->GetComponent<Text>()->GetText(); }

  ForkliftBehaviour* forklift = nullptr;
  Vantelo::Pickables::PickableSourceSpawner* spawner = nullptr;
  StockUIHelicopter* board = nullptr;
  VehicleMain* vehicle = nullptr;
  SellArea* sellArea = nullptr;
  BoxCollider* pickUpZone = nullptr;
};

TEST_F(ProductionLineTest, ThePoolsOfTheLevelAreFullOnceItIsLiveAndTheLineTakesFromThem) {
  auto* iron = engine().Assets().LoadAsset<Vantelo::Pools::PickablePoolerSO>("data/IronPool.json");
  auto* green = engine().Assets().LoadAsset<Vantelo::Pools::PickablePoolerSO>("data/boxes/GreenBoxPool.json");
  for (auto* pool : {iron, green}) {
    ASSERT_GT(pool->PrewarmCount(), 0) << pool->AssetPath();
    EXPECT_EQ(pool->QueuedCount(), static_cast<std::size_t>(pool->PrewarmCount())) << pool->AssetPath();
  }
  // Each copy made before play is of its pool's kind and waits inactive.
  int waiting = 0;
  for (auto* p : engine().FindObjectsOfType<Vantelo::Pickables::Pickable>(true)) {
    EXPECT_NE(p->Pool(), nullptr) << "every copy names its pool";
    waiting += !p->gameObject().ActiveSelf() && p->Pool() == iron;
  }
  EXPECT_EQ(waiting, iron->PrewarmCount());
  // The forklift's first load comes out of the pool.
  const int pickables = engine().CountObjectsOfType<Vantelo::Pickables::Pickable>(true);
  Simulate(9);
  EXPECT_GT(spawner->ProducedCount(), 0);
  EXPECT_LT(iron->QueuedCount(), static_cast<std::size_t>(iron->PrewarmCount()));
  EXPECT_EQ(engine().CountObjectsOfType<Vantelo::Pickables::Pickable>(true), pickables) << "no iron made during play";
}

TEST_F(ProductionLineTest, TheForkliftSetsItsFirstLoadDownAndComesBackWhenTheIronRunsLow) {
  Transform& body = forklift->transform();
  const Vec3 home = body.Position();
  const double leaves = RunUntil([&] { return glm::distance(body.Position(), home) > 1e-3f; });
  EXPECT_NEAR(leaves, 1.0, 0.05);
  const Vec3 arrival = engine().Find("Forklift Arrival")->transform().Position();
  const double arrived = RunUntil([&] { return glm::distance(body.Position(), arrival) < 1e-3f; });
  EXPECT_NEAR(arrived - leaves, glm::distance(home, arrival) / 6.0f, 0.05);
  EXPECT_FALSE(pickUpZone->Enabled());
  ASSERT_EQ(forklift->spawnedIrons.size(), 25u);  // the spawner's first allowance, waiting at the depot
  EXPECT_EQ(spawner->totalProduceAmount, 25);

  Transform* platformTransform = engine().Find("Platform") ? &engine().Find("Platform")->transform() : nullptr;
  ASSERT_NE(platformTransform, nullptr);
  Transform* firstIron = &forklift->spawnedIrons.front()->transform();
  const double loaded = RunUntil([&] { return firstIron->Parent() == platformTransform; });
  EXPECT_NEAR(loaded - arrived, 3.5, 0.05);
  const double setDown = RunUntil([&] { return pickUpZone->Enabled(); });
  EXPECT_NEAR(setDown - arrived, 4.5, 0.05);
  EXPECT_EQ(firstIron->Parent(), nullptr);
  const Vec2 zone = Zone("Iron Pick-up");
  EXPECT_LT(glm::distance(Vec2(firstIron->Position().x, firstIron->Position().z), zone), 1.5f) << "set down in the zone";

  // Each iron handed to a factory drops one from the list; at 5 left the countdown starts and the
  // zone closes; 2 s later the next trip sets out with 25 more in the spawner's allowance.
  CollectIron();
  Feed("Green");
  // Not a count of iron on the ground: a converted iron that is still listed leaves the list too.
  EXPECT_GT(forklift->spawnedIrons.size(), 5u);
  EXPECT_LE(forklift->spawnedIrons.size(), 15u);
  EXPECT_FALSE(forklift->countDownStart);
  CollectIron();
  const Vec2 intake = Zone("Orange Factory Intake");
  WalkTo(intake.x, 3);
  WalkTo(intake.x, intake.y);
  const double countdown = RunUntil([&] { return forklift->countDownStart; }, 6);
  ASSERT_GT(countdown, 0);
  EXPECT_LE(forklift->spawnedIrons.size(), 5u);
  EXPECT_FALSE(pickUpZone->Enabled());
  const double expired = RunUntil([&] { return !forklift->countDownStart; }, 3);
  EXPECT_NEAR(expired - countdown, 2.0, 0.05);
  EXPECT_EQ(spawner->totalProduceAmount, 50);
  EXPECT_GT(RunUntil([&] { return pickUpZone->Enabled(); }, 10), 0) << "the second load is set down";
}

TEST_F(ProductionLineTest, BoxesFillTheHelicopterUntilItCompletesOnceAndTheSellAreaTurnsOn) {
  // Iron to the green factory: the first box comes one conversion after the first iron.
  CollectIron();
  PickableCollectorStockpiler* factory = Stockpiler("Green Factory Intake");
  const Vec2 intake = Zone("Green Factory Intake");
  WalkTo(intake.x, 3);
  WalkTo(intake.x, intake.y);
  const double firstIron = RunUntil([&] { return factory->UnmodifiedCount() > 0; }, 3);
  const double firstBox = RunUntil([&] { return factory->SpawnedCount() > 0; }, 3);
  EXPECT_NEAR(firstBox - firstIron, factory->ConversionSeconds(), 0.05);
  ASSERT_GT(RunUntil([&] { return Carried() == 0; }, 6), 0);

  // Round the machine to the pick-up behind it, and take the boxes as they come.
  const Vec2 pickUp = Zone("Green Factory Pick-up");
  WalkTo(intake.x, 3);
  WalkTo(intake.x + 1.8f, 3);
  WalkTo(intake.x + 1.8f, pickUp.y, true);
  WalkTo(pickUp.x, pickUp.y);
  ASSERT_GT(RunUntil([&] { return Carried() == 10; }, 15), 0);
  auto* greenBoxes = engine().Assets().LoadAsset<Vantelo::Pools::PickablePoolerSO>("data/boxes/GreenBoxPool.json");
  ASSERT_NE(inventory->Visible().Pickables().Find(greenBoxes), nullptr);

  // Another colour's station takes none of them.
  WalkTo(pickUp.x, 12.8f);
  const Vec2 orangeStation = Zone("Orange Station");
  WalkTo(orangeStation.x, 12.8f);
  WalkTo(orangeStation.x, orangeStation.y);
  Simulate(1.0f);
  EXPECT_EQ(Carried(), 10);
  WalkTo(orangeStation.x, 12.8f);

  // The green station takes the two a helicopter needs; each fills every green part half a second
  // later, and the board counts them.
  const std::vector<VehiclePart*> green = PartsOf(BoxTypes::Green);
  ASSERT_EQ(green.size(), 2u);
  const float before = green[0]->DissolveOffset();
  PickableCollectorStockpiler* station = Stockpiler("Green Station");
  const Vec2 at = Zone("Green Station");
  WalkTo(at.x, 12.8f);
  WalkTo(at.x, at.y);
  const double taken = RunUntil([&] { return station->UnmodifiedCount() + station->SpawnedCount() > 0; }, 2);
  ASSERT_GT(taken, 0);
  EXPECT_EQ(board->Count(BoxTypes::Green), 1);
  const double fills = RunUntil([&] { return green[0]->DissolveOffset() != before; }, 2);
  EXPECT_NEAR(fills - taken, 0.5, 0.05);
  ASSERT_GT(RunUntil([&] { return !engine().Find("Green Station"); }, 6), 0) << "switched off once the colour is full";
  EXPECT_EQ(board->Count(BoxTypes::Green), 2);
  EXPECT_EQ(BoardText("Green Count"), "2/2");
  EXPECT_EQ(engine().Find("Green Count")->GetComponent<Text>()->Color(), Vec4(0, 1, 0, 1));
  EXPECT_EQ(Carried(), 8);
  Simulate(1.6f);
  for (VehiclePart* p : green) EXPECT_TRUE(p->hasFilled) << p->gameObject().Name();
  EXPECT_FALSE(vehicle->hasCompleted);
  EXPECT_FALSE(sellArea->enableSellArea);

  // The other colours, each handed to the worker as its factory would make them: the helicopter
  // completes with the last box, once.
  Vantelo::Pickables::Pickable* left = nullptr;
  while (inventory->TakeRandomPickable(left)) left->ReleasePool();
  struct Delivery {
    const char* colour;
    BoxTypes type;
    int boxes;
  } deliveries[] = {{"Orange", BoxTypes::Orange, 2}, {"Pink", BoxTypes::Pink, 2}, {"Red", BoxTypes::Red, 2}, {"Blue", BoxTypes::Blue, 2}};
  for (const Delivery& d : deliveries) {
    SCOPED_TRACE(d.colour);
    auto* pool = engine().Assets().LoadAsset<Vantelo::Pools::PickablePoolerSO>(std::string("data/boxes/") + d.colour + "BoxPool.json");
    for (int i = 0; i < d.boxes; ++i) inventory->AddPickable(*pool->TakeFromPool());
    const Vec2 stationAt = Zone(std::string(d.colour) + " Station");
    WalkTo(stationAt.x, 12.8f, true);
    WalkTo(stationAt.x, stationAt.y);
    ASSERT_GT(RunUntil([&] { return Carried() == 0; }, 5), 0);
    EXPECT_EQ(board->Count(d.type), d.boxes);
    EXPECT_EQ(BoardText((std::string(d.colour) + " Count").c_str()), std::to_string(d.boxes) + "/" + std::to_string(d.boxes));
    EXPECT_NE(engine().Find(std::string(d.colour) + " Station"), nullptr) << "full, but no further box has asked";
    WalkTo(stationAt.x, 12.8f);
  }
  const double completed = RunUntil([&] { return vehicle->hasCompleted; }, 3);
  ASSERT_GT(completed, 0);
  EXPECT_TRUE(sellArea->enableSellArea);
  EXPECT_EQ(sellArea->SellText()->Color(), Vec4(0, 1, 0, 1));
  EXPECT_NE(engine().Find("Main Rotor"), nullptr) << "decorative parts move in";
  for (const auto& p : vehicle->VehicleParts()) EXPECT_TRUE(p->hasFilled) << p->gameObject().Name();

  // Once: the sell area, switched off by hand, stays off.
  sellArea->enableSellArea = false;
  Simulate(1.0f);
  EXPECT_FALSE(sellArea->enableSellArea);
}

TEST_F(ProductionLineTest, AnOutputStackHasNoLimitAndItsRestingItemsCostNothingPerFrame) {
  auto* factory = engine().Find("Green Factory Intake")->GetComponent<Vantelo::Pickables::PickableCollectorStockpiler>();
  ASSERT_NE(factory, nullptr);
  auto* iron = factory->InputPool();
  inventory->objectType = Vantelo::InventoryManager::ObjectType::NPC;  // a plain feed, nothing else stirs
  factory->OnTriggerEnter(*worker->GetComponent<Collider>());
  const std::size_t wanted = 3 * static_cast<std::size_t>(factory->RowColumnHeight.GetCapacity()) + 5;
  ASSERT_GT(RunUntil([&] {
              if (Carried() < 3) inventory->AddPickable(*iron->TakeFromPool());
              return factory->SpawnedCount() >= wanted;
            }, 120), 0) << "outputs pile up in layers past the grid";
  factory->OnTriggerExit(*worker->GetComponent<Collider>());
  Simulate(1.0f);  // the last ones land

  // At rest: no hook of theirs is called, nothing tweens them, no body of theirs is awake.
  std::vector<platform::Component*> parts;
  for (const auto& ref : factory->Stacked()) {
    const auto* item = ref.Get();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(platform::Tween::IsTweening(item->transform()));
    parts.clear();
    item->gameObject().GetComponentsInChildren(parts, true);
    for (const platform::Component* c : parts) {
      for (auto phase : {platform::FramePhase::FixedUpdate, platform::FramePhase::Update, platform::FramePhase::LateUpdate})
        EXPECT_FALSE(c->InFrameList(phase)) << c->gameObject().Name() << " hooks phase " << static_cast<int>(phase);
      if (const auto* body = dynamic_cast<const platform::Rigidbody*>(c)) {
        EXPECT_TRUE(body->IsSleeping()) << c->gameObject().Name();
      }
    }
  }
}

}  // namespace
