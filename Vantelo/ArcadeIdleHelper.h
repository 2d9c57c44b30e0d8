#pragma once

#include <limits>

#include "Vantelo/RowColumnHeight.h"
#include "platform/core/Ref.h"
#include "platform/core/SmallFunction.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class Transform;
}

namespace Vantelo {

namespace Pickables {
class Pickable;
}

/// What a jump into a grid slot needs.
struct JumpOrganizedData {
  platform::Transform* Item = nullptr;
  platform::Transform* PivotPoint = nullptr;
  Vantelo::RowColumnHeight RowColumnHeight;
  int Index = 0;
  /// Seconds for both the jump and the turn.
  float Duration = 0;
};

/// The catalogue of item motions. Every call starts recyclable, auto-killed tweens on the transform it
/// is given and returns at once; completion actions run in the tween update of the frame they end.
class ArcadeIdleHelper {
 public:
  ArcadeIdleHelper() = delete;

  /// The smallest positive float: a scale that is practically, but not exactly, zero.
  static constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

  /// Per-step callback of a count-up, with the current value.
  using CountStep = platform::SmallFunction<void(int), 32>;

  static platform::Vec3 GetPoint(int index, const RowColumnHeight& grid) { return grid.Slot(index); }

  /// Hops the item (power 1, one jump) to the pivot's slot in world space while it turns to local
  /// (0, 180, 0); the callback runs when the turn ends.
  static void JumpOrganized(const JumpOrganizedData& data, platform::Action onComplete = nullptr);

  /// Counts from `collected` up to collected + mine, or to `required` when that would reach it, over
  /// target / required × `speed` seconds, calling `onUpdate` with each value. The tween goes into `slot`.
  static void SpendResource(int required, int collected, int mine, platform::TweenHandle& slot, float speed,
                            platform::Ease ease, CountStep onUpdate);

  /// Parents to `parent` keeping the world position, hops to its origin in 0.4 s (then the callback)
  /// while shrinking to nothing with InBack (overshoot 5); deactivated when the shrink ends.
  static void SetParentAndJump(platform::Transform& transform, platform::Transform& parent,
                               platform::Action onComplete = nullptr);

  static platform::Sequence Jump(platform::Transform& transform, const platform::Transform& target);
  static platform::Sequence Jump(platform::Transform& transform, const platform::Transform& target, float jumpPower,
                                 int jumpCount, float seconds);
  static void Jump(platform::Transform& transform, const platform::Transform& target, float jumpPower, int jumpCount,
                   float seconds, platform::Action onComplete);
  static void JumpToDisappearSlowly(platform::Transform& transform, const platform::Transform& target, float jumpPower,
                                    int jumpCount, float seconds);
  /// A scale tween with the tween engine's defaults.
  static platform::TweenHandle ShowSlowly(platform::Transform& transform, const platform::Vec3& scale, float seconds);
  /// Shrinks to ε in 0.2 s, then deactivates the object.
  static void DisappearSlowly(platform::Transform& transform);
  /// Shrinks to ε in 0.2 s, then the pickable returns itself to its pool.
  static void DisappearSlowlyToPool(Pickables::Pickable& pickable);
  static void JumpToDisappearIntoPool(Pickables::Pickable& pickable, const platform::Transform& target, float jumpPower,
                                      int jumpCount, float seconds);
  /// Stops every tween on the transform without completing it.
  static void Clear(platform::Transform& transform);
};

}  // namespace Vantelo
