#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vantelo/Pickables/PickableCollectorStockpiler.h"
#include "Vantelo/Unlocker.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "tests/Vantelo/CarryFixture.h"

using namespace platform;
using Vantelo::Pickables::BoxTypes;
using Vantelo::Pickables::Pickable;
using Vantelo::Pickables::PickableCollectorStockpiler;
using Vantelo::Pools::PickablePoolerSO;

namespace {

/// What the game's side saw, in order.
std::vector<std::string> seen;

class TestIron : public Component, public Vantelo::Pickables::IIronInput {};

/// Stands for the colour in its field, as each of the game's box markers stands for its own.
class TestBox : public Component, public Vantelo::Pickables::IBoxInput {
 public:
  BoxTypes colour = BoxTypes::Green;
  template <class V>
  void Fields(V& v) {
    v("colour", colour);
  }
  BoxTypes BoardColour() const override { return colour; }
  void FillPart() override { seen.push_back("fill " + std::string(EnumName(colour))); }
};

class TestDelivery : public Component, public Vantelo::Pickables::IIronDelivery {
 public:
  void RemoveLastIron() override { seen.push_back("remove last"); }
  void CountDownStart() override { seen.push_back("count down"); }
};

/// Answers with a count per colour like the real board, without labels.
class TestBoard : public Component, public Vantelo::Pickables::IStockBoard {
 public:
  int left = 2;
  bool isAvailable(BoxTypes c) override {
    seen.push_back("ask " + std::string(EnumName(c)));
    if (left <= 0) return false;
    --left;
    return true;
  }
  void UpdateText(BoxTypes c) override { seen.push_back("text " + std::string(EnumName(c))); }
};

/// Factories fed by the carrier, each converting in 3 s with an intake every 0.5 s and an input grid of
/// four: "Smelter" marked iron -> Box, linked to an unlocker with a price of 3 irons; "Red station"
/// (a red box kind) -> Gem; "Plain" (Gem, no marker) -> Iron. A delivery and a board are in the scene
/// unless a test asks for an empty one. The zones have no colliders: tests start the contact.
class StockpilerTest : public CarryFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override {
    CarryFixture::RegisterTypes(types);
    types.Component<TestIron>("TestIron");
    types.Component<TestBox>("TestBox");
    types.Component<TestDelivery>("TestDelivery");
    types.Component<TestBoard>("TestBoard");
  }
  virtual bool WithCollaborators() { return true; }
  std::string ExtraObjects() override {
    WriteAsset("templates/MarkedIron.json", R"({"root": {"name": "Iron", "components": [{"type": "Pickable", "fields": {"_pickableData": "asset:data/IronData.json"}}, {"type": "TestIron"}]}})");
    WriteAsset("templates/RedBox.json", R"({"root": {"name": "Red", "components": [{"type": "Pickable", "fields": {"_pickableData": "asset:data/BoxData.json"}}, {"type": "TestBox", "fields": {"colour": "Red"}}]}})");
    WriteAsset("data/MarkedIronPool.json", R"({"type": "PickablePoolerSO", "fields": {"_maxSize": 20, "_behaviour": "asset:templates/MarkedIron.json"}})");
    WriteAsset("data/RedBoxPool.json", R"({"type": "PickablePoolerSO", "fields": {"_maxSize": 20, "_behaviour": "asset:templates/RedBox.json"}})");
    auto ruleset = [&](const std::string& name, const std::string& in, const std::string& out) {
      WriteAsset("data/" + name + ".json", R"({"type": "PickableCollectorStockpilerRuleset", "fields": {"InputPoolerSO": "asset:data/)" + in +
                                               R"(Pool.json", "OutputPoolerSO": "asset:data/)" + out + R"(Pool.json"}})");
    };
    ruleset("Smelting", "MarkedIron", "Box");
    ruleset("Painting", "RedBox", "Gem");
    ruleset("Plain", "Gem", "Iron");
    auto factory = [](const std::string& name, const std::string& rules, float x, const std::string& extra,
                      const char* jump = "0.4") {
      return R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 0, 0], "components": [{"type": "PickableCollectorStockpiler", "fields": {
          "RowColumnHeight": {"RowCount": 1, "ColumnCount": 2, "HeightCount": 2, "RowColumnOffset": 0.5, "HeightOffset": 0.3}, "JumpDuration": )" + std::string(jump) + R"(,
          "_ruleset": "asset:data/)" + rules + R"(.json", "_modifiedStockpilePoint": "#)" + name + R"(Out", "_unmodifiedStockpilePoint": "#)" + name + R"(In",
          "_modifyingTimePerItem": 3, "_stockpileEveryXSec": 0.5)" + extra + R"(}}],
        "children": [{"name": "Out", "id": ")" + name + R"(Out", "position": [0, 0, 2]}, {"name": "In", "id": ")" + name + R"(In", "position": [0, 0, -2]}]})";
    };
    std::string objects = factory("Smelter", "Smelting", 5, R"(, "Unlocker": "#unlocker")") + factory("Station", "Painting", 10, "") +
                          factory("Plain", "Plain", 15, "", "2") +
                          R"(, {"name": "Build site", "id": "unlocker", "components": [{"type": "Unlocker", "fields": {"_requiredResource": 3}}]})";
    if (WithCollaborators())
      objects += R"(, {"name": "Delivery", "components": [{"type": "TestDelivery"}]}, {"name": "Board", "components": [{"type": "TestBoard"}]})";
    return objects + "]";
  }
  void SetUp() override {
    seen.clear();
    CarryFixture::SetUp();
    if (HasFatalFailure()) return;
    smelter = Factory("Smelter");
    station = Factory("Station");
    plain = Factory("Plain");
    collider = carrier->GetComponent<Collider>();
    markedIron = Pool("MarkedIron");
    redBox = Pool("RedBox");
  }
  PickableCollectorStockpiler* Factory(const char* name) {
    return engine().Find(name)->GetComponent<PickableCollectorStockpiler>();
  }
  void Give(PickablePoolerSO* kind, int count) {
    for (int i = 0; i < count; ++i) carrier->AddPickable(*kind->TakeFromPool());
  }
  int Held(PickablePoolerSO* kind) {
    int n = 0;
    if (const auto* stack = carrier->Visible().Pickables().Find(kind)) n += static_cast<int>(stack->size());
    return n;
  }
  /// Frames until the factory's input stack reaches `count`, at most `seconds`.
  int FramesUntilStacked(PickableCollectorStockpiler* f, std::size_t count, float seconds = 10) {
    int frames = 0;
    while (f->UnmodifiedCount() < count && frames * kFrame < seconds) {
      Step();
      ++frames;
    }
    return frames;
  }

  PickableCollectorStockpiler* smelter = nullptr;
  PickableCollectorStockpiler* station = nullptr;
  PickableCollectorStockpiler* plain = nullptr;
  Collider* collider = nullptr;
  PickablePoolerSO* markedIron = nullptr;
  PickablePoolerSO* redBox = nullptr;
};

