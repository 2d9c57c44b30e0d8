#pragma once

#include <string>
#include <vector>

#include "Base/Scripts/Systems/GameFlow/LevelType.h"
#include "platform/core/Ref.h"

class LevelData;

/// One level of a level list: the scene that holds it.
struct Level {
  Level() = default;
  explicit Level(LevelData* _levelData) : levelData(_levelData) {}

  std::vector<LevelType> LevelTypes;
  /// Name of the level's scene, loaded through the scene controller; it should contain "Level" (or
  /// "Test") so that the load is announced.
  std::string LoadLevelID;
  /// The list it belongs to; set by the list, not read from the data.
  platform::Ref<LevelData> levelData;

  template <class V>
  void Fields(V& v) {
    v("LevelTypes", LevelTypes);
    v("LoadLevelID", LoadLevelID);
  }
};
