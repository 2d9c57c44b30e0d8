#pragma once

#include <bit>
#include <concepts>
#include <span>
#include <utility>

#include "platform/core/FunctionRef.h"
#include "platform/core/Math.h"
#include "platform/core/SmallFunction.h"
#include "platform/tween/Path.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenHandle.h"

namespace platform {

class Object;
class Transform;
namespace detail {
enum class TweenKind : uint8_t;
struct TweenHot;
}  // namespace detail

/// Starts tweens and acts on groups of them. Every tween starts playing at once and takes its first
/// step in the next tween update (this frame's phase 4, or the next frame's when started from inside
/// a tween callback). It reads its start value at that first step after its delay, so a tween
/// created now and delayed starts from wherever its target is then.
///
/// Defaults: ease OutQuad (kDefaultEase), one loop, no delay, auto-kill, recyclable.
/// Durations are seconds, angles degrees. With no tween engine running, calls return dead handles.
class Tween final {
 public:
  Tween() = delete;

  // Transform shortcuts. The transform is the tween's target: destroying it kills the tween before
  // it is touched again, and the group calls by target find the tween through it.

  static TweenHandle Move(Transform& transform, const Vec3& worldPosition, float seconds);
  static TweenHandle MoveX(Transform& transform, float worldX, float seconds);
  static TweenHandle MoveY(Transform& transform, float worldY, float seconds);
  static TweenHandle MoveZ(Transform& transform, float worldZ, float seconds);
  static TweenHandle LocalMove(Transform& transform, const Vec3& localPosition, float seconds);
  static TweenHandle LocalMoveX(Transform& transform, float localX, float seconds);
  static TweenHandle LocalMoveY(Transform& transform, float localY, float seconds);
  static TweenHandle LocalMoveZ(Transform& transform, float localZ, float seconds);
  /// To world Euler angles in degrees; see RotateMode for the two ways of turning.
  static TweenHandle Rotate(Transform& transform, const Vec3& eulerDegrees, float seconds,
                            RotateMode mode = RotateMode::Shortest);
  static TweenHandle LocalRotate(Transform& transform, const Vec3& eulerDegrees, float seconds,
                                 RotateMode mode = RotateMode::Shortest);
  static TweenHandle Scale(Transform& transform, const Vec3& localScale, float seconds);
  /// Swings the local scale out towards scale + `punch` and back, `vibrato` swings in all, decaying
  /// to exactly the starting scale at the end. `elasticity` (0 to 1) is how far the swings go past
  /// the start on the way back: 0 never shrinks below it.
  static TweenHandle PunchScale(Transform& transform, const Vec3& punch, float seconds, int vibrato = 10,
                                float elasticity = 1);
  /// Hops to a world point: the horizontal motion runs evenly while the height rises `jumpPower`
  /// above the straight line and falls back once per jump. Returned as a sequence, to which more can
  /// be appended; the sequence has the transform as its target.
  static Sequence Jump(Transform& transform, const Vec3& worldEnd, float jumpPower, int jumpCount, float seconds);
  /// As Jump, in the parent's space, rising along its y axis.
  static Sequence LocalJump(Transform& transform, const Vec3& localEnd, float jumpPower, int jumpCount,
                            float seconds);
  /// Moves from where the transform stands through `worldPoints` in order (copied). The ease runs
  /// over the distance along the path, so Linear is an even speed.
  static TweenHandle MovePath(Transform& transform, std::span<const Vec3> worldPoints, float seconds,
                              const PathOptions& options = {});

  // Values through callables. A getter is called once, at the start; the setter after every step.
  // Each callable may capture at most 48 bytes (it is stored inline). Give SetTarget an object whose
  // destruction should end the tween.

  template <class Get, class Set>
  static TweenHandle FloatTo(Get getter, Set setter, float to, float seconds) {
    return Value(ValueType::Float, Getter<float>(std::move(getter)), Setter<float>(std::move(setter)), nullptr, &to, seconds);
  }
  template <class Set>
    requires std::invocable<Set&, float>
  static TweenHandle FloatFromTo(float from, float to, float seconds, Set setter) {
    return Value(ValueType::Float, {}, Setter<float>(std::move(setter)), &from, &to, seconds);
  }

