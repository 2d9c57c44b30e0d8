#pragma once

#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

/// Keeps the camera at a fixed offset behind and above its target, closing the gap smoothly.
class TrackCamera : public platform::Component {
 public:
  platform::Ref<platform::Transform> target;
  /// Camera position relative to the target.
  platform::Vec3 offset{0, 9, -8};
  /// Fraction of the gap closed per second (exponential), 0 for none; large values follow rigidly.
  float sharpness = 6;

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("offset", offset);
    v("sharpness", sharpness, platform::Range{0, 1000});
  }

  void OnLateUpdate() override;
};
