#pragma once

#include <string>
#include <vector>

#include "Base/Scripts/Systems/Foundations/Singleton.h"
#include "Vantelo/Pools/PickablePoolerSO.h"
#include "Vantelo/Pools/TextPoolerSO.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"

/// One per level scene: hands the game over to the next level, and records under "SavedScene" which
/// level the boot opens next time (this level's build index, as `levelToLoad` - 1 with the levels in
/// consecutive build order), whenever the application is paused, resumed or quits.
class LevelLoader : public Singleton<LevelLoader> {
 public:
  /// The key-value store key the boot reads.
  static constexpr const char* SAVED_SCENE_KEY = "SavedScene";

  template <class V>
  void Fields(V& v) {
    v("pickablePoolerSo", pickablePoolerSo);
    v("TextPoolerSo", TextPoolerSo);
    v("LevelName", LevelName);
    v("levelToLoad", levelToLoad, platform::Range{0, 10000});
  }

  void OnPause(bool paused) override;
  void OnQuit() override;

  /// The hand-over, for scene-bound events (a button, an unlock): saves the game, empties the pools and
  /// destroys the level's pickables (also those the boot scene holds), and starts unloading
  /// `LevelName` and loading `levelToLoad` additively, both at once.
  void NextScene();

  const std::string& LevelNameText() const { return LevelName; }
  int LevelToLoad() const { return levelToLoad; }

 private:
  void SaveLevel();
  /// Empties the text pool, then the pickable pools in list order, and destroys every copy of those
  /// pickable kinds.
  void ResetPickables();

  std::vector<platform::Ref<Vantelo::Pools::PickablePoolerSO>> pickablePoolerSo;
  platform::Ref<Vantelo::Pools::TextPoolerSO> TextPoolerSo;
  /// This level's scene, unloaded at the hand-over.
  std::string LevelName;
  /// Build index of the next level's scene.
  int levelToLoad = 2;
};
