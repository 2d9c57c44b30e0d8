/*
 * Moves between levels by index: each loading call first finishes the running level, then stores a
 * new index if it changes level, then asks the scene controller for that level's scene. The index
 * lives in the key-value store and is read afresh on each use.
 */
#include "Base/Scripts/Systems/GameFlow/LevelManager.h"

#include <string>

#include "Base/Scripts/Systems/GameFlow/PlayerPrefKeys.h"
#include "Base/Scripts/Systems/GameFlow/SceneController.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/KeyValueStore.h"

int LevelManager::LevelCount() const { return LevelData ? static_cast<int>(LevelData->Levels.size()) : 0; }

int LevelManager::LevelIndex() const {
  const int stored = engine().Prefs().GetInt(PlayerPrefKeys::LastLevel, 0);
  // With 5 levels, a stored 4 is returned, while 5 or -1 reads as 0. An empty list also gives 0,
  // so check the count before indexing.
  return stored < 0 || stored >= LevelCount() ? 0 : stored;
}

void LevelManager::SetLevelIndex(int index) { engine().Prefs().SetInt(PlayerPrefKeys::LastLevel, index); }

const Level* LevelManager::CurrentLevel() const {
  if (LevelCount() == 0) return nullptr;
  return &LevelData->Levels[LevelIndex()];
}

void LevelManager::StartLevel() {
  if (isLevelStarted) return;
  // Set before the event, so a listener that calls StartLevel again is turned away.
  isLevelStarted = true;
  OnLevelStart.Invoke();
}

void LevelManager::FinishLevel() {
  if (!isLevelStarted) return;
  isLevelStarted = false;
  OnLevelFinish.Invoke();
}

bool LevelManager::LoadCurrentLevel() {
  const Level* level = CurrentLevel();
  if (!level) {
    platform::Log::Error("LevelManager: " +
                         (LevelData ? "the level data " + LevelData->AssetPath() + " lists no levels"
                                    : std::string("no level data is set")) +
                         "; no level to load");
    return false;
  }
  SceneController* scenes = SceneController::Instance();
  if (!scenes) {
    platform::Log::Error("LevelManager: no scene controller is loaded; level \"" + level->LoadLevelID + "\" is not loaded");
    return false;
  }
  scenes->LoadScene(level->LoadLevelID);
  // True means the request was passed on, not that the scene is loaded: the controller loads over
  // several frames and drops requests while busy.
  return true;
}

void LevelManager::ReloadLevel() {
  FinishLevel();
  LoadCurrentLevel();
}

void LevelManager::LoadLastLevel() { ReloadLevel(); }

void LevelManager::LoadNextLevel() {
  FinishLevel();
  if (LevelCount() == 0) {
    LoadCurrentLevel();  // says why nothing loads
    return;
  }
  const int next = LevelIndex() + 1;
  // Stored before loading, because LoadCurrentLevel reads the index back. With 5 levels, index 4
  // gives next 5, past the last, so 0 is stored.
  SetLevelIndex(next > LevelCount() - 1 ? 0 : next);
  LoadCurrentLevel();
}

void LevelManager::LoadPreviousLevel() {
  FinishLevel();
  if (LevelCount() == 0) {
    LoadCurrentLevel();
    return;
  }
  const int previous = LevelIndex() - 1;
  // With 5 levels, index 0 gives previous -1, so 4 is stored.
  SetLevelIndex(previous < 0 ? LevelCount() - 1 : previous);
  LoadCurrentLevel();
}
