#pragma once

#include "Base/Scripts/Systems/Foundations/Singleton.h"
#include "platform/events/EngineEvent.h"

/// The template's tap input. The first press after each scene the scene controller announces starts
/// the game and then the level; every press and release is raised again for listeners bound in the
/// scene data. Steering is not its business: the joystick does that.
///
/// Without a Managers object loaded it never hears of scene loads, so presses start nothing.
class InputManager : public Singleton<InputManager> {
 public:
  /// Raised in each frame in which the pointer went down.
  platform::EngineEvent<> OnTapDown;
  /// Raised in each frame in which the pointer went up and did not also go down.
  platform::EngineEvent<> OnTapUp;

  template <class V>
  void Fields(V& v) {
    v("OnTapDown", OnTapDown);
    v("OnTapUp", OnTapUp);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  /// Raises OnTapDown or OnTapUp for this frame's pointer.
  void OnTapHoldInput();

 private:
  void AllowStart() { isStarted = false; }

  // True until a scene load: presses before the first one start nothing.
  bool isStarted = true;
};
