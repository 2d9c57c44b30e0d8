/*
 * Tells a type registry which C++ classes the data files can name and which of their methods data
 * can call. Each statement ties a string to a class, and the builder it yields is chained to tie
 * further strings to member function pointers. Panels take a short detour through a helper that
 * adds their two shared operations before any of their own. No state is kept here, so whatever is
 * registered belongs to the registry passed in.
 */
#include "Base/BaseTypes.h"

#include "Base/Scripts/Systems/Collectables/CollectableBase.h"
#include "Base/Scripts/Systems/Collectables/Collector.h"
#include "Base/Scripts/Systems/Foundations/Managers.h"
#include "Base/Scripts/Systems/Foundations/PlayerPhysicsListener.h"
#include "Base/Scripts/Systems/GameFlow/GameManager.h"
#include "Base/Scripts/Systems/GameFlow/InitManager.h"
#include "Base/Scripts/Systems/GameFlow/LevelData.h"
#include "Base/Scripts/Systems/GameFlow/LevelManager.h"
#include "Base/Scripts/Systems/GameFlow/SceneController.h"
#include "Base/Scripts/Systems/Input/InputManager.h"
#include "Base/Scripts/Systems/Motions/BobbingFollower.h"
#include "Base/Scripts/Systems/Motions/ConstantRotator.h"
#include "Base/Scripts/Systems/Motions/HoverAnimation.h"
#include "Base/Scripts/Systems/Motions/RotationAnimation.h"
#include "Base/Scripts/Systems/Pooling/PoolObject.h"
#include "Base/Scripts/Systems/Pooling/PoolingSystem.h"
#include "Base/Scripts/Systems/Player/PlayerAnimatorController.h"
#include "Base/Scripts/Systems/Ragdoll/RagdolController.h"
#include "Base/Scripts/Systems/ShopSystem/ShopItem.h"
#include "Base/Scripts/Systems/ShopSystem/ShopManager.h"
#include "Base/Scripts/Systems/SoundSystem/AudioPlayer.h"
#include "Base/Scripts/Systems/SoundSystem/SoundSystem.h"
#include "Base/Scripts/Systems/UI/BlockInputPanel.h"
#include "Base/Scripts/Systems/UI/CoinWorldToUIConverter.h"
#include "Base/Scripts/Systems/UI/CursorCPI.h"
#include "Base/Scripts/Systems/UI/EndGameConfettiController.h"
#include "Base/Scripts/Systems/UI/InitializePanel.h"
#include "Base/Scripts/Systems/UI/LevelPanel.h"
#include "Base/Scripts/Systems/UI/MainPanel.h"
#include "Base/Scripts/Systems/UI/PauseMenu.h"
#include "Base/Scripts/Systems/UI/TutorialPanel.h"
#include "Base/Scripts/Systems/UI/UISceneCanvasManager.h"
#include "platform/data/TypeRegistry.h"

namespace {
/// A panel type, with the show and hide operations every panel offers to data.
template <class T>
platform::TypeBuilder<T> Panel(platform::TypeRegistry& types, const char* name) {
  // The pointers are to members of UIPanelBase, so T has to derive from it. Handing back the
  // builder lets the caller chain further operations that only this panel has.
  return types.Component<T>(name).Operation("ShowPanel", &UIPanelBase::ShowPanel).Operation("HidePanel", &UIPanelBase::HidePanel);
}
}  // namespace

