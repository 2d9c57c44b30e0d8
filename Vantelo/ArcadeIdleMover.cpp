/*
 * Converts joystick events into a stored velocity and facing, and hands that velocity to the body
 * in the physics step. It listens only while enabled.
 */
#include "Vantelo/ArcadeIdleMover.h"

#include "platform/scene/GameObject.h"

namespace Vantelo {

using platform::Vec2;
using platform::Vec3;

void ArcadeIdleMover::OnEnable() {
  if (_inputChannelSo) _inputChannelSo->JoystickUpdate.Add(this, &ArcadeIdleMover::OnJoystickUpdate);
}

void ArcadeIdleMover::OnDisable() {
  if (_inputChannelSo) _inputChannelSo->JoystickUpdate.Remove(this, &ArcadeIdleMover::OnJoystickUpdate);
}

void ArcadeIdleMover::OnJoystickUpdate(Vec2 d) {
  if (!_rbd || !_movementDataSO) return;
  // Only long input is shortened: (1, 1) becomes about (0.71, 0.71), while (0.5, 0) stays and
  // moves at half speed.
  if (glm::length(d) >= 1.0f) d = glm::normalize(d);
  const Vec3 v = _rbd->Velocity();
  _currentInputVector = {d.x * _movementDataSO->SideMoveSpeed, v.y, d.y * _movementDataSO->ForwardMoveSpeed};
  const Vec3 h{_currentInputVector.x, 0, _currentInputVector.z};
  // A near-zero direction has no heading, so the last facing is kept.
  if (glm::dot(h, h) >= 1e-10f) transform().SetRotation(platform::math::LookRotation(h, platform::math::kUp));
}

void ArcadeIdleMover::OnFixedUpdate() {
  if (_rbd) _rbd->SetVelocity(_currentInputVector);
}

}  // namespace Vantelo
