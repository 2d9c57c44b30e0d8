#pragma once

#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/InventoryManager.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

/// Plays the sound system's clips on the yard's moments: "LevelStart" when the yard opens (also after
/// the hand-over from the yard before), "PickUp" when an item joins the worker's stack, "Coin" when
/// money arrives, and, through authored listeners, "Sale" when a customer pays and "Unlock" when an
/// unlocker opens. What the save restores in the yard's first frame (money, paid unlocks) is not a
/// moment of play and stays silent.
class YardSounds : public platform::Component {
 public:
  static constexpr const char* LEVEL_START = "LevelStart";
  static constexpr const char* PICK_UP = "PickUp";
  static constexpr const char* COIN = "Coin";
  static constexpr const char* SALE = "Sale";
  static constexpr const char* UNLOCK = "Unlock";

  template <class V>
  void Fields(V& v) {
    v("worker", worker);
    v("money", money);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;

  /// For an unlocker's `_onUnlocked`: "Unlock", unless the save is restoring a paid unlock.
  void PlayUnlock();
  /// For the sell area's `onSale`.
  void PlaySale() { Play(SALE); }

  /// The yard has run its first frame: changes from now on are play, not the save's restore.
  bool Settled() const { return _settled; }

 private:
  void OnMoneyChanged(int value);
  static void Play(const char* id);
  int Held() const;

  /// The worker, whose stack is watched: the inventory raises no event of its own.
  platform::Ref<Vantelo::InventoryManager> worker;
  /// The money; a rise is money arriving at the counter.
  platform::Ref<Vantelo::DataAssets::SaveableRuntimeIntVariable> money;

  int _held = 0;
  int _money = 0;
  bool _settled = false;
};
