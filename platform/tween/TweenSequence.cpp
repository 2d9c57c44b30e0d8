// Sequences: a timeline of child tweens and callbacks that the sequence drives itself.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenEngine.h"

namespace platform {

using detail::kNoSlot;
namespace flag = detail::flag;

namespace {
// Passed to Advance as a step no delay or finite loop count can outlast, so one call takes a child
// to its end.
constexpr float kToTheEnd = std::numeric_limits<float>::infinity();
}

// The length a child takes up on a timeline. An endless tween (-1) counts as one loop; a 0.5 s
// delay and three loops of 2 s give 6.5.
float TweenEngine::FullDuration(uint32_t i) const {
  const Warm& w = warm(i);
  return cold(i).delay + w.duration * static_cast<float>(std::max(w.loops, 1));
}

// Callbacks run during a step may kill, pause or restart this sequence. The epoch taken at the
// start is compared after each call that can run them, and a changed epoch or state ends the step
// at once.
void TweenEngine::AdvanceSequence(uint32_t i, float seconds) {
  Hot& s = hot(i);
  Warm& w = warm(i);
  const uint16_t epoch = w.epoch;
  if (s.flags & flag::kDelaying) {
    w.delayLeft -= seconds;
    if (w.delayLeft > detail::kTimeEpsilon) return;
    // Time left over from the delay goes into the timeline: with 0.1 s of delay left, a 0.25 s
    // step plays 0.15 s.
    seconds = std::max(-w.delayLeft, 0.0f);
    SetDelayLeft(i, 0);
  }
  if (!(s.flags & flag::kStarted)) {
    if (TargetGone(s)) {
      KillNow(Root(i));
      return;
    }
    s.flags |= flag::kStarted;
  }

  // One pass of the timeline at a time, so that every loop boundary is seen in order.
  bool finished = false;
  float remaining = seconds;
  for (;;) {
    const float end = s.position + remaining;
    if (end < w.duration - detail::kTimeEpsilon) {
      s.position = end;
      MoveSequenceTo(i);
      break;
    }
    // What passes the end is carried into the next loop: at 1.5 of 2 s, a step of 1 leaves 0.5. An
    // infinite step stays infinite, so a nested sequence runs through all its loops in one call.
    remaining = std::max(end - w.duration, 0.0f);
    s.position = w.duration;
    MoveSequenceTo(i);
    if (w.epoch != epoch || s.state != State::Playing) return;
    if (w.loops >= 0 && w.loopsDone + 1 >= w.loops) {
      finished = true;
      break;
    }
    SetLoopsDone(i, w.loopsDone + 1);
    s.position = 0;
    // A yoyo keeps its children as they are, because its next pass walks the timeline back from
    // here. Other loop types start over from the children's start values.
    if (s.loopType != LoopType::Yoyo) Rewind(i);
    if (w.epoch != epoch || s.state != State::Playing) return;
    if (w.duration <= 0) break;  // an empty endless timeline has nothing to loop through
  }
  if (w.epoch != epoch || s.state != State::Playing) return;
  if (s.flags & flag::kHasUpdate) {
    FireUpdate(i);
    if (w.epoch != epoch || s.state != State::Playing) return;
  }
  // Comes last because finishing may discard the sequence; nothing reads the slot afterwards.
  if (finished) Finish(i);
}

// Turns the position in the loop into a time on the timeline, mirrored on backward passes:
// position 1 of 4 s becomes time 3. The eased value is clamped because Back eases overshoot and
// would leave the timeline.
void TweenEngine::MoveSequenceTo(uint32_t i) {
  Hot& s = hot(i);
  const float duration = warm(i).duration;
  float t = s.position >= duration ? 1 : s.position * s.invDuration;
  if (s.flags & flag::kBackwards) t = 1 - t;
  if (s.ease != Ease::Linear) t = std::clamp(EaseValue(s.ease, t, Overshoot(s)), 0.0f, 1.0f);
  const float from = s.v.seq.time;
  const float to = t * duration;
  // Stored before Goto, so that a change made to it by a callback in there is not overwritten.
  s.v.seq.time = to;
  Goto(i, from, to);
}

void TweenEngine::Goto(uint32_t i, float from, float to) {
  Hot& s = hot(i);
  Warm& w = warm(i);
  const uint16_t epoch = w.epoch;
  // Equal times count as forwards, so a callback at time 0 fires even when the playhead has not
  // moved.
  if (to >= from) {
    // Forwards, in start order: a tween ending where the next begins hands it its end state.
    for (uint32_t c = s.v.seq.first; c != kNoSlot; c = cold(c).next) {
      Cold& cc = cold(c);
      // Children are sorted by start time, so none after this one has begun either.
      if (cc.startAt > to) break;
      if (hot(c).flags & flag::kPassDone) continue;
      const float full = cc.span;
      const float local = std::min(to - cc.startAt, full);
      if (local >= full - detail::kTimeEpsilon) {
        cc.playTime = full;
        Advance(c, kToTheEnd);  // lands exactly on its end and completes
      } else if (local > cc.playTime) {
        // Only the part not yet played is passed on: a child starting at 1 with playTime 1, when
        // the playhead reaches 2.5, gets a step of 0.5.
        const float step = local - cc.playTime;
        cc.playTime = local;
        Advance(c, step);
      }
      if (w.epoch != epoch || s.state != State::Playing) return;
    }
    return;
  }
  // Backwards (yoyo), latest first and without callbacks.
  for (uint32_t c = s.v.seq.last; c != kNoSlot; c = cold(c).prev) {
    const Cold& cc = cold(c);
    if (cc.startAt > from) continue;
    const float full = cc.span;
    const float local = std::clamp(to - cc.startAt, 0.0f, full);
    // Back before its end: it plays (or, for a callback, fires) again on the next forward pass.
    const bool reopened = to < cc.startAt + full && (hot(c).flags & flag::kPassDone);
    // A callback has no span, so its local time can't drop below playTime; only the reopened test
    // catches it.
    if (local < cc.playTime || reopened) Seek(c, local);
    if (w.epoch != epoch || s.state != State::Playing) return;
  }
}

// Works out delay, loop and position from a local time. With a delay of 1 and three loops of 2 s,
// local 4.5 is loop 1 at 1.5. The loop is capped, so local 7 is the end of loop 2, not the start
// of a fourth.
void TweenEngine::Seek(uint32_t i, float local) {
  Hot& s = hot(i);
  const Warm& w = warm(i);
  Cold& c = cold(i);
  c.playTime = local;
  s.flags &= ~flag::kPassDone;
  if (local < c.delay) {
    SetDelayLeft(i, c.delay - local);
    s.position = 0;
    SetLoopsDone(i, 0);
  } else {
    const float t = local - c.delay;
    const int loop = w.duration > 0 ? std::min(static_cast<int>(t / w.duration), std::max(w.loops, 1) - 1) : 0;
    SetDelayLeft(i, 0);
    SetLoopsDone(i, loop);
    s.position = std::min(t - static_cast<float>(loop) * w.duration, w.duration);
  }
  // A child that never started has read no start value, so there is nothing to write back.
  if (!(s.flags & flag::kStarted)) return;
  if (s.kind == Kind::Sequence)
    MoveSequenceTo(i);
  else
    Apply(i);
}

void TweenEngine::Rewind(uint32_t i) {
  Hot& s = hot(i);
  s.v.seq.time = 0;
  // Latest first, so that where two tweens share a property the earliest one's start value stays.
  for (uint32_t c = s.v.seq.last; c != kNoSlot; c = cold(c).prev) {
    Hot& ch = hot(c);
    Cold& cc = cold(c);
    // Tells a step of this child still running further up the call stack that it has been
    // overtaken.
    ++warm(c).epoch;
    ch.flags &= ~flag::kPassDone;
    ch.position = 0;
    SetLoopsDone(c, 0);
    // The child's delay is waited out again in every loop of the sequence.
    SetDelayLeft(c, cc.delay);
    cc.playTime = 0;
    if (!(ch.flags & flag::kStarted)) continue;
    if (ch.kind == Kind::Sequence) {
      Rewind(c);
    } else if (!Apply(c)) {
      return;
    }
    if (s.state != State::Playing) return;
  }
}

void TweenEngine::Nest(uint32_t sequence, uint32_t child, float at) {
  Hot& s = hot(sequence);
  Hot& ch = hot(child);
  Cold& cc = cold(child);
  if (s.flags & flag::kStarted) {
    Log::Warning("tween not added: the sequence has already started");
    return;
  }
  if (child == sequence || (ch.flags & (flag::kStarted | flag::kNested))) {
    Log::Warning("tween not added to the sequence: it has started or belongs to a sequence");
    return;
  }
  if (ch.flags & flag::kSpeedBased) {
    // The timeline needs the length now: measure from where the target stands at this moment.
    if (TargetGone(ch)) {
      KillNow(child);
      return;
    }
    CaptureFrom(child);
    ResolveSpeed(child);
  }
  // From here the sequence drives the child; left in the engine's list, it would be stepped twice
  // a frame.
  Unlist(child);
  // Pause is cleared because Play through the child's own handle acts on the outermost sequence
  // and could not resume it.
  ch.flags = (ch.flags | flag::kNested) & ~flag::kPaused;
  if (warm(child).loops < 0) warm(child).loops = 1;
  if (ch.loopType == LoopType::Incremental) SetLoopType(child, LoopType::Restart);
  cc.loops = warm(child).loops;
  cc.parent = sequence;
  cc.startAt = std::max(at, 0.0f);

  // After the last child that starts no later, so equal starts keep the order they were added in.
  uint32_t after = s.v.seq.last;
  while (after != kNoSlot && cold(after).startAt > cc.startAt) after = cold(after).prev;
  // With starts 0, 1, 1 and 3, a new child at 1 goes between the second 1 and the 3.
  cc.prev = after;
  cc.next = after == kNoSlot ? s.v.seq.first : cold(after).next;
  if (after == kNoSlot)
    s.v.seq.first = child;
  else
    cold(after).next = child;
  if (cc.next == kNoSlot)
    s.v.seq.last = child;
  else
    cold(cc.next).prev = child;

  cc.span = FullDuration(child);
  // The timeline only grows: at 3 s long, a 1 s child at 1 leaves it at 3, and one at 2.5 makes it
  // 3.5.
  SetDuration(sequence, std::max(warm(sequence).duration, cc.startAt + cc.span));
  // Join uses the start of the child added last, which need not be the latest on the timeline.
  s.v.seq.lastStart = cc.startAt;
}

// ---------------------------------------------------------------------------------------------
// The builder's calls
// ---------------------------------------------------------------------------------------------
namespace detail {

TweenKey SequenceCalls::Create() {
  TweenEngine* e = TweenEngine::Current();
  if (!e) return {};
  const uint32_t i = e->NewSlot(TweenKind::Sequence, 0);
  TweenHot& s = e->hot(i);
  // Replaces the default ease, which would otherwise bend the time of the whole timeline.
  s.ease = Ease::Linear;
  s.v.seq = {0, 0, kNoSlot, kNoSlot};
  return e->KeyOf(i);
}

void SequenceCalls::Append(TweenKey sequence, TweenKey tween) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(sequence, e);
  const uint32_t c = e ? e->Find(tween) : kNoSlot;
  if (i == kNoSlot || c == kNoSlot || e->hot(i).kind != TweenKind::Sequence) return;
  e->Nest(i, c, e->warm(i).duration);
}

// After appending A (2 s) and B (3 s), a joined tween starts at 2, alongside B.
void SequenceCalls::Join(TweenKey sequence, TweenKey tween) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(sequence, e);
  const uint32_t c = e ? e->Find(tween) : kNoSlot;
  if (i == kNoSlot || c == kNoSlot || e->hot(i).kind != TweenKind::Sequence) return;
  e->Nest(i, c, e->hot(i).v.seq.lastStart);
}

