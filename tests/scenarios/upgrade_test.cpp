#include <gtest/gtest.h>

#include <string>

#include "Vantelo/DataAssets/MovementDataSO.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/Pickables/PickableSellerFloatingText.h"
#include "helicopter_factory/Upgrades/UpgradeArea.h"
#include "platform/persistence/Files.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/helicopter_factory/YardFixture.h"

using namespace platform;

namespace {

/// The upgrade area of the first level through its data: the panel, the three buttons tapped as a
/// player taps them, their effects, and all of it again after a restart.
class UpgradeTest : public YardFixture {
 protected:
  void SetUp() override {
    YardFixture::SetUp();
    ASSERT_TRUE(Files::WriteAllText(DataDir() / "gamedata.json", R"({"keys":["money"],"values":[8000]})"));
    OpenLevel();
    Find();
  }
  void Find() {
    money = engine().Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json");
    movement = engine().Assets().LoadAsset<Vantelo::DataAssets::MovementDataSO>("data/WorkerMovement.json");
    area = engine().FindObjectOfType<UpgradeArea>();
    ASSERT_NE(area, nullptr);
    Step();
  }
  std::string Label(const char* row, const char* part) {
    GameObject* o = engine().Find(std::string(row) + " Button");
    if (std::string(part) == "Level") o = engine().Find(std::string(row) + " Level");
    if (!o) return "(hidden)";
    if (std::string(part) == "Price")
      return o->transform().FindChild("Price")->gameObject().GetComponent<Text>()->GetText();
    return o->GetComponent<Text>()->GetText();
  }
  /// Each row's level and price labels, as the panel shows them.
  std::string Labels() {
    std::string all;
    for (const char* row : {"Engineer", "Machine", "Income"})
      all += Label(row, "Level") + " " + Label(row, "Price") + "; ";
    return all;
  }
  float Conversion(const char* colour) {
    return Stockpiler(std::string(colour) + " Factory Intake")->ConversionSeconds();
  }
  int SalePrice() {
    return engine()
        .Find("Till")
        ->GetComponent<Vantelo::Pickables::PickableSellerFloatingText>()
        ->amountToSell;
  }
  /// The worker's speed, in units a second, in the middle of a full drag to the south.
  float Pace() {
    pointer->Press({640, 200});
    Step();
    pointer->MoveTo({640, 150});
    Step(3);
    const float pace = glm::length(worker->GetComponent<Rigidbody>()->Velocity());
    pointer->Release();
    Step();
    return pace;
  }

