#pragma once

#include "Vantelo/DataAssets/Channels/InputChannelSO.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace Vantelo {

/// Steers with WASD and the arrow keys through the input channel the joystick uses, for players at a
/// desktop: while a steering key is held it raises the keys' direction (length 1) as `JoystickUpdate`
/// every frame, and (0, 0) once when the last one is let go, so the worker stands still again. It gives
/// way to the pointer: while the pointer is held, or in the frame it goes up, the joystick speaks.
class KeyboardSteering : public platform::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("_inputChannelSO", _inputChannelSO);
  }

  void OnUpdate() override;
  /// Keys held as it is switched off stop the worker: their releases would not be seen.
  void OnDisable() override;

  /// The direction the held keys give, (0, 0) when none: x right, y up the screen (forward).
  static platform::Vec2 KeysDirection();

 private:
  platform::Ref<DataAssets::Channels::InputChannelSO> _inputChannelSO;
  /// Raised a direction since the keys were last let go.
  bool _steering = false;
};

}  // namespace Vantelo
