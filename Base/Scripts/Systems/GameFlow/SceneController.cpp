#include "Base/Scripts/Systems/GameFlow/SceneController.h"

#include "platform/engine/Engine.h"
#include "platform/routine/Waits.h"
#include "platform/scene/SceneManager.h"

using platform::Ref;
using platform::Scene;

namespace {
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
}  // namespace

void SceneController::LoadScene(const std::string& scene) {
  if (loadingInProgress_) return;
  // The routine runs to its first wait at once and sets the flag, so a second request in the same
  // frame is dropped.
  engine().StartRoutine(*this, LoadSceneCo(scene));
}

platform::Routine SceneController::LoadSceneCo(std::string sceneName) {
  loadingInProgress_ = true;
  co_await platform::WaitForSeconds(LOAD_DELAY);
  platform::SceneManager& scenes = engine().Scenes();
  // The bound is read again at every step; a scene unloaded here moves the next one into its place,
  // which the walk then passes over.
  for (int i = 0; i < scenes.SceneCount(); ++i) {
    Scene* scene = scenes.SceneAt(i);
    if (Contains(scene->Name(), "Level")) {
      platform::RoutineHandle unload = engine().StartRoutine(*this, UnloadSceneCo(Ref<Scene>(scene)));
      co_await platform::WaitForRoutine(unload);
    } else if (Contains(scene->Name(), "Test")) {
      sceneName = "Test";
    }
  }
  OnSceneStartedLoading.Invoke();
  auto load = scenes.LoadAsync(sceneName);
  co_await load;
  Scene* loaded = scenes.SceneByName(sceneName);
  if (!loaded) {
    // The engine has logged why; nothing loaded, nothing to report, and the next request may run.
    loadingInProgress_ = false;
    co_return;
  }
  if (Contains(loaded->Name(), "Level") || Contains(loaded->Name(), "Test")) {
    scenes.SetActiveScene(*loaded);
    co_await platform::WaitForSeconds(SETTLE_TIME);
    OnSceneLoaded.Invoke();
    OnSceneInfo.Invoke(Ref<Scene>(loaded), true);
  } else {
    OnSceneInfo.Invoke(Ref<Scene>(loaded), true);
  }
  loadingInProgress_ = false;
}

platform::Routine SceneController::UnloadSceneCo(Ref<Scene> scene) {
  OnSceneInfo.Invoke(scene, false);
  if (Scene* s = scene.Get()) {
    auto unload = engine().Scenes().UnloadAsync(s->BuildIndex());
    co_await unload;
  }
  OnSceneUnLoaded.Invoke();
}

void SceneController::UnloadScene(const std::string& sceneName) {
  platform::SceneManager& scenes = engine().Scenes();
  Scene* scene = scenes.SceneByName(sceneName);
  OnSceneUnloading.Invoke();
  if (Scene* boot = scenes.SceneAt(0)) scenes.SetActiveScene(*boot);
  if (scene) engine().StartRoutine(*this, UnloadSceneCo(Ref<Scene>(scene)));
}

int SceneController::GetScene(const std::string& name) const {
  const platform::SceneManager& scenes = engine().Scenes();
  for (int b = 0; b < scenes.SceneCountInBuild(); ++b)
    if (Contains(scenes.PathOfBuildIndex(b), name.c_str())) return b;
  return 2;
}

Scene* SceneController::GetCurrentScene(const std::string& name) const { return engine().Scenes().SceneByName(name); }

Scene* SceneController::GetCurrentScene(int index) const { return engine().Scenes().SceneByBuildIndex(index); }
