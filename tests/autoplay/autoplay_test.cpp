#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Vantelo/DataAssets/MovementDataSO.h"
#include "Vantelo/InventoryManager.h"
#include "Vantelo/Pickables/PickableSourceSpawner.h"
#include "Vantelo/Pools/PickablePoolerSO.h"
#include "autoplay/Autoplayer.h"
#include "economy/EconomyRecorder.h"
#include "helicopter_factory/StockBoard/StockUIHelicopter.h"
#include "helicopter_factory/Tutorial/TutorialTargetUpdater.h"
#include "platform/physics/Collider.h"
#include "platform/input/InputSystem.h"
#include "platform/persistence/Files.h"
#include "platform/persistence/KeyValueStore.h"
#include "tests/support/EngineFixture.h"
#include "tests/helicopter_factory/HelicopterGameFixture.h"

using namespace platform;
using testing_support::TempDir;

namespace {

/// The game as it starts, through the boot scene and the real data under assets/, played by the bot
/// with the economy recorder keeping the books.
class AutoplayTest : public HelicopterGameFixture {
 protected:

  void Play(uint64_t seed = 0) {
    recorder = &engine().AddSystem(std::make_unique<economy::EconomyRecorder>(engine(), 600));
    bot = &engine().Input().SetPointerSource(std::make_unique<autoplay::Autoplayer>(engine(), seed));
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
  }
  bool Loaded(const char* scene) { return engine().Scenes().SceneByName(scene) != nullptr; }
  /// Steps until `done` holds or `seconds` have passed; whether it held.
  template <class F>
  bool RunUntil(F done, float seconds) {
    while (engine().Now() < seconds) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  /// Every invariant held; the broken ones' details otherwise.
  std::string Broken() {
    recorder->Finish();
    std::string broken;
    for (const auto& v : recorder->Checks().Verdicts(recorder->Ledger(), log().Count(LogLevel::Error), ""))
      if (!v.ok) broken += std::string(v.name) + ": " + v.detail + "\n";
    return broken;
  }

  economy::EconomyRecorder* recorder = nullptr;
  autoplay::Autoplayer* bot = nullptr;
};

TEST_F(AutoplayTest, FromAFreshSaveTheBotSellsAHelicopterInEitherYardAndFollowsTheTutorialInTheFirst) {
  for (const int level : {1, 2}) {
    SCOPED_TRACE(level);
    if (level == 2) {
      Restart();
      std::filesystem::remove(DataDir() / "gamedata.json");  // a fresh save, in the second yard
      engine().Prefs().SetInt("SavedScene", 2);
    }
    Play();
    const auto& books = recorder->Ledger();
    ASSERT_TRUE(RunUntil([&] { return books.HelicoptersSold() >= 1; }, 240)) << "no sale in 240 s";
    EXPECT_TRUE(Loaded(level == 1 ? "Level1" : "Level2"));
    EXPECT_EQ(books.Opening(), 0);
    EXPECT_GT(books.Income(), 0);
    // Its money goes on what it can afford: the new area's 30 and the upgrades of 1000.
    ASSERT_TRUE(RunUntil([&] { return books.Spending() >= 2030; }, engine().Now() + 30)) << books.Spending();
    EXPECT_EQ(books.UnlocksPaid(), 1);
    if (level == 1) {
      // The arrow has led it from the iron to the upgrade area, its last target.
      const auto* guide = engine().FindObjectOfType<TutorialTargetUpdater>();
      ASSERT_NE(guide, nullptr);
      EXPECT_FALSE(guide->Enabled()) << "the guide stopped at target " << guide->currentTutorialIndex;
    }
    EXPECT_EQ(bot->Stats().abandoned, 0);
    EXPECT_GT(bot->Stats().taps, 0);
    EXPECT_EQ(Broken(), "");
  }
}

TEST_F(AutoplayTest, OverManySalesTheScenesHoldNoMoreObjectsAndItemsThanAfterTheFirstFew) {
  // Sale after sale in one yard, what the scenes hold is what the yard shows, not what it has sold:
  // a sold customer, the boxes a helicopter took and the helicopter itself all go. Counted at each
  // sale, when the stations' racks hold a whole helicopter's boxes, so the moments compare.
  Play();
  struct AtSale {
    int level;
    std::size_t objects;
    int items;
  };
  std::vector<AtSale> sales;
  int sold = 0;
  constexpr int kSalesInTheLastYard = 14;
  auto enough = [&] {
    if (recorder->Ledger().HelicoptersSold() != sold) {
      sold = recorder->Ledger().HelicoptersSold();
      sales.push_back({recorder->Ledger().Level(), engine().ObjectCount(), recorder->Checks().LastWhereabouts().InPlay()});
    }
    return std::count_if(sales.begin(), sales.end(), [&](const AtSale& s) { return s.level == sales.back().level; }) >=
           kSalesInTheLastYard;
  };
  ASSERT_TRUE(RunUntil(enough, 1800)) << sales.size() << " sales in 1800 s";
  std::vector<AtSale> yard;
  for (const AtSale& s : sales)
    if (s.level == sales.back().level) yard.push_back(s);
  // The first sales of a yard still see it fill up (areas open, pools fill); from the fourth on it is
  // steady. A helicopter's boxes alone are about 150 objects, a customer a dozen.
  std::size_t objects = 0;
  int items = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    objects = std::max(objects, yard[i].objects);
    items = std::max(items, yard[i].items);
  }
  for (std::size_t i = 4; i < yard.size(); ++i) {
    SCOPED_TRACE("sale " + std::to_string(i + 1) + " in level " + std::to_string(yard[i].level));
    EXPECT_LE(yard[i].objects, objects + 40);
    EXPECT_LE(yard[i].items, items + 20);
  }
  EXPECT_EQ(Broken(), "");
}

/// The guide moves on whenever the worker comes near its target: a bot that reaches the iron before
/// the forklift's first load waits for it there rather than walking empty-handed through every step
/// of the tutorial, and is carrying iron within the first twenty seconds.
TEST_F(AutoplayTest, BeforeTheFirstLoadTheBotWaitsForIronInsteadOfFollowingTheArrowEmptyHanded) {
  Play();
  ASSERT_TRUE(RunUntil([&] { return engine().Find("Worker") != nullptr; }, 2));
  auto* worker = engine().Find("Worker")->GetComponent<Vantelo::InventoryManager>();
  ASSERT_TRUE(RunUntil([&] { return worker->Visible().Count() > 0; }, 20)) << "no iron in the first 20 s";
  EXPECT_EQ(bot->Stats().tasks[static_cast<int>(autoplay::TaskKind::FollowArrow)], 0)
      << "arrow steps walked with empty hands";
}

TEST_F(AutoplayTest, AWorkerFasterThanAZoneIsWideStillStandsWhereItMeansAndNeverStraysIntoAnItemSeller) {
  // About 170 engineer upgrades on: the worker walks more than a unit in a physics step.
  Play(3);
  auto* movement = engine().Assets().LoadAsset<Vantelo::DataAssets::MovementDataSO>("data/WorkerMovement.json");
  ASSERT_NE(movement, nullptr);
  movement->SideMoveSpeed = movement->ForwardMoveSpeed = 55;
  const auto& books = recorder->Ledger();
  ASSERT_TRUE(RunUntil([&] { return books.HelicoptersSold() >= 4; }, 300)) << "only " << books.HelicoptersSold() << " sold";
  EXPECT_EQ(books.ItemIncome(), 0) << "the worker walked into an item seller";
  EXPECT_EQ(bot->Stats().abandoned, 0);
  EXPECT_EQ(Broken(), "");
}

TEST_F(AutoplayTest, TheBotPaysForTheNextYardWhenNothingElseIsCheaperAndPlaysOnThere) {
  // Every upgrade costs more than the 10000 of the next yard.
  ASSERT_TRUE(Files::WriteAllText(DataDir() / "gamedata.json",
                                  R"({"keys":["money","newAreaUnlock","engineerSpeedLvl","machineSpeedLvl","incomeAmountLvl"],
                                      "values":[10500,30,11,3,11]})"));
  Play(5);
  const auto& books = recorder->Ledger();
  ASSERT_TRUE(RunUntil([&] { return Loaded("Level2"); }, 60)) << "the bot did not pay for the next yard";
  EXPECT_FALSE(Loaded("Level1"));
  EXPECT_EQ(books.UnlocksPaid(), 1);
  EXPECT_EQ(books.Spending(), 10000);
  ASSERT_TRUE(RunUntil([&] { return books.HelicoptersSold() >= 1; }, engine().Now() + 240)) << "no sale in the second yard";
  EXPECT_EQ(books.Level(), 2);
  EXPECT_EQ(Broken(), "");
}

TEST_F(AutoplayTest, AWorkerWithOneSpareIronBesideTheIronItKeepsFetchesMoreToMakeTheBoxTheBoardNeeds) {
  // The second yard from a fresh save, once the forklift has set its first load down.
  engine().Prefs().SetInt("SavedScene", 2);
  engine().Scenes().ReadBuildOrder();
  ASSERT_NE(engine().Scenes().Load(0), nullptr);
  Vantelo::Pickables::PickableCollectorBase* pile = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        GameObject* pickUp = engine().Find("Iron Pick-up");
        auto* collector = pickUp ? pickUp->GetComponent<Vantelo::Pickables::PickableSourceCollector>() : nullptr;
        auto* trigger = pickUp ? pickUp->GetComponent<Collider>() : nullptr;
        pile = collector ? collector->Source() : nullptr;
        return pile && trigger && trigger->InWorld() && pile->SpawnedCount() >= 10;
      },
      60))
      << "no iron delivered";

  // The board lacks one blue box, the one colour no box is on its way for: the worker carries two of
  // each other colour (the next helicopter's) and five irons, four of them kept to call the forklift.
  auto* board = engine().FindObjectOfType<StockUIHelicopter>();
  ASSERT_NE(board, nullptr);
  board->greenBoxCount = board->Total(Vantelo::Pickables::BoxTypes::Green);
  board->orangeBoxCount = board->Total(Vantelo::Pickables::BoxTypes::Orange);
  board->pinkBoxCount = board->Total(Vantelo::Pickables::BoxTypes::Pink);
  board->redBoxCount = board->Total(Vantelo::Pickables::BoxTypes::Red);
  const int blueTotal = board->Total(Vantelo::Pickables::BoxTypes::Blue);
  ASSERT_GE(blueTotal, 1);
  board->blueBoxCount = blueTotal - 1;
  auto* worker = engine().Find("Worker")->GetComponent<Vantelo::InventoryManager>();
  auto pool = [&](const char* path) { return engine().Assets().LoadAsset<Vantelo::Pools::PickablePoolerSO>(path); };
  for (const char* kind : {"data/boxes/GreenBoxPool.json", "data/boxes/OrangeBoxPool.json", "data/boxes/PinkBoxPool.json",
                           "data/boxes/RedBoxPool.json"})
    for (int i = 0; i < 2; ++i) worker->Invisible().AddPickable(*pool(kind)->TakeFromPool());
  for (int i = 0; i < 5; ++i) worker->AddPickable(*pool("data/IronPool.json")->TakeFromPool());

  engine().Input().SetPointerSource(std::make_unique<autoplay::Autoplayer>(engine(), 7));
  EXPECT_TRUE(RunUntil([&] { return board->blueBoxCount == blueTotal; }, engine().Now() + 60))
      << "the blue box never came; the worker carries " << worker->Visible().Count() << " items, " << pile->SpawnedCount()
      << " irons on the pile";
}

}  // namespace
