#pragma once

#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

/// The tutorial's arrow: every frame it turns towards its target, keeping world up, at a rate set by
/// `rotationSpeed` (the share of the remaining turn made each frame is rotationSpeed x delta time, at most
/// 1). With `minScreenLength` set it also grows, from its authored scale, so that it shows at least that
/// long on the screen (in the interface's units, scaled with it): readable on a phone as on a monitor.
class TargetIndicator : public platform::Component {
 public:
  /// What the arrow points at; set by the tutorial guide.
  platform::Ref<platform::Transform> target;
  /// The share of the remaining turn made each second (8 turns it in about a third of a second).
  float rotationSpeed = 5;
  /// The arrow's length in world units at its authored scale, and the least it shows on the screen.
  float length = 2;
  float minScreenLength = 0;

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("rotationSpeed", rotationSpeed, platform::Range{0, 1000});
    v("length", length, platform::Range{0, 10000});
    v("minScreenLength", minScreenLength, platform::Range{0, 10000});
  }

  void OnCreate() override;
  void OnUpdate() override;
  /// After the camera has moved.
  void OnLateUpdate() override;

 private:
  platform::Vec3 authoredScale{1};
};
