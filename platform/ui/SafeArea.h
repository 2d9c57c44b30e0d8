#pragma once

#include "platform/scene/Component.h"

namespace platform {

/// Keeps its rect transform over the screen's safe area (`Screen::SafeArea`), inside a root screen
/// canvas: its children, anchored to its corners and edges, stay clear of a phone's notch and rounded
/// corners. It sets its anchors to the safe area's fractions and its size delta and anchored position
/// to zero when it becomes active and after every frame's late updates.
class SafeArea final : public Component {
 public:
  void OnEnable() override { Fit(); }
  void OnLateUpdate() override { Fit(); }
  void Fit();
};

}  // namespace platform
