/*
 * Sends a decorative part to its stored placement on each activation, and records that placement
 * from where the object stands.
 */
#include "helicopter_factory/Helicopter/VehiclePartAnimations.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

void VehiclePartAnimations::OnEnable() {
  platform::Tween::Move(transform(), startPosition, MOVE_SECONDS);
  platform::Tween::Rotate(transform(), startRotation, MOVE_SECONDS);
}

void VehiclePartAnimations::ValidateData() {
  startPosition = transform().Position();
  const platform::Vec3 e = transform().EulerAngles();
  auto wrap = [](float degrees) {
    // fmod keeps the sign, so a negative remainder gains a full turn: -90 becomes 270, while 450
    // becomes 90.
    const float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
  };
  startRotation = {wrap(e.x), wrap(e.y), wrap(e.z)};
}
