#pragma once

#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/InventoryManager.h"
#include "Vantelo/Pickables/PickableCollectorBase.h"
#include "Vantelo/Pools/PickablePoolerSO.h"
#include "Vantelo/ResourceSpender.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/events/EngineEvent.h"
#include "platform/routine/Routine.h"
#include "platform/routine/Waits.h"
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantelo {

/// A zone with a price. A worker standing still in it pays with a spendable resource, counted up
/// from its wallet; leaving pauses the payment and what was paid stays paid. A linked factory can pay
/// it in irons instead. Reaching the price fires `_onUnlocked` once; after that it does nothing.
/// With `_savedPayment` set, the payment and the unlock survive a restart (docs/data-format.md).
class Unlocker : public platform::Component {
 public:
  /// The linked factory, written by the factory itself when it is created; only its object is used,
  /// which the iron price switches off. Not authored.
  platform::Ref<Pickables::PickableCollectorBase> pickableCollectorStockpiler;

  template <class V>
  void Fields(V& v) {
    v("_onUnlocked", _onUnlocked);
    v("_resourceCountText", _resourceCountText);
    v("_progressBar", _progressBar);
    v("_neededResource", _neededResource);
    v("_spendingEase", _spendingEase);
    v("_spendingSpeed", _spendingSpeed, platform::Range{0, 3600});
    v("_requiredResource", _requiredResource, platform::Range{0, 1000000000});
    v("_savedPayment", _savedPayment);
  }

  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnStart() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  /// Counts one iron from the linked factory.
  void SpendIron();

  /// Fired once, when the price is reached; authored listeners run first.
  platform::EngineEvent<>& OnUnlocked() { return _onUnlocked; }
  /// Still open for payment.
  bool CanWork() const { return _canWork; }
  int RequiredResource() const { return _requiredResource; }
  /// Paid in so far with the spendable resource.
  int CollectedResource() const { return _collectedResource; }
  int IronCounter() const { return ironCounter; }
  /// The running count-up, if any.
  const platform::TweenHandle& SpendingTween() const { return _spendingTween; }

 private:
  platform::Routine CheckInventory(platform::Ref<platform::GameObject> other);
  void StartCountUp(int mine);
  /// One step of the count-up; `x` is its current value.
  void SpendMoney(int x);
  void ShowProgress(int paid);
  void Unlock();
  void StopPayment();
  /// Writes the progress into `_savedPayment`.
  void SavePayment();
  /// A value of `_savedPayment` that this unlocker did not write: a restore from the save file.
  void OnSavedPaymentChanged(int paid);
  /// An iron-paid unlocker's end: its factory and itself switched off.
  void SwitchOffLinkedFactory();

  platform::EngineEvent<> _onUnlocked;
  platform::Ref<platform::Text> _resourceCountText;
  platform::Ref<platform::Image> _progressBar;
  platform::Ref<Pools::PickableResourcePoolerSO> _neededResource;
  platform::Ease _spendingEase = platform::Ease::Linear;
  /// Seconds of a count-up whose target is the whole price; a lower target takes its share of it.
  float _spendingSpeed = 2;
  /// The price, in the spendable resource or in irons.
  int _requiredResource = 100;
  /// What has been paid in so far (money or irons), kept in the save file when a save manager lists
  /// the variable. Empty: the progress lives in memory only.
  platform::Ref<DataAssets::SaveableRuntimeIntVariable> _savedPayment;

  platform::Ref<InventoryManager> _inventoryManager;
  platform::Ref<ResourceSpender> _resourceSpender;
  platform::TweenHandle _spendingTween;
  platform::RoutineHandle _cor;
  platform::WaitForSeconds _waitForSeconds{0.1f};
  int _lastSpentResourceAmount = 0;
  int _collectedResource = 0;
  bool _canWork = true;
  int ironCounter = 0;
  /// Where the running count-up ends.
  int _countTarget = 0;
  /// Set while the unlocker writes `_savedPayment`, so it does not take its own write for a restore.
  bool _savingPayment = false;
  /// Unlocked from the save rather than by a payment in this run.
  bool _unlockedByRestore = false;
};

}  // namespace Vantelo
