/*
 * Tests zones that sell a carrier's items one by one, throwing each to the counter and crediting
 * money when it lands or, for the image seller, when its icon arrives. SetUp writes the item kinds
 * and the label template, LoadSellers builds the scene, and tests then use Give, Enter and Leave
 * to start and stop selling. Results are read from what the carrier still holds, the `changes`
 * list of the money fixture, the labels on show and the pool counts. Timings are checked in
 * frames, with 0.5 s taken as 30 frames, so changing a duration or rate in the scene text means
 * changing the expected numbers too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vantelo/InventoryManager.h"
#include "Vantelo/Pickables/PickableSellerFloatingImage.h"
#include "Vantelo/Pickables/PickableSellerFloatingText.h"
#include "Vantelo/Pools/PickablePoolerSO.h"
#include "Vantelo/Pools/TextPoolerSO.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "tests/Vantelo/MoneyFixture.h"

using namespace platform;
namespace Pickables = Vantelo::Pickables;
using Vantelo::Pickables::PickableSellerBase;
using Vantelo::Pickables::PickableSellerFloatingImage;
using Vantelo::Pickables::PickableSellerFloatingText;

namespace {

/// A carrier at the origin and three sellers: "Seller" (floating text, rate `sellRate`, throws of
/// 0.5 s, no drift), "DriftSeller" (floating text, drift up to 2 units, turned 90 degrees) and
/// "ImageSeller" (floating image). Iron sells for 3, scrap for 0, gems (carried hidden) for 3.
class SellerTest : public MoneyFixture {
 protected:
  // Builds a chain of three files per kind: the pool names the template, whose Pickable names the
  // data with the sell value. The names derive from the kind, so "Iron" gives data/IronPool.json,
  // templates/Iron.json and data/IronData.json.
  void SetUp() override {
    MoneyFixture::SetUp();
    for (const auto& [kind, value] : {std::pair{"Iron", 3}, std::pair{"Scrap", 0}, std::pair{"Gem", 3}}) {
      const std::string k = kind;
      WriteAsset("data/" + k + "Data.json",
                 std::string(R"({"type": "PickableData", "fields": {"IsVisible": )") +
                     (k == "Gem" ? "false" : "true") + R"(, "SellValue": )" + std::to_string(value) + "}}");
      WriteAsset("templates/" + k + ".json",
                 R"({"root": {"name": ")" + k +
                     R"(", "components": [{"type": "Pickable", "fields": {"_pickableData": "asset:data/)" +
                     k + R"(Data.json"}}]}})");
      WriteAsset(
          "data/" + k + "Pool.json",
          R"({"type": "PickablePoolerSO", "fields": {"_maxSize": 20, "_behaviour": "asset:templates/)" + k +
              R"(.json"}})");
    }
    // Canvas and Text sit on the root object itself, so a label's Text belongs to an object called
    // "Label". ShownLabels depends on that name.
    WriteAsset("templates/Label.json", R"({"root": {"name": "Label", "components": [
        {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}, {"type": "Text"}]}})");
    WriteAsset(
        "data/Labels.json",
        R"({"type": "TextPoolerSO", "fields": {"_maxSize": 8, "_behaviour": "asset:templates/Label.json"}})");
  }

  // Kept out of SetUp so that a test can choose the rate. It must come first in a test, because
  // the carrier, pool and seller pointers are null before it.
  void LoadSellers(float sellRate = 4) {
    // Fields common to both text sellers. The drift range is left out, and each seller appends its
    // own.
    const std::string textSeller =
        R"("IncomeResource": "asset:data/Money.json", "_jumpDuration": 0.5, "_jumpHeight": 2,
        "_sellRate": )" +
        std::to_string(sellRate) +
        R"(, "_textPooler": "asset:data/Labels.json", "_feedbackUpMovementDistance": 3,
        "_feedbackShownDuration": 1, "amountToSell": 250)";
    // The visible grid has 2 x 2 x 3 = 12 places, enough for the ten items of the largest rate
    // case. "Stranger" has a collider but no inventory. The image seller names no income resource:
    // its money arrives through the visualizer, which refers to the same money asset.
    Load(R"(,
      {"name": "Carrier", "id": "carrier", "components": [{"type": "BoxCollider"},
        {"type": "InventoryManager", "fields": {"objectType": "NPC",
          "_inventoryVisible": {"stackingPoint": "#stack", "_rowColumnHeight": {"RowCount": 2, "ColumnCount": 2, "HeightCount": 3, "HeightOffset": 0.3, "RowColumnOffset": 0.5}},
          "_inventoryInvisible": {"stackingPoint": "#stack", "_capacity": 3}}}],
       "children": [{"name": "Stack", "id": "stack", "position": [0, 1, 0]}]},
      {"name": "Stranger", "components": [{"type": "BoxCollider"}]},
      {"name": "Seller", "position": [10, 0, 0], "components": [{"type": "PickableSellerFloatingText", "fields": {)" +
         textSeller + R"(, "_feedbackXRandomRange": 0}}]},
      {"name": "DriftSeller", "position": [0, 0, 10], "rotation": [0, 90, 0], "components": [{"type": "PickableSellerFloatingText", "fields": {)" +
         textSeller + R"(, "_feedbackXRandomRange": 2}}]},
      {"name": "ImageSeller", "position": [-10, 0, 0], "components": [{"type": "PickableSellerFloatingImage", "fields": {
        "_jumpDuration": 0.5, "_jumpHeight": 2, "_sellRate": 4, "_scoreMonitorVisualizer": "asset:data/Visualizer.json"}}]})");
    carrier = engine().Find("Carrier")->GetComponent<Vantelo::InventoryManager>();
    iron = Asset<Vantelo::Pools::PickablePoolerSO>("data/IronPool.json");
    scrap = Asset<Vantelo::Pools::PickablePoolerSO>("data/ScrapPool.json");
    gem = Asset<Vantelo::Pools::PickablePoolerSO>("data/GemPool.json");
    labels = Asset<Vantelo::Pools::TextPoolerSO>("data/Labels.json");
    seller = Seller<PickableSellerFloatingText>("Seller");
    driftSeller = Seller<PickableSellerFloatingText>("DriftSeller");
    imageSeller = Seller<PickableSellerFloatingImage>("ImageSeller");
  }

  template <class T>
  T* Seller(const char* name) {
    return engine().Find(name)->GetComponent<T>();
  }
  void Give(Vantelo::Pools::PickablePoolerSO* kind, int count) {
    for (int i = 0; i < count; ++i) carrier->AddPickable(*kind->TakeFromPool());
  }
  Collider& ColliderOf(const char* name) { return *engine().Find(name)->GetComponent<Collider>(); }
  void Enter(PickableSellerBase* zone, const char* who = "Carrier") { zone->OnTriggerEnter(ColliderOf(who)); }
  void Leave(PickableSellerBase* zone, const char* who = "Carrier") { zone->OnTriggerExit(ColliderOf(who)); }
  // Counts the visible inventory alone, so gems, which are carried hidden, do not show up here.
  int Held() { return carrier->Visible().Count(); }
  /// Labels on show, in the order they were made.
  std::vector<Text*> ShownLabels() {
    // The name check keeps out other texts, such as the money text on the HUD. Tests rely on
    // labels that went back to their pool being absent from this list.
    std::vector<Text*> out;
    for (Text* t : engine().FindObjectsOfType<Text>())
      if (t->gameObject().Name() == "Label") out.push_back(t);
    return out;
  }
  /// Where the label shown last rises to (its world position once its rise is over).
  Vec3 RiseEnd() {
    // The pointer is taken before time passes, because after 1.1 s the 1 s rise is over and the
    // label is no longer listed. At least one label must be on show, since back() on an empty
    // vector is undefined.
    Text* label = ShownLabels().back();
    Simulate(1.1f);
    return label->transform().Position();
  }

  Vantelo::InventoryManager* carrier = nullptr;
  Vantelo::Pools::PickablePoolerSO* iron = nullptr;
  Vantelo::Pools::PickablePoolerSO* scrap = nullptr;
  Vantelo::Pools::PickablePoolerSO* gem = nullptr;
  Vantelo::Pools::TextPoolerSO* labels = nullptr;
  PickableSellerFloatingText* seller = nullptr;
  PickableSellerFloatingText* driftSeller = nullptr;
  PickableSellerFloatingImage* imageSeller = nullptr;
};

// The expected gap follows from the rate at 60 frames per second: 60 / 4 = 15, 60 / 10 = 6 and 60
// / 20 = 3 frames.
struct RateCase {
  float sellRate;
  int items;
  int framesBetweenTakes;
  // GoogleTest finds this friend through its argument type and uses it to print the parameter in
  // test output.
  friend void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.sellRate << " per second, " << c.items << " items";
  }
};

class SellingRateTest : public SellerTest, public testing::WithParamInterface<RateCase> {};

TEST_P(SellingRateTest, TakesTheFirstItemAtOnceThenOnePerIntervalAndCreditsEachOnLanding) {
  const RateCase c = GetParam();
  LoadSellers(c.sellRate);
  Give(iron, c.items);
  Enter(seller);
  EXPECT_EQ(Held(), c.items - 1) << "the first item goes on the frame of entry";

  // Frame 0 stands for the item taken during Enter, before any Step, so takes and credits can be
  // paired by index.
  std::vector<int> takes{0}, credits;
  // Even the slowest case fits: with ten items at 15 frames apart, the last take falls near frame
  // 135 and its landing near 165.
  for (int frame = 1; frame <= 240; ++frame) {
    const int held = Held();
    const std::size_t credited = changes.size();
    Step();
    // Adds one entry per frame however many items went, so two takes in the same frame would make
    // the size check below fail.
    if (Held() < held) takes.push_back(frame);
    if (changes.size() > credited) credits.push_back(frame);
  }
  ASSERT_EQ(takes.size(), static_cast<std::size_t>(c.items));
  // Takes are measured from the entry, not from the previous take, so a small error per interval
  // cannot add up unnoticed: take 9 at rate 4 must still lie within one frame of 135.
  for (std::size_t i = 1; i < takes.size(); ++i)
    EXPECT_NEAR(takes[i], static_cast<int>(i) * c.framesBetweenTakes, 1)
        << "take " << i << " of one per interval";
  ASSERT_EQ(credits.size(), takes.size());
  for (std::size_t i = 0; i < credits.size(); ++i)
    EXPECT_NEAR(credits[i] - takes[i], 30, 1) << "0.5 s throw " << i;
  EXPECT_EQ(money->RuntimeValue(), 3 * c.items);
  EXPECT_EQ(moneyText->GetText(), std::to_string(3 * c.items));
  EXPECT_EQ(iron->QueuedCount(), static_cast<std::size_t>(c.items)) << "sold items are back in their pool";
}

INSTANTIATE_TEST_SUITE_P(Rates, SellingRateTest,
                         testing::Values(RateCase{4, 10, 15}, RateCase{10, 5, 6}, RateCase{20, 4, 3}));

// The carrier still holds both items after a second, so a zero rate suppresses even the immediate
// first take.
TEST_F(SellerTest, AZeroRateSellsNothing) {
  LoadSellers(0);
  Give(iron, 2);
  Enter(seller);
  Simulate(1.0f);
  EXPECT_EQ(Held(), 2);
  EXPECT_TRUE(changes.empty());
}

TEST_F(SellerTest, WorthlessItemsAreStillThrownAndAnnounceAnUnchangedBalance) {
  LoadSellers();
  // Setting the balance is itself announced, so the list is cleared to leave just what the two
  // sales add.
  money->SetRuntimeValue(40);
  changes.clear();
  Give(scrap, 2);
  Enter(seller);
  Simulate(1.0f);
  EXPECT_EQ(Held(), 0);
  EXPECT_EQ(changes, (std::vector<int>{40, 40}));
  EXPECT_EQ(scrap->QueuedCount(), 2u);
  // The throws land about 0.5 s and 0.75 s after entry and labels stay for 1 s, so both are still
  // on show at this point.
  ASSERT_EQ(ShownLabels().size(), 2u);
  EXPECT_EQ(ShownLabels()[0]->GetText(), "0");
}

TEST_F(SellerTest, AnItemStillSettlingIntoTheCarrierIsThrownWholeStraightToTheCounter) {
  LoadSellers();
  Give(gem, 1);  // a hidden kind: it flies into the carrier and is switched off when it gets there
  // Fetched while the carrier still has the gem, because the sale takes it out of the inventory.
  Pickables::Pickable* item = carrier->Invisible().Pickables().begin()->second.back().Get();
  // Six frames leave the gem on its way into the carrier, so its sale begins while that first move
  // is still running.
  Step(6);
  Enter(seller);
  Step(15);
  // The seller stands at x = 10, and 15 of the 30 throw frames have passed, which puts the item
  // near x = 5.
  EXPECT_NEAR(item->transform().Position().x, 5.0f, 0.2f) << "half way along the 0.5 s throw";
  // Covers throw frames 16 to 29. Had the carrier's earlier move lived on, it would switch the gem
  // off somewhere in this stretch.
  for (int frame = 0; frame < 14; ++frame) {
    Step();
    EXPECT_TRUE(item->gameObject().ActiveSelf())
        << "hidden in mid-air by the carrier's own move, frame " << frame;
  }
  Step(2);
  EXPECT_EQ(changes, std::vector<int>{3});
}

TEST_F(SellerTest, ItemsInTheAirWhenTheCarrierLeavesStillLandAndPay) {
  LoadSellers();
  Give(iron, 5);
  Enter(seller);
  // Takes fall at entry and near frame 15, with the next due near 30. So two items are in the air,
  // three stay behind, and the two pay 2 x 3 = 6.
  Step(20);  // two taken
  Leave(seller);
  Simulate(2.0f);
  EXPECT_EQ(Held(), 3);
  EXPECT_EQ(money->RuntimeValue(), 6);
  Enter(seller);
  EXPECT_EQ(Held(), 2) << "selling resumes on the next entry";
}

TEST_F(SellerTest, OnlyCarriersStartOrStopSellingAndAnEmptyCarrierSellsNothingUntilItReenters) {
  LoadSellers();
  Leave(seller);  // nothing running: nothing happens
  // Items given after an empty entry do not revive the sale, which is why all three are still held
  // a second later.
  Enter(seller);  // empty: the routine ends at once
  Give(iron, 3);
  Simulate(1.0f);
  EXPECT_EQ(Held(), 3);

  Enter(seller);
  EXPECT_EQ(Held(), 2);
  Enter(seller, "Stranger");
  Leave(seller, "Stranger");
  // 0.3 s is 18 frames, room for exactly one more 15-frame interval. A stranger that stopped the
  // routine would leave two items held.
  Simulate(0.3f);
  EXPECT_EQ(Held(), 1) << "a collider without an inventory neither replaces nor stops the carrier's routine";
}

TEST_F(SellerTest, ANumberRisesFromTheCounterFacingTheCameraAndGoesBackToItsPool) {
  LoadSellers();
  const Vec3 counter = seller->transform().Position();
  const Transform& view = camera->transform();
  // Called directly, without any item, so the label shows the seller's own `amountToSell` of 250.
  seller->AddDolars();
  ASSERT_EQ(ShownLabels().size(), 1u);
  Transform& label = ShownLabels()[0]->transform();
  EXPECT_EQ(ShownLabels()[0]->GetText(), "250");
  EXPECT_EQ(label.Position(), counter + Vec3(0, 1, 0));
  // The label is expected to face a point 500 units ahead of the camera, not the camera itself.
  // Both directions have length 1, so a dot product of 1 means they coincide.
  const Vec3 facing = glm::normalize(view.Position() + view.Forward() * 500.0f - label.Position());
  EXPECT_NEAR(glm::dot(label.Forward(), facing), 1.0f, 1e-5f);

  // The label starts 1 above the counter and rises 3, hence the height of 4.
  const Vec3 end = RiseEnd();
  EXPECT_NEAR(glm::length(end - (counter + Vec3(0, 4, 0))), 0.0f, 1e-4f) << "no drift: straight up";
  EXPECT_TRUE(ShownLabels().empty());
  EXPECT_EQ(labels->QueuedCount(), 1u);
}

TEST_F(SellerTest, EachPaymentCreditsItsAmountAndShowsItWithItsOwnDrift) {
  LoadSellers();
  const Vec3 counter = driftSeller->transform().Position();
  // This seller is turned by 90 degrees, so its right differs from the world's x axis and a drift
  // along world x would fail the cross product check.
  const Vec3 right = driftSeller->transform().Right();
  const struct {
    int amount;
    const char* text;
  } cases[] = {{250, "250"}, {250, "250"}, {-20, "-20"}, {1500, "1500"}};
  // The running balance goes 250, 500, 480, 1980, so a negative amount is subtracted. The first
  // two amounts are equal so that their drifts can be compared without the amount playing a part.
  std::vector<float> drifts;
  int expected = 0;
  for (const auto& c : cases) {
    driftSeller->amountToSell = c.amount;
    driftSeller->AddDolars();
    expected += c.amount;
    EXPECT_EQ(changes.back(), expected);
    EXPECT_EQ(ShownLabels().back()->GetText(), c.text);
    // RiseEnd also runs the clock past the label's lifetime, so the next round starts with none on
    // show. Subtracting the undrifted end point leaves the sideways part, whose dot product with
    // `right` is its signed length.
    const Vec3 drift = RiseEnd() - (counter + Vec3(0, 4, 0));
    EXPECT_NEAR(glm::length(glm::cross(drift, right)), 0.0f, 1e-4f) << "sideways along the seller's right";
    EXPECT_LE(std::abs(glm::dot(drift, right)), 2.0f + 1e-4f);
    drifts.push_back(glm::dot(drift, right));
  }
  EXPECT_EQ(changes.size(), 4u);
  EXPECT_NE(drifts[0], drifts[1]) << "a fresh drift for every number";
}

TEST_F(SellerTest, PaymentsFaceTheCurrentMainCameraSalesTheOneFromTheStart) {
  LoadSellers();
  // The main camera changes after the scene has loaded, so a camera remembered from the start and
  // one looked up now give different directions.
  camera->SetMain(false);
  GameObject* other = Create("Other camera");
  other->transform().SetPosition({30, 2, 0});
  other->transform().SetEulerAngles({0, -90, 0});
  other->AddComponent<Camera>()->SetMain(true);
  const auto facesTarget = [](const Transform& label, const Transform& view) {
    const Vec3 target = view.Position() + view.Forward() * 500.0f;
    // A dot product above 0.9999 allows a deviation of about 0.8 degrees.
    return glm::dot(label.Forward(), glm::normalize(target - label.Position())) > 0.9999f;
  };

  seller->AddDolars();
  EXPECT_TRUE(facesTarget(ShownLabels().back()->transform(), other->transform()));
  // Lets the payment's label disappear, so the single label counted below can only come from the
  // sale.
  Simulate(1.1f);
  Give(iron, 1);
  Enter(seller);
  Simulate(0.5f);
  ASSERT_EQ(ShownLabels().size(), 1u);
  EXPECT_TRUE(facesTarget(ShownLabels().back()->transform(), camera->transform()));
}

TEST_F(SellerTest, TheFloatingImageSellerPaysOnlyWhenTheIconReachesTheCounter) {
  LoadSellers();
  Give(iron, 2);
  Enter(imageSeller);
  std::vector<int> credits;
  // Stays -1 until the iron pool first has an item queued, so it keeps the first landing and
  // ignores the second.
  int landedAt = -1;
  for (int frame = 1; frame <= 120; ++frame) {
    const std::size_t credited = changes.size();
    Step();
    if (landedAt < 0 && iron->QueuedCount() > 0) landedAt = frame;
    if (changes.size() > credited) credits.push_back(frame);
  }
  EXPECT_NEAR(landedAt, 30, 1) << "the item lands after its 0.5 s throw";
  ASSERT_EQ(credits.size(), 2u);
  // The icon sets off when the item lands, so the first credit comes near 30 + 36 = 66. The second
  // follows one 15-frame sell interval later, well inside the 120 frames.
  EXPECT_NEAR(credits[0], 30 + 36, 2) << "then its icon flies 1.5 d = 0.6 s";
  EXPECT_NEAR(credits[1] - credits[0], 15, 1);
  EXPECT_EQ(changes, (std::vector<int>{3, 6}));
  EXPECT_EQ(scorePool->QueuedCount(), 2u);
}

}  // namespace