  Vantelo::DataAssets::SaveableRuntimeIntVariable* money = nullptr;
  Vantelo::DataAssets::MovementDataSO* movement = nullptr;
  UpgradeArea* area = nullptr;
};

TEST_F(UpgradeTest, EachPurchaseShowsItsEffectAndItsLabelsAndARestartKeepsThemWithoutCharging) {
  ASSERT_EQ(money->RuntimeValue(), 8000);
  EXPECT_EQ(Labels(), "(hidden) (hidden); (hidden) (hidden); (hidden) (hidden); ");
  const Vec2 at = Zone("Upgrade Area");
  WalkTo(at.x, at.y);
  EXPECT_TRUE(area->PanelPopped());
  Transform& panel = engine().Find("Upgrade Panel")->transform();
  Simulate(0.5f);  // the panel grows or shrinks in 0.5 s
  EXPECT_EQ(panel.LocalScale(), Vec3(1, 1, 1));
  EXPECT_EQ(Labels(), "Lvl.1 1000; Lvl.1 3500; Lvl.1 1000; ");
  EXPECT_FLOAT_EQ(movement->SideMoveSpeed, 4.0f);
  EXPECT_FLOAT_EQ(Conversion("Green"), 1.0f);
  EXPECT_EQ(SalePrice(), 3000);

  struct Purchase {
    const char* button;
    int moneyAfter;
    const char* labelsAfter;
  } purchases[] = {
      {"Engineer Button", 7000, "Lvl.2 2000; Lvl.1 3500; Lvl.1 1000; "},
      {"Machine Button", 3500, "Lvl.2 2000; Lvl.2 7000; Lvl.1 1000; "},
      {"Income Button", 2500, "Lvl.2 2000; Lvl.2 7000; Lvl.2 2000; "},
      {"Engineer Button", 500, "Lvl.3 3000; Lvl.2 7000; Lvl.2 2000; "},
      {"Machine Button", 500, "Lvl.3 3000; Lvl.2 7000; Lvl.2 2000; "},  // 7000 is more than there is
  };
  const Vec3 standing = Here();
  for (const Purchase& p : purchases) {
    SCOPED_TRACE(p.button);
    Tap(p.button);
    EXPECT_EQ(money->RuntimeValue(), p.moneyAfter);
    EXPECT_EQ(Labels(), p.labelsAfter);
  }
  EXPECT_EQ(Here(), standing) << "the taps did not move the worker";
  EXPECT_FLOAT_EQ(movement->SideMoveSpeed, 4.6f);
  EXPECT_FLOAT_EQ(movement->ForwardMoveSpeed, 4.6f);
  for (const char* colour : {"Green", "Orange", "Pink", "Red", "Blue"})
    EXPECT_FLOAT_EQ(Conversion(colour), 0.5f) << colour;
  EXPECT_FLOAT_EQ(Stockpiler("Green Station")->ConversionSeconds(), 0.5f) << "the stations are not listed";
  EXPECT_EQ(SalePrice(), 5500);

  // The worker walks faster; walking out shrinks the panel away.
  EXPECT_NEAR(Pace(), 4.6f, 1e-4f);
  Walk({0, -1}, 2);
  EXPECT_TRUE(area->PanelPopped());
  EXPECT_NE(panel.LocalScale(), Vec3(1, 1, 1)) << "shrinking";
  Simulate(0.5f);  // the panel grows or shrinks in 0.5 s
  EXPECT_FALSE(area->PanelPopped());
  EXPECT_FALSE(engine().Find("Upgrade Panel"));

  engine().SetPaused(true);
  EXPECT_EQ(
      Files::ReadAllText(DataDir() / "gamedata.json").value_or(""),
      R"({"keys":["money","newAreaUnlock","engineerSpeedLvl","machineSpeedLvl","incomeAmountLvl","nextYardUnlock",)"
      R"("tutorialStep"],)"
      R"("values":[500,0,3,2,2,0,0]})");
  EXPECT_EQ(engine().Prefs().GetInt("SavedScene"), 1);
  engine().SetPaused(false);

  // Through the boot, as the game starts: money, levels, labels and effects as they were, nothing charged.
  Restart();
  ASSERT_NE(engine().Scenes().Load(0), nullptr);
  Simulate(0.6f);
  ASSERT_NE(engine().Scenes().SceneByName("Level1"), nullptr);
  pointer = &engine().Input().SetPointerSource(std::make_unique<ProgrammaticPointerSource>());
  worker = engine().Find("Worker");
  Find();
  EXPECT_EQ(money->RuntimeValue(), 500);
  EXPECT_EQ(area->EngineerSpeedLvl(), 3);
  EXPECT_EQ(area->MachineSpeedLvl(), 2);
  EXPECT_EQ(area->IncomeAmountLvl(), 2);
  EXPECT_FLOAT_EQ(movement->SideMoveSpeed, 4.6f);
  EXPECT_FLOAT_EQ(Conversion("Blue"), 0.5f);
  EXPECT_EQ(SalePrice(), 5500);
  WalkTo(at.x, at.y);
  Simulate(0.5f);  // the panel grows or shrinks in 0.5 s
  EXPECT_EQ(Labels(), "Lvl.3 3000; Lvl.2 7000; Lvl.2 2000; ");
  EXPECT_EQ(money->RuntimeValue(), 500);

  // The level loaded again in the same run raises nothing twice.
  ASSERT_TRUE(engine().Scenes().Unload(*engine().Scenes().SceneByName("Level1")));
  ASSERT_NE(engine().Scenes().Load("Level1"), nullptr);
  Find();
  Step();
  EXPECT_EQ(area->EngineerSpeedLvl(), 3);
  EXPECT_FLOAT_EQ(movement->SideMoveSpeed, 4.6f);
  EXPECT_FLOAT_EQ(Conversion("Red"), 0.5f);
  EXPECT_EQ(SalePrice(), 5500);
}

/// What the money cannot pay is greyed and not pressable; a tap on it says so for a moment, and a
/// purchase that leaves too little greys the rest.
TEST_F(UpgradeTest, AnUpgradeTheMoneyCannotPayIsGreyedAndATapOnItSaysNotEnough) {
  money->SetRuntimeValue(1500);
  const Vec2 at = Zone("Upgrade Area");
  WalkTo(at.x, at.y);
  Simulate(0.5f);  // the panel grows or shrinks in 0.5 s
  auto pressable = [&](const char* row) {
    return engine().Find(std::string(row) + " Button")->GetComponent<Button>()->Interactable();
  };
  auto notEnough = [&] { return engine().Find("Not Enough") != nullptr; };
  EXPECT_TRUE(pressable("Engineer"));
  EXPECT_FALSE(pressable("Machine")) << "3500 with 1500 in hand";
  EXPECT_TRUE(pressable("Income"));
  EXPECT_FALSE(notEnough());

  Tap("Machine Button");
  EXPECT_EQ(money->RuntimeValue(), 1500);
  EXPECT_EQ(area->MachineSpeedLvl(), 1);
  EXPECT_TRUE(notEnough());
  Simulate(UpgradeArea::NOT_ENOUGH_SECONDS);
  EXPECT_FALSE(notEnough()) << "only for a moment";

  Tap("Engineer Button");
  EXPECT_EQ(money->RuntimeValue(), 500);
  EXPECT_FALSE(pressable("Engineer")) << "the next level costs 2000";
  EXPECT_FALSE(pressable("Income"));
  EXPECT_FALSE(notEnough()) << "a purchase is no refusal";
  money->SetRuntimeValue(2000);
  EXPECT_TRUE(pressable("Engineer")) << "money coming in makes it pressable at once";
}

}  // namespace

