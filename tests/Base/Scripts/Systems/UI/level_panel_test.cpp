/*
 * Plays levels on a small boot scene and checks how coins are counted and which panel shows them.
 * A collect event raises the panel's count for the level at once, while the stored "Coin" total
 * grows only when the flying image lands on the counter. Completing a stage opens the win or lose
 * panel, and leaving it loads a level once the transition image has had time to cover the screen.
 * Time moves only through stepped frames, so two checks around a short Simulate bracket the moment
 * at which something happens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Scripts/Systems/Foundations/EventManager.h"
#include "Base/Scripts/Systems/Pooling/PoolingSystem.h"
#include "Base/Scripts/Systems/UI/CoinWorldToUIConverter.h"
#include "Base/Scripts/Systems/UI/LevelPanel.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "tests/Base/Scripts/Systems/TemplateFixture.h"

using namespace platform;

namespace {

/// The boot scene of a game on the template: a camera, a pool of coin images, confetti, and a canvas
/// with the level panel (in-game, win and lose panels, a transition image) and the coin flight.
constexpr const char* kObjects = R"(
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "fields": {"main": true}}]},
  {"name": "Pool", "components": [{"type": "PoolingSystem", "fields": {"SourceObjects": [
      {"ID": "CoinImage", "SourcePrefab": "asset:templates/CoinImage.json", "MinNumberOfObject": 2}]}}]},
  {"name": "Confetti", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false, "loop": false}},
                                      {"type": "EndGameConfettiController"}]},
  {"name": "UI", "id": "ui", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
      {"type": "CoinWorldToUIConverter", "fields": {"GemImageTarget": "#counter", "Canvas": "#ui"}}], "children": [
    {"name": "LevelPanel", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}, {"type": "LayoutElement"},
        {"type": "LevelPanel", "fields": {"winPanel": "#win", "losePanel": "#lose", "inGamePanel": "#inGame",
         "gameEndingImage": "#ending", "levelTexts": ["#level"], "inGameCoinTexts": ["#coins"],
         "endGameCoinTexts": ["#winCoins", "#loseCoins"]}}], "children": [
      {"name": "InGame", "id": "inGame", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Level", "id": "level", "components": [{"type": "Text"}]},
        {"name": "Coins", "id": "coins", "components": [{"type": "Text"}]},
        {"name": "Counter", "id": "counter", "position": [500, 300, 0], "components": [{"type": "RectTransform"}]}]},
      {"name": "Win", "id": "win", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Coins", "id": "winCoins", "components": [{"type": "Text"}]}]},
      {"name": "Lose", "id": "lose", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Coins", "id": "loseCoins", "components": [{"type": "Text"}]}]},
      {"name": "Ending", "id": "ending", "scale": [6, 6, 6], "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}
)";

class LevelPanelTest : public testing_support::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    // Written before Boot, because the pool in the boot scene names this template as its source.
    WriteAsset("templates/CoinImage.json", R"({"root": {"name": "CoinImage", "components": [{"type": "Image"}]}})");
    Boot(kObjects);
    panel = engine().FindObjectOfType<LevelPanel>();
    converter = engine().FindObjectOfType<CoinWorldToUIConverter>();
    pool = PoolingSystem::Instance();
    ASSERT_TRUE(panel && converter && pool);
    Step();
  }
  // Three objects are called "Coins", so the parent's name picks the panel. The search includes
  // inactive objects, which lets a test read the label of a panel that is closed.
  std::string CoinsText(const char* name) {
    for (auto* text : engine().FindObjectsOfType<platform::Text>(true))
      if (text->gameObject().Name() == "Coins" && text->transform().Parent()->gameObject().Name() == name) return text->GetText();
    return "?";
  }
  // Counts clones that are active in the hierarchy, so an image under a closed panel would not
  // count. Tests that expect an image in use therefore start the level first.
  int ImagesInUse() {
    int n = 0;
    for (const auto& clone : pool->Kind("CoinImage")->clones) n += clone->ActiveInHierarchy();
    return n;
  }
  /// Raises the collect event as a collectable does, counting completions.
  void Collect(Vec3 at = {0, 0, 0}) {
    EventManager::OnGemCollected().Invoke(at, [this] { ++completed; });
  }

  LevelPanel* panel = nullptr;
  CoinWorldToUIConverter* converter = nullptr;
  PoolingSystem* pool = nullptr;
  int completed = 0;
};

TEST_F(LevelPanelTest, ACoinFliesFromItsScreenPointToTheCounterAndIsCountedWhenItLands) {
  Prefs().SetInt("Coin", 5);
  LoadAndWait(&LevelManager::LoadLastLevel);
  // Opens the in-game panel. The images fly as children of its counter, and neither
  // Find("Counter") nor ImagesInUse would see them while it is closed.
  levels->StartLevel();
  const Vec3 world(2, 1, 0);
  Collect(world);
  Collect(world);  // two at once, each with its own image and completion
  ASSERT_EQ(ImagesInUse(), 2);
  GameObject* image = pool->Kind("CoinImage")->clones[0].Get();
  const Vec3 screen = Camera::Main()->WorldToScreenPoint(world);
  EXPECT_NEAR(image->transform().Position().x, screen.x, 0.01f);
  EXPECT_NEAR(image->transform().Position().y, screen.y, 0.01f);
  EXPECT_EQ(image->transform().Parent(), &engine().Find("Counter")->transform());
  // The level's own count is already 2 here, although neither image has landed.
  EXPECT_EQ(panel->collectedCoin, 2);

  // The landing falls between 0.6 s and 0.7 s: the stored total is still 5 at the first check and
  // 5 + 2 = 7 at the second, when both completions have run.
  Simulate(0.6f);
  EXPECT_EQ(Prefs().GetInt("Coin", 0), 5);
  EXPECT_EQ(completed, 0);
  Simulate(0.1f);
  EXPECT_EQ(Prefs().GetInt("Coin", 0), 7);
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(CoinsText("InGame"), "7");
  EXPECT_EQ(ImagesInUse(), 0);
  EXPECT_EQ(converter->FlightsInProgress(), 0);

  // A third coin while every image flies: the pool grows.
  for (int i = 0; i < 3; ++i) Collect();
  // The two images are back in the pool by now, so the first two coins reuse them and the third
  // needs a new clone: 2 + 1 = 3.
  EXPECT_EQ(pool->Kind("CoinImage")->clones.size(), 3u);
}

TEST_F(LevelPanelTest, WithoutAnImageTheCoinIsCountedAtOnce) {
  LoadAndWait(&LevelManager::LoadLastLevel);
  // Leaves the pool without a "CoinImage" kind. No time is simulated after the collect, so the
  // count and the completion must come from within the event itself.
  pool->SourceObjects.clear();
  Collect();
  EXPECT_EQ(Prefs().GetInt("Coin", 0), 1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(log().Count(LogLevel::Warning), 1);
  EXPECT_NE(log().Entries().back().text.find("\"CoinImage\""), std::string::npos);
}

TEST_F(LevelPanelTest, ACoinInFlightWhenTheConverterIsSwitchedOffStillLandsAndCounts) {
  LoadAndWait(&LevelManager::LoadLastLevel);
  levels->StartLevel();  // the counter is on the in-game panel
  Collect();
  // Switching off stops the listening but not the flight in the air, so the total ends at 1 and
  // not at 0 or 2.
  converter->SetEnabled(false);
  Collect();  // no longer heard: no flight, no count
  EXPECT_EQ(ImagesInUse(), 1);
  Simulate(0.7f);
  EXPECT_EQ(Prefs().GetInt("Coin", 0), 1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(CoinsText("InGame"), "1");
  EXPECT_EQ(ImagesInUse(), 0);

  // Destroyed mid-flight, it takes its flights with it and its image goes back to the pool.
  converter->SetEnabled(true);
  Collect();
  engine().DestroyImmediate(*converter);
  Simulate(0.7f);
  // Still the 1 from the first landing: a flight cut short by the destruction adds nothing.
  EXPECT_EQ(Prefs().GetInt("Coin", 0), 1);
  EXPECT_EQ(ImagesInUse(), 0);
}

TEST_F(LevelPanelTest, OneLevelFromTheAnnouncementToTheNextLevelBehindTheTransition) {
  // The reference may be held through the whole test, since the boot scene stays loaded while
  // level scenes change.
  Transform& ending = engine().Find("Ending")->transform();
  Prefs().SetInt("Coin", 3);
  LoadAndWait(&LevelManager::LoadLastLevel);
  // Find passes over inactive objects, so a null result means that the panel is closed.
  EXPECT_FALSE(engine().Find("InGame") || engine().Find("Lose") || engine().Find("Win"));  // all closed
  EXPECT_EQ(panel->levelTexts[0]->GetText(), "Level 1");
  EXPECT_EQ(CoinsText("InGame"), "3");
  Simulate(1.05f);
  EXPECT_EQ(ending.LocalScale(), Vec3(0));

  levels->StartLevel();
  EXPECT_NE(engine().Find("InGame"), nullptr);
  Collect();
  game->CompleteStage(true);
  EXPECT_EQ(engine().Find("InGame"), nullptr);
  // The win panel shows what this level brought, 1, and not the stored total that began at 3. The
  // coin counts although its image is still flying.
  EXPECT_EQ(CoinsText("Win"), "1");
  EXPECT_EQ(Prefs().GetInt("FakeLevel", 0), 2);
  EXPECT_TRUE(engine().FindObjectOfType<ParticleSystem>()->IsPlaying());
  // The panel opens about half a second after the stage ends: not yet at 0.45 s, but open at 0.55
  // s.
  Simulate(0.45f);
  EXPECT_EQ(engine().Find("Win"), nullptr);
  Simulate(0.1f);
  GameObject* win = engine().Find("Win");
  ASSERT_NE(win, nullptr);
  EXPECT_LT(win->transform().LocalScale().x, 0.2f);  // popping in from zero over 0.7 s
  Simulate(0.7f);
  EXPECT_EQ(win->transform().LocalScale(), Vec3(1));

  panel->LoadNextLevel();
  EXPECT_FALSE(win->ActiveSelf());  // closed at once: one panel, one level change
  // The load begins between 0.95 s and 1.05 s, when the image is nearly at its full scale of 6, so
  // the change of scene stays hidden.
  Simulate(0.95f);
  EXPECT_FALSE(scenes->loadingInProgress());
  EXPECT_GT(ending.LocalScale().x, 5.5f);
  Simulate(0.1f);
  EXPECT_TRUE(scenes->loadingInProgress());
  // "LastLevel" is an index from 0, while the label counts from 1: index 1 reads "Level 2".
  EXPECT_EQ(Prefs().GetInt("LastLevel", 0), 1);
  ASSERT_TRUE(RunUntil([&] { return !scenes->loadingInProgress(); }));
  EXPECT_EQ(panel->levelTexts[0]->GetText(), "Level 2");
  EXPECT_EQ(panel->collectedCoin, 0);
}

TEST_F(LevelPanelTest, ALossOpensTheLosePanelAndItsButtonReloadsTheLevel) {
  LoadAndWait(&LevelManager::LoadLastLevel);
  panel->gameObject().SetActive(false);
  Collect();  // not counted by an inactive panel
  panel->gameObject().SetActive(true);
  levels->StartLevel();
  game->CompleteStage(false);
  Simulate(0.6f);
  ASSERT_NE(engine().Find("Lose"), nullptr);
  EXPECT_EQ(CoinsText("Lose"), "0");
  // The fallback of 1 lets the check pass whether the key was never written or holds 1. A win
  // would have made it 2.
  EXPECT_EQ(Prefs().GetInt("FakeLevel", 1), 1);
  EXPECT_FALSE(engine().FindObjectOfType<ParticleSystem>()->IsPlaying());
  panel->ReloadLevel();
  // Must outlast the transition of about 1 s. Before the load starts loadingInProgress is false,
  // and the wait below would end at once with the old level still there.
  Simulate(1.1f);
  ASSERT_TRUE(RunUntil([&] { return !scenes->loadingInProgress(); }));
  EXPECT_EQ(Prefs().GetInt("LastLevel", 0), 0);
  // One "LevelA" only: the reloaded scene replaces the old one and is not added beside it.
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Boot", "LevelA"}));
}

}  // namespace
