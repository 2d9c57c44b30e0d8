/*
 * Turns held steering keys into the joystick messages of the input channel, frame by frame.
 * _steering records that a direction was sent and still needs its closing (0, 0), which comes from
 * OnUpdate on release or from OnDisable.
 */
#include "Vantelo/KeyboardSteering.h"

#include <cmath>

#include "platform/input/InputSystem.h"
#include "platform/input/Keyboard.h"

namespace Vantelo {

using platform::Keyboard;
using platform::KeyCode;
using platform::Vec2;

Vec2 KeyboardSteering::KeysDirection() {
  auto held = [](KeyCode a, KeyCode b) { return Keyboard::Held(a) || Keyboard::Held(b) ? 1.0f : 0.0f; };
  // Opposite keys cancel out: D and A together give x = 0.
  const Vec2 d(held(KeyCode::D, KeyCode::RightArrow) - held(KeyCode::A, KeyCode::LeftArrow),
               held(KeyCode::W, KeyCode::UpArrow) - held(KeyCode::S, KeyCode::DownArrow));
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // W and D give (1, 1), scaled to about (0.71, 0.71), so a diagonal is no stronger than a
  // straight direction.
  return length > 0 ? d / length : Vec2(0);
}

void KeyboardSteering::OnUpdate() {
  if (!_inputChannelSO) return;
  if (platform::Input::PointerHeld() || platform::Input::PointerUp()) {
    _steering = false;  // the joystick has the worker now, and ends its drag with (0, 0) itself
    return;
  }
  const Vec2 direction = KeysDirection();
  if (direction != Vec2(0)) {
    _steering = true;
    _inputChannelSO->OnJoystickUpdated(direction);
  } else if (_steering) {
    _steering = false;
    _inputChannelSO->OnJoystickUpdated({0, 0});
  }
}

void KeyboardSteering::OnDisable() {
  if (!_steering || !_inputChannelSO) return;
  _steering = false;
  _inputChannelSO->OnJoystickUpdated({0, 0});
}

}  // namespace Vantelo
