/*
 * Tests buying upgrades, restoring them from a save and the panel that opens around the upgrade
 * area. SetUp() only writes the assets and the build order; Open() loads the scene and runs a
 * frame so that the save manager can restore, which lets a test put a save file in place first.
 * Purchases take money from a saved variable, raise a saved level and change the worker's movement
 * data, the factories' conversion time or the seller's price. The tests read these effects and the
 * six labels back through small helpers.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "Vantelo/DataAssets/MovementDataSO.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/Pickables/PickableCollectorStockpiler.h"
#include "Vantelo/Pickables/PickableSellerFloatingText.h"
#include "helicopter_factory/Upgrades/UpgradeArea.h"
#include "platform/persistence/Files.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/helicopter_factory/HelicopterGameFixture.h"

using namespace platform;
using Vantelo::DataAssets::SaveableRuntimeIntVariable;

namespace {

/// An upgrade area over a worker whose movement data says 4 and 5, two factories that convert in 3 s,
/// a seller paying 3000, the six labels (prices authored with the first prices) and a panel at scale
/// 0. Its levels are kept in saved variables that a save manager lists.
class UpgradeAreaTest : public HelicopterTypesFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    WriteAsset("data/Money.json", R"({"type": "SaveableRuntimeIntVariable", "fields": {"_guid": "money"}})");
    // The three levels start at 1 when there is no save file, which is where the "Lvl.1" labels
    // and the first prices come from.
    for (const char* level : {"engineer", "machine", "income"})
      WriteAsset(std::string("data/") + level + ".json",
                 std::string(R"({"type": "SaveableRuntimeIntVariable", "fields": {"_guid": ")") + level + R"(", "_initialValue": 1}})");
    WriteAsset("data/Move.json", R"({"type": "MovementDataSO", "fields": {"SideMoveSpeed": 4, "ForwardMoveSpeed": 5}})");
    std::string labels;
    // The prices have a text in the scene but the level labels are empty, so a level that shows up
    // after loading must have been written by the area.
    for (auto [id, text] : {std::pair{"engineerPrice", "1000"}, std::pair{"machinePrice", "3500"}, std::pair{"incomePrice", "1000"},
                            std::pair{"engineerLevel", ""}, std::pair{"machineLevel", ""}, std::pair{"incomeLevel", ""}})
      labels += std::string(R"({"name": ")") + id + R"(", "id": ")" + id + R"(", "components": [{"type": "Text", "fields": {"text": ")" +
                text + R"("}}]},)";
    // Both factories share this fragment. The 3 seconds are the time at level 1, and the tests
    // expect it divided by the machine level.
    const std::string factory = R"("components": [{"type": "PickableCollectorStockpiler", "fields": {"_modifyingTimePerItem": 3}}])";
    WriteAsset("build.json", R"({"scenes": ["scenes/U.json"]})");
    WriteAsset("scenes/U.json", R"({"objects": [)" + labels + R"(
      {"name": "Worker", "id": "worker", "components": [{"type": "ArcadeIdleMover", "fields": {"_movementDataSO": "asset:data/Move.json"}}]},
      {"name": "Factory A", "id": "a", )" + factory + R"(},
      {"name": "Factory B", "id": "b", )" + factory + R"(},
      {"name": "Till", "id": "till", "components": [{"type": "PickableSellerFloatingText", "fields": {"amountToSell": 3000}}]},
      {"name": "Panel", "id": "panel", "active": false, "scale": [0, 0, 0]},
      {"name": "Area", "components": [{"type": "UpgradeArea", "fields": {
        "dollarSource": "asset:data/Money.json", "enginerSpeedAmountTxt": "#engineerPrice", "machineSpeedAmountTxt": "#machinePrice",
        "incomeAmountTxt": "#incomePrice", "enginerSpeedLvlTxt": "#engineerLevel", "machineSpeedLvlTxt": "#machineLevel",
        "incomeAmountLvlTxt": "#incomeLevel", "UpgradePanel": "#panel", "ArcadeIdleMover": "#worker", "allFactories": ["#a", "#b"],
        "pickableSellerFloatingText": "#till", "savedEngineerSpeedLvl": "asset:data/engineer.json",
        "savedMachineSpeedLvl": "asset:data/machine.json", "savedIncomeAmountLvl": "asset:data/income.json"}}]},
      {"name": "Save", "components": [{"type": "SaveManager", "fields": {"_saveables": ["asset:data/Money.json",
        "asset:data/engineer.json", "asset:data/machine.json", "asset:data/income.json"]}}]}
    ]})");
    // Stops short of loading the scene, because the save file is read in the first frame after the
    // load and a test may still have to write it.
    engine().Scenes().ReadBuildOrder();
  }
  void Open() {
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    Step();  // the save manager restores
    // Looked up again on every call: unloading the scene ends the life of the old area, so a
    // pointer from an earlier Open() must not be used.
    area = engine().FindObjectOfType<UpgradeArea>();
    money = engine().Assets().LoadAsset<SaveableRuntimeIntVariable>("data/Money.json");
    movement = engine().Assets().LoadAsset<Vantelo::DataAssets::MovementDataSO>("data/Move.json");
  }
  // Inside this class the name Text means this helper, so the component type has to be written as
  // platform::Text.
  std::string Text(const char* id) { return engine().Find(id)->GetComponent<platform::Text>()->GetText(); }
  // Joins level and price for engineer, machine and income in that order, for example "Lvl.1 1000,
  // Lvl.1 3500, Lvl.1 1000", so that one comparison also shows that a purchase left the other two
  // rows alone.
  std::string Labels() {
    return Text("engineerLevel") + " " + Text("engineerPrice") + ", " + Text("machineLevel") + " " + Text("machinePrice") + ", " +
           Text("incomeLevel") + " " + Text("incomePrice");
  }
  float Conversion(const char* factory) {
    return engine().Find(factory)->GetComponent<Vantelo::Pickables::PickableCollectorStockpiler>()->ConversionSeconds();
  }
  int SalePrice() { return engine().Find("Till")->GetComponent<Vantelo::Pickables::PickableSellerFloatingText>()->amountToSell; }
  // The panel starts inactive and is inactive again after closing, so it is searched for among the
  // root objects, which include inactive ones.
  GameObject* Panel() {
    for (GameObject* root : engine().Scenes().SceneAt(0)->RootObjects())
      if (root->Name() == "Panel") return root;
    return nullptr;
  }

  UpgradeArea* area = nullptr;
  SaveableRuntimeIntVariable* money = nullptr;
  Vantelo::DataAssets::MovementDataSO* movement = nullptr;
};

TEST_F(UpgradeAreaTest, PricesRiseWithEachLevelExactlyThePriceIsEnoughAndLessChangesNothing) {
  Open();
  EXPECT_EQ(Labels(), "Lvl.1 1000, Lvl.1 3500, Lvl.1 1000") << "levels written at creation, prices as authored";
  enum Op { Engineer, Machine, Income };
  // The rows run in order on one area: levels build up from row to row, while the money is set
  // afresh for each. The price is the base times the current level, so the machine costs 3500,
  // then 7000, and shows 10.5K for 10500 at level 3. With 2500 the engineer upgrade at level 2
  // takes 2000 and leaves 500.
  const struct {
    int money;
    Op op;
    int moneyAfter;
    const char* labels;
  } steps[] = {
      {999, Engineer, 999, "Lvl.1 1000, Lvl.1 3500, Lvl.1 1000"},
      {1000, Engineer, 0, "Lvl.2 2000, Lvl.1 3500, Lvl.1 1000"},
      {3499, Machine, 3499, "Lvl.2 2000, Lvl.1 3500, Lvl.1 1000"},
      {3600, Machine, 100, "Lvl.2 2000, Lvl.2 7000, Lvl.1 1000"},
      {7000, Machine, 0, "Lvl.2 2000, Lvl.3 10.5K, Lvl.1 1000"},  // 7000 at level 2, whatever the engineer level
      {1000, Income, 0, "Lvl.2 2000, Lvl.3 10.5K, Lvl.2 2000"},
      {-5, Income, -5, "Lvl.2 2000, Lvl.3 10.5K, Lvl.2 2000"},
      {2500, Engineer, 500, "Lvl.3 3000, Lvl.3 10.5K, Lvl.2 2000"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.labels);
    money->SetRuntimeValue(s.money);
    if (s.op == Engineer) area->UpgradeEngineer();
    if (s.op == Machine) area->UpgradeFactories();
    if (s.op == Income) area->UpgradeIncome();
    EXPECT_EQ(money->RuntimeValue(), s.moneyAfter);
    EXPECT_EQ(Labels(), s.labels);
  }
  // Each level's effect: 0.3 on both speeds, one more step of work speed, 2500 on the price.
  EXPECT_FLOAT_EQ(movement->SideMoveSpeed, 4.6f);
  // The engineer level went from 1 to 3, which is two raises: 5 + 2 x 0.3 = 5.6, and likewise 4 +
  // 0.6 = 4.6 for the side speed.
  EXPECT_FLOAT_EQ(movement->ForwardMoveSpeed, 5.6f);
  // Machine level 3 divides the 3 seconds by three.
  EXPECT_FLOAT_EQ(Conversion("Factory A"), 1.0f);
  EXPECT_FLOAT_EQ(Conversion("Factory B"), 1.0f);
  // Income was bought once, so the price is 3000 + 2500.
  EXPECT_EQ(SalePrice(), 5500);
  EXPECT_EQ(engine().Assets().LoadAsset<SaveableRuntimeIntVariable>("data/machine.json")->RuntimeValue(), 3);
}

TEST_F(UpgradeAreaTest, SavedLevelsComeBackWithTheirEffectsAndLabelsWithoutChargingAndNeverGoDown) {
  // Has to be written before Open(), whose first frame restores it.
  ASSERT_TRUE(Files::WriteAllText(DataDir() / "gamedata.json",
                                  R"({"keys":["money","engineer","machine","income"],"values":[700,3,2,4]})"));
  Open();
  // The full 700 is still there, so bringing the levels back cost nothing.
  EXPECT_EQ(money->RuntimeValue(), 700);
  EXPECT_EQ(Labels(), "Lvl.3 3000, Lvl.2 7000, Lvl.4 4000");
  EXPECT_FLOAT_EQ(movement->SideMoveSpeed, 4.6f);
  EXPECT_FLOAT_EQ(movement->ForwardMoveSpeed, 5.6f);
  // Machine level 2 gives 3 / 2 = 1.5 seconds.
  EXPECT_FLOAT_EQ(Conversion("Factory A"), 1.5f);
  // Level 4 lies three raises above level 1.
  EXPECT_EQ(SalePrice(), 3000 + 3 * 2500);

  // An older value arriving later (a save manager of a scene loaded again) gets the level back.
  auto* engineer = engine().Assets().LoadAsset<SaveableRuntimeIntVariable>("data/engineer.json");
  // The restored 1 is below the level reached. The area keeps its 3 and writes it back into the
  // variable, and the speed does not change.
  engineer->RestoreState(std::any(1));
  EXPECT_EQ(engineer->RuntimeValue(), 3);
  EXPECT_EQ(area->EngineerSpeedLvl(), 3);
  EXPECT_FLOAT_EQ(movement->SideMoveSpeed, 4.6f);

  // The scene again in the same run: the speeds live in the movement data, and are not raised twice.
  ASSERT_TRUE(engine().Scenes().Unload(*engine().Scenes().SceneAt(0)));
  Open();
  EXPECT_EQ(area->EngineerSpeedLvl(), 3);
  // Adding the two raises a second time would give 4.6 + 0.6 = 5.2.
  EXPECT_FLOAT_EQ(movement->SideMoveSpeed, 4.6f);
  // The factories, unlike the movement data, are created anew with 3 seconds, so here the effect
  // has to be applied again.
  EXPECT_FLOAT_EQ(Conversion("Factory B"), 1.5f);
  EXPECT_EQ(money->RuntimeValue(), 700);
}

TEST_F(UpgradeAreaTest, ThePanelGrowsOnEntryShrinksOnAnyExitAndAnEntryDuringTheShrinkWaitsForItsEnd) {
  Open();
  GameObject* panel = Panel();
  ASSERT_NE(panel, nullptr);
  GameObject* other = Create("Crate");
  // An unrelated collider, used to show that the exit does not depend on who leaves.
  Collider& crate = *other->AddComponent<BoxCollider>();

  area->TriggerEnter(nullptr);
  EXPECT_TRUE(panel->ActiveSelf());
  Simulate(0.25f);
  area->TriggerEnter(nullptr);  // the worker still inside: nothing new
  // Together 0.51 seconds since the first entry, just over the half second the panel takes to
  // grow. Had the second entry started the growth again, the scale would still be short of 1.
  Simulate(0.26f);
  EXPECT_EQ(panel->transform().LocalScale(), Vec3(1, 1, 1));

  area->OnTriggerExit(crate);  // whatever left, the panel closes
  Simulate(0.25f);
  EXPECT_TRUE(area->PanelPopped());
  area->TriggerEnter(nullptr);  // back in during the shrink
  // The shrink also takes half a second and runs to its end: the entry halfway through neither
  // turns it round nor is remembered, so the panel is closed afterwards.
  Simulate(0.26f);
  EXPECT_FALSE(area->PanelPopped());
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(panel->transform().LocalScale(), Vec3(0, 0, 0));
  area->TriggerEnter(nullptr);  // the next step with the worker inside opens it afresh
  EXPECT_TRUE(panel->ActiveSelf());
  Simulate(0.51f);
  EXPECT_EQ(panel->transform().LocalScale(), Vec3(1, 1, 1));

  // A purchase works while the panel shrinks.
  area->OnTriggerExit(crate);
  // Exactly the income price at level 1.
  money->SetRuntimeValue(1000);
  area->UpgradeIncome();
  EXPECT_EQ(area->IncomeAmountLvl(), 2);
}

}  // namespace
