/*
 * Moves the camera each late update towards its target plus the offset, carrying the velocity over
 * between frames.
 */
#include "helicopter_factory/Camera/CameraFollow.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/scene/GameObject.h"

using platform::Vec3;

Vec3 CameraFollow::SmoothDamp(const Vec3& p, const Vec3& g, Vec3& velocity, float smoothTime, float dt) {
  const float s = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / s;
  const float x = omega * dt;
  // Approximates exp(-x) and stays between 0 and 1, so a long frame cannot make the motion
  // explode: smoothTime 0.3 at 1/60 s gives x = 0.111 and decay = 0.895.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vec3 c = p - g;
  const Vec3 t = (velocity + omega * c) * dt;
  velocity = (velocity - omega * t) * decay;
  Vec3 next = g + (c + t) * decay;
  // Positive only once the step has passed the goal.
  if (glm::dot(g - p, next - g) > 0) {
    next = g;
    velocity = Vec3(0);
  }
  return next;
}

// After frame updates, so the camera sees where the worker ended this frame.
void CameraFollow::OnLateUpdate() {
  if (!target) return;
  transform().SetPosition(SmoothDamp(transform().Position(), target->Position() + offset, velocity, smoothTime,
                                     platform::Time::DeltaTime()));
}
