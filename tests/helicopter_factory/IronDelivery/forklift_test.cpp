#include <gtest/gtest.h>

#include <functional>

#include "Vantelo/InventoryManager.h"
#include "Vantelo/Pickables/PickableSourceSpawner.h"
#include "helicopter_factory/IronDelivery/ForkliftBehaviour.h"
#include "helicopter_factory/IronDelivery/Iron.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/helicopter_factory/HelicopterGameFixture.h"

using namespace platform;
using Vantelo::Pickables::PickableSourceSpawner;

namespace {

/// A forklift parked at its start point (0, 0, 10) with its platform, driving at 10 units a second to
/// its arrival point at the origin; an iron spawner beside the arrival point that may produce 4 irons
/// (one every 0.05 s), and the collect zone's collider, switched off.
class ForkliftTest : public HelicopterTypesFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    WriteAsset("data/IronData.json", R"({"type": "PickableData", "fields": {"IsVisible": true}})");
    WriteAsset("templates/Iron.json", R"({"root": {"name": "Iron", "components": [
        {"type": "Pickable", "fields": {"_pickableData": "asset:data/IronData.json"}}, {"type": "Iron"}]}})");
    WriteAsset("data/IronPool.json", R"({"type": "PickablePoolerSO", "fields": {"_maxSize": 20, "_behaviour": "asset:templates/Iron.json"}})");
    WriteAsset("build.json", R"({"scenes": ["scenes/F.json"]})");
    WriteAsset("scenes/F.json", R"({"objects": [
      {"name": "Start", "id": "start", "position": [0, 0, 10]},
      {"name": "Arrival", "id": "arrival", "position": [0, 0, 0]},
      {"name": "Forklift", "position": [0, 0, 10], "components": [{"type": "ForkliftBehaviour", "fields": {
          "startPoint": "#start", "arrivalPoint": "#arrival", "speed": 10, "ironParent": "#platform",
          "collectButtonCollider": "#collect", "spawner": "#spawner"}}],
        "children": [{"name": "Platform", "id": "platform", "position": [-1, 0, 0]}]},
      {"name": "Spawner", "id": "spawner", "position": [-1, 0, 0], "components": [{"type": "PickableSourceSpawner", "fields": {
          "RowColumnHeight": {"RowCount": 2, "ColumnCount": 2, "HeightCount": 3, "RowColumnOffset": 0.5, "HeightOffset": 0.3},
          "JumpDuration": 0.1, "_poolerSO": "asset:data/IronPool.json", "_stackingPoint": "#pile", "_oreExtractionSec": 0.05,
          "totalProduceAmount": 4}}],
        "children": [{"name": "Pile", "id": "pile"}]},
      {"name": "Collect", "id": "collect", "position": [2.5, 0, 0], "components": [{"type": "BoxCollider", "enabled": false, "fields": {"isTrigger": true}}]},
      {"name": "Worker", "id": "worker"}
    ]})");
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    forklift = engine().FindObjectOfType<ForkliftBehaviour>();
    spawner = engine().FindObjectOfType<PickableSourceSpawner>();
    platformObject = &engine().Find("Platform")->transform();
    collect = engine().Find("Collect")->GetComponent<BoxCollider>();
  }
  /// Steps until `done` holds; the simulated time then, or -1 after `seconds`.
  double RunUntil(const std::function<bool()>& done, float seconds = 10) {
    for (int f = 0; f * kFrame < seconds; ++f) {
      if (done()) return engine().Now();
      Step();
    }
    return done() ? engine().Now() : -1;
  }
  bool AtArrival() const { return glm::length(forklift->transform().Position()) < 1e-3f; }
  std::vector<Iron*> Listed() const {
    std::vector<Iron*> out;
    for (const auto& ref : forklift->spawnedIrons) out.push_back(ref.Get());
    return out;
  }

  ForkliftBehaviour* forklift = nullptr;
  PickableSourceSpawner* spawner = nullptr;
  Transform* platformObject = nullptr;
  BoxCollider* collect = nullptr;
};

