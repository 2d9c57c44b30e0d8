/*
 * Points each level back at its list, on load and on creation, and signals edits through the
 * global event.
 */
#include "Base/Scripts/Systems/GameFlow/LevelData.h"

#include "Base/Scripts/Systems/Foundations/EventManager.h"

void LevelData::OnLoad() {
  for (Level& level : Levels) level.levelData = this;
}

Level LevelData::CreateLevel() { return Level(this); }

void LevelData::OnValidate() { EventManager::OnLevelDataChange().Invoke(); }
