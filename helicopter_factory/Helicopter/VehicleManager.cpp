/*
 * Copies the helicopter template to its set place under this object, or returns null when there is
 * no template.
 */
#include "helicopter_factory/Helicopter/VehicleManager.h"

#include "platform/engine/Engine.h"

platform::GameObject* VehicleManager::InstantiateHelicopter() {
  const platform::GameObject* prototype = vehicle.Get();
  if (!prototype) return nullptr;
  platform::GameObject* copy = engine().Instantiate(*prototype, heliccopterPosition, platform::Quat(1, 0, 0, 0));
  copy->transform().SetParent(&transform(), true);
  // Applied after parenting, so it replaces the copy's unrotated start.
  if (isCustomRotation) copy->transform().SetEulerAngles(customRotation);
  return copy;
}
