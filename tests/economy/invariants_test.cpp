#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/InventoryManager.h"
#include "Vantelo/Pickables/Pickable.h"
#include "Vantelo/Pools/PickablePoolerSO.h"
#include "autoplay/Autoplayer.h"
#include "economy/EconomyLedger.h"
#include "economy/EconomyRecorder.h"
#include "economy/Invariants.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerSource.h"
#include "platform/persistence/Files.h"
#include "platform/routine/Waits.h"
#include "platform/tween/Tween.h"
#include "tests/support/EngineFixture.h"
#include "tests/helicopter_factory/HelicopterGameFixture.h"

using namespace platform;

namespace {

/// Schedules a call far in the future every frame: delayed calls pile up.
class DelayedCallLeak : public Component {
 public:
  void OnUpdate() override { engine().CallLater(1e6f, [] {}, this); }
};

/// Ten times a second starts a tween that never ends: live tweens pile up.
class TweenLeak : public Component {
 public:
  void OnUpdate() override {
    if (++frames_ % 6 == 0) Tween::FloatTo(value_, 1, 1e6f).SetTarget(*this);
  }

 private:
  int frames_ = 0;
  float value_ = 0;
};

/// Ten times a second starts a routine that waits for ever: running routines pile up.
class RoutineLeak : public Component {
 public:
  void OnUpdate() override {
    if (++frames_ % 6 == 0) engine().StartRoutine(*this, Forever());
  }

 private:
  static Routine Forever() { co_await WaitUntil([] { return false; }); }
  int frames_ = 0;
};

/// The bot plays the first yard from a fresh save for four simulated minutes while one thing goes
/// wrong at one moment; the invariants must name it, and only it.
class InvariantsTest : public HelicopterGameFixture {
 protected:

