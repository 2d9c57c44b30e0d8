#pragma once

#include "platform/core/Math.h"
#include "platform/engine/Screen.h"
#include "platform/scene/Component.h"

namespace platform {

/// Keeps its rect transform over the screen's safe area (`Screen::SafeArea`), inside a root screen
/// canvas: its children, anchored to its corners and edges, stay clear of a phone's notch and rounded
/// corners. It sets its anchors to the safe area's fractions and its size delta and anchored position
/// to zero when it becomes active and after the late updates of a frame in which the screen's size or
/// its safe area changed.
class SafeArea final : public Component {
 public:
  void OnEnable() override { Fit(); }
  void OnLateUpdate() override;
  void Fit();

 private:
  // The screen it was last fitted to: most frames nothing changed.
  Vec2 screen_{0};
  ScreenInsets insets_;
};

}  // namespace platform
