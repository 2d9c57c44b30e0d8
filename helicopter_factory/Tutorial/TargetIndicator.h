#pragma once

#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

/// The tutorial's arrow: every frame it turns towards its target, keeping world up, at a rate set by
/// `rotationSpeed` (the share of the remaining turn made each frame is rotationSpeed x delta time, at most
/// 1).
class TargetIndicator : public platform::Component {
 public:
  /// What the arrow points at; set by the tutorial guide.
  platform::Ref<platform::Transform> target;
  float rotationSpeed = 5;

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("rotationSpeed", rotationSpeed, platform::Range{0, 1000});
  }

  void OnUpdate() override;
};