  std::vector<economy::Verdict> Play(double breakAt, const std::function<void()>& breakIt, double seconds = 240) {
    auto& recorder = engine().AddSystem(std::make_unique<economy::EconomyRecorder>(engine(), seconds));
    engine().Input().SetPointerSource(std::make_unique<autoplay::Autoplayer>(engine(), 1));
    engine().Scenes().ReadBuildOrder();
    EXPECT_NE(engine().Scenes().Load(0), nullptr);
    bool broken = false;
    while (engine().Now() < seconds) {
      if (!broken && engine().Now() >= breakAt) {
        breakIt();
        broken = true;
      }
      Step();
    }
    recorder.Finish();
    return recorder.Checks().Verdicts(recorder.Ledger(), log().Count(LogLevel::Error), "");
  }
  Vantelo::DataAssets::SaveableRuntimeIntVariable* Money() {
    return engine().Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json");
  }
  Vantelo::InventoryManager* Worker() { return engine().Find("Worker")->GetComponent<Vantelo::InventoryManager>(); }
};

TEST_F(InvariantsTest, EachBrokenRuleIsReportedByItsOwnInvariantWithWhatBrokeAndWhen) {
  const struct {
    const char* broken;
    const char* says;
    double at;
    std::function<void()> breakIt;
  } cases[] = {
      // Money from nowhere: none of the game's points pays it.
      {"moneyBalances", "first off by 500 at 90", 90, [this] { Money()->SetRuntimeValue(Money()->RuntimeValue() + 500); }},
      // Money gone to nowhere, before any was earned.
      {"moneyBalances", "first off by -40 at 20", 20, [this] { Money()->SetRuntimeValue(-40); }},
      // An iron in its pool and in the worker's hands at once.
      {"pickablesInOnePlace", "is in 2 places at once: its pool, a carrier", 30,
       [this] {
         auto* irons = engine().Assets().LoadAsset<Vantelo::Pools::PickablePoolerSO>("data/IronPool.json");
         Vantelo::Pickables::Pickable* iron = irons->TakeFromPool();
         iron->ReleasePool();
         Worker()->Invisible().AddPickable(*iron);
       }},
      {"delayedCallsBounded", "typically in the last", 1,
       [this] { Create("Leak")->AddComponent<DelayedCallLeak>(); }},
      {"tweensBounded", "typically in the last", 1, [this] { Create("Leak")->AddComponent<TweenLeak>(); }},
      {"routinesBounded", "typically in the last", 1, [this] { Create("Leak")->AddComponent<RoutineLeak>(); }},
      {"noErrors", "1 error logged", 50, [] { Log::Error("a part went missing"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.broken);
    SCOPED_TRACE(c.says);
    Restart();
    std::filesystem::remove(DataDir() / "gamedata.json");
    std::filesystem::remove(DataDir() / "prefs.json");
    const auto verdicts = Play(c.at, c.breakIt);
    for (const economy::Verdict& v : verdicts) {
      EXPECT_EQ(v.ok, std::string(v.name) != c.broken) << v.name << ": " << v.detail;
      if (!v.ok) {
        EXPECT_NE(v.detail.find(c.says), std::string::npos) << v.detail;
      }
    }
  }
}

TEST_F(InvariantsTest, AYardThatStandsStillForTenMinutesBreaksYardProgressesAndOnlyThat) {
  // The bot sells its first helicopter and pays for what it can, then its player walks away.
  const auto verdicts = Play(
      150,
      [this] {
        auto& silent = engine().Input().SetPointerSource(std::make_unique<ProgrammaticPointerSource>());
        silent.Release(Vec2(0));
      },
      780);
  for (const economy::Verdict& v : verdicts) {
    EXPECT_EQ(v.ok, std::string(v.name) != "yardProgresses") << v.name << ": " << v.detail;
    if (std::string(v.name) == "yardProgresses") {
      EXPECT_NE(v.detail.find("no sale and no purchase from 1"), std::string::npos) << v.detail;
      EXPECT_NE(v.detail.find("to the end at 780.0 s, more than 600.0 s"), std::string::npos) << v.detail;
    }
  }
}

TEST_F(InvariantsTest, ItemsSoldAtTheItemSellersAreIncomeOnTheirOwnPointsAndTheBooksBalance) {
  auto& recorder = engine().AddSystem(std::make_unique<economy::EconomyRecorder>(engine(), 120));
  engine().Input().SetPointerSource(std::make_unique<autoplay::Autoplayer>(engine(), 1));
  engine().Scenes().ReadBuildOrder();
  ASSERT_NE(engine().Scenes().Load(0), nullptr);
  auto stepFor = [this](double seconds) {
    for (const double until = engine().Now() + seconds; engine().Now() < until;) Step();
  };
  stepFor(60);
  // The player takes over from the bot, and walks (is set) into each item seller with a load.
  auto& still = engine().Input().SetPointerSource(std::make_unique<ProgrammaticPointerSource>());
  still.Release(Vec2(0));
  stepFor(0.5);
  const auto& books = recorder.Ledger();
  const int64_t sales = books.Income(), moneyBefore = Money()->RuntimeValue();
  auto* irons = engine().Assets().LoadAsset<Vantelo::Pools::PickablePoolerSO>("data/IronPool.json");
  auto* greens = engine().Assets().LoadAsset<Vantelo::Pools::PickablePoolerSO>("data/boxes/GreenBoxPool.json");
  int64_t worth = 0;
  for (const char* seller : {"Seller", "Icon Seller"}) {
    SCOPED_TRACE(seller);
    for (auto* pool : {irons, greens, irons}) {
      if (Worker()->Visible().Count() >= Worker()->Visible()._rowColumnHeight.GetCapacity()) break;  // the bot's load sells too
      Vantelo::Pickables::Pickable* item = pool->TakeFromPool();
      ASSERT_NE(item, nullptr);
      Worker()->AddPickable(*item);
    }
    for (const auto& [kind, stack] : Worker()->Visible().Pickables())
      for (const auto& item : stack)
        if (item) worth += item->GetSellValue();
    engine().Find("Worker")->transform().SetPosition(engine().Find(seller)->transform().Position() * Vec3(1, 0, 1));
    stepFor(5);  // every item thrown and landed, every icon at the counter
    EXPECT_EQ(Worker()->Visible().Count(), 0);
    engine().Find("Worker")->transform().SetPosition(Vec3(0, 0, 0));
    stepFor(0.5);
  }
  EXPECT_GT(worth, 0);
  EXPECT_EQ(books.ItemIncome(), worth);
  EXPECT_EQ(books.Income() - sales, worth);
  EXPECT_EQ(Money()->RuntimeValue() - moneyBefore, worth);
  recorder.Finish();
  for (const economy::Verdict& v : recorder.Checks().Verdicts(books, log().Count(LogLevel::Error), ""))
    if (std::string(v.name) == "moneyBalances") {
      EXPECT_TRUE(v.ok) << v.detail;
    }
}

/// A pool that keeps whatever it is handed, past its maximum: the fault that the pool bounds are for.
class OverfullPool : public Vantelo::Pools::PickablePoolerSO {
 public:
  explicit OverfullPool(int maxSize) {
    _maxSize = maxSize;
    Prewarm();  // its queue, empty
  }
  void Keep(Vantelo::Pickables::Pickable& item) {
    item.SetPool(this);
    item.gameObject().SetActive(false);
    pooledObjectQueue->Push(Ref<Vantelo::Pickables::Pickable>(&item));
  }
};

/// The invariants over a yard of idle copies in one pool, checked as the simulator checks.
class PoolInvariantsTest : public HelicopterGameFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto made = std::make_unique<OverfullPool>(MaxSize());
    pool = made.get();
    engine().Assets().Add("data/Overfull.json", std::move(made));
  }
  /// The pool's maximum of idle copies.
  virtual int MaxSize() const { return 2; }
  void Keep(int copies) {
    for (int i = 0; i < copies; ++i) pool->Keep(*Create("Copy")->AddComponent<Vantelo::Pickables::Pickable>());
  }
  /// The verdicts on the checks so far.
  std::vector<economy::Verdict> Judge() { return invariants.Verdicts(ledger, 0, ""); }

  OverfullPool* pool = nullptr;
  economy::Invariants invariants;
  economy::EconomyLedger ledger;
};

class GrowingPoolInvariantsTest : public PoolInvariantsTest {
  int MaxSize() const override { return 1000; }
};

void ExpectOnlyPoolsBroken(const std::vector<economy::Verdict>& verdicts, const std::string& says) {
  for (const economy::Verdict& v : verdicts) {
    EXPECT_EQ(v.ok, std::string(v.name) != "poolsBounded") << v.name << ": " << v.detail;
    if (!v.ok) {
      EXPECT_NE(v.detail.find(says), std::string::npos) << v.detail;
    }
  }
}

TEST_F(PoolInvariantsTest, APoolKeepingMoreThanItsMaximumPlusOneBreaksPoolsBounded) {
  Keep(3);  // its maximum + 1: still sound
  invariants.Check(engine());
  for (const economy::Verdict& v : Judge()) EXPECT_TRUE(v.ok) << v.name << ": " << v.detail;
  Keep(1);
  Step();
  invariants.Check(engine());
  ExpectOnlyPoolsBroken(Judge(), "data/Overfull.json keeps 4 idle copies, more than its 2 + 1");
}

TEST_F(GrowingPoolInvariantsTest, IdleCopiesThatGrowOverTheRunBreakPoolsBounded) {
  for (int check = 0; check < 32; ++check) {
    Keep(10);
    invariants.Check(engine());
  }
  ExpectOnlyPoolsBroken(Judge(), "typically in the last");
}

}  // namespace