void SequenceCalls::Insert(TweenKey sequence, float atSeconds, TweenKey tween) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(sequence, e);
  const uint32_t c = e ? e->Find(tween) : kNoSlot;
  if (i == kNoSlot || c == kNoSlot || e->hot(i).kind != TweenKind::Sequence) return;
  e->Nest(i, c, atSeconds);
}

// A gap is only added length, with no child. On a 2 s timeline, an interval of 1 makes a following
// Join start at 2 and a following Append at 3.
void SequenceCalls::AppendInterval(TweenKey sequence, float seconds) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(sequence, e);
  if (i == kNoSlot || e->hot(i).kind != TweenKind::Sequence || (e->hot(i).flags & flag::kStarted)) return;
  TweenHot& s = e->hot(i);
  s.v.seq.lastStart = e->warm(i).duration;
  e->SetDuration(i, e->warm(i).duration + std::max(seconds, 0.0f));
}

void SequenceCalls::AppendCallback(TweenKey sequence, Action action) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(sequence, e);
  if (i == kNoSlot) return;
  InsertCallback(sequence, e->warm(i).duration, std::move(action));
}

void SequenceCalls::InsertCallback(TweenKey sequence, float atSeconds, Action action) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(sequence, e);
  if (i == kNoSlot || e->hot(i).kind != TweenKind::Sequence) return;
  // A callback is a tween of no length whose completion is the action.
  const uint32_t c = e->NewSlot(TweenKind::Callback, 0);
  e->cold(c).onComplete = std::move(action);
  e->Nest(i, c, atSeconds);
  // Nest returns nothing, so the flag shows whether it took the callback. A refused one would stay
  // listed and be run by the engine on its own.
  if (!(e->hot(c).flags & flag::kNested)) e->KillNow(c);  // refused: the sequence had started
}

}  // namespace detail
}  // namespace platform
