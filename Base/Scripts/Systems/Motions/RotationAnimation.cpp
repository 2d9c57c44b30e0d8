/*
 * Starts one endless tween towards the starting local angles plus Distance on the chosen axis.
 */
#include "Base/Scripts/Systems/Motions/RotationAnimation.h"

#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

void RotationAnimation::OnStart() {
  platform::Vec3 angles = transform().LocalEulerAngles();
  // The enum values 0, 1 and 2 double as vector indices.
  angles[static_cast<int>(RotationDirection)] += Distance;
  platform::Tween::LocalRotate(transform(), angles, Duration, RotateMode)
      .SetDelay(Delay)
      .SetEase(Ease)
      .SetLoops(-1, LoopType);
}
