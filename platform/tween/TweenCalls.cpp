// What tween handles ask of the engine. Every call looks the tween up by slot and generation first,
// so a stale handle, or one from an engine that has gone, reaches nothing.
#include <algorithm>
#include <limits>

#include "platform/tween/TweenEngine.h"

namespace platform::detail {

namespace {
// Settings that shape the timeline may change only before the start and outside sequences.
bool TimingOpen(const TweenHot& s) { return !(s.flags & (flag::kStarted | flag::kNested)); }
}  // namespace

// Has no timing check, so the ease can change while the tween runs or inside a sequence. The
// overshoot goes through the engine, which keeps a flag in step with it.
void TweenCalls::SetEase(TweenKey key, Ease ease, float overshoot) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i == kNoSlot) return;
  e->hot(i).ease = ease;
  e->SetOvershoot(i, overshoot);
}

// Writes the delay twice: the cold copy is what RestartNow restores, the other is the time still
// to wait. Negative delays become 0.
void TweenCalls::SetDelay(TweenKey key, float seconds) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i == kNoSlot || !TimingOpen(e->hot(i))) return;
  e->cold(i).delay = std::max(seconds, 0.0f);
  e->SetDelayLeft(i, e->cold(i).delay);
}

// A count of -5 becomes -1 (endless), 0 becomes 1 and 3 stays 3. A started tween may still be
// changed, a nested one may not. The warm count is the working one, which CompleteNow may cut
// short; RestartNow restores it from the cold copy.
void TweenCalls::SetLoops(TweenKey key, int count, LoopType type) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i == kNoSlot || (e->hot(i).flags & flag::kNested)) return;
  const int loops = count < 0 ? -1 : std::max(count, 1);
  e->warm(i).loops = loops;
  e->SetLoopType(i, type);
  e->cold(i).loops = loops;
}

// Sequences and callbacks are refused. While the flag is set, Duration and TotalDuration report 0.
void TweenCalls::SetSpeedBased(TweenKey key, bool speedBased) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i == kNoSlot || !TimingOpen(e->hot(i))) return;
  TweenHot& s = e->hot(i);
  if (s.kind == TweenKind::Sequence || s.kind == TweenKind::Callback) return;
  s.flags = speedBased ? s.flags | flag::kSpeedBased : s.flags & ~flag::kSpeedBased;
}

// Unlike the timing settings, this one is also open to nested tweens, as long as they have not
// started.
void TweenCalls::SetRelative(TweenKey key, bool relative) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i == kNoSlot || (e->hot(i).flags & flag::kStarted)) return;
  TweenHot& s = e->hot(i);
  s.flags = relative ? s.flags | flag::kRelative : s.flags & ~flag::kRelative;
}

void TweenCalls::SetId(TweenKey key, TweenId id) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i != kNoSlot) e->cold(i).id = id;
}

void TweenCalls::SetTarget(TweenKey key, const Object* target) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  // A shortcut's target is the transform it writes to; it cannot be swapped for another object.
  if (i == kNoSlot || IsTransformKind(e->hot(i).kind)) return;
  // A null target stores an empty id, so the tween itself no longer matches group calls by target.
  e->hot(i).SetTarget(target ? target->Id() : ObjectId{});
}

// Recycle reads this flag to decide how a path's curve is handed back.
void TweenCalls::SetRecyclable(TweenKey key, bool recyclable) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i == kNoSlot) return;
  TweenHot& s = e->hot(i);
  s.flags = recyclable ? s.flags | flag::kRecyclable : s.flags & ~flag::kRecyclable;
}

void TweenCalls::SetAutoKill(TweenKey key, bool autoKill) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i == kNoSlot) return;
  TweenHot& s = e->hot(i);
  s.flags = autoKill ? s.flags | flag::kAutoKill : s.flags & ~flag::kAutoKill;
}

// May be called from inside the completion callback itself: FireComplete then keeps the new action
// instead of putting the old one back.
void TweenCalls::OnComplete(TweenKey key, Action action) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i != kNoSlot) e->cold(i).onComplete = std::move(action);
}

void TweenCalls::OnUpdate(TweenKey key, Action action) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i == kNoSlot) return;
  TweenHot& s = e->hot(i);
  // The flag has to be worked out before the action is moved away in the next statement.
  s.flags = action ? s.flags | flag::kHasUpdate : s.flags & ~flag::kHasUpdate;
  e->cold(i).onUpdate = std::move(action);
}

void TweenCalls::OnKill(TweenKey key, Action action) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i != kNoSlot) e->cold(i).onKill = std::move(action);
}

// Acts on the outermost sequence, so killing a nested tween kills everything it belongs to.
// Complete and Restart climb to the root in the same way.
void TweenCalls::Kill(TweenKey key) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i != kNoSlot) e->KillNow(e->Root(i));
}

void TweenCalls::Complete(TweenKey key) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i != kNoSlot) e->CompleteNow(e->Root(i));
}

// The flag is set on the root alone, which is also where Play clears it and IsPlaying looks for
// it.
void TweenCalls::Pause(TweenKey key) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i != kNoSlot) e->hot(e->Root(i)).flags |= flag::kPaused;
}

void TweenCalls::Play(TweenKey key) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i != kNoSlot) e->hot(e->Root(i)).flags &= ~flag::kPaused;
}

void TweenCalls::Restart(TweenKey key) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i != kNoSlot) e->RestartNow(e->Root(i));
}

// Completed tweens still count as alive until they are killed.
bool TweenCalls::IsAlive(TweenKey key) {
  TweenEngine* e;
  return TweenEngine::Lookup(key, e) != kNoSlot;
}

// A tween waiting out its delay counts as playing, and a nested one reports the state of its root.
bool TweenCalls::IsPlaying(TweenKey key) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i == kNoSlot) return false;
  const TweenHot& root = e->hot(e->Root(i));
  return root.state == SlotState::Playing && !(root.flags & flag::kPaused);
}

// Asks the tween itself, not its root. Once it is killed the handle is stale and this returns
// false.
bool TweenCalls::IsComplete(TweenKey key) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  return i != kNoSlot && e->hot(i).state == SlotState::Completed;
}

// Loops are not included. The result is 0 for a dead tween as well as a speed-based one.
float TweenCalls::Duration(TweenKey key) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i == kNoSlot || (e->hot(i).flags & flag::kSpeedBased)) return 0;
  return e->warm(i).duration;
}

float TweenCalls::TotalDuration(TweenKey key) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i == kNoSlot || (e->hot(i).flags & flag::kSpeedBased)) return 0;
  // Endless loops have no finite total, so they must be caught before FullDuration is asked.
  if (e->warm(i).loops < 0) return std::numeric_limits<float>::infinity();
  return e->FullDuration(i);
}

float TweenCalls::Elapsed(TweenKey key) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  return i == kNoSlot ? 0 : e->hot(i).position;
}

int TweenCalls::CompletedLoops(TweenKey key) {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(key, e);
  if (i == kNoSlot) return 0;
  // The final loop is added here: a completed tween with loopsDone at 2 reports 3.
  return e->warm(i).loopsDone + (e->hot(i).state == SlotState::Completed ? 1 : 0);
}

}  // namespace platform::detail
