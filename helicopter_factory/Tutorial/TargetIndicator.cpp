/*
 * Turns the object part of the way towards its target each frame, so the turn slows as it closes
 * in.
 */
#include "helicopter_factory/Tutorial/TargetIndicator.h"

#include <algorithm>

#include "platform/engine/Time.h"

void TargetIndicator::OnUpdate() {
  const platform::Transform* aim = target.Get();
  if (!aim) return;
  platform::Transform& t = transform();
  const platform::Vec3 along = aim->Position() - t.Position();
  // Standing on the target leaves no direction to look along.
  if (glm::dot(along, along) < 1e-10f) return;
  // At speed 5, a 0.02 s frame gives 0.1; the clamp stops a long frame from overshooting.
  const float share = std::clamp(rotationSpeed * platform::Time::DeltaTime(), 0.0f, 1.0f);
  t.SetRotation(
      platform::math::Slerp(t.Rotation(), platform::math::LookRotation(along, platform::math::kUp), share));
}
