#pragma once

#include "Base/Scripts/Systems/Motions/RotationDirection.h"
#include "platform/core/Range.h"
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenModes.h"

/// Turns its object for ever about one local axis by Distance degrees every Duration seconds.
class RotationAnimation : public platform::Component {
 public:
  ::RotationDirection RotationDirection = ::RotationDirection::Y;
  platform::RotateMode RotateMode = platform::RotateMode::Beyond360;
  platform::Ease Ease = platform::Ease::Linear;
  platform::LoopType LoopType = platform::LoopType::Restart;
  /// Degrees per loop.
  float Distance = 360;
  /// Seconds per loop.
  float Duration = 1;
  /// Seconds before the first turn.
  float Delay = 0;

  template <class V>
  void Fields(V& v) {
    v("RotationDirection", RotationDirection);
    v("RotateMode", RotateMode);
    v("Ease", Ease);
    v("LoopType", LoopType);
    v("Distance", Distance, platform::Range{-36000, 36000});
    v("Duration", Duration, platform::Range{0, 3600});
    v("Delay", Delay, platform::Range{0, 3600});
  }

  void OnStart() override;
};
