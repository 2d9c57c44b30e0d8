#pragma once

#include "Vantelo/DataAssets/Channels/InputChannelSO.h"
#include "Vantelo/DataAssets/MovementDataSO.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"

namespace Vantelo {

/// The worker's movement: turns the joystick value into a velocity on the ground plane (joystick right
/// is world +x, up is world +z), faces where it goes, and writes the velocity into the body on every
/// physics step.
class ArcadeIdleMover : public platform::Component {
 public:
  platform::Ref<DataAssets::MovementDataSO> _movementDataSO;

  template <class V>
  void Fields(V& v) {
    v("_rbd", _rbd);
    v("_movementDataSO", _movementDataSO);
    v("_inputChannelSo", _inputChannelSo);
  }

  /// Squared length of the wanted velocity (vertical part included) below 0.3.
  bool IsStopped() const { return glm::dot(_currentInputVector, _currentInputVector) < 0.3f; }
  const platform::Vec3& CurrentInputVector() const { return _currentInputVector; }

  void OnEnable() override;
  void OnDisable() override;
  void OnFixedUpdate() override;

 private:
  void OnJoystickUpdate(platform::Vec2 newMoveDirection);

  platform::Ref<platform::Rigidbody> _rbd;
  platform::Ref<DataAssets::Channels::InputChannelSO> _inputChannelSo;
  platform::Vec3 _currentInputVector{0};
};

}  // namespace Vantelo
