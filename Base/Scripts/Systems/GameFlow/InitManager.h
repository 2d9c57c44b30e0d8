#pragma once

#include <optional>

#include "Base/Scripts/Systems/Foundations/Singleton.h"
#include "platform/routine/Routine.h"

/// In the boot scene (build index 0): sets the frame rate, and half a second after it starts loads
/// the game scene stored under "SavedScene" (1 when absent or 0) next to the boot scene, which stays
/// loaded and active. Then it removes its own object.
class InitManager : public Singleton<InitManager> {
 public:
  static constexpr const char* SAVED_SCENE_KEY = "SavedScene";
  static constexpr int TARGET_FRAME_RATE = 60;
  static constexpr float LOAD_DELAY = 0.5f;

  void OnStart() override;
  void LoadMenuScene();
  /// Opens this build index instead of the stored scene, leaving "SavedScene" as it is (the command
  /// line's --boot-into). Call it before the boot routine runs.
  void OpenInstead(int buildIndex) { sceneInstead = buildIndex; }

 private:
  platform::Routine LoadMenuSceneCo();

  std::optional<int> sceneInstead;
};
