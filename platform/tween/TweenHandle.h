#pragma once

#include <cstdint>

#include "platform/core/SmallFunction.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenId.h"
#include "platform/tween/TweenModes.h"

namespace platform {

class Object;

/// A tween's slot in the engine's pool and the generation the slot had when the tween took it.
struct TweenKey {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  friend bool operator==(TweenKey, TweenKey) = default;
};

namespace detail {
/// A value on its way to a setter, passed in registers: a float in x, an integer's bits in x, a
/// vector in x, y, z, a quaternion in x, y, z, w.
struct TweenValue {
  float x, y, z, w;
};

/// What the handles ask of the tween engine. Every call ignores a stale key and does nothing when
/// no tween engine runs.
struct TweenCalls {
  static void SetEase(TweenKey key, Ease ease, float overshoot);
  static void SetDelay(TweenKey key, float seconds);
  static void SetLoops(TweenKey key, int count, LoopType type);
  static void SetSpeedBased(TweenKey key, bool speedBased);
  static void SetRelative(TweenKey key, bool relative);
  static void SetId(TweenKey key, TweenId id);
  static void SetTarget(TweenKey key, const Object* target);
  static void SetRecyclable(TweenKey key, bool recyclable);
  static void SetAutoKill(TweenKey key, bool autoKill);
  static void OnComplete(TweenKey key, Action action);
  static void OnUpdate(TweenKey key, Action action);
  static void OnKill(TweenKey key, Action action);
  static void Kill(TweenKey key);
  static void Complete(TweenKey key);
  static void Pause(TweenKey key);
  static void Play(TweenKey key);
  static void Restart(TweenKey key);
  static bool IsAlive(TweenKey key);
  static bool IsPlaying(TweenKey key);
  static bool IsComplete(TweenKey key);
  static float Duration(TweenKey key);
  static float TotalDuration(TweenKey key);
  static float Elapsed(TweenKey key);
  static int CompletedLoops(TweenKey key);
};
}  // namespace detail

/// The operations every tween handle has; `Self` is the handle type the setters return, so chains
/// keep their type (`Sequence::Create().SetLoops(2).Append(...)`).
///
/// A handle is a slot and a generation, 8 bytes, freely copied and stored. Once its tween has been
/// killed, or has finished and been discarded (auto-kill), the handle is dead: every call through
/// it does nothing and every query answers as for no tween, even after the slot serves a new tween.
/// Every call is safe from inside any tween callback. A tween inside a sequence is driven by it:
/// Kill, Complete, Pause, Play and Restart through its own handle act on the outermost sequence.
template <class Self>
class TweenHandleBase {
 public:
  TweenHandleBase() = default;
  explicit TweenHandleBase(TweenKey key) : key_(key) {}

  // Settings. Chain them right after creating the tween. Delay, speed base and relative end count
  // only until the tween starts; those and the loops are fixed once it is added to a sequence.

  /// `overshoot` shapes the Back eases only.
  Self SetEase(Ease ease, float overshoot = kDefaultOvershoot) { return Do(detail::TweenCalls::SetEase, ease, overshoot); }
  /// Waits this long before starting (and before reading its start value).
  Self SetDelay(float seconds) { return Do(detail::TweenCalls::SetDelay, seconds); }
  /// Plays `count` times in all; -1 repeats until killed. In a sequence -1 plays once.
  Self SetLoops(int count, LoopType type = LoopType::Restart) { return Do(detail::TweenCalls::SetLoops, count, type); }
  /// Reads the duration given at creation as units per second (degrees per second for rotations);
  /// the length in seconds follows from the distance when the tween starts, or when it is added to
  /// a sequence, whichever comes first.
  Self SetSpeedBased(bool speedBased = true) { return Do(detail::TweenCalls::SetSpeedBased, speedBased); }
  /// Reads the end value as an offset from the start value.
  Self SetRelative(bool relative = true) { return Do(detail::TweenCalls::SetRelative, relative); }
  Self SetId(TweenId id) { return Do(detail::TweenCalls::SetId, id); }
  /// The object that group calls by target find it by, and whose destruction kills it. Value tweens
  /// and sequences have none unless given one; a transform shortcut's target is its transform, always.
  Self SetTarget(const Object& target) { return Do(detail::TweenCalls::SetTarget, &target); }
  /// Recyclable (the default) tweens keep their buffers (path points) in the pool when they die;
  /// others give them back to the heap. Handles are generation-checked either way.
  Self SetRecyclable(bool recyclable) { return Do(detail::TweenCalls::SetRecyclable, recyclable); }
  /// With auto-kill (the default) a tween dies when it completes; without, it stays, complete, until
  /// it is restarted or killed (a pulse built once and replayed).
  Self SetAutoKill(bool autoKill) { return Do(detail::TweenCalls::SetAutoKill, autoKill); }