TEST_F(StockpilerTest, IronIsTakenOnePerPeriodToldToTheDeliveryAndCountedByTheLinkedUnlocker) {
  auto* unlocker = engine().FindObjectOfType<Vantelo::Unlocker>();
  EXPECT_EQ(unlocker->pickableCollectorStockpiler.Get(), smelter);  // the factory fills its unlocker's link
  Give(markedIron, 2);
  Give(box, 1);  // another kind stays on the carrier
  Simulate(0.6f);
  smelter->OnTriggerEnter(*collider);
  // The intake timer starts at 0: the first iron comes after one period, the next one period later.
  EXPECT_NEAR(FramesUntilStacked(smelter, 1), 31, 1);
  EXPECT_NEAR(FramesUntilStacked(smelter, 2), 31, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"remove last", "count down", "remove last", "count down"}));
  EXPECT_EQ(unlocker->IronCounter(), 2);
  EXPECT_EQ(Held(markedIron), 0);
  EXPECT_EQ(Held(box), 1);
  smelter->OnTriggerExit(*collider);

  // The third iron reaches the price: the unlocker switches the factory off.
  Give(markedIron, 1);
  smelter->OnTriggerEnter(*collider);
  Simulate(0.55f);  // the intake timer runs only while the carrier is inside
  EXPECT_EQ(unlocker->IronCounter(), 3);
  EXPECT_FALSE(smelter->gameObject().ActiveSelf());
}

TEST_F(StockpilerTest, ConvertsLastInFirstOutFromWhereTheInputLiesAndUpgradesShortenOnlyTheConversion) {
  Give(markedIron, 2);
  Simulate(0.6f);
  const auto& held = *carrier->Visible().Pickables().Find(markedIron);
  Pickable* givenFirst = held.front().Get();  // the carrier's bottom item: handed over second
  Pickable* givenLast = held.back().Get();
  smelter->Upgrade();
  EXPECT_FLOAT_EQ(smelter->ConversionSeconds(), 1.5f);
  smelter->OnTriggerEnter(*collider);
  FramesUntilStacked(smelter, 1);
  EXPECT_NEAR(FramesUntilStacked(smelter, 2), 31, 1);  // the intake period is not upgraded
  Simulate(0.45f);
  // Input cells 0 and 1 from the input pivot at (5, 0, -2); the bottom item was stacked last.
  EXPECT_NEAR(glm::distance(givenLast->transform().Position(), Vec3(5, 0, -2)), 0, 1e-3f);
  const Vec3 top = givenFirst->transform().Position();
  EXPECT_NEAR(glm::distance(top, Vec3(5.5f, 0, -2)), 0, 1e-3f);
  Simulate(0.4f);  // 1.37 s of the 1.5 s since the first iron arrived
  ASSERT_EQ(smelter->SpawnedCount(), 0u);

  int frames = 0;
  while (smelter->SpawnedCount() == 0 && frames++ < 30) Step();
  ASSERT_EQ(smelter->SpawnedCount(), 1u);
  const double firstConversion = engine().Now();
  EXPECT_EQ(smelter->UnmodifiedCount(), 1u);
  Simulate(0.25f);
  EXPECT_FALSE(givenFirst->gameObject().ActiveSelf()) << "the top input shrank back into its pool";
  EXPECT_TRUE(givenLast->gameObject().ActiveSelf());
  Simulate(0.2f);
  Pickable* output = smelter->GetPickable();
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(output->Pool(), box);
  EXPECT_NEAR(glm::distance(output->transform().Position(), Vec3(5, 0, 2)), 0, 1e-3f);  // output cell 0
  EXPECT_EQ(output->transform().Parent(), nullptr);

  // The next conversion waits its full time; its output starts where the input lay.
  for (int f = 0; f < 200 && smelter->SpawnedCount() == 0; ++f) Step();
  EXPECT_NEAR(engine().Now() - firstConversion, 1.5, 0.05);
  Pickable* second = smelter->GetPickable();
  ASSERT_NE(second, nullptr);
  EXPECT_LT(glm::distance(second->transform().Position(), Vec3(5, 0, -2)), 0.3f);
  Simulate(0.3f);
  EXPECT_EQ(markedIron->QueuedCount(), 2u);
}

