/*
 * Boots the game: OnStart sets the frame rate and schedules LoadMenuScene, which starts a routine
 * that loads either the override index or the stored one, then destroys this object.
 */
#include "Base/Scripts/Systems/GameFlow/InitManager.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

void InitManager::OnStart() {
  engine().SetTargetFrameRate(TARGET_FRAME_RATE);
  engine().CallLater(*this, "LoadMenuScene", LOAD_DELAY);
}

void InitManager::LoadMenuScene() { engine().StartRoutine(*this, LoadMenuSceneCo()); }

platform::Routine InitManager::LoadMenuSceneCo() {
  if (sceneInstead) {
    auto load = engine().Scenes().LoadAsync(*sceneInstead);
    co_await load;
    engine().Destroy(gameObject());
    co_return;
  }
  platform::KeyValueStore& prefs = engine().Prefs();
  // A missing key and a stored 0 look alike here; both become a stored 1, as index 0 is the boot
  // scene.
  if (prefs.GetInt(SAVED_SCENE_KEY, 0) == 0) prefs.SetInt(SAVED_SCENE_KEY, 1);
  int index = prefs.GetInt(SAVED_SCENE_KEY, 0);
  const int inBuild = engine().Scenes().SceneCountInBuild();
  // With 4 scenes in the build, 1 to 3 pass, while 4 or -2 falls back to 1 for this run.
  if (index < 1 || index >= inBuild) {
    // The stored value is kept: the level hand-over writes a good one.
    platform::Log::Warning(std::string("InitManager: \"") + SAVED_SCENE_KEY + "\" is " + std::to_string(index) +
                           ", which names no game scene of the " + std::to_string(inBuild) +
                           " in the build; opening build index 1");
    index = 1;
  }
  auto load = engine().Scenes().LoadAsync(index);
  co_await load;
  // Comes after the wait because the routine is started on this component.
  engine().Destroy(gameObject());
}
