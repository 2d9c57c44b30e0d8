#include "helicopter_factory/Helicopter/VehicleManager.h"

#include "platform/engine/Engine.h"

void VehicleManager::OnCreate() {
  // Each sale makes a helicopter as the sold one flies off: one spare, refilled by the helicopter
  // that has flown, makes every new one without building it afresh.
  if (const platform::GameObject* prototype = vehicle.Get()) engine().KeepSpareCopies(*prototype, 1);
}

platform::GameObject* VehicleManager::InstantiateHelicopter() {
  const platform::GameObject* prototype = vehicle.Get();
  if (!prototype) return nullptr;
  platform::GameObject* copy = engine().Instantiate(*prototype, heliccopterPosition, platform::Quat(1, 0, 0, 0));
  copy->transform().SetParent(&transform(), true);
  // Applied after parenting, so it replaces the copy's unrotated start.
  if (isCustomRotation) copy->transform().SetEulerAngles(customRotation);
  return copy;
}
