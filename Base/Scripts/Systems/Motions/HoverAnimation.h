#pragma once

#include "Base/Scripts/Systems/Motions/HoverDirection.h"
#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

/// Moves its object back and forth for ever along one local axis, from where it starts to
/// 2 x HoverDistance further, taking Duration each way. While its object is inactive the hover stops
/// and the object rests at its start; it hovers again from there when the object comes back.
class HoverAnimation : public platform::Component {
 public:
  ::HoverDirection HoverDirection = ::HoverDirection::Vertical;
  platform::Ease Ease = platform::Ease::Linear;
  /// Seconds each way.
  float Duration = 1;
  /// Half the distance travelled, in local units (pixels on the screen canvas).
  float HoverDistance = 100;
  /// Seconds before the first move.
  float Delay = 0;

  template <class V>
  void Fields(V& v) {
    v("HoverDirection", HoverDirection);
    v("Ease", Ease);
    v("Duration", Duration, platform::Range{0, 3600});
    v("HoverDistance", HoverDistance, platform::Range{-10000, 10000});
    v("Delay", Delay, platform::Range{0, 3600});
  }

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Hover();

  /// The local position it hovers from, taken when it starts.
  platform::Vec3 from_{0};
  bool started_ = false;
  platform::TweenHandle hover_;
};
