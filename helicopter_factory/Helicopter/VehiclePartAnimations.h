#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

/// A decorative part that moves into place when the helicopter completes: its object is inactive
/// until then, and on activation it tweens to its place in the finished helicopter over 1 s.
class VehiclePartAnimations : public platform::Component {
 public:
  static constexpr float MOVE_SECONDS = 1.0f;

  /// World position in the finished helicopter.
  platform::Vec3 startPosition{0};
  /// World rotation in the finished helicopter, Euler degrees.
  platform::Vec3 startRotation{0};

  template <class V>
  void Fields(V& v) {
    v("startPosition", startPosition);
    v("startRotation", startRotation);
  }

  void OnEnable() override;
  /// Authoring: takes the object's current world placement as its place in the finished helicopter,
  /// each angle in 0 to 360.
  void ValidateData();
};
