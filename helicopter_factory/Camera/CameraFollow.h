#pragma once

#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/engine/Screen.h"
#include "platform/render/Framing.h"
#include "platform/scene/Component.h"

/// Makes the camera trail its target at a fixed offset with a critically damped smooth-damp.
///
/// With a framed area, the camera also keeps that area (and the target) in view whatever the
/// screen's shape: it stands back as far as it must for every box of the area to show inside the
/// safe area less the margins, and follows the target only as far as that leaves room. It never comes
/// closer than the offset puts it.
class CameraFollow : public platform::Component {
 public:
  platform::Ref<platform::Transform> target;
  /// Approximate seconds to close the gap.
  float smoothTime = 0.3f;
  /// Camera position relative to the target.
  platform::Vec3 offset{0};
  /// Boxes that must stay in view: the working area, the tall things at its back.
  std::vector<platform::Bounds> framedArea;
  /// Screen kept free at each edge for the interface, in the interface's units (scaled with it).
  platform::ScreenInsets margins;

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("smoothTime", smoothTime, platform::Range{0, 3600});
    v("offset", offset);
    v("framedArea", framedArea);
    v("margins", margins);
  }

  void OnLateUpdate() override;

  /// Where the camera heads for now: the target's offset, moved back and aside as the framed area
  /// needs on this screen.
  platform::Vec3 Goal() const;

  /// One smooth-damp step from `current` towards `goal`, updating `velocity`; never passes the goal.
  static platform::Vec3 SmoothDamp(const platform::Vec3& current, const platform::Vec3& goal,
                                   platform::Vec3& velocity, float smoothTime, float deltaTime);

 private:
  platform::Vec3 velocity{0};
  bool placed_ = false;
  // What the framed area asks of the camera, in the view it was measured for.
  mutable platform::FramingView areaView_;
  mutable platform::FramingDemand areaDemand_;
};
