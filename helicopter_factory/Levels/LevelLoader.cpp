#include "helicopter_factory/Levels/LevelLoader.h"

#include <algorithm>

#include "Vantelo/DataAssets/SaveManager.h"
#include "Vantelo/Pickables/Pickable.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/scene/SceneManager.h"

void LevelLoader::OnPause(bool) {
  SaveLevel();
}

void LevelLoader::OnQuit() {
  SaveLevel();
}

void LevelLoader::SaveLevel() {
  engine().Prefs().SetInt(SAVED_SCENE_KEY, levelToLoad - 1);
}

void LevelLoader::NextScene() {
  // The next level's save manager restores from the file when it starts: without this save it would
  // take back everything earned and bought since the last pause.
  for (Vantelo::DataAssets::SaveManager* manager :
       engine().FindObjectsOfType<Vantelo::DataAssets::SaveManager>())
    manager->SaveAll();
  ResetPickables();
  engine().Scenes().UnloadAsync(LevelName);
  engine().Scenes().LoadAsync(levelToLoad);
}

void LevelLoader::ResetPickables() {
  if (Vantelo::Pools::TextPoolerSO* texts = TextPoolerSo.Get()) texts->ClearPool();
  for (const auto& pool : pickablePoolerSo)
    if (Vantelo::Pools::PickablePoolerSO* p = pool.Get()) p->ClearPool();
  // Items set down without a parent live in the active scene, which with the boot path is the boot
  // scene: they would stay in the next level, on the ground and in the factories' input piles.
  for (Vantelo::Pickables::Pickable* item : engine().FindObjectsOfType<Vantelo::Pickables::Pickable>(true)) {
    const Vantelo::Pools::PickablePoolerSO* kind = item->Pool();
    if (std::any_of(pickablePoolerSo.begin(), pickablePoolerSo.end(),
                    [kind](const auto& p) { return p.Get() == kind; }))
      engine().Destroy(item->gameObject());
  }
}
