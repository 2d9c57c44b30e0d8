#include <gtest/gtest.h>

#include <vector>

#include "Base/Scripts/Systems/SoundSystem/SoundSystem.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/Pickables/PickableSellerFloatingText.h"
#include "Vantelo/Pools/PickablePoolerSO.h"
#include "Vantelo/Unlocker.h"
#include "helicopter_factory/IronDelivery/ForkliftBehaviour.h"
#include "helicopter_factory/IronDelivery/Iron.h"
#include "platform/persistence/Files.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/scene/Scene.h"
#include "tests/helicopter_factory/YardFixture.h"

using namespace platform;

namespace {

/// The way from the first yard to the second, through the boot scene as the game starts: the new area
/// of the first yard holds the zone that pays for the next one.
class LevelHandOverTest : public YardFixture {
 protected:
  void Boot() {
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    Simulate(0.6f);
    pointer =
        &engine().Input().SetPointerSource(std::make_unique<ProgrammaticPointerSource>());
    worker = engine().Find("Worker");
    ASSERT_NE(worker, nullptr);
    inventory = worker->GetComponent<Vantelo::InventoryManager>();
    money = engine().Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json");
  }
  bool Loaded(const char* scene) { return engine().Scenes().SceneByName(scene) != nullptr; }
  int SalePrice() {
    return engine()
        .Find("Till")
        ->GetComponent<Vantelo::Pickables::PickableSellerFloatingText>()
        ->amountToSell;
  }

  Vantelo::DataAssets::SaveableRuntimeIntVariable* money = nullptr;
};

TEST_F(LevelHandOverTest, PayingForTheNextYardOpensLevel2WithTheMoneyLeftAndARestartGoesBackThere) {
  ASSERT_TRUE(Files::WriteAllText(DataDir() / "gamedata.json",
                                  R"({"keys":["money","newAreaUnlock"],"values":[15000,30]})"));
  Boot();
  ASSERT_TRUE(Loaded("Level1"));
  ASSERT_NE(engine().Find("Next Yard"), nullptr) << "the new area, unlocked before, shows the way on";
  EXPECT_EQ(SalePrice(), 3000);

  // The forklift's first load lies on the ground.
  auto* forklift = engine().FindObjectOfType<ForkliftBehaviour>();
  auto* pickUp = engine().Find("Iron Pick-up")->GetComponent<BoxCollider>();
  ASSERT_GT(RunUntil([&] { return pickUp->Enabled(); }, 10), 0);
  std::vector<Ref<Iron>> irons(forklift->spawnedIrons.begin(), forklift->spawnedIrons.end());
  ASSERT_FALSE(irons.empty());
  // Past the copies the level prewarmed, the pools make new ones in the boot scene, as a factory's
  // fresh boxes on its output pile are; one of those waits in its pool.
  auto* boxes = engine().Assets().LoadAsset<Vantelo::Pools::PickablePoolerSO>("data/boxes/GreenBoxPool.json");
  std::vector<Ref<Vantelo::Pickables::Pickable>> prewarmed;
  for (int i = 0; i < boxes->PrewarmCount(); ++i) prewarmed.emplace_back(boxes->TakeFromPool());
  const Ref<Vantelo::Pickables::Pickable> onPile(boxes->TakeFromPool()), idle(boxes->TakeFromPool());
  idle->ReleasePool();
  ASSERT_EQ(onPile->gameObject().GetScene()->Name(), "Boot");

  const Vec2 gate = Zone("Next Yard");
  WalkTo(gate.x, gate.y);
  ASSERT_GT(RunUntil([&] { return Loaded("Level2"); }, 6), 0);
  EXPECT_FALSE(Loaded("Level1"));
  EXPECT_TRUE(Loaded("Boot"));
  Step();
  for (const auto& iron : irons) EXPECT_FALSE(iron) << "the first yard's iron went with it";
  EXPECT_FALSE(onPile) << "and so did its boxes, though the boot scene held them";
  EXPECT_FALSE(idle);
  for (const auto& box : prewarmed) EXPECT_FALSE(box) << "the level's own copies went with it";
  // Every iron left is the new yard's: listed with its forklift, or idle in the pool it prewarmed.
  const auto* ironPool = engine().Assets().LoadAsset<Vantelo::Pools::PickablePoolerSO>("data/IronPool.json");
  EXPECT_EQ(engine().CountObjectsOfType<Iron>(true),
            engine().FindObjectOfType<ForkliftBehaviour>()->spawnedIrons.size() + ironPool->QueuedCount());

  // The new yard greets the player with its own sound system; the money it restores is no arrival.
  SoundSystem* sounds = SoundSystem::Instance();
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ(sounds->gameObject().GetScene(), engine().Scenes().SceneByName("Level2"));
  ASSERT_NE(sounds->PlayerOf("LevelStart"), nullptr);
  EXPECT_EQ(sounds->PlayerOf("LevelStart")->audioSource->PlayCount(), 1);
  EXPECT_EQ(sounds->PlayerOf("Coin"), nullptr);

  // The second yard starts from what the player had, not from an older save.
  worker = engine().Find("Worker");
  EXPECT_EQ(money->RuntimeValue(), 5000);
  EXPECT_EQ(SalePrice(), 5000);
  EXPECT_EQ(engine().Find("Next Yard"), nullptr);
  EXPECT_EQ(engine().Prefs().GetInt("SavedScene"), 1) << "written at pause and quit only";
  engine().SetPaused(true);
  EXPECT_EQ(engine().Prefs().GetInt("SavedScene"), 2);
  engine().SetPaused(false);

  Restart();
  Boot();
  EXPECT_TRUE(Loaded("Level2"));
  EXPECT_FALSE(Loaded("Level1"));
  EXPECT_EQ(money->RuntimeValue(), 5000);
}

TEST_F(LevelHandOverTest, TheFirstYardOpenedAgainAfterThePaymentHandsOverAtOnce) {
  ASSERT_TRUE(
      Files::WriteAllText(DataDir() / "gamedata.json",
                          R"({"keys":["money","newAreaUnlock","nextYardUnlock"],"values":[700,30,10000]})"));
  engine().Prefs().SetInt("SavedScene", 1);
  Boot();
  Simulate(0.1f);
  EXPECT_TRUE(Loaded("Level2"));
  EXPECT_FALSE(Loaded("Level1"));
  EXPECT_EQ(money->RuntimeValue(), 700) << "nothing charged twice";
}

}  // namespace
