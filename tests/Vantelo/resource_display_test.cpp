/*
 * Checks how an earned amount reaches the player: an icon flies from the item's screen point to
 * the money icon, the balance rises when it lands, and the counter text and the icon's pulse
 * follow. Tests start this with PlayVisualization or write the money variable directly, advance
 * fixed frames, then compare the balances recorded in `changes`. A flight takes about 36 frames,
 * so a credit is expected only after stepping past that, unless the money icon is inactive and the
 * credit comes at once. The shared slot that names the active icon has its own test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "Vantelo/ScoreMovable.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/UiSpace.h"
#include "tests/Vantelo/MoneyFixture.h"

using namespace platform;

namespace {

class ResourceDisplayTest : public MoneyFixture {
 protected:
  void SetUp() override {
    MoneyFixture::SetUp();
    Load();
  }
  /// Frames until the money changes, up to `limit`; -1 if it never does.
  int FramesUntilCredit(int limit) {
    // Counting the records rather than comparing balances lets a credit of 0 count as a change.
    // Changes recorded before the call are left out, and one in the first frame returns 1.
    const std::size_t before = changes.size();
    for (int f = 1; f <= limit; ++f) {
      Step();
      if (changes.size() != before) return f;
    }
    return -1;
  }
  /// The icon's scale over `frames` frames.
  std::vector<float> PulseTrace(int frames) {
    // The first sample is taken one frame after the call, so two traces match element by element
    // only if the pulse restarted just before each.
    std::vector<float> trace;
    for (int f = 0; f < frames; ++f) {
      Step();
      trace.push_back(IconScale());
    }
    return trace;
  }
  Vec2 ScreenPoint(const Vec3& world) { return UiSpace::WorldToScreenPoint(camera, world); }
};

/// Four digits as they are, more in thousands, millions and billions with one decimal, cut: the
/// counter never shows more than the wallet holds.
TEST_F(ResourceDisplayTest, MoneyTextShowsEveryWriteAsPlayersReadAmounts) {
  EXPECT_EQ(moneyText->GetText(), "---") << "written before any change";
  const struct {
    int value;
    const char* text;
  } cases[] = {
      {1500, "1500"},     {9999, "9999"},       {10000, "10K"},     {12345, "12.3K"},    {99999, "99.9K"},
      {100000, "100K"},   {999999, "999K"},     {1000000, "1M"},    {3450000, "3.4M"},   {-20, "-20"},
      {-12345, "-12.3K"}, {0, "0"},             {INT_MAX, "2.1B"},  {INT_MIN, "-2.1B"},
  };
  // Digits are cut, not rounded: 3450000 gives 3.4M, and 99999 stays at 99.9K. From 100 of a unit
  // the decimal goes too, so 999999 reads 999K. INT_MIN is listed because its magnitude does not
  // fit in an int.
  for (const auto& c : cases) {
    money->SetRuntimeValue(c.value);
    EXPECT_EQ(moneyText->GetText(), c.text);
  }
}

TEST_F(ResourceDisplayTest, AnInactiveMoneyTextKeepsTheLastValueItReceivedUntilTheNextChange) {
  money->SetRuntimeValue(5);
  moneyText->gameObject().SetActive(false);
  // The inactive text misses this write, and switching it on again does not read the variable, so
  // 5 stays until 11 arrives.
  money->SetRuntimeValue(9);
  moneyText->gameObject().SetActive(true);
  EXPECT_EQ(moneyText->GetText(), "5");
  // Another off and on would raise the listener count if a monitor subscribed on activation
  // without unsubscribing on deactivation.
  moneyText->gameObject().SetActive(false);
  moneyText->gameObject().SetActive(true);
  EXPECT_EQ(money->ValueChanged.Count(), 2) << "the fixture's recorder and one monitor";
  money->SetRuntimeValue(11);
  EXPECT_EQ(moneyText->GetText(), "11");
}

TEST_F(ResourceDisplayTest, TheSlotNamesTheActiveIconAndOnlyItsOwnIconClearsIt) {
  auto* first = icon->GetComponent<Vantelo::ResourceUI>();
  EXPECT_EQ(slot->RuntimeValue(), first);
  GameObject* second = engine().Instantiate(*icon, &icon->transform().Parent()->transform());
  auto* secondUi = second->GetComponent<Vantelo::ResourceUI>();
  EXPECT_EQ(slot->RuntimeValue(), secondUi) << "the newer icon replaces the first";
  // An icon may empty the slot only while the slot still names it; otherwise switching off the old
  // icon would erase the newer one.
  icon->SetActive(false);
  EXPECT_EQ(slot->RuntimeValue(), secondUi) << "the first icon's deactivation leaves the second registered";
  second->SetActive(false);
  EXPECT_EQ(slot->RuntimeValue(), nullptr);
  icon->SetActive(true);
  EXPECT_EQ(slot->RuntimeValue(), first);
  slot->ResetState();
  EXPECT_EQ(slot->RuntimeValue(), nullptr) << "back to its authored value, none";
}

TEST_F(ResourceDisplayTest, ThePulseSwellsBackToItsScaleAndReplaysFromTheStartWithoutNewTweens) {
  auto* ui = icon->GetComponent<Vantelo::ResourceUI>();
  // Taken before the first play, so the equal count at the end covers all four plays, the
  // interrupted one included.
  const std::size_t tweens = TweenEngine::Current()->AliveCount();
  ui->PlayResourceImageEffect();
  // 24 frames are 0.4 s, past the 0.3 s pulse, so the last sample shows the scale at rest.
  const std::vector<float> first = PulseTrace(24);
  float peak = 0;
  for (float s : first) {
    EXPECT_GE(s, 1.0f - 1e-5f) << "elasticity 0 never shrinks below the start";
    peak = std::max(peak, s);
  }
  EXPECT_GT(peak, 1.3f);
  EXPECT_FLOAT_EQ(first.back(), 1.0f) << "over after 0.3 s";

  ui->PlayResourceImageEffect();  // after completion
  EXPECT_EQ(PulseTrace(24), first);
  ui->PlayResourceImageEffect();
  // 9 frames are 0.15 s, half the pulse. A replay that went on from the current scale would give a
  // different trace.
  Step(9);
  ui->PlayResourceImageEffect();  // mid-swing: from the start again
  EXPECT_EQ(PulseTrace(24), first);
  EXPECT_EQ(TweenEngine::Current()->AliveCount(), tweens);
}

TEST_F(ResourceDisplayTest, AnIconBurstsFromTheItemsScreenPointAndTheMoneyRisesWhenItLands) {
  const Vec3 item{2, 0, 6};
  const Vec2 start = ScreenPoint(item);
  money->SetRuntimeValue(100);
  // Drops the record of the opening 100, so that the landing's 107 is the sole entry expected
  // later.
  changes.clear();
  visualizer->PlayVisualization(item, 7);

  ASSERT_EQ(FlyingScoreIcons(), 1);
  Transform& flying = engine().FindObjectOfType<Vantelo::ScoreMovable>()->transform();
  EXPECT_EQ(flying.Parent(), &icon->transform());
  EXPECT_NEAR(flying.Position().x, start.x, 1e-3f);
  EXPECT_NEAR(flying.Position().y, start.y, 1e-3f);
  EXPECT_EQ(flying.LocalScale(), Vec3(0));

  // With d = 0.4 s the burst ends at frame 12 and the landing falls near frame 36, about 24 frames
  // further on.
  Step(12);  // 0.2 s: the burst, 0.5 d
  EXPECT_NEAR(flying.LocalScale().x, 1.0f, 1e-4f);
  EXPECT_LE(glm::length(Vec2(flying.Position()) - start), 100.0f + 1e-3f);
  EXPECT_TRUE(changes.empty());

  const int landed = FramesUntilCredit(60);
  // If no credit came, `landed` would be -1 and the sum 11, far outside the tolerance.
  EXPECT_NEAR(12 + landed, 36, 1) << "1.5 d = 0.6 s after the call";
  EXPECT_EQ(changes, std::vector<int>{107});
  EXPECT_EQ(moneyText->GetText(), "107");
  EXPECT_EQ(FlyingScoreIcons(), 0);
  EXPECT_EQ(scorePool->QueuedCount(), 1u);
  EXPECT_EQ(flying.LocalScale(), Vec3(1)) << "parked at full size";
  Step(3);
  EXPECT_GT(IconScale(), 1.0f) << "the money icon pulses on landing";
}

TEST_F(ResourceDisplayTest, QuickSalesFlyTheirOwnIconsAndEachAddsItsAmountZeroIncluded) {
  const int amounts[] = {0, 2, 3};
  for (int a : amounts) {
    visualizer->PlayVisualization({0, 0, 5}, a);
    // Launches fall on frames 0, 6 and 12, and the loop ends at frame 18, before the first landing
    // near 36. The last lands near 48, within the 36 frames simulated next.
    Step(6);
  }
  EXPECT_EQ(FlyingScoreIcons(), 3);
  Simulate(0.6f);
  EXPECT_EQ(changes, (std::vector<int>{0, 2, 5})) << "an amount of 0 still announces";
  EXPECT_EQ(FlyingScoreIcons(), 0);
  EXPECT_EQ(scorePool->QueuedCount(), 3u);

  visualizer->PlayVisualization({0, 0, 5}, 1);
  Simulate(0.7f);
  EXPECT_EQ(ScoreIcons(), 3) << "the pooled icons are reused";
  EXPECT_EQ(money->RuntimeValue(), 6);
}

TEST_F(ResourceDisplayTest, WithoutAMoneyIconOnScreenTheAmountIsCreditedAtOnce) {
  icon->SetActive(false);
  visualizer->PlayVisualization({0, 0, 5}, 4);
  // No frame is stepped in between, so the credit has to happen inside the call.
  EXPECT_EQ(changes, std::vector<int>{4});
  EXPECT_EQ(ScoreIcons(), 0);
}

TEST_F(ResourceDisplayTest, CreditsStopAtTheEndsOfTheIntRangeInsteadOfWrapping) {
  icon->SetActive(false);  // credited at once
  const struct {
    // INT_MAX - 1 plus 5 would pass the top by 4 and is held at INT_MAX; -3 plus 5 crosses zero as
    // usual and gives 2.
    int balance, amount, expected;
  } cases[] = {{INT_MAX - 1, 5, INT_MAX}, {INT_MIN + 1, -5, INT_MIN}, {-3, 5, 2}};
  for (const auto& c : cases) {
    money->SetRuntimeValue(c.balance);
    visualizer->PlayVisualization({0, 0, 5}, c.amount);
    EXPECT_EQ(money->RuntimeValue(), c.expected) << c.balance << " + " << c.amount;
  }
}

TEST_F(ResourceDisplayTest, AnIconDestroyedInTheAirStillPaysItsAmountOnce) {
  visualizer->PlayVisualization({0, 0, 5}, 9);
  Step(10);
  // The flying icon is a child of the money icon, so it goes too. Frame 10 is well before its
  // landing, and the later 1.0 s runs past that moment to show that no second credit follows.
  engine().Destroy(*icon);  // the money icon and the icon flying into it
  Step();
  EXPECT_EQ(changes, std::vector<int>{9});
  Simulate(1.0f);
  EXPECT_EQ(changes, std::vector<int>{9});
}

TEST_F(ResourceDisplayTest, TheCameraIsFoundAgainOnceTheCachedOneIsDestroyed) {
  const Vec3 item{3, 1, 4};
  visualizer->PlayVisualization(item, 1);  // caches the scene's camera
  // Outlasts the 0.6 s flight, so the first icon has landed before the second is launched and
  // looked up.
  Simulate(0.7f);
  engine().DestroyImmediate(camera->gameObject());
  GameObject* other = Create("Other camera");
  // Placed elsewhere so that a point projected with the old camera would not match.
  other->transform().SetPosition({-4, 2, -8});
  other->AddComponent<Camera>()->SetMain(true);
  const Vec2 expected = UiSpace::WorldToScreenPoint(other->GetComponent<Camera>(), item);
  visualizer->PlayVisualization(item, 1);
  const Vec3 at = engine().FindObjectOfType<Vantelo::ScoreMovable>()->transform().Position();
  EXPECT_NEAR(at.x, expected.x, 1e-3f);
  EXPECT_NEAR(at.y, expected.y, 1e-3f);
}

}  // namespace
