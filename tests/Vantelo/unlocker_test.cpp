/*
 * Checks a gate that is paid for with money or iron and reveals an area once its price is met.
 * With money, a standing worker who enters starts a count-up that moves the wallet into the price
 * step by step; leaving stops it and keeps what was paid. With iron, SpendIron adds one unit per
 * call. Tests call Load first, set the wallet, then Enter, step frames and read the label, bar,
 * balance and `probe->hits`, which counts unlocks. The restore tests repeat this across an engine
 * restart or a scene reload, with the payment held in a saved variable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/Vantelo/SpendingFixture.h"

using namespace platform;

namespace {

class UnlockerTest : public SpendingFixture {
 protected:
  // Call this after setting the opening balance, or that write is recorded as well and may look
  // like the wallet rising.
  void Record() {
    money->ValueChanged.Add([this](int v) { wallet.push_back(v); });
  }
  /// Steps until the count-up has ended; returns the seconds it ran, or -1 after `limit` seconds.
  float RunCountUp(float limit = 10) {
    int frames = 0;
    // The check comes before the step, so a count-up of zero length returns 0 rather than one
    // frame.
    while (unlocker->SpendingTween().IsAlive()) {
      if (frames * kFrame > limit) return -1;
      Step();
      ++frames;
    }
    return frames * kFrame;
  }
  // Read from back to front, the balances must not fall: 70, 40, 40 passes and 40, 70 fails. An
  // empty record passes too, so callers that expect payments check for them separately.
  bool WalletNeverRose() const { return std::is_sorted(wallet.rbegin(), wallet.rend()); }

  std::vector<int> wallet;
};

// One wallet against one price. `kept` is `holding` minus `paid`, `text` is the price still owed,
// and `fill` is the paid share, with a price of 0 counting as full.
struct CountUpCase {
  const char* name;
  int price;
  int holding;
  float seconds;  // of the count-up
  int paid;
  int kept;
  const char* text;
  float fill;
  bool unlocks;
};

// GoogleTest finds this overload by argument type and prints the case name in its messages instead
// of the raw bytes.
void PrintTo(const CountUpCase& c, std::ostream* os) { *os << c.name; }

class UnlockerCountUpTest : public UnlockerTest, public ::testing::WithParamInterface<CountUpCase> {};

TEST_P(UnlockerCountUpTest, CountsTheWalletIntoThePriceOverItsShareOfTheDuration) {
  const CountUpCase& c = GetParam();
  Load({.price = c.price, .seconds = 2});
  EXPECT_EQ(label->GetText(), std::to_string(c.price));  // the full price before any payment
  // A price of 0 has no share to compute, so its bar is full from the start although the gate is
  // still locked.
  EXPECT_FLOAT_EQ(bar->FillAmount(), c.price > 0 ? 0.0f : 1.0f);
  money->SetRuntimeValue(c.holding);
  Record();
  Enter();
  // The duration is the target's share of the full time: 30 of 100 over 2 s gives 0.6 s. No frame
  // has been stepped yet, so Enter itself starts the count-up.
  EXPECT_NEAR(unlocker->SpendingTween().DurationSeconds(), c.seconds, 1e-5f);
  const float ran = RunCountUp();
  ASSERT_GE(ran, 0.0f);
  // Frames are whole steps, so the measured time can run slightly past the exact duration.
  EXPECT_NEAR(ran, c.seconds, 2 * kFrame);
  EXPECT_EQ(unlocker->CollectedResource(), c.paid);
  EXPECT_EQ(money->RuntimeValue(), c.kept);
  EXPECT_EQ(label->GetText(), c.text);
  EXPECT_NEAR(bar->FillAmount(), c.fill, 1e-6f);
  EXPECT_EQ(probe->hits, c.unlocks ? 1 : 0);
  EXPECT_EQ(area->ActiveSelf(), c.unlocks);
  EXPECT_EQ(unlocker->CanWork(), !c.unlocks);
  EXPECT_TRUE(WalletNeverRose());
  if (c.paid > 0) {
    // The smallest payment here is 30, so more than 20 writes means fewer than 2 units per write
    // on average.
    EXPECT_GT(wallet.size(), 20u) << "debited in steps, not at once";
  }
}

// The lambda turns each name into part of the test name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnlockerCountUpTest,
    ::testing::Values(CountUpCase{"MoreThanThePrice", 100, 250, 2.0f, 100, 150, "0", 1.0f, true},
                      CountUpCase{"ExactlyThePrice", 100, 100, 2.0f, 100, 0, "0", 1.0f, true},
                      CountUpCase{"PartOfThePrice", 100, 30, 0.6f, 30, 0, "70", 0.3f, false},
                      CountUpCase{"NoMoney", 100, 0, 0.0f, 0, 0, "100", 0.0f, false},
                      CountUpCase{"ADebtPaysNothing", 100, -50, 0.0f, 0, -50, "100", 0.0f, false},
                      CountUpCase{"AFreeGateOpensAtOnce", 0, 40, 0.0f, 0, 40, "0", 1.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnlockerTest, APartialPaymentStaysAndTheNextVisitRunsTheFullDurationToThePrice) {
  Load({.price = 100, .seconds = 2});
  money->SetRuntimeValue(30);
  Enter();
  RunCountUp();
  EXPECT_EQ(unlocker->CollectedResource(), 30);
  Leave();
  // The worker has already left, so this new money must stay untouched for the whole second that
  // follows.
  money->SetRuntimeValue(200);
  Simulate(1.0f);
  EXPECT_EQ(label->GetText(), "70");
  Enter();
  EXPECT_NEAR(unlocker->SpendingTween().DurationSeconds(), 2.0f, 1e-5f);  // the target is the whole price
  RunCountUp();
  EXPECT_EQ(unlocker->CollectedResource(), 100);
  // Only the 70 still owed is taken from the 200, although the count-up runs for the full 2 s.
  EXPECT_EQ(money->RuntimeValue(), 130);
  EXPECT_EQ(probe->hits, 1);
}

TEST_F(UnlockerTest, PaidOverSeveralVisitsEachWithLessThanIsOwedItKeepsEveryPart) {
  Load({.price = 100, .seconds = 2});
  const struct {
    int holding;
    float seconds;  // the count-up runs to the whole amount paid so far: its share of the 2 s
    int paid;
    const char* text;
    int kept;
  } visits[] = {
      {30, 0.6f, 30, "70", 0},
      {20, 1.0f, 50, "50", 0},  // less than the 70 still owed
      {10, 1.2f, 60, "40", 0},
      {0, 1.2f, 60, "40", 0},  // empty-handed: a count-up that spends nothing and loses nothing
      {100, 2.0f, 100, "0", 60},
  };
  // The paid amount carries over from row to row, so the order matters. In the last row 60 is
  // already paid and 100 is held: the target stops at the price, 40 is taken and 60 stays.
  for (const auto& v : visits) {
    SCOPED_TRACE(v.holding);
    money->SetRuntimeValue(v.holding);
    Enter();
    EXPECT_NEAR(unlocker->SpendingTween().DurationSeconds(), v.seconds, 1e-5f);
    RunCountUp();
    Leave();
    Simulate(0.5f);
    EXPECT_EQ(unlocker->CollectedResource(), v.paid);
    EXPECT_EQ(label->GetText(), v.text);
    EXPECT_NEAR(bar->FillAmount(), v.paid / 100.0f, 1e-6f);
    EXPECT_EQ(money->RuntimeValue(), v.kept);
  }
  EXPECT_EQ(probe->hits, 1);
}

TEST_F(UnlockerTest, LeavingMidwayKeepsWhatWasCountedAndTheRestOfTheWallet) {
  Load({.price = 100, .seconds = 2});
  money->SetRuntimeValue(250);
  Enter();
  Simulate(1.0f);
  Leave();
  const int paid = unlocker->CollectedResource();
  // Half of the 2 s has run, so about half the price is paid; the wide range leaves room for
  // stepping.
  EXPECT_GT(paid, 40);
  EXPECT_LT(paid, 60);
  EXPECT_FALSE(unlocker->SpendingTween().IsAlive());
  Simulate(2.0f);
  EXPECT_EQ(unlocker->CollectedResource(), paid);
  EXPECT_EQ(money->RuntimeValue(), 250 - paid);
  EXPECT_EQ(label->GetText(), std::to_string(100 - paid));
  EXPECT_EQ(probe->hits, 0);

  Enter();
  RunCountUp();
  // Both visits together take exactly the price, 250 - 100, wherever the first one was cut off.
  EXPECT_EQ(money->RuntimeValue(), 150);
  EXPECT_EQ(probe->hits, 1);
}

TEST_F(UnlockerTest, PaysOnlyOnceTheWorkerStandsStillAndMovingOnDoesNotStopIt) {
  Load({.price = 100, .seconds = 2});
  money->SetRuntimeValue(250);
  // Set before Enter, so the worker arrives moving and entering alone must not start the payment.
  Move();
  Enter();
  Simulate(1.0f);
  EXPECT_EQ(unlocker->CollectedResource(), 0);
  EXPECT_FALSE(unlocker->SpendingTween().IsAlive());
  Stop();
  Simulate(0.15f);  // the next poll
  EXPECT_TRUE(unlocker->SpendingTween().IsAlive());
  Move();
  // Longer than the whole 2 s count-up, so a payment that goes on while the worker moves can
  // finish.
  Simulate(2.5f);
  EXPECT_EQ(unlocker->CollectedResource(), 100);
  EXPECT_EQ(money->RuntimeValue(), 150);
}

TEST_F(UnlockerTest, ACarrierWithoutAWalletNeverPays) {
  Load({});
  money->SetRuntimeValue(250);
  // Removed before Enter, so the gate meets a carrier with no wallet from the first contact.
  engine().DestroyImmediate(*spender);
  Enter();
  Simulate(1.0f);
  EXPECT_FALSE(unlocker->SpendingTween().IsAlive());
  EXPECT_EQ(money->RuntimeValue(), 250);
  Leave();
}

TEST_F(UnlockerTest, NothingHappensAfterUnlocking) {
  Load({.price = 100, .seconds = 1});
  money->SetRuntimeValue(100);
  Enter();
  RunCountUp();
  ASSERT_EQ(probe->hits, 1);
  money->SetRuntimeValue(500);
  Leave();
  Enter();
  Simulate(2.0f);
  for (int i = 0; i < 3; ++i) unlocker->SpendIron();  // a linked factory keeps delivering
  Leave();
  EXPECT_EQ(money->RuntimeValue(), 500);
  EXPECT_EQ(unlocker->CollectedResource(), 100);
  // The iron sent after the unlock is ignored, so the counter does not move at all.
  EXPECT_EQ(unlocker->IronCounter(), 0);
  EXPECT_EQ(label->GetText(), "0");
  EXPECT_EQ(probe->hits, 1);
}

TEST_F(UnlockerTest, AnIronPriceCountsDownThenSwitchesOffItsFactoryAndItself) {
  Load({.price = 15});
  GameObject* factory = engine().Find("Factory");
  // Linked by hand before the first delivery, since the last unit switches off the factory the
  // gate knows at that point.
  unlocker->pickableCollectorStockpiler = factory->GetComponent<Vantelo::Pickables::PickableCollectorBase>();
  std::vector<std::string> shown;
  for (int i = 0; i < 15; ++i) {
    unlocker->SpendIron();
    shown.push_back(label->GetText());
    // Index 6 is the seventh unit, so the bar stands at 7 of 15.
    if (i == 6) {
      EXPECT_NEAR(bar->FillAmount(), 7.0f / 15.0f, 1e-6f);
    }
    // The first 14 units must not unlock anything; the fifteenth does.
    if (i < 14) {
      EXPECT_EQ(probe->hits, 0);
    }
  }
  std::vector<std::string> expected;
  for (int left = 14; left >= 0; --left) expected.push_back(std::to_string(left));
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(probe->hits, 1);
  EXPECT_TRUE(area->ActiveSelf());
  EXPECT_FALSE(factory->ActiveSelf());
  EXPECT_FALSE(unlocker->Enabled());

  // Iron and money are both offered once more after the unlock: the counter stays at 15 and the
  // wallet at 100.
  unlocker->SpendIron();
  money->SetRuntimeValue(100);
  Enter();
  Simulate(1.0f);
  EXPECT_EQ(unlocker->IronCounter(), 15);
  EXPECT_EQ(money->RuntimeValue(), 100);
  EXPECT_EQ(probe->hits, 1);
}

/// The payment kept in a saved variable: what was paid, and the unlock, come back after a restart.
class UnlockerRestoreTest : public UnlockerTest {
 protected:
  /// Saves as quitting does, starts a new engine over the same data folder and loads the gate again.
  void RestartWith(const Gate& gate) {
    // The restart has to come first, because the gate must be loaded into the new engine for the
    // saved payment to reach it.
    Restart();
    Load(gate);
  }
};

TEST_F(UnlockerRestoreTest, APartPaymentComesBackAndTheNextVisitPaysOnlyTheRest) {
  const Gate gate{.price = 100, .seconds = 2, .saved = true};
  Load(gate);
  money->SetRuntimeValue(30);
  Enter();
  RunCountUp();
  Leave();
  ASSERT_EQ(unlocker->CollectedResource(), 30);

  RestartWith(gate);
  EXPECT_EQ(unlocker->CollectedResource(), 30);
  EXPECT_EQ(label->GetText(), "70");
  EXPECT_NEAR(bar->FillAmount(), 0.3f, 1e-6f);
  EXPECT_FALSE(area->ActiveSelf());
  EXPECT_TRUE(unlocker->CanWork());
  // The wallet comes back empty as well, so the 30 already paid is not handed back.
  EXPECT_EQ(money->RuntimeValue(), 0);

  money->SetRuntimeValue(200);
  Enter();
  RunCountUp();
  EXPECT_EQ(unlocker->CollectedResource(), 100);
  EXPECT_EQ(money->RuntimeValue(), 130);
  EXPECT_EQ(probe->hits, 1);
}

TEST_F(UnlockerRestoreTest, AnUnlockComesBackRevealedBeforeTheFirstFrameWithoutChargingOrCountingAgain) {
  const Gate gate{.price = 100, .seconds = 1, .saved = true};
  Load(gate);
  money->SetRuntimeValue(150);
  Enter();
  RunCountUp();
  ASSERT_FALSE(unlocker->CanWork());

  Restart();
  Load(gate);  // steps one frame: the save manager's restore runs before anything is drawn
  EXPECT_FALSE(unlocker->CanWork());
  EXPECT_TRUE(area->ActiveSelf());
  EXPECT_EQ(probe->hits, 1) << "the unlock's listeners reveal what it revealed, once";
  EXPECT_EQ(label->GetText(), "0");
  EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
  EXPECT_EQ(money->RuntimeValue(), 50);
  EXPECT_FALSE(unlocker->SpendingTween().IsAlive());
  EXPECT_EQ(engine().CountObjectsOfType<Vantelo::Pickables::PickableResource>(), 0) << "no payment visuals fly";

  // Listening starts after the restore, so an empty record means the visit wrote nothing to the
  // wallet, not even the same balance.
  Record();
  Enter();
  Simulate(2.0f);
  EXPECT_EQ(money->RuntimeValue(), 50);
  EXPECT_TRUE(wallet.empty());
  EXPECT_EQ(probe->hits, 1);
}

TEST_F(UnlockerRestoreTest, AnIronUnlockComesBackWithItsFactorySwitchedOff) {
  const Gate gate{.price = 15, .saved = true, .linkFactory = true};
  Load(gate);
  for (int i = 0; i < 7; ++i) unlocker->SpendIron();
  RestartWith(gate);
  // 7 of 15 units were delivered before the restart, so 8 are left, and the next loop delivers
  // exactly those.
  EXPECT_EQ(label->GetText(), "8");
  for (int i = 0; i < 8; ++i) unlocker->SpendIron();
  EXPECT_EQ(probe->hits, 1);

  RestartWith(gate);
  EXPECT_TRUE(area->ActiveSelf());
  // A switched-off factory shows here as a name that Find no longer returns.
  EXPECT_FALSE(engine().Find("Factory"));
  EXPECT_FALSE(unlocker->Enabled());
  EXPECT_EQ(label->GetText(), "0");
}

TEST_F(UnlockerRestoreTest, ASceneReloadedInTheSameRunKeepsItsUnlockOverAnOlderSave) {
  const Gate gate{.price = 15, .saved = true, .linkFactory = true};
  Load(gate);
  for (int i = 0; i < 15; ++i) unlocker->SpendIron();
  ASSERT_FALSE(unlocker->CanWork());

  // No save yet: the reloaded scene's save manager restores the default, older than the unlock.
  engine().Scenes().Unload(*engine().Scenes().SceneAt(0));
  // Same engine, new scene: the unlock can come only from the variable, which outlived the
  // unloaded scene.
  Load(gate);
  auto* paid = engine().Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/GatePaid.json");
  EXPECT_FALSE(unlocker->CanWork());
  EXPECT_TRUE(area->ActiveSelf());
  EXPECT_FALSE(engine().Find("Factory")) << "switched off although it linked itself after the restore";
  EXPECT_EQ(paid->RuntimeValue(), 15) << "the variable keeps the unlock for the next save";

  // Shows that the kept value really went into the save made on restart, and not just into memory.
  RestartWith(gate);
  EXPECT_FALSE(unlocker->CanWork());
  EXPECT_TRUE(area->ActiveSelf());
}

TEST_F(UnlockerRestoreTest, APriceLoweredSinceTheSaveIsPaidAndAFreeGateWaitsForItsVisit) {
  Load({.price = 100, .seconds = 1, .saved = true});
  money->SetRuntimeValue(60);
  Enter();
  RunCountUp();
  // 60 was paid towards 100 and the price is now 40, so the restore counts it as met. The label
  // stops at 0 instead of showing -20.
  RestartWith({.price = 40, .saved = true});
  EXPECT_FALSE(unlocker->CanWork());
  EXPECT_TRUE(area->ActiveSelf());
  EXPECT_EQ(label->GetText(), "0");

  // Nothing paid tells nothing: a free gate still opens only when the worker comes.
  Restart();
  // Must sit between the restart, which writes the save, and Load, which reads it; otherwise the
  // 60 paid earlier would come back.
  std::filesystem::remove(DataDir() / "gamedata.json");
  Load({.price = 0, .saved = true});
  // Comparing paid with price alone would accept 0 against 0, so a restore must also find that
  // something was paid.
  EXPECT_TRUE(unlocker->CanWork());
  EXPECT_FALSE(area->ActiveSelf());
}

class UnlockerEaseTest : public UnlockerTest, public ::testing::WithParamInterface<const char*> {};

// These eases leave the range between start and target. Past the target, a wallet of 30 would drop
// below 0; below the start, money would flow back and the wallet would rise.
TEST_P(UnlockerEaseTest, AnOvershootingEaseNeitherPaysPastTheTargetNorPaysBack) {
  Load({.price = 100, .seconds = 1, .ease = GetParam()});
  money->SetRuntimeValue(30);
  Record();
  Enter();
  RunCountUp();
  EXPECT_TRUE(WalletNeverRose());
  // Reading the minimum needs at least one recorded write, which the payment of 30 provides.
  EXPECT_GE(*std::min_element(wallet.begin(), wallet.end()), 0);
  EXPECT_EQ(unlocker->CollectedResource(), 30);
  Leave();

  money->SetRuntimeValue(220);
  // Setting 220 was itself recorded as a rise from 0, so it is dropped before the second count-up
  // is judged.
  wallet.clear();
  Enter();
  RunCountUp();
  EXPECT_TRUE(WalletNeverRose());
  // 30 was paid on the first visit, so 70 of the 220 is taken, with no extra lost to the
  // overshoot.
  EXPECT_EQ(money->RuntimeValue(), 150);
  EXPECT_EQ(probe->hits, 1);
}

INSTANTIATE_TEST_SUITE_P(Eases, UnlockerEaseTest,
                         ::testing::Values("OutBack", "InBack", "InOutBack", "OutElastic", "InElastic"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
