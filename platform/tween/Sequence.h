#pragma once

#include "platform/tween/TweenHandle.h"

namespace platform {

namespace detail {
struct SequenceCalls {
  static TweenKey Create();
  static void Append(TweenKey sequence, TweenKey tween);
  static void Join(TweenKey sequence, TweenKey tween);
  static void Insert(TweenKey sequence, float atSeconds, TweenKey tween);
  static void AppendInterval(TweenKey sequence, float seconds);
  static void AppendCallback(TweenKey sequence, Action action);
  static void InsertCallback(TweenKey sequence, float atSeconds, Action action);
};
}  // namespace detail

/// A tween made of tweens and callbacks placed on one timeline. Its length is known as it is built,
/// since every tween's length (delay and loops included, speed-based ones too) is fixed when added.
///
/// Build it in the frame that creates it: once it has started, additions are ignored. A tween can be
/// added only while it has not started and belongs to no other sequence; from then on the sequence
/// drives it, and calls through the tween's own handle act on the sequence (see TweenHandleBase).
/// Tweens on the timeline start, in time order, when the playhead reaches them, reading their start
/// values then. Callbacks run when the playhead passes them going forwards (not on the way back of
/// a yoyo). Restart loops put every tween back to its start values.
///
/// A sequence plays its own clock linearly unless given an ease; its tweens keep their own eases.
/// If a tween's target is destroyed, the whole sequence is killed.
class Sequence final : public TweenHandleBase<Sequence> {
 public:
  using TweenHandleBase::TweenHandleBase;

  /// A new, empty sequence that starts playing in the next tween update.
  static Sequence Create() { return Sequence(detail::SequenceCalls::Create()); }

  /// Places the tween (or a sequence, nested) at the current end of the timeline.
  Sequence Append(TweenHandle tween) { return Do(detail::SequenceCalls::Append, tween.Key()); }
  /// Places the tween where the last added tween, callback or interval began, to run alongside it.
  Sequence Join(TweenHandle tween) { return Do(detail::SequenceCalls::Join, tween.Key()); }
  /// Places the tween at `atSeconds` from the start; the sequence grows if it ends later.
  Sequence Insert(float atSeconds, TweenHandle tween) { return Do(detail::SequenceCalls::Insert, atSeconds, tween.Key()); }
  /// Lengthens the timeline by an empty stretch.
  Sequence AppendInterval(float seconds) { return Do(detail::SequenceCalls::AppendInterval, seconds); }
  /// Runs `action` at the current end of the timeline.
  Sequence AppendCallback(Action action) { return Do(detail::SequenceCalls::AppendCallback, std::move(action)); }
  /// Runs `action` at `atSeconds` from the start.
  Sequence InsertCallback(float atSeconds, Action action) {
    return Do(detail::SequenceCalls::InsertCallback, atSeconds, std::move(action));
  }

  /// The same tween as a plain handle, for code that stores either.
  operator TweenHandle() const { return TweenHandle(key_); }
};

}  // namespace platform
