#pragma once

#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

/// Makes the camera trail its target at a fixed offset with a critically damped smooth-damp.
class CameraFollow : public platform::Component {
 public:
  platform::Ref<platform::Transform> target;
  /// Approximate seconds to close the gap.
  float smoothTime = 0.3f;
  /// Camera position relative to the target.
  platform::Vec3 offset{0};

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("smoothTime", smoothTime, platform::Range{0, 3600});
    v("offset", offset);
  }

  void OnLateUpdate() override;

  /// One smooth-damp step from `current` towards `goal`, updating `velocity`; never passes the goal.
  static platform::Vec3 SmoothDamp(const platform::Vec3& current, const platform::Vec3& goal, platform::Vec3& velocity,
                                   float smoothTime, float deltaTime);

 private:
  platform::Vec3 velocity{0};
};
