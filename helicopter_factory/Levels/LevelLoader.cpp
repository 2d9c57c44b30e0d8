#include "helicopter_factory/Levels/LevelLoader.h"

#include "Vantelo/DataAssets/SaveManager.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/scene/SceneManager.h"

void LevelLoader::OnPause(bool) { SaveLevel(); }

void LevelLoader::OnQuit() { SaveLevel(); }

void LevelLoader::SaveLevel() { engine().Prefs().SetInt(SAVED_SCENE_KEY, levelToLoad - 1); }

void LevelLoader::NextScene() {
  // The next level's save manager restores from the file when it starts: without this save it would
  // take back everything earned and bought since the last pause.
  for (Vantelo::DataAssets::SaveManager* manager : engine().FindObjectsOfType<Vantelo::DataAssets::SaveManager>())
    manager->SaveAll();
  ResetPickables();
  engine().Scenes().UnloadAsync(LevelName);
  engine().Scenes().LoadAsync(levelToLoad);
}

void LevelLoader::ResetPickables() {
  if (Vantelo::Pools::TextPoolerSO* texts = TextPoolerSo.Get()) texts->ClearPool();
  for (const auto& pool : pickablePoolerSo)
    if (Vantelo::Pools::PickablePoolerSO* p = pool.Get()) p->ClearPool();
  // The pools make their copies in the active scene, the boot scene, which outlives this level: a copy
  // that never joined this level's hierarchy (an output pile's box, an idle copy) would stay behind in
  // the next level, held by nothing. Every copy of these kinds belongs to the yard being left.
  for (Vantelo::Pickables::Pickable* item : engine().FindObjectsOfType<Vantelo::Pickables::Pickable>(true))
    for (const auto& pool : pickablePoolerSo)
      if (pool && item->Pool() == pool.Get()) {
        engine().Destroy(item->gameObject());
        break;
      }
}
