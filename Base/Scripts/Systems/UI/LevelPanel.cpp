/*
 * Runs the screens of a level by listening to scene, stage, coin and level-start events. A scene
 * announcement resets the child panels, the texts and the level's own coin count; a stage result
 * then opens the win or lose panel, whose button loads a level behind the transition image. The
 * level's coin count lives in this object, while the running total and the shown level number are
 * read from the key-value store.
 */
#include "Base/Scripts/Systems/UI/LevelPanel.h"

#include <string>

#include "Base/Scripts/Systems/Foundations/EventManager.h"
#include "Base/Scripts/Systems/Foundations/Managers.h"
#include "Base/Scripts/Systems/GameFlow/GameManager.h"
#include "Base/Scripts/Systems/GameFlow/LevelManager.h"
#include "Base/Scripts/Systems/GameFlow/PlayerPrefKeys.h"
#include "Base/Scripts/Systems/GameFlow/SceneController.h"
#include "Vantelo/AmountText.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

using platform::Tween;
using platform::Vec3;

namespace {
// Lets any panel reference stay unset in the scene.
void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

void LevelPanel::OnEnable() {
  if (!Managers::Instance()) return;
  if (SceneController* scenes = SceneController::Instance())
    scenes->OnSceneLoaded.AddListener(this, &LevelPanel::SetPanelAttributes);
  if (GameManager* game = GameManager::Instance()) {
    game->OnStageSuccess.AddListener(this, &LevelPanel::OnStageWon);
    game->OnStageFail.AddListener(this, &LevelPanel::OnStageLost);
  }
  EventManager::OnGemCollected().AddListener(this, &LevelPanel::OnGemCollected);
  if (LevelManager* levels = LevelManager::Instance()) levels->OnLevelStart.AddListener(this, &LevelPanel::ShowInGamePanel);
}

// Removes what OnEnable added. The singletons are looked up afresh, and one that no longer exists
// is skipped.
void LevelPanel::OnDisable() {
  if (!Managers::Instance()) return;
  if (SceneController* scenes = SceneController::Instance())
    scenes->OnSceneLoaded.RemoveListener(this, &LevelPanel::SetPanelAttributes);
  if (GameManager* game = GameManager::Instance()) {
    game->OnStageSuccess.RemoveListener(this, &LevelPanel::OnStageWon);
    game->OnStageFail.RemoveListener(this, &LevelPanel::OnStageLost);
  }
  EventManager::OnGemCollected().RemoveListener(this, &LevelPanel::OnGemCollected);
  if (LevelManager* levels = LevelManager::Instance()) levels->OnLevelStart.RemoveListener(this, &LevelPanel::ShowInGamePanel);
}

void LevelPanel::SetPanelAttributes() {
  if (gameEndingImage) Tween::Scale(gameEndingImage->transform(), Vec3(0), 1);
  SetActive(losePanel, false);
  SetActive(winPanel, false);
  SetActive(inGamePanel, false);
  // Reset per scene, so the end panels show this level's coins and not the stored total.
  collectedCoin = 0;
  const std::string level = "Level " + std::to_string(engine().Prefs().GetInt(PlayerPrefKeys::FakeLevel, 1));
  for (const auto& text : levelTexts)
    if (text) text->SetText(level);
  RefreshCoinTexts();
}

void LevelPanel::RefreshCoinTexts() {
  const std::string coins = Vantelo::AmountText(engine().Prefs().GetInt(PlayerPrefKeys::Coin, 0));
  for (const auto& text : inGameCoinTexts)
    if (text) text->SetText(coins);
}

void LevelPanel::ShowInGamePanel() { SetActive(inGamePanel, true); }

void LevelPanel::OnStageWon() {
  ShowEndPanel(winPanel.Get());
  // The level texts are not rewritten here: after winning level 4 the store holds 5, but they read
  // "Level 4" until the next scene is announced. A loss leaves the number alone.
  SetFakeLevel();
}

void LevelPanel::ShowEndPanel(platform::GameObject* item) {
  SetActive(inGamePanel, false);
  // Written while the end panel is still closed, so it opens with its number in place.
  const std::string coins = Vantelo::AmountText(collectedCoin);
  for (const auto& text : endGameCoinTexts)
    if (text) text->SetText(coins);
  // Held as a reference and looked up again after the delay, because the panel may be destroyed in
  // between.
  platform::Ref<platform::GameObject> panel(item);
  engine().CallLater(
      END_GAME_PANEL_OPENING_DELAY,
      [panel] {
        platform::GameObject* shown = panel.Get();
        if (!shown) return;
        shown->SetActive(true);
        // Starts from nothing on every opening, as the last one left the scale at 1. With the 0.5
        // s delay and the 0.7 s growth the panel is full size about 1.2 s after the result.
        shown->transform().SetLocalScale(Vec3(0));
        Tween::Scale(shown->transform(), Vec3(1), 0.7f);
      },
      this);
}

// Takes a plain function pointer, so the loaders capture nothing and look the level manager up
// only when the image has finished growing, one second later. With no image the load runs at once.
void LevelPanel::CoverAndLoad(void (*load)()) {
  if (!gameEndingImage) {
    load();
    return;
  }
  Tween::Scale(gameEndingImage->transform(), Vec3(GAME_ENDING_SCALE), 1).OnComplete([load] { load(); });
}

void LevelPanel::ReloadLevel() {
  SetActive(losePanel, false);
  CoverAndLoad([] {
    if (LevelManager* levels = LevelManager::Instance()) levels->ReloadLevel();
  });
}

void LevelPanel::LoadNextLevel() {
  SetActive(winPanel, false);
  CoverAndLoad([] {
    if (LevelManager* levels = LevelManager::Instance()) levels->LoadNextLevel();
  });
}

void LevelPanel::SetFakeLevel() {
  platform::KeyValueStore& prefs = engine().Prefs();
  prefs.SetInt(PlayerPrefKeys::FakeLevel, prefs.GetInt(PlayerPrefKeys::FakeLevel, 1) + 1);
}
