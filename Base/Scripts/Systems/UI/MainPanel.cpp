/*
 * Shows the coins and level bar when a scene is announced and hides them when the level starts.
 * Each showing reads both numbers from the key-value store again, so the panel keeps no copy that
 * could go stale.
 */
#include "Base/Scripts/Systems/UI/MainPanel.h"

#include <string>

#include "Base/Scripts/Systems/GameFlow/LevelManager.h"
#include "Base/Scripts/Systems/GameFlow/PlayerPrefKeys.h"
#include "Base/Scripts/Systems/GameFlow/SceneController.h"
#include "Vantelo/AmountText.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/KeyValueStore.h"

namespace {
// The bar logic is tied to this count: index 2 is the middle of five.
constexpr int kSteps = 5;

void Show(const platform::Ref<platform::Image>& image, bool shown) {
  if (image) image->SetEnabled(shown);
}
void Write(const platform::Ref<platform::Text>& text, int number) {
  if (text) text->SetText(std::to_string(number));
}
}  // namespace

void MainPanel::OnEnable() {
  if (SceneController* scenes = SceneController::Instance()) scenes->OnSceneLoaded.AddListener(this, &MainPanel::ShowMainPanel);
  if (LevelManager* levels = LevelManager::Instance()) levels->OnLevelStart.AddListener(this, &MainPanel::HideMainPanel);
}

void MainPanel::OnDisable() {
  if (SceneController* scenes = SceneController::Instance())
    scenes->OnSceneLoaded.RemoveListener(this, &MainPanel::ShowMainPanel);
  if (LevelManager* levels = LevelManager::Instance()) levels->OnLevelStart.RemoveListener(this, &MainPanel::HideMainPanel);
}

void MainPanel::ShowMainPanel() {
  SetPanel(false, 1, true, true);
  const platform::KeyValueStore& prefs = engine().Prefs();
  if (coinText) coinText->SetText(Vantelo::AmountText(prefs.GetInt(PlayerPrefKeys::Coin, 0)));
  SetLevelBar(prefs.GetInt(PlayerPrefKeys::FakeLevel, 1));
}

// Level 1 marks the first step as current; level 2 marks the first as done and the second as
// current. Level 7 writes 5, 6, 7, 8, 9, with 5 and 6 done and 7 current. Level 3 is the first to
// use this form, since its lowest number is then 1.
void MainPanel::SetLevelBar(int level) {
  // A scene with fewer units shows a shorter bar instead of reading past the list.
  const int steps = std::min(kSteps, static_cast<int>(levelBarUnits.size()));
  // Markers from an earlier showing would otherwise stay lit beside the new ones.
  for (int i = 0; i < steps; ++i) {
    Show(levelBarUnits[i].activePanel, false);
    Show(levelBarUnits[i].pastLevel, false);
  }
  auto step = [&](int i) -> LevelBarUnit* { return i < steps ? &levelBarUnits[i] : nullptr; };
  if (level < 2) {
    if (LevelBarUnit* first = step(0)) Show(first->activePanel, true);
  } else if (level == 2) {
    if (LevelBarUnit* first = step(0)) Show(first->pastLevel, true);
    if (LevelBarUnit* second = step(1)) Show(second->activePanel, true);
  } else {
    // The current level sits in the middle step, two done before it and two to come.
    for (int i = 0; i < steps; ++i) {
      Write(levelBarUnits[i].levelText, level - 2 + i);
      if (i < 2) Show(levelBarUnits[i].pastLevel, true);
      if (i == 2) Show(levelBarUnits[i].activePanel, true);
    }
  }
}
