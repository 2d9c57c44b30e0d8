#include "Vantelo/Unlocker.h"

#include <algorithm>
#include <string>

#include "Vantelo/AmountText.h"
#include "Vantelo/ArcadeIdleHelper.h"
#include "Vantelo/DataAssets/SaveManager.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace Vantelo {

using platform::Ref;

void Unlocker::OnCreate() {
  ShowProgress(0);
  if (DataAssets::SaveableRuntimeIntVariable* saved = _savedPayment.Get()) {
    saved->ValueChanged.Add(this, &Unlocker::OnSavedPaymentChanged);
    // An unlocker that comes alive after the save manager restored (an object revealed later) takes
    // the value already there; otherwise the restore announces it.
    OnSavedPaymentChanged(saved->RuntimeValue());
  }
}

void Unlocker::OnDestroy() {
  if (DataAssets::SaveableRuntimeIntVariable* saved = _savedPayment.Get())
    saved->ValueChanged.Remove(this, &Unlocker::OnSavedPaymentChanged);
}

void Unlocker::SavePayment() {
  DataAssets::SaveableRuntimeIntVariable* saved = _savedPayment.Get();
  if (!saved) return;
  _savingPayment = true;
  saved->SetRuntimeValue(std::max(_collectedResource, ironCounter));
  _savingPayment = false;
}

void Unlocker::OnSavedPaymentChanged(int paid) {
  if (_savingPayment) return;
  if (!_canWork) {
    // Unlocked for good: an older save (a scene reloaded in the same run) cannot lock it again, and the
    // variable goes back to what was paid, so the next save keeps the unlock.
    if (paid < std::max(_collectedResource, ironCounter)) SavePayment();
    return;
  }
  paid = std::clamp(paid, 0, std::max(_requiredResource, 0));
  if (paid == std::max(_collectedResource, ironCounter)) return;
  // What was paid is taken as paid, whichever way: money and irons both go on from it.
  StopPayment();
  _collectedResource = _lastSpentResourceAmount = ironCounter = paid;
  ShowProgress(paid);
  // Nothing paid means nothing to restore, also for a free gate, which opens on its next visit.
  if (paid == 0 || paid < _requiredResource) return;
  Unlock();
  _unlockedByRestore = true;
  SwitchOffLinkedFactory();
}

void Unlocker::OnStart() {
  // A restore in the creation hook can come before the factory linked itself.
  if (_unlockedByRestore) SwitchOffLinkedFactory();
}

void Unlocker::SwitchOffLinkedFactory() {
  Pickables::PickableCollectorBase* factory = pickableCollectorStockpiler.Get();
  if (!factory) return;
  factory->gameObject().SetActive(false);
  SetEnabled(false);
}

void Unlocker::OnDisable() {
  // Routines end with the object; a count-up would otherwise keep taking money from a zone that is gone.
  _spendingTween.Kill();
}

void Unlocker::OnTriggerEnter(platform::Collider& other) {
  if (!_canWork) return;
  auto* inventory = other.gameObject().GetComponent<InventoryManager>();
  if (!inventory) return;
  // One carrier at a time: a newer contact takes over the waiting.
  engine().Routines().Stop(_cor);
  _inventoryManager = inventory;
  _cor = engine().StartRoutine(*this, CheckInventory(Ref<platform::GameObject>(&other.gameObject())));
}

void Unlocker::OnTriggerExit(platform::Collider& other) {
  if (!_canWork) return;
  if (!other.gameObject().GetComponent<InventoryManager>()) return;
  StopPayment();
}

void Unlocker::StopPayment() {
  _spendingTween.Kill();
  _inventoryManager = nullptr;
  _resourceSpender = nullptr;
  engine().Routines().Stop(_cor);
}

platform::Routine Unlocker::CheckInventory(Ref<platform::GameObject> other) {
  for (;;) {
    InventoryManager* carrier = _inventoryManager.Get();
    platform::GameObject* object = other.Get();
    if (!carrier || !object) co_return;
    if (carrier->IsInteractable()) {
      if (ResourceSpender* spender = object->GetComponent<ResourceSpender>()) {
        _resourceSpender = spender;
        StartCountUp(spender->GetRuntimeIntValue(_neededResource.Get()));
        co_return;
      }
    }
    co_await _waitForSeconds;
  }
}

void Unlocker::StartCountUp(int mine) {
  // Two count-ups at once would apply each other's steps twice.
  _spendingTween.Kill();
  // A debt pays nothing; counting down would hand paid money back.
  mine = std::max(mine, 0);
  _countTarget = mine < _requiredResource - _collectedResource ? _collectedResource + mine : _requiredResource;
  _countTarget = std::max(_countTarget, _collectedResource);
  if (_requiredResource <= 0) {
    // Free: nothing to count, and the duration would divide by the price.
    SpendMoney(_countTarget);
    return;
  }
  Ref<Unlocker> self(this);
  ArcadeIdleHelper::SpendResource(_requiredResource, _collectedResource, mine, _spendingTween, _spendingSpeed,
                                  _spendingEase, [self](int x) {
                                    if (Unlocker* unlocker = self.Get()) unlocker->SpendMoney(x);
                                  });
}

void Unlocker::SpendMoney(int x) {
  if (!_canWork) return;
  ResourceSpender* spender = _resourceSpender.Get();
  if (!spender) {
    _spendingTween.Kill();
    return;
  }
  // A payment only counts up, and never past its target, whatever the ease's curve does on the way.
  x = std::clamp(x, _lastSpentResourceAmount, _countTarget);
  const int d = x - _lastSpentResourceAmount;
  spender->Spend(_neededResource.Get(), d, transform());
  _collectedResource += d;
  _lastSpentResourceAmount = x;
  if (d != 0) SavePayment();
  ShowProgress(_collectedResource);
  if (_collectedResource < _requiredResource) return;
  Unlock();
  DataAssets::SaveManager::SaveProgress();
}

void Unlocker::SpendIron() {
  // Unlocked for good, also when money got there first.
  if (!_canWork) return;
  ++ironCounter;
  SavePayment();
  ShowProgress(ironCounter);
  if (ironCounter < _requiredResource) return;
  Unlock();
  DataAssets::SaveManager::SaveProgress();
  if (Pickables::PickableCollectorBase* factory = pickableCollectorStockpiler.Get())
    factory->gameObject().SetActive(false);
  SetEnabled(false);
}

void Unlocker::ShowProgress(int paid) {
  if (platform::Text* text = _resourceCountText.Get()) text->SetText(AmountText(_requiredResource - paid));
  if (platform::Image* bar = _progressBar.Get())
    bar->SetFillAmount(_requiredResource > 0 ? static_cast<float>(paid) / static_cast<float>(_requiredResource) : 1.0f);
}

void Unlocker::Unlock() {
  // Closed before the listeners run, so nothing they cause can fire it again.
  _canWork = false;
  _spendingTween.Kill();
  engine().Routines().Stop(_cor);
  _onUnlocked.Invoke();
}

}  // namespace Vantelo
