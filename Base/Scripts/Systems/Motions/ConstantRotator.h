#pragma once

#include "platform/core/Range.h"
#include "platform/scene/Component.h"

/// Demonstration: turns its object about its own x axis at a constant rate.
class ConstantRotator : public platform::Component {
 public:
  /// Degrees per second.
  float Speed = 90;

  template <class V>
  void Fields(V& v) {
    v("Speed", Speed, platform::Range{-36000, 36000});
  }

  void OnUpdate() override;
};
