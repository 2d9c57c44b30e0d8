#pragma once

#include <vector>

#include "helicopter_factory/Customers/SellArea.h"
#include "helicopter_factory/Helicopter/VehiclePart.h"
#include "helicopter_factory/Helicopter/VehiclePartAnimations.h"
#include "helicopter_factory/StockBoard/StockUIHelicopter.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

/// The helicopter, on a child of its root object. Once every part it started with is filled it
/// completes, once: the sell area switches on and the decorative parts move in. Sold, it flies off to
/// a height of 15 and is destroyed with its root, and the stock board starts again.
class VehicleMain : public platform::Component {
 public:
  static constexpr float FLIGHT_HEIGHT = 15.0f;
  static constexpr float FLIGHT_SECONDS = 3.0f;

  bool hasCompleted = false;

  void OnCreate() override;
  void OnUpdate() override;

  /// Rises to world height 15 over 3 s, then destroys its root and resets the stock board.
  void FlyHelicopter();
  /// Sold and on its way out: the next customer buys the helicopter made after it.
  bool FlightStarted() const { return flightStarted; }

  const std::vector<platform::Ref<VehiclePart>>& VehicleParts() const { return vehicleParts; }

 private:
  void AnimateAfterComplete();

  /// The parts active when the helicopter was made, its own object and below.
  std::vector<platform::Ref<VehiclePart>> vehicleParts;
  /// Every decorative part, active or not.
  std::vector<platform::Ref<VehiclePartAnimations>> animationObjects;
  bool hasSendVehicle = false;
  bool flightStarted = false;
  platform::Ref<SellArea> sellArea;
  platform::Ref<StockUIHelicopter> stockUIHelicopter;
};
