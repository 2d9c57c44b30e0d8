/*
 * Takes the helicopter from building to sale to departure. Creation gathers its parts, and the
 * first update that finds none unfilled opens the sell area and shows the decorative parts. The
 * flight waits for the customer's call; its end removes the helicopter and resets the board.
 */
#include "helicopter_factory/Helicopter/VehicleMain.h"

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

void VehicleMain::OnCreate() {
  // Counted first, so each list takes the heap once: a helicopter is made at every sale.
  std::size_t parts = 0, animations = 0;
  gameObject().ForEachComponentInChildren<VehiclePart>([&](VehiclePart&) { ++parts; });
  gameObject().ForEachComponentInChildren<VehiclePartAnimations>([&](VehiclePartAnimations&) { ++animations; }, true);
  vehicleParts.reserve(parts);
  animationObjects.reserve(animations);
  gameObject().ForEachComponentInChildren<VehiclePart>([this](VehiclePart& p) { vehicleParts.emplace_back(&p); });
  gameObject().ForEachComponentInChildren<VehiclePartAnimations>(
      [this](VehiclePartAnimations& a) { animationObjects.emplace_back(&a); }, true);
  sellArea = engine().FindObjectOfType<SellArea>();
  stockUIHelicopter = engine().FindObjectOfType<StockUIHelicopter>();
}

void VehicleMain::OnUpdate() {
  if (hasSendVehicle) return;
  // A part that no longer exists does not hold completion back, and an empty list completes on the
  // first update.
  for (const auto& part : vehicleParts)
    if (const VehiclePart* p = part.Get(); p && !p->hasFilled) return;
  hasSendVehicle = true;
  AnimateAfterComplete();
}

void VehicleMain::AnimateAfterComplete() {
  hasCompleted = true;
  if (SellArea* area = sellArea.Get()) {
    area->enableSellArea = true;
    area->EnableText();
  }
  for (const auto& animation : animationObjects)
    if (VehiclePartAnimations* a = animation.Get()) a->gameObject().SetActive(true);
}

void VehicleMain::FlyHelicopter() {
  // Set before the climb: the next customer is made 3 s after this call, just as the 3 s flight
  // ends, and must skip this helicopter.
  flightStarted = true;
  const platform::Vec3 p = transform().Position();
  platform::Ref<VehicleMain> self(this);
  platform::Tween::Move(transform(), {p.x, FLIGHT_HEIGHT, p.z}, FLIGHT_SECONDS).OnComplete([self] {
    VehicleMain* vehicle = self.Get();
    if (!vehicle) return;
    // The direct parent is the helicopter's root; the vehicle manager, which new copies are placed
    // under, sits one level higher and must stay.
    platform::Transform* root = vehicle->transform().Parent();
    vehicle->engine().Destroy(root ? root->gameObject() : vehicle->gameObject());
    if (StockUIHelicopter* board = vehicle->stockUIHelicopter.Get()) board->ResetEverything();
  });
}
