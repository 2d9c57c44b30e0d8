#include "Vantelo/UIJoystick.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"

namespace Vantelo {

using platform::Input;
using platform::Vec2;
using platform::Vec3;

void UIJoystick::OnCreate() {
  if (_background && _background->transform().ChildCount() > 0) _knobTransform = _background->transform().Child(0);
  if (_inputChannelSO) _inputChannelSO->SetActiveInput.Add(this, &UIJoystick::OnSetActiveInput);
}

void UIJoystick::OnDestroy() {
  if (_inputChannelSO) _inputChannelSO->SetActiveInput.Remove(this, &UIJoystick::OnSetActiveInput);
}

void UIJoystick::OnSetActiveInput(bool activeness) { gameObject().SetActive(activeness); }

void UIJoystick::OnUpdate() {
  if (!_background || !_inputChannelSO) return;
  const Vec2 pointer = Input::PointerPosition();
  const uint64_t press = Input::PointerPress();
  if (Input::PointerDown()) {
    BeginPress(pointer, press);
    _pressSeenFromStart = true;
  } else if (Input::PointerHeld() && press != _press) {
    // Held since before this joystick looked (a scene went live under the finger): the press starts
    // here, under the finger, as if it went down now. Its length is unknown, so it is no tap.
    BeginPress(pointer, press);
    _touchTime = 0;
    _pressSeenFromStart = false;
  }
  if (Input::PointerHeld()) {
    ComputeInput(pointer);
    _touchTime += platform::Time::DeltaTime();
    if (_horizontalAxisEnabled || _verticalAxisEnabled) _inputChannelSO->OnJoystickUpdated(_joystickValue);
  }
  // The release of a press this joystick never saw (it ended in the frame the scene went live) is
  // not its own.
  if (Input::PointerUp() && press == _press) {
    _inputChannelSO->OnPointerUp();
    if (_touchTime <= TAP_THRESHOLD && _pressSeenFromStart) _inputChannelSO->OnTap();
    _touchTime = 0;
    ResetJoystick();
    _background->SetAlpha(0);
  }
}

void UIJoystick::BeginPress(Vec2 pointer, uint64_t press) {
  _press = press;
  _inputChannelSO->OnPointerDown();
  _background->transform().SetPosition(Vec3(pointer, 0));
  _neutralPosition = pointer;
  _background->SetAlpha(_pressedOpacity);
}

void UIJoystick::ComputeInput(Vec2 pointer) {
  Vec2 offset = pointer - _neutralPosition;
  // Disabled axes are dropped before the range clamp, so a one-axis joystick answers a sideways drag
  // the same however far the finger also moves along the ignored axis.
  if (!_horizontalAxisEnabled) offset.x = 0;
  if (!_verticalAxisEnabled) offset.y = 0;
  const float lengthSquared = glm::dot(offset, offset);
  if (lengthSquared > _maxRange * _maxRange) offset *= _maxRange / std::sqrt(lengthSquared);
  const float x = offset.x;
  const float y = offset.y;
  _joystickValue = {AxisValue(x), AxisValue(y)};
  _newJoystickPosition = {_neutralPosition.x + x, _neutralPosition.y + y, 0};
  if (_isCenterDynamic) {
    _background->transform().SetPosition(_newJoystickPosition);
    _neutralPosition = {_newJoystickPosition.x, _newJoystickPosition.y};
  }
  if (_knobTransform) _knobTransform->SetPosition(_newJoystickPosition);
}

float UIJoystick::AxisValue(float pixels) const {
  const float magnitude = _maxRange == 0 ? 0.0f : std::clamp(std::abs(pixels) / _maxRange, 0.0f, 1.0f);
  return pixels >= 0 ? magnitude : -magnitude;
}

void UIJoystick::ResetJoystick() {
  if (_knobTransform) _knobTransform->SetPosition({_neutralPosition.x, _neutralPosition.y, 0});
  _joystickValue = {0, 0};
  _inputChannelSO->OnJoystickUpdated({0, 0});
}

}  // namespace Vantelo