TEST_F(StockpilerTest, AFullInputGridStopsIntakeUntilAConversionFreesACell) {
  smelter->Unlocker = nullptr;  // its price would switch the factory off at the third iron
  Give(markedIron, 6);
  smelter->OnTriggerEnter(*collider);
  FramesUntilStacked(smelter, 4);
  const double fourth = engine().Now();
  Simulate(1.0f);
  EXPECT_EQ(smelter->UnmodifiedCount(), 4u);
  EXPECT_EQ(Held(markedIron), 2);
  // The first conversion comes 3 s after the first iron, about 1.5 s after the fourth. The intake
  // timer stood still while the grid was full, so the next iron follows one period later.
  for (int f = 0; f < 180 && Held(markedIron) == 2; ++f) Step();
  EXPECT_NEAR(engine().Now() - fourth, 1.5 + 0.5, 0.1);
  EXPECT_EQ(smelter->SpawnedCount(), 1u);
  EXPECT_EQ(smelter->UnmodifiedCount(), 4u);
  EXPECT_EQ(Held(markedIron), 1);
}

TEST_F(StockpilerTest, AStationAsksTheBoardBeforeEachBoxThenFillsAndRewritesTheLabel) {
  Give(redBox, 3);
  Give(markedIron, 1);
  station->OnTriggerEnter(*collider);
  Simulate(2.0f);
  ASSERT_GE(seen.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 7),
            (std::vector<std::string>{"ask Red", "fill Red", "text Red", "ask Red", "fill Red", "text Red", "ask Red"}));
  for (std::size_t i = 7; i < seen.size(); ++i) EXPECT_EQ(seen[i], "ask Red");  // refused, asked again each pass
  EXPECT_EQ(station->UnmodifiedCount() + station->SpawnedCount(), 2u);
  EXPECT_EQ(Held(redBox), 1);
  EXPECT_EQ(Held(markedIron), 1);
}

TEST_F(StockpilerTest, OtherCarriersFeedAnyInputWithoutEffectsAndAnUnmarkedKindGivesAPlayerNothing) {
  Give(gem, 1);
  plain->OnTriggerEnter(*collider);
  Simulate(1.0f);
  EXPECT_EQ(plain->UnmodifiedCount(), 0u);
  plain->OnTriggerExit(*collider);

  carrier->objectType = Vantelo::InventoryManager::ObjectType::NPC;
  Give(markedIron, 1);
  Give(redBox, 1);
  for (PickableCollectorStockpiler* f : {plain, smelter, station}) {
    f->OnTriggerEnter(*collider);
    Simulate(0.6f);
    f->OnTriggerExit(*collider);
    EXPECT_EQ(f->UnmodifiedCount(), 1u) << f->gameObject().Name();
  }
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(engine().FindObjectOfType<Vantelo::Unlocker>()->IronCounter(), 0);
}

TEST_F(StockpilerTest, TheLandingTimeIsKeptBelowTheConversionAndIntakePeriods) {
  EXPECT_FLOAT_EQ(smelter->JumpDuration, 0.4f);
  EXPECT_FLOAT_EQ(plain->JumpDuration, 0.45f);  // authored 2
}

/// The same factories in a scene without iron delivery and stock board.
class StockpilerAloneTest : public StockpilerTest {
 protected:
  bool WithCollaborators() override { return false; }
};

TEST_F(StockpilerAloneTest, IronIsStillTakenButNoBoxPassesWithoutABoard) {
  Give(markedIron, 1);
  Give(redBox, 1);
  smelter->OnTriggerEnter(*collider);
  station->OnTriggerEnter(*collider);
  Simulate(1.0f);
  EXPECT_EQ(smelter->UnmodifiedCount(), 1u);
  EXPECT_EQ(station->UnmodifiedCount(), 0u);
  EXPECT_EQ(Held(redBox), 1);
  EXPECT_TRUE(seen.empty());
}

}  // namespace
