#pragma once

#include <string>

#include "Base/Scripts/Systems/Foundations/EventManager.h"
#include "Base/Scripts/Systems/Foundations/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/events/EngineEvent.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Scene.h"

/// The template's scene switcher: unloads the loaded level scenes, loads the requested scene next to
/// the boot scene and reports each step. A scene whose name contains "Level" is a level scene, one
/// whose name contains "Test" a test scene (case-sensitive substrings). While a test scene is loaded,
/// every request loads the scene named "Test".
///
/// Order listeners rely on: OnSceneStartedLoading, the load, then for level and test scenes (made
/// active, after 0.2 s) OnSceneLoaded, then OnSceneInfo(scene, true).
class SceneController : public Singleton<SceneController> {
 public:
  /// Seconds a load waits before it starts.
  static constexpr float LOAD_DELAY = 2.0f;
  /// Seconds a level or test scene settles before OnSceneLoaded.
  static constexpr float SETTLE_TIME = 0.2f;

  // Events for code only; none is authored.
  platform::EngineEvent<> OnSceneStartedLoading;
  /// Raised by UnloadScene before anything is unloaded.
  platform::EngineEvent<> OnSceneUnloading;
  platform::EngineEvent<> OnSceneLoaded;
  /// An unload has completed.
  platform::EngineEvent<> OnSceneUnLoaded;
  /// (scene, true) at the end of every load, (scene, false) at the start of every unload.
  SceneEvent OnSceneInfo;

  /// True from the first step of a load until its last.
  bool loadingInProgress() const { return loadingInProgress_; }

  /// Starts a load unless one is in progress; a request during a load is dropped, not queued.
  void LoadScene(const std::string& scene);
  /// Makes the first loaded scene (the boot scene) active and unloads the named scene, without
  /// waiting and whether or not a load is in progress.
  void UnloadScene(const std::string& sceneName);
  /// The first build index whose scene path contains `name`; 2 when none does.
  int GetScene(const std::string& name) const;
  platform::Scene* GetCurrentScene(const std::string& name) const;
  platform::Scene* GetCurrentScene(int index) const;

 private:
  platform::Routine LoadSceneCo(std::string sceneName);
  platform::Routine UnloadSceneCo(platform::Ref<platform::Scene> scene);

  bool loadingInProgress_ = false;
};
