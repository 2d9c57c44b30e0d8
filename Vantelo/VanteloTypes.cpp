/*
 * Ties the type names used in data to C++ classes, in one function that fills the registry it is
 * handed. Asset entries are data objects that others refer to, and Component entries sit on game
 * objects. An Operation chained to an entry gives one method of that class a name as well. The
 * function keeps no state of its own.
 */
#include "Vantelo/VanteloTypes.h"

#include "Vantelo/ArcadeIdleMover.h"
#include "Vantelo/DataAssets/Channels/InputChannelSO.h"
#include "Vantelo/DataAssets/MovementDataSO.h"
#include "Vantelo/DataAssets/SaveManager.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/IntVariableMonitor.h"
#include "Vantelo/LevelGeneration/Group.h"
#include "Vantelo/LevelGeneration/LevelGenerationTrigger.h"
#include "Vantelo/LevelGeneration/LevelGenerator.h"
#include "Vantelo/LevelGeneration/LevelGeneratorData.h"
#include "Vantelo/LevelGeneration/Portal.h"
#include "Vantelo/LevelGeneration/Tile.h"
#include "Vantelo/InventoryManager.h"
#include "Vantelo/Pickables/MultipleConditionMonitor.h"
#include "Vantelo/Pickables/Pickable.h"
#include "Vantelo/Pickables/PickableCollectorMultipleCondition.h"
#include "Vantelo/Pickables/PickableCollectorStockpiler.h"
#include "Vantelo/Pickables/PickableSellerFloatingImage.h"
#include "Vantelo/Pickables/PickableSellerFloatingText.h"
#include "Vantelo/Pickables/PickableSourceSpawner.h"
#include "Vantelo/Pools/PickablePoolerSO.h"
#include "Vantelo/Pools/ScoreMovablePoolerSO.h"
#include "Vantelo/Pools/TextPoolerSO.h"
#include "Vantelo/ResourceSpender.h"
#include "Vantelo/ResourceUI.h"
#include "Vantelo/RuntimeResourceUIVariable.h"
#include "Vantelo/ScoreMonitorVisualizer.h"
#include "Vantelo/ScoreMovable.h"
#include "Vantelo/KeyboardSteering.h"
#include "Vantelo/UIJoystick.h"
#include "Vantelo/UnlockPriceHint.h"
#include "Vantelo/Unlocker.h"
#include "platform/data/TypeRegistry.h"

namespace Vantelo {

void RegisterVanteloTypes(platform::TypeRegistry& types) {
  using namespace DataAssets;
  // The class comes from the template argument and the data name from the string, and nothing ties
  // the two together. Renaming a class leaves its data name as it was, while changing the string
  // cuts off data that still uses the old one.
  types.Asset<SaveableRuntimeIntVariable>("SaveableRuntimeIntVariable");
  types.Asset<MovementDataSO>("MovementDataSO");
  // UIJoystick calls OnTap directly after a short press; the operation gives the same method a
  // name, so it can be reached without a joystick.
  types.Asset<Channels::InputChannelSO>("InputChannelSO")
      .Operation("OnSetActiveInput", &Channels::InputChannelSO::OnSetActiveInput)
      .Operation("OnTap", &Channels::InputChannelSO::OnTap);
  // Fields are not listed here. A type such as UIJoystick names them, with their ranges, in its
  // own Fields template, so a new field is added there and this line stays as it is.
  types.Component<UIJoystick>("UIJoystick");
  types.Component<KeyboardSteering>("KeyboardSteering");
  types.Component<ArcadeIdleMover>("ArcadeIdleMover");
  types.Component<InventoryManager>("InventoryManager");
  types.Asset<Pickables::PickableData>("PickableData");
  types.Component<Pickables::Pickable>("Pickable").Operation("ReleasePool", &Pickables::Pickable::ReleasePool);
  types.Component<Pickables::PickableResource>("PickableResource");
  // The two poolers are separate types with separate names. Unlocker's _neededResource refers to
  // the PickableResourcePoolerSO one.
  types.Asset<Pools::PickablePoolerSO>("PickablePoolerSO");
  types.Asset<Pools::PickableResourcePoolerSO>("PickableResourcePoolerSO");
  // Upgrade is also registered on PickableCollectorStockpiler below. Each operation is chained to
  // its own type and points to that class's method.
  types.Component<Pickables::PickableSourceSpawner>("PickableSourceSpawner")
      .Operation("Upgrade", &Pickables::PickableSourceSpawner::Upgrade);
  types.Component<Pickables::PickableSourceCollector>("PickableSourceCollector");
  types.Component<ResourceSpender>("ResourceSpender");
  // Each call counts one iron towards the price, and calls after the unlock are ignored by
  // SpendIron itself.
  types.Component<Unlocker>("Unlocker").Operation("SpendIron", &Unlocker::SpendIron);
  types.Component<UnlockPriceHint>("UnlockPriceHint");
  types.Asset<Pickables::PickableCollectorMultipleConditionRuleset>("PickableCollectorMultipleConditionRuleset");
  types.Component<Pickables::PickableCollectorMultipleCondition>("PickableCollectorMultipleCondition");
  types.Component<Pickables::MultipleConditionMonitor>("MultipleConditionMonitor");
  types.Asset<Pickables::PickableCollectorStockpilerRuleset>("PickableCollectorStockpilerRuleset");
  types.Component<Pickables::PickableCollectorStockpiler>("PickableCollectorStockpiler")
      .Operation("Upgrade", &Pickables::PickableCollectorStockpiler::Upgrade);
  types.Component<SaveManager>("SaveManager").Operation("SaveAll", &SaveManager::SaveAll);
  types.Component<IntVariableMonitor>("IntVariableMonitor");
  types.Asset<RuntimeResourceUIVariable>("RuntimeResourceUIVariable")
      .Operation("ResetState", &RuntimeResourceUIVariable::ResetState);
  types.Component<ResourceUI>("ResourceUI").Operation("PlayResourceImageEffect", &ResourceUI::PlayResourceImageEffect);
  // ScoreMovable declares no Fields of its own: what it carries arrives through
  // PlayMoveSequenceFromWorldToUI.
  types.Component<ScoreMovable>("ScoreMovable");
  types.Asset<Pools::ScoreMovablePoolerSO>("ScoreMovablePoolerSO");
  types.Asset<Pools::TextPoolerSO>("TextPoolerSO");
  types.Asset<ScoreMonitorVisualizer>("ScoreMonitorVisualizer");
  // The spelling of AddDolars is part of the data name. Changing the string means changing the
  // data that uses it too.
  types.Component<Pickables::PickableSellerFloatingText>("PickableSellerFloatingText")
      .Operation("AddDolars", &Pickables::PickableSellerFloatingText::AddDolars);
  types.Component<Pickables::PickableSellerFloatingImage>("PickableSellerFloatingImage");
  types.Asset<LevelGeneration::LevelGenerator>("LevelGenerator").Operation("DestroyLevel", &LevelGeneration::LevelGenerator::DestroyLevel);
  types.Asset<LevelGeneration::LevelGeneratorData>("LevelGeneratorData");
  // Data names leave out the namespace, so LevelGeneration::Group is plain "Group". A class of the
  // same name in another namespace would need a different string.
  types.Component<LevelGeneration::Group>("Group");
  types.Component<LevelGeneration::Tile>("Tile");
  types.Component<LevelGeneration::Portal>("Portal");
  types.Component<LevelGeneration::LevelGenerationTrigger>("LevelGenerationTrigger");
}

}  // namespace Vantelo
