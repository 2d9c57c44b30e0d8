#include "Base/BaseTypes.h"

#include "Base/Scripts/Systems/Foundations/Managers.h"
#include "Base/Scripts/Systems/Foundations/PlayerPhysicsListener.h"
#include "Base/Scripts/Systems/GameFlow/InitManager.h"
#include "Base/Scripts/Systems/GameFlow/SceneController.h"
#include "Base/Scripts/Systems/Player/PlayerAnimatorController.h"
#include "Base/Scripts/Systems/ShopSystem/ShopItem.h"
#include "Base/Scripts/Systems/ShopSystem/ShopManager.h"
#include "Base/Scripts/Systems/SoundSystem/AudioPlayer.h"
#include "Base/Scripts/Systems/SoundSystem/SoundSystem.h"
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
  types.Component<AudioPlayer>("AudioPlayer");
  types.Component<ShopManager>("ShopManager")
      .Operation("LoadItems", &ShopManager::LoadItems)
      .Operation("SaveItems", &ShopManager::SaveItems)
      .Operation("BuyItem", &ShopManager::BuyItem)
      .Operation("RemoveItem", &ShopManager::RemoveItem)
      .Operation("CreateItemFromPool", &ShopManager::CreateItemFromPool);
  types.Component<ShopItem>("ShopItem").Operation("OnItemBought", &ShopItem::OnItemBought);
  types.Component<SoundSystem>("SoundSystem").Operation("Play", &SoundSystem::Play).Operation("Stop", &SoundSystem::Stop);
}
