/*
 * Plays whole levels of the coin runner from the boot scene on, and checks what the player would
 * see and what is saved. BootIntoCoinRunner comes first in the tests that steer by hand: it fills
 * the borrowed manager pointers and the pointer source which the drag and press helpers use, and
 * starts the event log. The tests then alternate input with simulated time, and compare the logged
 * events, the panels, the sounds and the stored preferences. The test of the scripted pointer
 * boots by itself, so there the pointers stay null and no events are logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Scripts/Systems/GameFlow/GameManager.h"
#include "Base/Scripts/Systems/GameFlow/InitManager.h"
#include "Base/Scripts/Systems/GameFlow/LevelManager.h"
#include "Base/Scripts/Systems/GameFlow/SceneController.h"
#include "Base/Scripts/Systems/Pooling/PoolingSystem.h"
#include "Base/Scripts/Systems/Ragdoll/RagdolController.h"
#include "Base/Scripts/Systems/ShopSystem/ShopManager.h"
#include "Base/Scripts/Systems/SoundSystem/SoundSystem.h"
#include "Base/Scripts/Systems/UI/LevelPanel.h"
#include "Base/Scripts/Systems/UI/MainPanel.h"
#include "Base/BaseTypes.h"
#include "Vantelo/VanteloTypes.h"
#include "coin_runner/CoinRunnerTypes.h"
#include "coin_runner/CoinShopItem.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerScript.h"
#include "platform/input/PointerSource.h"
#include "platform/persistence/Files.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::Recorder;

namespace {

/// The coin runner, the game on the template, through the real data files: booted as --boot-into
/// CoinRunner does, played with the pointer.
class CoinRunnerTest : public testing_support::EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override {
    Vantelo::RegisterVanteloTypes(types);
    RegisterBaseTypes(types);
    RegisterCoinRunnerTypes(types);
  }
  std::filesystem::path AssetsDir() override { return std::filesystem::path(HF_SOURCE_DIR) / "assets"; }

  /// Opens the boot scene, sends it to the coin runner and waits until the stored level is announced.
  void BootIntoCoinRunner() {
    events.Clear();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    auto* init = engine().FindObjectOfType<InitManager>();
    ASSERT_NE(init, nullptr);
    init->OpenInstead(engine().Scenes().BuildIndexOf("CoinRunner"));
    // The input system takes ownership of the source and hands back a reference, so `pointer` is
    // borrowed and goes stale once another source is set or the engine restarts.
    pointer = &engine().Input().SetPointerSource(std::make_unique<ProgrammaticPointerSource>());
    // The singletons are not expected right after the load: frames must run before the redirected
    // boot has brought them up. The other managers are then looked up once, without a wait.
    ASSERT_TRUE(RunUntil([&] { return SceneController::Instance() && LevelManager::Instance(); }, 1));
    scenes = SceneController::Instance();
    game = GameManager::Instance();
    levels = LevelManager::Instance();
    pool = PoolingSystem::Instance();
    panel = engine().FindObjectOfType<LevelPanel>();
    ASSERT_TRUE(game && pool && panel);
    // The listeners have to be in place before the wait below, which ends on the "loaded" event
    // they log; attached later, they could miss it. The log is cleared afterwards, so a test sees
    // nothing of the boot.
    Record();
    ASSERT_TRUE(RunUntil([&] { return !events.Matching("loaded").empty(); }, 5));
    events.Clear();
  }
  void Record() {
    game->OnGameStart.AddListener([&] { events.Add("game start"); });
    game->OnStageSuccess.AddListener([&] { events.Add("stage success"); });
    game->OnStageFail.AddListener([&] { events.Add("stage fail"); });
    levels->OnLevelStart.AddListener([&] { events.Add("level start"); });
    levels->OnLevelFinish.AddListener([&] { events.Add("level finish"); });
    // The coins are counted inside the listener because the state at that very moment is what
    // matters: a look after the load could not tell when they came back. With 12 clones and 11 of
    // them back the flag is false; with no clones at all it is true.
    scenes->OnSceneStartedLoading.AddListener([&] {
      events.Add("started loading");
      // Every pooled coin is back, free, under the pool by now.
      int back = 0, all = 0;
      for (const auto& coin : pool->Kind("Coin")->clones) {
        ++all;
        back += !coin->ActiveSelf() && coin->transform().Parent() == &pool->transform();
      }
      coinsBackWhenLoadingStarted = back == all;
    });
    scenes->OnSceneLoaded.AddListener([&] { events.Add("loaded " + engine().Scenes().ActiveScene()->Name()); });
    scenes->OnSceneUnLoaded.AddListener([&] { events.Add("unloaded"); });
  }
  // Time is counted in frames of kFrame. The condition is tested before each step and once more
  // after the last, so one that the final step fulfils still counts, and one that already holds
  // costs no step.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int f = 0; f * kFrame < seconds; ++f) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  /// Drags from the lower middle of the screen in `direction` (a full-speed drag) for `seconds`.
  void Run(Vec2 direction, float seconds) {
    pointer->Press({640, 200});
    Step();
    pointer->MoveTo(Vec2(640, 200) + direction * 60.0f);
    Simulate(seconds);
    pointer->Release();
    Step();
  }
  /// Presses and releases on the middle of a UI element.
  void Press(const char* name) {
    GameObject* object = engine().Find(name);
    ASSERT_NE(object, nullptr) << name;
    PressObject(*object);
  }
  // Corners 0 and 2 are diagonally opposite, so their mean is the centre: (100, 50) and (300, 110)
  // give (200, 80). The world corners are used directly as pointer coordinates. Press and release
  // each get a step, so that both are seen.
  void PressObject(GameObject& object) {
    Vec3 corners[4];
    object.GetComponent<RectTransform>()->GetWorldCorners(corners);
    const Vec2 middle((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    pointer->Press(middle);
    Step();
    pointer->Release(middle);
    Step();
  }
  // A panel halfway through a fade does not count as shown, as the alpha must be exactly 1. The
  // panel must exist, for the result of Find is used unchecked; the tests look for WinPanel and
  // LosePanel with Find instead.
  bool Shown(const char* panelName) { return engine().Find(panelName)->GetComponent<CanvasGroup>()->Alpha() == 1; }
  // The default of -1 tells a key that was never written from a stored 0.
  int Pref(const char* key, int otherwise = -1) { return engine().Prefs().GetInt(key, otherwise); }
  std::string Scene() { return engine().Scenes().ActiveScene()->Name(); }
  /// Warnings and errors, but for the one a first run gives: no shop catalogue yet in the data folder.
  int Unexpected() {
    int n = 0;
    for (const auto& e : log().Entries())
      n += e.level != LogLevel::Message && e.text.find("is missing; starting from the shipped catalogue") == std::string::npos;
    return n;
  }
  bool Played(const char* sound) {
    const AudioPlayer* player = SoundSystem::Instance()->PlayerOf(sound);
    return player && player->audioSource->PlayCount() > 0;
  }
  bool RagdollDown() { return engine().Find("Worker")->GetComponent<RagdolController>()->IsRagdollActive(); }

  ProgrammaticPointerSource* pointer = nullptr;
  SceneController* scenes = nullptr;
  GameManager* game = nullptr;
  LevelManager* levels = nullptr;
  PoolingSystem* pool = nullptr;
  LevelPanel* panel = nullptr;
  Recorder events;
  // Starts false, so a load that is never announced fails the check as well.
  bool coinsBackWhenLoadingStarted = false;
};

TEST_F(CoinRunnerTest, TheFirstTapStartsTheRunCoinsCountTwiceAndTheFinishWinsAndNextLoadsLevelTwo) {
  BootIntoCoinRunner();
  EXPECT_EQ(Scene(), "CoinRunnerLevel1");
  EXPECT_TRUE(Shown("MainPanel") && Shown("TutorialPanel"));
  EXPECT_FALSE(Shown("InitializePanel") || Shown("BlockInputPanel"));
  const Vec3 start = engine().Find("Worker")->transform().Position();
  Simulate(1);  // the worker waits for the level to start
  EXPECT_LT(glm::distance(engine().Find("Worker")->transform().Position(), start), 1e-3f);

  Run({0, 1}, 7.5f);  // straight up the track to the finish, through both rows of coins
  // The whole list is compared, so an extra event or another order fails too. "level finish" is
  // not among them yet: it comes with the press on the next button.
  EXPECT_EQ(events.Events(), (std::vector<std::string>{"game start", "level start", "stage success"}));
  EXPECT_FALSE(Shown("MainPanel") || Shown("TutorialPanel"));
  EXPECT_TRUE(Shown("BlockInputPanel"));
  // Gives the last coins time to land and the win panel time to appear.
  Simulate(1.3f);
  EXPECT_EQ(panel->collectedCoin, 12);
  EXPECT_EQ(Pref("Coin"), 24);  // one for the pick-up, one when its flight lands
  EXPECT_EQ(Pref("FakeLevel"), 2);
  ASSERT_NE(engine().Find("WinPanel"), nullptr);
  EXPECT_FALSE(RagdollDown());
  EXPECT_TRUE(Played("LevelStart") && Played("Coin") && Played("LevelWin"));
  EXPECT_FALSE(Played("LevelFail"));

  events.Clear();
  Press("NextButton");
  ASSERT_TRUE(RunUntil([&] { return !events.Matching("loaded").empty(); }, 5));
  EXPECT_EQ(events.Events(), (std::vector<std::string>{"level finish", "unloaded", "started loading", "loaded CoinRunnerLevel2"}));
  EXPECT_TRUE(coinsBackWhenLoadingStarted);
  // The stored level counts from 0, so 1 belongs to CoinRunnerLevel2, while FakeLevel is already
  // 2.
  EXPECT_EQ(Pref("LastLevel"), 1);
  EXPECT_EQ(engine().Scenes().SceneCount(), 3);  // the boot, the coin runner's own scene, the level
  EXPECT_EQ(Unexpected(), 0);

  // A restart with the same data folder resumes at level 2 with the coins and the level number.
  Restart();
  BootIntoCoinRunner();
  EXPECT_EQ(Scene(), "CoinRunnerLevel2");
  EXPECT_EQ(engine().FindObjectOfType<MainPanel>()->coinText->GetText(), "24");
  EXPECT_EQ(Pref("LastLevel"), 1);
  EXPECT_EQ(Pref("FakeLevel"), 2);
}

TEST_F(CoinRunnerTest, AHazardLosesTheStageAndRetryReloadsTheLevel) {
  BootIntoCoinRunner();
  Run({-1, 0}, 0.5f);   // to the left lane, x -2.5
  Run({0, 1}, 2.6f);    // into the first hazard, 14 units ahead
  // Picks out the stage events, leaving aside the start events logged before them.
  EXPECT_EQ(events.Matching("stage"), std::vector<std::string>{"stage fail"});
  EXPECT_TRUE(RagdollDown());
  Simulate(1.3f);
  EXPECT_TRUE(Played("LevelFail"));
  ASSERT_NE(engine().Find("LosePanel"), nullptr);
  EXPECT_EQ(engine().Find("WinPanel"), nullptr);
  // With 1 as the default, a key never written passes as well as a stored 1: losing must not
  // advance the level number.
  EXPECT_EQ(Pref("FakeLevel", 1), 1);

  events.Clear();
  Press("RetryButton");
  EXPECT_EQ(engine().Find("LosePanel"), nullptr);
  ASSERT_TRUE(RunUntil([&] { return !events.Matching("loaded").empty(); }, 5));
  EXPECT_EQ(events.Events().back(), "loaded CoinRunnerLevel1");
  EXPECT_EQ(Pref("LastLevel", 0), 0);
  // The worker starts a level at the origin, so a position near zero shows that it was set up anew
  // and not left where it fell.
  EXPECT_LT(glm::length(engine().Find("Worker")->transform().Position()), 1e-3f);  // a fresh level
}

TEST_F(CoinRunnerTest, TheShippedPointerScriptWinsLevelOne) {
  ASSERT_NE(engine().Scenes().Load(0), nullptr);
  engine().FindObjectOfType<InitManager>()->OpenInstead(engine().Scenes().BuildIndexOf("CoinRunner"));
  // The script is installed before the first step, so its timing runs from the boot. The 17
  // seconds have to cover the boot, the run and the change to level two.
  engine().Input().SetPointerSource(
      ScriptedPointerSource::FromFile(AssetsDir() / "input/coin_runner_win_level1.txt"));
  Simulate(17);
  EXPECT_EQ(Pref("FakeLevel"), 2);
  EXPECT_EQ(Pref("LastLevel"), 1);
  EXPECT_EQ(Scene(), "CoinRunnerLevel2");
  EXPECT_EQ(Unexpected(), 0);
}

TEST_F(CoinRunnerTest, TheShopSellsForCoinsBetweenLevelsAndTheWorkerWearsWhatWasBought) {
  // Stored before the boot, so the game starts with it. The run adds 24, two for each of 12 coins,
  // which makes 354.
  engine().Prefs().SetInt("Coin", 330);
  BootIntoCoinRunner();
  EXPECT_EQ(engine().Find("Straw Hat"), nullptr);  // not bought: not worn
  Run({0, 1}, 7.5f);
  Simulate(1.3f);
  ASSERT_EQ(Pref("Coin"), 354);
  Press("ShopButton");
  ASSERT_TRUE(Shown("ShopPanel"));
  auto row = [&](const char* item) { return engine().Find((std::string("Row ") + item).c_str())->GetComponent<CoinShopItem>(); };
  auto rows = [&] {
    std::string out;
    for (const char* item : {"StrawHat", "Sunglasses", "Backpack", "Crown"})
      out += row(item)->priceText->GetText() + " " + row(item)->stateText->GetText() + ", ";
    return out;
  };
  // Presses the item's own object inside the row, not the row.
  auto buy = [&](const char* item) { PressObject(row(item)->item->gameObject()); };
  // Each price is held against the balance by itself: 354 covers 100 or 250, though not 500.
  EXPECT_EQ(rows(), "100 BUY, 250 BUY, 500 NEED MORE, 1000 NEED MORE, ");

  buy("StrawHat");
  EXPECT_EQ(Pref("Coin"), 254);
  EXPECT_EQ(rows(), "100 OWNED, 250 BUY, 500 NEED MORE, 1000 NEED MORE, ");
  buy("StrawHat");  // owned: nothing more to pay
  buy("Sunglasses");
  buy("Backpack");  // 4 coins left: too few
  // One check covers three presses: 254 - 250 = 4 holds only if the second hat press cost nothing
  // and the backpack was refused.
  EXPECT_EQ(Pref("Coin"), 4);
  EXPECT_EQ(rows(), "100 OWNED, 250 OWNED, 500 NEED MORE, 1000 NEED MORE, ");
  EXPECT_TRUE(Played("Unlock"));
  // An unreadable catalogue becomes an empty text, which fails the search below. That search
  // includes the line breaks and the indentation, so it depends on the layout in which the
  // catalogue is written.
  const std::string file = Files::ReadAllText(AppDataDir().string() + ShopManager::CATALOGUE_PATH).value_or("");
  EXPECT_NE(file.find("<itemName>Sunglasses</itemName>\n      <price>250</price>\n      <hasBought>true"), std::string::npos) << file;

  Press("CloseButton");
  EXPECT_FALSE(Shown("ShopPanel"));
  Press("NextButton");
  ASSERT_TRUE(RunUntil([&] { return !events.Matching("loaded").empty(); }, 5));
  // The worn objects are looked up after the next level has loaded. Their names differ from the
  // shop's: "Straw Hat" is worn, "StrawHat" is the item on sale.
  EXPECT_NE(engine().Find("Straw Hat"), nullptr);
  EXPECT_NE(engine().Find("Sunglasses"), nullptr);
  EXPECT_EQ(engine().Find("Backpack"), nullptr);
  EXPECT_EQ(Unexpected(), 0);
}

}  // namespace
