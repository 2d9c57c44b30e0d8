#pragma once

#include "platform/core/Math.h"
#include "platform/data/Asset.h"
#include "platform/events/ListenerList.h"

namespace Vantelo::DataAssets::Channels {

/// Carries the joystick's input as events, so the joystick and the mover share only this asset.
class InputChannelSO : public platform::Asset {
 public:
  /// The joystick value: each axis in [-1, 1], length at most 1.
  platform::EventList<platform::Vec2> JoystickUpdate;
  platform::EventList<> PointerDown;
  platform::EventList<> PointerUp;
  /// A press of at most 0.2 s ended.
  platform::EventList<> Tap;
  /// Show (true) or hide (false) the joystick.
  platform::EventList<bool> SetActiveInput;

  void OnJoystickUpdated(platform::Vec2 value) { JoystickUpdate.Invoke(value); }
  void OnPointerDown() { PointerDown.Invoke(); }
  void OnPointerUp() { PointerUp.Invoke(); }
  void OnTap() { Tap.Invoke(); }
  void OnSetActiveInput(bool activeness) { SetActiveInput.Invoke(activeness); }
};

}  // namespace Vantelo::DataAssets::Channels
