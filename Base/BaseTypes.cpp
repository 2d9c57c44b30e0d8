#include "Base/BaseTypes.h"

#include "Base/Scripts/Systems/Foundations/Managers.h"
#include "Base/Scripts/Systems/Foundations/PlayerPhysicsListener.h"
#include "Base/Scripts/Systems/GameFlow/InitManager.h"
#include "Base/Scripts/Systems/GameFlow/SceneController.h"
#include "Base/Scripts/Systems/Player/PlayerAnimatorController.h"
#include "platform/data/TypeRegistry.h"

void RegisterBaseTypes(platform::TypeRegistry& types) {
  types.Component<Managers>("Managers");
  types.Component<PlayerPhysicsListener>("PlayerPhysicsListener");
  types.Component<PlayerAnimatorController>("PlayerAnimatorController")
      .Operation("PlayDeathAnimation", &PlayerAnimatorController::PlayDeathAnimation);
  types.Component<SceneController>("SceneController")
      .Operation("LoadScene", &SceneController::LoadScene)
      .Operation("UnloadScene", &SceneController::UnloadScene);
  types.Component<InitManager>("InitManager").Operation("LoadMenuScene", &InitManager::LoadMenuScene);
}
