/*
 * Moves the camera part of the way to its goal in each late update.
 */
#include "coin_runner/TrackCamera.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/scene/GameObject.h"

void TrackCamera::OnLateUpdate() {
  if (!target) return;
  const platform::Vec3 goal = target->Position() + offset;
  // At sharpness 6 and a 1/60 s frame, t is 1 - exp(-0.1), about 0.095.
  const float t = 1 - std::exp(-sharpness * platform::Time::DeltaTime());
  const platform::Vec3 now = transform().Position();
  transform().SetPosition(now + (goal - now) * t);
}
