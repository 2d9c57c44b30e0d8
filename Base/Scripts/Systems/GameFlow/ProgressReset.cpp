#include "Base/Scripts/Systems/GameFlow/ProgressReset.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "Base/Scripts/Systems/GameFlow/PlayerPrefKeys.h"
#include "Vantelo/DataAssets/MovementDataSO.h"
#include "Vantelo/DataAssets/SaveManager.h"
#include "Vantelo/DataAssets/SaveableSO.h"
#include "platform/core/Log.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/Files.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

using Vantelo::DataAssets::SaveManager;

void ProgressReset::ForgetStored(platform::Engine& engine) {
  platform::KeyValueStore& prefs = engine.Prefs();
  const bool hadSound = prefs.HasKey(PlayerPrefKeys::SoundStatus);
  const int sound = prefs.GetInt(PlayerPrefKeys::SoundStatus, 1);
  prefs.DeleteAll();
  if (hadSound) prefs.SetInt(PlayerPrefKeys::SoundStatus, sound);
  prefs.Flush();
  const std::filesystem::path save =
      platform::Files::Combine(engine.Config().persistentDir, SaveManager::kFileName);
  std::error_code error;
  if (std::filesystem::remove(save, error); error)
    platform::Log::Warning("cannot remove the save file " + save.string() + ": " + error.message());
}

void ProgressReset::StartOver(platform::Engine& engine) {
  platform::SceneManager& scenes = engine.Scenes();
  // Which scene opens again: the first level where the boot runs, else the first scene that goes.
  bool boot = false;
  int reopen = -1;
  std::vector<int> leaving;
  for (const platform::Scene* scene : scenes.LoadedScenes()) {
    if (scene->BuildIndex() == 0) {
      boot = true;
      continue;
    }
    if (reopen < 0) reopen = scene->BuildIndex();
    leaving.push_back(scene->BuildIndex());
  }
  if (boot) reopen = 1;
  for (const int index : leaving) scenes.UnloadAsync(index);
  // Unloads go in the next frame's first step; the rest waits for them, so that nothing of the old
  // levels (which only let levels and payments rise) sees the values go back.
  engine.CallLater(0, [&engine, reopen] {
    engine.Assets().ForEachAsset<Vantelo::DataAssets::SaveableSO>(
        [](Vantelo::DataAssets::SaveableSO& saved) { saved.RestoreState(saved.GetDefaultValue()); });
    engine.Assets().ForEachAsset<Vantelo::DataAssets::MovementDataSO>(
        [](Vantelo::DataAssets::MovementDataSO& movement) { movement.SetRaiseAboveBase(0); });
    ForgetStored(engine);
    if (reopen > 0) engine.Scenes().LoadAsync(reopen);
  });
}