TEST_F(UpgradeTest, EachYardKeepsItsOwnLevelsAndRestoresOnlyThose) {
  // Both yards' levels in one file: the first yard's at 3, 2, 2, the second's at 1, 2, 4.
  const std::string both =
      R"({"keys":["money","engineerSpeedLvl","machineSpeedLvl","incomeAmountLvl",)"
      R"("level2EngineerSpeedLvl","level2MachineSpeedLvl","level2IncomeAmountLvl"],"values":[20000,3,2,2,1,2,4]})";
  const struct {
    const char* yard;
    int engineer, machine, income;
    float speed, conversion;
    int salePrice;
  } yards[] = {
      {"Level1", 3, 2, 2, 4.6f, 0.5f, 5500},
      {"Level2", 1, 2, 4, 4.0f, 0.4f, 12500},  // its own till (5000) and factories (0.8 s)
  };
  for (const auto& y : yards) {
    SCOPED_TRACE(y.yard);
    Restart();  // the yard open before saves as it goes
    ASSERT_TRUE(Files::WriteAllText(DataDir() / "gamedata.json", both));
    OpenLevel(y.yard);
    Find();
    EXPECT_EQ(money->RuntimeValue(), 20000);
    EXPECT_EQ(area->EngineerSpeedLvl(), y.engineer);
    EXPECT_EQ(area->MachineSpeedLvl(), y.machine);
    EXPECT_EQ(area->IncomeAmountLvl(), y.income);
    EXPECT_FLOAT_EQ(movement->SideMoveSpeed, y.speed);
    EXPECT_FLOAT_EQ(Conversion("Green"), y.conversion);
    EXPECT_EQ(SalePrice(), y.salePrice);
  }

  // The second yard prices from its own levels, and a purchase there is saved under its own name.
  area->UpgradeEngineer();
  EXPECT_EQ(money->RuntimeValue(), 19000);
  EXPECT_FLOAT_EQ(movement->SideMoveSpeed, 4.3f);
  engine().SetPaused(true);
  const std::string saved = Files::ReadAllText(DataDir() / "gamedata.json").value_or("");
  EXPECT_NE(saved.find(R"("level2EngineerSpeedLvl","level2MachineSpeedLvl","level2IncomeAmountLvl"],)"), std::string::npos) << saved;
  EXPECT_NE(saved.find("19000,0,2,2,4]"), std::string::npos) << saved;
  engine().SetPaused(false);
}

TEST_F(UpgradeTest, TheSecondYardOpenedInTheSameRunStartsFromItsOwnLevels) {
  Restart();
  ASSERT_TRUE(Files::WriteAllText(DataDir() / "gamedata.json",
                                  R"({"keys":["money","engineerSpeedLvl","machineSpeedLvl","incomeAmountLvl"],"values":[0,3,2,2]})"));
  OpenLevel();
  Find();
  ASSERT_FLOAT_EQ(movement->SideMoveSpeed, 4.6f);
  // The hand-over: the first yard goes, the second comes, with the worker's movement data still loaded.
  ASSERT_TRUE(engine().Scenes().Unload(*engine().Scenes().SceneByName("Level1")));
  OpenLevel("Level2");
  Find();
  EXPECT_EQ(area->EngineerSpeedLvl(), 1);
  EXPECT_EQ(area->MachineSpeedLvl(), 1);
  EXPECT_EQ(area->IncomeAmountLvl(), 1);
  EXPECT_FLOAT_EQ(movement->SideMoveSpeed, 4.0f) << "the speeds follow the yard's own engineer level";
  EXPECT_FLOAT_EQ(Conversion("Green"), 0.8f);
  EXPECT_EQ(SalePrice(), 5000);
}