// The strings are independent of the C++ identifiers: renaming a class or method in code leaves
// data working as long as its string here stays the same, while changing a string cuts off data
// that still uses the old one. A new type needs both its include and an entry in this function.
void RegisterBaseTypes(platform::TypeRegistry& types) {
  types.Component<Managers>("Managers");
  // No operations: its work starts from the physics callbacks it overrides, not from calls made by
  // data.
  types.Component<PlayerPhysicsListener>("PlayerPhysicsListener");
  types.Component<PlayerAnimatorController>("PlayerAnimatorController")
      .Operation("PlayDeathAnimation", &PlayerAnimatorController::PlayDeathAnimation);
  // Both operations take a scene name. They differ during a load: LoadScene drops the request,
  // while UnloadScene does not check for one.
  types.Component<SceneController>("SceneController")
      .Operation("LoadScene", &SceneController::LoadScene)
      .Operation("UnloadScene", &SceneController::UnloadScene);
  // OpenInstead is not offered to data; it has to be called from code before the boot routine
  // runs.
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
  // Game and level state, tap input.
  types.Component<GameManager>("GameManager")
      .Operation("StartGame", &GameManager::StartGame)
      .Operation("EndGame", &GameManager::EndGame)
      .Operation("CompleteStage", &GameManager::CompleteStage);
  // Registered with Asset because it derives from platform::Asset and sits on no object;
  // LevelManager refers to it through a field. Its Level entries are read as part of it through
  // Fields and have no registration of their own.
  types.Asset<LevelData>("LevelData");
  // SetLevelIndex is not among the operations, so data moves between levels by next and previous,
  // which wrap: with three levels, next from index 2 leads to index 0. LevelPanel reuses the
  // strings "ReloadLevel" and "LoadNextLevel"; each belongs to the type whose builder it is
  // chained to.
  types.Component<LevelManager>("LevelManager")
      .Operation("StartLevel", &LevelManager::StartLevel)
      .Operation("FinishLevel", &LevelManager::FinishLevel)
      .Operation("ReloadLevel", &LevelManager::ReloadLevel)
      .Operation("LoadLastLevel", &LevelManager::LoadLastLevel)
      .Operation("LoadNextLevel", &LevelManager::LoadNextLevel)
      .Operation("LoadPreviousLevel", &LevelManager::LoadPreviousLevel);
  types.Component<InputManager>("InputManager");

  // Panels.
  types.Component<UISceneCanvasManager>("UISceneCanvasManager");
  // This panel and the two after it add nothing to the shared show and hide pair.
  Panel<BlockInputPanel>(types, "BlockInputPanel");
  Panel<InitializePanel>(types, "InitializePanel");
  Panel<MainPanel>(types, "MainPanel");
  // Chained onto the builder that Panel returns, so this type ends up with three operations.
  Panel<TutorialPanel>(types, "TutorialPanel").Operation("ShowTutorial", &TutorialPanel::ShowTutorial);

  // The pooling service.
  types.Component<PoolingSystem>("PoolingSystem").Operation("InitilizePool", &PoolingSystem::InitilizePool);
  types.Component<PoolObject>("PoolObject");

  // The level panel and the coin flight.
  Panel<LevelPanel>(types, "LevelPanel")
      .Operation("SetPanelAttributes", &LevelPanel::SetPanelAttributes)
      .Operation("ShowInGamePanel", &LevelPanel::ShowInGamePanel)
      .Operation("ReloadLevel", &LevelPanel::ReloadLevel)
      .Operation("LoadNextLevel", &LevelPanel::LoadNextLevel)
      .Operation("SetFakeLevel", &LevelPanel::SetFakeLevel);
  types.Component<CoinWorldToUIConverter>("CoinWorldToUIConverter");
  types.Component<EndGameConfettiController>("EndGameConfettiController");
  types.Component<CursorCPI>("CursorCPI");
  // The reset is split into three operations, so data that binds AskReset also has to bind
  // CancelReset and ConfirmReset to offer both answers.
  types.Component<PauseMenu>("PauseMenu")
      .Operation("Open", &PauseMenu::Open)
      .Operation("Resume", &PauseMenu::Resume)
      .Operation("ToggleSound", &PauseMenu::ToggleSound)
      .Operation("AskReset", &PauseMenu::AskReset)
      .Operation("CancelReset", &PauseMenu::CancelReset)
      .Operation("ConfirmReset", &PauseMenu::ConfirmReset)
      .Operation("QuitGame", &PauseMenu::QuitGame);

  // Collectables, ragdolls and ambient motions.
  types.Component<CollectableBase>("CollectableBase");
  // Collecting is not an operation on either type: it begins with a contact reported to the
  // collector's physics callbacks.
  types.Component<Collector>("Collector");
  types.Component<RagdolController>("RagdolController")
      .Operation("FreeFall", &RagdolController::FreeFall)
      .Operation("DisableRagdoll", &RagdolController::DisableRagdoll)
      .Operation("OnFailed", &RagdolController::OnFailed);
  // These last four types offer no operations, so data can name them but has no method to call on
  // them.
  types.Component<HoverAnimation>("HoverAnimation");
  types.Component<RotationAnimation>("RotationAnimation");
  types.Component<BobbingFollower>("BobbingFollower");
  types.Component<ConstantRotator>("ConstantRotator");
}
