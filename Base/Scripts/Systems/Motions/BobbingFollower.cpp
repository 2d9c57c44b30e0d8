#include "Base/Scripts/Systems/Motions/BobbingFollower.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/scene/GameObject.h"

namespace {
/// Runs from 0 up to `length` and back down, again and again.
float PingPong(float t, float length) {
  if (length <= 0) return 0;
  const float phase = std::fmod(std::abs(t), 2 * length);
  return phase <= length ? phase : 2 * length - phase;
}
}  // namespace

void BobbingFollower::OnStart() { startPosition = transform().Position(); }

void BobbingFollower::OnUpdate() {
  transform().SetPosition(startPosition + platform::math::kUp * PingPong(platform::Time::Now() * speed, height));
}
