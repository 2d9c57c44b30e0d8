#pragma once

#include "Base/Scripts/Systems/Foundations/Singleton.h"
#include "Base/Scripts/Systems/GameFlow/LevelData.h"
#include "platform/core/Ref.h"
#include "platform/events/EngineEvent.h"

/// The current level of a game on the template: its index, kept in the key-value store under
/// "LastLevel", and whether it has started. The level-loading operations finish the level and ask the
/// scene controller for the scene of the current, next or previous level of `LevelData`.
///
/// A level list that is missing or empty loads nothing and says so in an error; the index is left alone.
class LevelManager : public Singleton<LevelManager> {
 public:
  platform::Ref<::LevelData> LevelData;
  // Events for code only; none is authored.
  platform::EngineEvent<> OnLevelStart;
  platform::EngineEvent<> OnLevelFinish;

  template <class V>
  void Fields(V& v) {
    v("LevelData", LevelData);
  }

  bool IsLevelStarted() const { return isLevelStarted; }
  void SetIsLevelStarted(bool started) { isLevelStarted = started; }
  /// The stored index; one outside the level list (past its end, or negative) reads as 0, so that it
  /// always names a level when there is one.
  int LevelIndex() const;
  /// Stores the index as given.
  void SetLevelIndex(int index);
  /// The level at LevelIndex; null when the list is missing or empty.
  const Level* CurrentLevel() const;

  void StartLevel();
  void FinishLevel();
  /// Finishes the level and loads its scene again.
  void ReloadLevel();
  /// The same as ReloadLevel: loads the stored current level.
  void LoadLastLevel();
  /// Finishes the level and loads the next one, wrapping from the last to the first.
  void LoadNextLevel();
  /// Finishes the level and loads the previous one, wrapping from the first to the last.
  void LoadPreviousLevel();

 private:
  int LevelCount() const;
  /// Loads the current level's scene; false, with an error logged, when there is none to load.
  bool LoadCurrentLevel();

  bool isLevelStarted = false;
};
