#pragma once

#include <functional>
#include <vector>

#include "Base/Scripts/Systems/UI/UIPanelBase.h"
#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

/// The in-level screens: the level number and coins during play, then a win or a lose panel whose
/// button loads the next or the same level behind a growing transition image. It opens and closes its
/// child panels by activating them; its own canvas group is left alone.
///
/// One level: the scene is announced (the image shrinks away, the child panels close, the texts are
/// set), the level starts (the in-game panel opens), coins are counted, a stage result closes the
/// in-game panel and pops the end panel in after END_GAME_PANEL_OPENING_DELAY, a button changes level.
class LevelPanel : public UIPanelBase {
 public:
  /// Seconds between the stage result and the end panel opening.
  static constexpr float END_GAME_PANEL_OPENING_DELAY = 0.5f;
  /// Scale the transition image grows to before a level change.
  static constexpr float GAME_ENDING_SCALE = 6;

  /// Opened on stage success; its button should call LoadNextLevel.
  platform::Ref<platform::GameObject> winPanel;
  /// Opened on stage failure; its button should call ReloadLevel.
  platform::Ref<platform::GameObject> losePanel;
  platform::Ref<platform::GameObject> inGamePanel;
  platform::Ref<platform::RectTransform> gameEndingImage;
  /// Show "Level " and the shown level number.
  std::vector<platform::Ref<platform::Text>> levelTexts;
  /// Show the stored coin total during play.
  std::vector<platform::Ref<platform::Text>> inGameCoinTexts;
  /// Show the coins collected in this level, on the end panels.
  std::vector<platform::Ref<platform::Text>> endGameCoinTexts;
  /// Coins collected since the level's scene was announced.
  int collectedCoin = 0;

  template <class V>
  void Fields(V& v) {
    v("winPanel", winPanel);
    v("losePanel", losePanel);
    v("inGamePanel", inGamePanel);
    v("gameEndingImage", gameEndingImage);
    v("levelTexts", levelTexts);
    v("inGameCoinTexts", inGameCoinTexts);
    v("endGameCoinTexts", endGameCoinTexts);
    v("collectedCoin", collectedCoin, platform::Range{0, 1000000000});
  }

  void OnEnable() override;
  void OnDisable() override;

  /// A scene was announced: the transition image shrinks, the child panels close, the texts are reset.
  void SetPanelAttributes();
  void ShowInGamePanel();
  /// Closes the in-game panel, writes the coins collected and pops `item` in after the delay.
  void ShowEndPanel(platform::GameObject* item);
  /// Button of the lose panel: closes it and, behind the transition image, loads the level again.
  void ReloadLevel();
  /// Button of the win panel: closes it and, behind the transition image, loads the next level.
  void LoadNextLevel();
  /// Adds 1 to the stored shown level number ("FakeLevel", 1 when absent).
  void SetFakeLevel();
  /// Writes the stored coin total into the in-game coin texts.
  void RefreshCoinTexts();

 private:
  void OnStageWon();
  void OnStageLost() { ShowEndPanel(losePanel.Get()); }
  void OnGemCollected(platform::Vec3, std::function<void()>) { ++collectedCoin; }
  /// Grows the transition image, then runs `load` on the level manager.
  void CoverAndLoad(void (*load)());
};
