#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {

class Animator;

/// Swings its object to and fro by a parameter of the nearest animator at or above it (a float, or a
/// bool read as 0 or 1): the walk cycle of a model built from parts, without art. At parameter value p the swing runs at
/// `frequency` x p cycles per second; it turns the object about its local `axis` by up to
/// `amplitude` degrees and lifts it by up to `bob` units, both scaled by p (at most 1) as it eases in
/// and out over a fifth of a second, so a stopping walker's limbs come to rest instead of jumping.
/// `phase` (0 to 1) shifts the cycle: 0.5 swings opposite to 0, as the two arms do. The pose is
/// relative to the object's placement when the motion first runs. Advanced in the animation phase (4),
/// after animators, on scaled time.
class SwingMotion final : public Component {
 public:
  std::string parameter = "WalkSpeed";
  Vec3 axis{1, 0, 0};
  float amplitude = 30;
  float frequency = 1.5f;
  float phase = 0;
  float bob = 0;

  /// How far the swing has eased in, 0 to 1.
  float Weight() const { return weight_; }
  /// The cycle's position, in cycles (its fraction is the point in the cycle).
  float Cycle() const { return cycle_; }

  void Evaluate(float deltaTime);

  template <class V>
  void Fields(V& v) {
    v("parameter", parameter);
    v("axis", axis);
    v("amplitude", amplitude, Range{-360, 360});
    v("frequency", frequency, Range{0, 100});
    v("phase", phase, Range{0, 1});
    v("bob", bob, Range{-100, 100});
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  /// The parameter's value, through its place in the animator once it is known (for the animator
  /// and parameter named when it was found).
  float ParameterValue();

  Ref<Animator> animator_;
  ObjectId indexedAnimator_;
  std::string indexedParameter_;
  int parameterIndex_ = -1;
  bool rested_ = false;
  Vec3 restPosition_{0};
  Quat restRotation_{1, 0, 0, 0};
  float weight_ = 0;
  float cycle_ = 0;
};

}  // namespace platform