TEST_F(ForkliftTest, TheFirstTripSetsTheWaitingIronDownAndDrivesHome) {
  // Leaves 1 s after creation and drives its 10 units in 1 s, raising nothing.
  const double arrived = RunUntil([&] { return AtArrival(); });
  EXPECT_NEAR(arrived, 2.0, 0.05);
  EXPECT_EQ(spawner->totalProduceAmount, 4);
  ASSERT_EQ(forklift->spawnedIrons.size(), 4u);  // produced meanwhile, listed as they became active
  const std::vector<Iron*> irons = Listed();
  const float xBefore = irons[0]->transform().Position().x;

  const double loaded = RunUntil([&] { return irons[0]->transform().Parent() == platformObject; });
  EXPECT_NEAR(loaded - arrived, 3.5, 0.05);
  for (Iron* iron : irons) EXPECT_EQ(iron->transform().Parent(), platformObject);
  EXPECT_FALSE(collect->Enabled());

  const double setDown = RunUntil([&] { return irons[0]->transform().Parent() == nullptr; });
  EXPECT_NEAR(setDown - arrived, 4.5, 0.05);
  EXPECT_NEAR(irons[0]->transform().Position().x, xBefore + 3.5f, 1e-3f);
  EXPECT_TRUE(collect->Enabled());
  EXPECT_TRUE(AtArrival());

  const double leaves = RunUntil([&] { return !AtArrival(); });
  EXPECT_NEAR(leaves - arrived, 5.0, 0.05);
  Simulate(1.0f);
  EXPECT_NEAR(forklift->transform().Position().z, 10.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(platformObject->LocalPosition(), Vec3(-1, 0, 0)), 0, 1e-3f);  // slid back
}

TEST_F(ForkliftTest, TheCountdownStartsAtFiveListedIronsAndEachExpiryRaisesTheAllowanceAndSetsOut) {
  RunUntil([&] { return forklift->spawnedIrons.size() == 4; });
  spawner->totalProduceAmount = 6;
  RunUntil([&] { return forklift->spawnedIrons.size() == 6; });
  collect->SetEnabled(true);
  forklift->CountDownStart();  // six listed: nothing
  EXPECT_FALSE(forklift->countDownStart);
  EXPECT_TRUE(collect->Enabled());

  forklift->RemoveLastIron();
  forklift->CountDownStart();
  EXPECT_TRUE(forklift->countDownStart);
  EXPECT_FALSE(collect->Enabled());
  Simulate(1.0f);
  collect->SetEnabled(true);
  forklift->CountDownStart();  // switches the zone off again, does not restart the countdown
  EXPECT_FALSE(collect->Enabled());
  const double started = engine().Now() - 1.0;
  const platform::TweenHandle before = forklift->MoveTween();
  const double expired = RunUntil([&] { return !forklift->countDownStart; });
  EXPECT_NEAR(expired - started, 2.0, 0.05);
  EXPECT_EQ(spawner->totalProduceAmount, 6 + 25);
  EXPECT_FLOAT_EQ(forklift->bringCargoTime, 2.0f);
  EXPECT_FALSE(forklift->MoveTween() == before) << "a new drive to the arrival point";
}