  // Callbacks, one of each per tween (a later one replaces the earlier). They run inside the tween
  // update of the frame (phase 4), or inside the call that caused them (Complete, Kill).

  /// After the end value was applied, when the tween completes naturally or by Complete.
  Self OnComplete(Action action) { return Do(detail::TweenCalls::OnComplete, std::move(action)); }
  /// After every step that applied a value.
  Self OnUpdate(Action action) { return Do(detail::TweenCalls::OnUpdate, std::move(action)); }
  /// When the tween dies: killed, its target destroyed, or completed with auto-kill (then right
  /// after OnComplete). The handle already reads as dead inside it.
  Self OnKill(Action action) { return Do(detail::TweenCalls::OnKill, std::move(action)); }

  // Control.

  /// Stops where it is: no completion, only OnKill.
  void Kill() const { detail::TweenCalls::Kill(key_); }
  /// Jumps to the end (the end of the current loop for endless loops), runs OnUpdate and
  /// OnComplete, and dies if auto-kill. A sequence runs its remaining tweens and callbacks on the way.
  void Complete() const { detail::TweenCalls::Complete(key_); }
  Self Pause() { return Do(detail::TweenCalls::Pause); }
  Self Play() { return Do(detail::TweenCalls::Play); }
  /// Back to the start values read when it first started, delay included, and playing. Also
  /// replays a complete tween kept by SetAutoKill(false).
  void Restart() const { detail::TweenCalls::Restart(key_); }

  // Queries.

  bool IsAlive() const { return detail::TweenCalls::IsAlive(key_); }
  /// Alive, not paused and not complete.
  bool IsPlaying() const { return detail::TweenCalls::IsPlaying(key_); }
  /// Complete and kept alive (SetAutoKill(false)).
  bool IsComplete() const { return detail::TweenCalls::IsComplete(key_); }
  /// One loop, without delay; 0 when dead. A speed-based tween knows it once started.
  float DurationSeconds() const { return detail::TweenCalls::Duration(key_); }
  /// Delay plus every loop; infinite for endless loops.
  float TotalDurationSeconds() const { return detail::TweenCalls::TotalDuration(key_); }
  /// Time into the current loop.
  float ElapsedSeconds() const { return detail::TweenCalls::Elapsed(key_); }
  int CompletedLoops() const { return detail::TweenCalls::CompletedLoops(key_); }

  TweenKey Key() const { return key_; }
  friend bool operator==(const TweenHandleBase& a, const TweenHandleBase& b) { return a.key_ == b.key_; }

 protected:
  template <class F, class... A>
  Self Do(F f, A&&... args) {
    f(key_, std::forward<A>(args)...);
    return static_cast<Self&>(*this);
  }

  TweenKey key_;
};

/// A handle to a tween: see TweenHandleBase for what it can do and the rules it follows.
/// Default-constructed it names no tween.
class TweenHandle final : public TweenHandleBase<TweenHandle> {
 public:
  using TweenHandleBase::TweenHandleBase;
};

}  // namespace platform