  // Straight to a float, the cheapest tween of all: no setter runs. The float must outlive the tween,
  // so give SetTarget the object that holds it (its destruction then ends the tween first).

  /// From the float's value at the start.
  static TweenHandle FloatTo(float& value, float to, float seconds);
  static TweenHandle FloatFromTo(float& value, float from, float to, float seconds);
  /// Integers are rounded from the eased value; the last step sets exactly `to`.
  template <class Get, class Set>
  static TweenHandle IntTo(Get getter, Set setter, int to, float seconds) {
    return Value(ValueType::Int, Getter<int>(std::move(getter)), Setter<int>(std::move(setter)), nullptr, &to, seconds);
  }
  template <class Set>
  static TweenHandle IntFromTo(int from, int to, float seconds, Set setter) {
    return Value(ValueType::Int, {}, Setter<int>(std::move(setter)), &from, &to, seconds);
  }
  template <class Get, class Set>
  static TweenHandle Vec3To(Get getter, Set setter, const Vec3& to, float seconds) {
    return Value(ValueType::Vec3, Getter<Vec3>(std::move(getter)), Setter<Vec3>(std::move(setter)), nullptr, &to, seconds);
  }
  template <class Set>
  static TweenHandle Vec3FromTo(const Vec3& from, const Vec3& to, float seconds, Set setter) {
    return Value(ValueType::Vec3, {}, Setter<Vec3>(std::move(setter)), &from, &to, seconds);
  }
  /// Along the shortest arc.
  template <class Get, class Set>
  static TweenHandle QuatTo(Get getter, Set setter, const Quat& to, float seconds) {
    return Value(ValueType::Quat, Getter<Quat>(std::move(getter)), Setter<Quat>(std::move(setter)), nullptr, &to, seconds);
  }

  // Groups. A group call acts on top-level tweens and sequences; a sequence belongs to a target (or
  // an identifier) when it or any tween inside it does. Each returns how many it acted on. Safe from
  // inside callbacks, and a callback run by one may make group calls of its own.

  /// Kills without completing: only OnKill callbacks run.
  static int KillByTarget(const Object& target);
  static int CompleteByTarget(const Object& target);
  static int PauseByTarget(const Object& target);
  static int PlayByTarget(const Object& target);
  static int RestartByTarget(const Object& target);
  static int KillById(TweenId id);
  static int CompleteById(TweenId id);
  static int PauseById(TweenId id);
  static int PlayById(TweenId id);
  static int RestartById(TweenId id);
  static int KillEverything();
  /// Whether any live tween has this target.
  static bool IsTweening(const Object& target);

 private:
  enum class ValueType : uint8_t { Float, Int, Vec3, Quat };
  using SetFn = SmallFunction<void(detail::TweenValue)>;
  using GetFn = SmallFunction<void(void*)>;
  template <class T, class F>
  static SetFn Setter(F f) {
    return SetFn([f = std::move(f)](detail::TweenValue v) mutable {
      if constexpr (std::is_same_v<T, float>) {
        f(v.x);
      } else if constexpr (std::is_same_v<T, int>) {
        f(std::bit_cast<int>(v.x));
      } else if constexpr (std::is_same_v<T, Vec3>) {
        f(Vec3(v.x, v.y, v.z));
      } else {
        f(Quat(v.w, v.x, v.y, v.z));
      }
    });
  }
  template <class T, class F>
  static GetFn Getter(F f) {
    return GetFn([f = std::move(f)](void* out) mutable { *static_cast<T*>(out) = static_cast<T>(f()); });
  }
  static TweenHandle Shortcut(Transform& transform, detail::TweenKind kind, float seconds,
                              FunctionRef<void(detail::TweenHot&)> fill);
  static TweenHandle Value(ValueType type, GetFn getter, SetFn setter, const void* from, const void* to,
                           float seconds);
  static TweenHandle Direct(float& value, const float* from, float to, float seconds);
};

}  // namespace platform