TEST_F(ForkliftTest, IronsAreListedWhileActiveAndOnlyWaitingIronIsLoaded) {
  RunUntil([&] { return forklift->spawnedIrons.size() == 4; });
  std::vector<Iron*> irons = Listed();
  irons[1]->gameObject().SetActive(false);  // back in its pool
  EXPECT_EQ(Listed(), (std::vector<Iron*>{irons[0], irons[2], irons[3]}));
  EXPECT_FALSE(forklift->countDownStart) << "used iron is reported by the factory that took it";
  irons[1]->gameObject().SetActive(true);  // taken again: listed last
  EXPECT_EQ(Listed(), (std::vector<Iron*>{irons[0], irons[2], irons[3], irons[1]}));
  forklift->RemoveLastIron();
  irons[1]->gameObject().SetActive(false);  // not listed any more: nothing to remove
  EXPECT_EQ(Listed(), (std::vector<Iron*>{irons[0], irons[2], irons[3]}));

  // An iron a carrier holds stays on the carrier when the forklift unloads.
  Transform& worker = engine().Find("Worker")->transform();
  irons[2]->transform().SetParent(&worker, true);
  ASSERT_GT(RunUntil([&] { return irons[0]->transform().Parent() == nullptr; }), 0);  // set down
  EXPECT_EQ(irons[2]->transform().Parent(), &worker);
  EXPECT_EQ(irons[3]->transform().Parent(), nullptr);

  // Listed irons that went inactive some other way are swept out on request.
  forklift->spawnedIrons.push_back(Ref<Iron>(irons[1]));
  ASSERT_FALSE(irons[1]->gameObject().ActiveSelf());
  forklift->RemoveDisableds();
  EXPECT_EQ(Listed(), (std::vector<Iron*>{irons[0], irons[2], irons[3]}));
}

TEST_F(ForkliftTest, IronHiddenWithItsSpawnerCallsTheNextTripWithoutAFactory) {
  // The bonus chute's case: its stacked iron counts toward the forklift's list until the chute is
  // switched off, and no factory ever reports iron that goes that way.
  spawner->totalProduceAmount = 8;
  RunUntil([&] { return forklift->spawnedIrons.size() == 8; });
  forklift->CountDownStart();  // eight listed: nothing
  ASSERT_FALSE(forklift->countDownStart);

  spawner->gameObject().SetActive(false);
  EXPECT_TRUE(forklift->spawnedIrons.empty());
  EXPECT_TRUE(forklift->countDownStart);
  ASSERT_GT(RunUntil([&] { return !forklift->countDownStart; }), 0);
  EXPECT_EQ(spawner->totalProduceAmount, 8 + 25);

  spawner->gameObject().SetActive(true);  // switched on again: the same iron is listed again
  EXPECT_EQ(forklift->spawnedIrons.size(), 8u);
}

TEST_F(ForkliftTest, AFullPileTheListHasLostTrackOfIsOpenedAgainWhenTheNextLoadIsSetDown) {
  // The pile fills its grid of 12; the list then loses every entry, as it drifts when factories
  // remove their last entries while the irons they took leave it themselves.
  spawner->totalProduceAmount = 12;
  ASSERT_GT(RunUntil([&] { return spawner->SpawnedCount() == 12 && collect->Enabled(); }), 0);
  forklift->spawnedIrons.clear();
  forklift->CountDownStart();
  ASSERT_TRUE(forklift->countDownStart);
  EXPECT_FALSE(collect->Enabled());

  // Nothing new is made for the full grid, so nothing is listed when the load is set down; the
  // iron on the pile can be collected again all the same.
  ASSERT_GT(RunUntil([&] { return !forklift->countDownStart; }), 0);
  ASSERT_GT(RunUntil([&] { return AtArrival(); }), 0);
  Simulate(5.0f);
  EXPECT_TRUE(forklift->spawnedIrons.empty());
  EXPECT_EQ(spawner->SpawnedCount(), 12u);
  EXPECT_TRUE(collect->Enabled()) << "the pile stays shut: no player can take iron any more";
}

TEST_F(ForkliftTest, ADestroyedForkliftLeavesNoDriveOrUnloadingBehind) {
  const double arrived = RunUntil([&] { return AtArrival(); });
  ASSERT_GT(arrived, 0);
  const std::vector<Iron*> irons = Listed();
  engine().Destroy(forklift->gameObject());
  Simulate(6.0f);
  for (Iron* iron : irons) EXPECT_TRUE(iron->transform().IsChildOf(spawner->transform()));
  EXPECT_FALSE(collect->Enabled());
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

}  // namespace
