#include "helicopter_factory/Customers/CustomerManager.h"

#include "helicopter_factory/Customers/Customer.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenEngine.h"

void CustomerManager::OnCreate() {
  pathVal.clear();
  pathVal.reserve(pathObjects.size());
  for (const auto& marker : pathObjects)
    if (const platform::GameObject* o = marker.Get()) pathVal.push_back(o->transform().Position());
  // One customer walks at a time: its walk then takes a curve that is ready.
  engine().Tweens().ReservePaths(1, pathVal.size(), Customer::PATH_RESOLUTION);
  // And one is made as its buyer goes: the buyer's objects, kept, make the next one.
  if (const platform::GameObject* prototype = customer.Get()) engine().KeepSpareCopies(*prototype, 1);
}

void CustomerManager::Register(Customer& customer) { waiting = &customer; }

Customer* CustomerManager::WaitingCustomer() const { return waiting.Get(); }

void CustomerManager::Retire(Customer& customer) {
  if (customer.hasPaid) ++retiredBuyers;
  if (waiting.Get() == &customer) waiting = nullptr;
  engine().Destroy(customer.gameObject());
}

platform::GameObject* CustomerManager::InstantiateCustomer() {
  if (Vantelo::Pickables::PickableSourceSpawner* spawner = pickableSourceSpawner.Get()) {
    spawner->gameObject().SetActive(false);
    // Allowances add up: two customers raise the total by 50. This happens before the template
    // check, so it applies even when no customer can be made.
    spawner->totalProduceAmount += SPAWNER_ALLOWANCE_PER_CUSTOMER;
  }
  const platform::GameObject* prototype = customer.Get();
  if (!prototype) return nullptr;
  platform::GameObject* copy = engine().Instantiate(*prototype, customerPosition, platform::Quat(1, 0, 0, 0));
  copy->transform().SetParent(&transform(), true);
  return copy;
}
