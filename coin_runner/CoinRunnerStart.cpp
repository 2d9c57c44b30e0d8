/*
 * Checks that both the level manager and the scene controller exist before handing over to
 * LoadLastLevel.
 */
#include "coin_runner/CoinRunnerStart.h"

#include "Base/Scripts/Systems/GameFlow/LevelManager.h"
#include "Base/Scripts/Systems/GameFlow/SceneController.h"
#include "platform/core/Log.h"

void CoinRunnerStart::OnStart() {
  LevelManager* levels = LevelManager::Instance();
  if (!levels || !SceneController::Instance()) {
    // When both are missing the message names the level manager, because levels is tested first.
    platform::Log::Error(std::string("coin runner: no ") + (levels ? "scene controller" : "level manager") +
                         " is loaded; open the game through the boot scene (--boot-into CoinRunner)");
    return;
  }
  levels->LoadLastLevel();
}
