#pragma once

#include "Vantelo/ArcadeIdleMover.h"
#include "Vantelo/InventoryBase.h"
#include "platform/data/EnumInfo.h"
#include "platform/scene/Component.h"

namespace Vantelo {

/// The carrier facade the zones talk to: sends each pickable to the visible or the hidden inventory by
/// its kind's visibility and answers whether the carrier may take, holds, or gives up an item.
class InventoryManager : public platform::Component {
 public:
  enum class ObjectType { Player = 0, NPC = 1 };

  ObjectType objectType = ObjectType::Player;

  template <class V>
  void Fields(V& v) {
    v("objectType", objectType);
    v("_arcadeIdleMover", _arcadeIdleMover);
    v("_inventoryInvisible", _inventoryInvisible);
    v("_inventoryVisible", _inventoryVisible);
  }

  void OnCreate() override;

  /// The carrier stands still. Needs a mover.
  bool IsInteractable() const;
  /// False while the carrier moves; otherwise enters the kind and answers whether it fits.
  bool CanTakePickable(Pools::PickablePoolerSO* kind);
  void AddPickable(Pickables::Pickable& pickable);
  bool TakePickable(Pools::PickablePoolerSO* kind, Pickables::Pickable*& pickable);
  bool ContainsPickable(Pools::PickablePoolerSO* kind);
  /// From either inventory: the non-empty one, or when both hold items a random pick (above 0.5
  /// the hidden one).
  bool TakeRandomPickable(Pickables::Pickable*& pickable);
  bool TakeRandomVisiblePickable(Pickables::Pickable*& pickable) { return _inventoryVisible.TakeRandomPickable(pickable); }
  bool TakeRandomInvisiblePickable(Pickables::Pickable*& pickable) {
    return _inventoryInvisible.TakeRandomPickable(pickable);
  }

  InventoryVisible& Visible() { return _inventoryVisible; }
  InventoryInvisible& Invisible() { return _inventoryInvisible; }

 private:
  InventoryBase& InventoryFor(Pools::PickablePoolerSO* kind);

  platform::Ref<ArcadeIdleMover> _arcadeIdleMover;
  InventoryInvisible _inventoryInvisible;
  InventoryVisible _inventoryVisible;
};

}  // namespace Vantelo

PLATFORM_ENUM(Vantelo::InventoryManager::ObjectType, "Player", "NPC");
