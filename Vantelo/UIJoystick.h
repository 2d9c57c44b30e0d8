#pragma once

#include <cstdint>

#include "Vantelo/DataAssets/Channels/InputChannelSO.h"
#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/CanvasGroup.h"

namespace Vantelo {

/// The floating on-screen joystick: placed under the finger when it goes down, it turns the drag from
/// there into a value whose length grows with the distance up to `_maxRange` pixels, and raises the
/// input channel's events. Its base and knob live in the screen layer, where a position is a pixel.
/// A press already held when the joystick comes alive (a scene going live under the finger) starts
/// the joystick at the finger's position then.
class UIJoystick : public platform::Component {
 public:
  /// Longest press, in seconds, that still counts as a tap (inclusive).
  static constexpr float TAP_THRESHOLD = 0.2f;

  template <class V>
  void Fields(V& v) {
    v("_background", _background);
    v("_inputChannelSO", _inputChannelSO);
    v("_pressedOpacity", _pressedOpacity, platform::Range{0, 1});
    v("_maxRange", _maxRange, platform::Range{0, 10000});
    v("_horizontalAxisEnabled", _horizontalAxisEnabled);
    v("_verticalAxisEnabled", _verticalAxisEnabled);
    v("_isCenterDynamic", _isCenterDynamic);
  }

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

  platform::Vec2 JoystickValue() const { return _joystickValue; }
  platform::Vec2 NeutralPosition() const { return _neutralPosition; }
  platform::Transform* Knob() const { return _knobTransform.Get(); }

 private:
  /// Places the base under the finger for the press numbered `press`.
  void BeginPress(platform::Vec2 pointer, uint64_t press);
  void ComputeInput(platform::Vec2 pointer);
  float AxisValue(float pixels) const;
  void ResetJoystick();
  void OnSetActiveInput(bool activeness);

  platform::Ref<platform::CanvasGroup> _background;
  platform::Ref<DataAssets::Channels::InputChannelSO> _inputChannelSO;
  float _pressedOpacity = 0.5f;
  float _maxRange = 50;
  bool _horizontalAxisEnabled = true;
  bool _verticalAxisEnabled = true;
  bool _isCenterDynamic = false;
  platform::Ref<platform::Transform> _knobTransform;
  platform::Vec3 _newJoystickPosition{0};
  platform::Vec2 _joystickValue{0};
  platform::Vec2 _neutralPosition{0};
  /// Seconds the current press has lasted.
  float _touchTime = 0;
  /// The press this joystick follows (`Input::PointerPress`); 0 before its first.
  uint64_t _press = 0;
  /// It saw that press go down, so the press's length is known.
  bool _pressSeenFromStart = false;
};

}  // namespace Vantelo
