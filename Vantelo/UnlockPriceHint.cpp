/*
 * Keeps the grey state of a price tag in step with a wallet. While enabled it listens to the
 * wallet's ValueChanged, and each change runs Refresh, which passes the answer of TooDear to the
 * GreyOut that OnCreate makes sure the tag has. A trigger contact only shakes the tag; no money
 * moves here.
 */
#include "Vantelo/UnlockPriceHint.h"

#include "Vantelo/InventoryManager.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "platform/ui/GreyOut.h"

namespace Vantelo {

void UnlockPriceHint::OnCreate() {
  if (!_unlocker) _unlocker = gameObject().GetComponent<Unlocker>();
  if (platform::GameObject* tag = _tag.Get(); tag && !tag->GetComponent<platform::GreyOut>())
    tag->AddComponent<platform::GreyOut>()->SetGreyed(false);
}

void UnlockPriceHint::OnEnable() {
  if (DataAssets::SaveableRuntimeIntVariable* wallet = _wallet.Get())
    wallet->ValueChanged.Add(this, &UnlockPriceHint::Refresh);
  // Wallet changes made while this was disabled went unheard, so the tag catches up here.
  Refresh();
}

void UnlockPriceHint::OnDisable() {
  if (DataAssets::SaveableRuntimeIntVariable* wallet = _wallet.Get())
    wallet->ValueChanged.Remove(this, &UnlockPriceHint::Refresh);
}

bool UnlockPriceHint::TooDear() const {
  const Unlocker* unlocker = _unlocker.Get();
  const DataAssets::SaveableRuntimeIntVariable* wallet = _wallet.Get();
  if (!unlocker || !wallet || !unlocker->CanWork()) return false;
  // With a price of 100 and 40 collected, a wallet of 59 is too dear and one of 60 is not.
  return wallet->RuntimeValue() < unlocker->RequiredResource() - unlocker->CollectedResource();
}

void UnlockPriceHint::Refresh(int) {
  platform::GameObject* tag = _tag.Get();
  if (auto* grey = tag ? tag->GetComponent<platform::GreyOut>() : nullptr) grey->SetGreyed(TooDear());
}

void UnlockPriceHint::OnTriggerEnter(platform::Collider& other) {
  const DataAssets::SaveableRuntimeIntVariable* wallet = _wallet.Get();
  platform::GameObject* tag = _tag.Get();
  if (!tag || !wallet || wallet->RuntimeValue() > 0 || !TooDear()) return;
  if (!other.gameObject().GetComponent<InventoryManager>()) return;
  _shake.Complete();
  _shake = platform::Tween::PunchScale(tag->transform(), platform::Vec3(0.004f), 0.4f);
}

}  // namespace Vantelo
