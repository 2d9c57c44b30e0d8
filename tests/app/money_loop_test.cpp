#include <gtest/gtest.h>

#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/InventoryManager.h"
#include "Vantelo/Unlocker.h"
#include "app/Game.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerSource.h"
#include "platform/persistence/Files.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

/// The money loop of the yard through the real data files: collect, sell, pay, save, restart.
class MoneyLoopTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override { app::RegisterAllTypes(types); }
  std::filesystem::path AssetsDir() override { return std::filesystem::path(HF_SOURCE_DIR) / "assets"; }
  void SetUp() override {
    EngineFixture::SetUp();
    Open();
  }
  void Open() {
    ASSERT_NE(engine().Scenes().Load("Yard"), nullptr);
    pointer = &engine().System<InputSystem>()->SetPointerSource(std::make_unique<ProgrammaticPointerSource>());
    worker = engine().Find("Worker");
    inventory = worker->GetComponent<Vantelo::InventoryManager>();
    money = engine().Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json");
    unlocker = engine().FindObjectOfType<Vantelo::Unlocker>();
    Step();
  }
  /// Walks in a straight line (world x and z) at full speed, 4 units a second, then stops.
  void Walk(Vec2 direction, float units) {
    pointer->Press({640, 200});
    Step();
    pointer->MoveTo(Vec2(640, 200) + direction * 50.0f);
    Simulate(units / 4.0f - 1.0f / 60);
    pointer->Release();
    Step();
  }
  void WalkTo(float x, float z) {
    const Vec3 p = worker->transform().Position();
    if (std::abs(x - p.x) > 0.05f) Walk({x > p.x ? 1.0f : -1.0f, 0}, std::abs(x - p.x));
    const Vec3 q = worker->transform().Position();
    if (std::abs(z - q.z) > 0.05f) Walk({0, z > q.z ? 1.0f : -1.0f}, std::abs(z - q.z));
  }
  int Carried() const { return inventory->Visible().Count() + inventory->Invisible().Count(); }
  void CollectIron() {
    WalkTo(5, 0);
    Simulate(4.0f);
    ASSERT_EQ(Carried(), 10);
  }
  std::string MoneyText() { return engine().Find("MoneyText")->GetComponent<Text>()->GetText(); }
  std::string UnlockText() { return engine().Find("Price")->GetComponent<Text>()->GetText(); }

  ProgrammaticPointerSource* pointer = nullptr;
  GameObject* worker = nullptr;
  Vantelo::InventoryManager* inventory = nullptr;
  Vantelo::DataAssets::SaveableRuntimeIntVariable* money = nullptr;
  Vantelo::Unlocker* unlocker = nullptr;
};

TEST_F(MoneyLoopTest, SellPayLeaveFinishSaveAndRestore) {
  ASSERT_EQ(money->RuntimeValue(), 0);
  Simulate(1.0f);
  CollectIron();

  // The text seller: money rises as each thrown item lands, 5 for an iron.
  WalkTo(-5, 0);
  const int sold = 10 - Carried();
  EXPECT_GE(sold, 1);
  Simulate(0.3f);
  EXPECT_LE(money->RuntimeValue(), 5 * sold);  // the first throw is still in the air
  Simulate(4.0f);
  EXPECT_EQ(Carried(), 0);
  EXPECT_EQ(money->RuntimeValue(), 50);
  EXPECT_EQ(MoneyText(), "50");

  // The icon seller: the money rises only once the flying icon reaches the counter. The way there
  // keeps clear of the text seller's zone.
  CollectIron();
  WalkTo(5, -2);
  WalkTo(-8.5f, -2);
  WalkTo(-8.5f, 0);  // the first item was thrown about 0.34 s ago, on entry
  Simulate(0.2f);    // it has landed; its icon flies 0.6 s to the counter
  EXPECT_EQ(money->RuntimeValue(), 50);
  Simulate(0.7f);
  EXPECT_GE(money->RuntimeValue(), 55);
  Simulate(5.0f);
  EXPECT_EQ(money->RuntimeValue(), 100);

  // The unlocker: pay part, leave, come back, finish.
  WalkTo(-5, 0);
  WalkTo(-5, 4);
  Simulate(0.6f);
  WalkTo(-5, 0);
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
  EXPECT_EQ(money->RuntimeValue(), 100 - partial);
  EXPECT_FALSE(engine().Find("New Area"));
  WalkTo(-5, 4);
  Simulate(3.0f);
  EXPECT_FALSE(unlocker->CanWork());
  EXPECT_NE(engine().Find("New Area"), nullptr);
  EXPECT_EQ(money->RuntimeValue(), 70);
  Simulate(2.0f);
  EXPECT_EQ(money->RuntimeValue(), 70);  // nothing after unlocking

  engine().SetPaused(true);
  EXPECT_EQ(Files::ReadAllText(DataDir() / "gamedata.json").value_or(""),
            R"({"keys":["money","newAreaUnlock"],"values":[70,30]})");
  engine().SetPaused(false);

  // The unlock comes back revealed before the first frame, and nothing is charged twice.
  Restart();
  Open();
  EXPECT_EQ(money->RuntimeValue(), 70);
  EXPECT_EQ(MoneyText(), "70");
  EXPECT_FALSE(unlocker->CanWork());
  EXPECT_NE(engine().Find("New Area"), nullptr);
  EXPECT_EQ(UnlockText(), "0");
  WalkTo(-5, 4);
  Simulate(3.0f);
  EXPECT_EQ(money->RuntimeValue(), 70);
}

}  // namespace
