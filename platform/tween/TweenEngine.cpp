/*
 * Owns the pool of tween slots and the rules for their life. NewSlot takes a free slot and lists
 * it, KillNow marks it dead and makes its handles stale at once, and Recycle later clears it for
 * reuse. Each slot is spread over hot, warm and cold records that share an index, and small
 * setters keep the hot flags in step with the warm values behind them. Callbacks may start, kill
 * or restart tweens, so the code moves them out before running them and checks keys or generations
 * afterwards. Wait records let other code learn whether a tween completed or was killed.
 */
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

namespace platform {

using detail::kNoSlot;
namespace flag = detail::flag;

// Takes the next number from a counter shared by successive engines; NewSlot builds its first
// generations from it.
TweenEngine::TweenEngine() : epoch_(nextEpoch_++) {
  // Room for a busy scene's tweens from the start, so that play does not grow the lists.
  active_.reserve(kPageSize);
  pending_.reserve(kPageSize);
  group_.reserve(kPageSize);
}

TweenEngine::~TweenEngine() = default;

// Null when no engine exists, so callers have to check the result.
TweenEngine* TweenEngine::Current() { return Engine::Exists() ? Engine::Current().Standard().tweens : nullptr; }

uint32_t TweenEngine::Find(TweenKey key) const {
  // Must come first: an index beyond the slots in use may have no page behind it.
  if (key.index >= slotCount_) return kNoSlot;
  const Hot& s = hot(key.index);
  if (warm(key.index).generation != key.generation) return kNoSlot;
  // Dead and free slots are refused even if their generation matches.
  return s.state == State::Playing || s.state == State::Completed ? key.index : kNoSlot;
}

// Fills in the engine even on failure, when it may be null. Callers must test the returned slot
// before touching the engine.
uint32_t TweenEngine::Lookup(TweenKey key, TweenEngine*& engine) {
  engine = Current();
  return engine ? engine->Find(key) : kNoSlot;
}

// Climbs through nested sequences to the outermost one; a top-level tween is its own root.
uint32_t TweenEngine::Root(uint32_t i) {
  while (cold(i).parent != kNoSlot) i = cold(i).parent;
  return i;
}

// ---------------------------------------------------------------------------------------------
// Pool and lists
// ---------------------------------------------------------------------------------------------
uint32_t TweenEngine::NewSlot(Kind kind, float seconds) {
  uint32_t i;
  if (!free_.empty()) {
    i = free_.back();
    free_.pop_back();
  } else {
    // True when every page is full, and at the very start. Pages are allocated separately, so
    // adding one leaves existing records in place and the pointers held in the lists stay valid.
    if (slotCount_ == pages_.size() * kPageSize) {
      pages_.push_back(std::make_unique<Page>());
      free_.reserve(pages_.size() * kPageSize);  // so recycling never grows it
    }
    i = slotCount_++;
    // Each engine numbers its generations from its own base, so a handle kept from an engine that
    // has gone does not name a tween of the next one.
    warm(i).generation = (epoch_ << 16) | 1;
  }
  Hot& s = hot(i);
  Warm& w = warm(i);
  // The generation must survive the wipe below, or old handles could match the slot's new tween.
  // The cold record is not wiped here; Recycle has already put it back to its defaults.
  const uint32_t generation = w.generation;
  s = Hot{};
  w = Warm{};
  w.generation = generation;
  s.index = i;
  s.kind = kind;
  s.state = State::Playing;
  SetDuration(i, std::max(seconds, 0.0f));
  s.ease = defaults_.ease;
  if (defaults_.autoKill) s.flags |= flag::kAutoKill;
  if (defaults_.recyclable) s.flags |= flag::kRecyclable;
  (walking_ ? pending_ : active_).push_back(&s);
  // Counts nested tweens too. KillNow takes each one off again.
  ++alive_;
  return i;
}

// Keeps three values in step, so a duration should be changed only through here. Half a second
// gives an inverse of 2; zero gives an inverse of 0 instead of a division by zero.
void TweenEngine::SetDuration(uint32_t i, float seconds) {
  Hot& s = hot(i);
  warm(i).duration = seconds;
  s.invDuration = seconds > 0 ? 1 / seconds : 0;
  s.endGuard = seconds - detail::kTimeEpsilon;
}

// The flag mirrors whether any delay is left, so the two must be set together.
void TweenEngine::SetDelayLeft(uint32_t i, float seconds) {
  Hot& s = hot(i);
  warm(i).delayLeft = seconds;
  s.flags = seconds > 0 ? s.flags | flag::kDelaying : s.flags & ~flag::kDelaying;
}

void TweenEngine::SetLoopsDone(uint32_t i, int32_t n) {
  Hot& s = hot(i);
  warm(i).loopsDone = n;
  // A yoyo tween runs backwards after an odd number of finished loops: 1 sets the flag, 2 clears
  // it. Other loop types clear it whatever the number.
  s.flags = s.loopType == LoopType::Yoyo && (n & 1) ? s.flags | flag::kBackwards : s.flags & ~flag::kBackwards;
}

// Stores the type first, then sets the same loop count again so that the direction flag is worked
// out for the new type.
void TweenEngine::SetLoopType(uint32_t i, LoopType type) {
  hot(i).loopType = type;
  SetLoopsDone(i, warm(i).loopsDone);
}

void TweenEngine::SetOvershoot(uint32_t i, float overshoot) {
  Hot& s = hot(i);
  warm(i).overshoot = overshoot;
  s.flags = overshoot != kDefaultOvershoot ? s.flags | flag::kCustomOvershoot : s.flags & ~flag::kCustomOvershoot;
}

uint32_t TweenEngine::NewTransformTween(Kind kind, Transform& transform, float seconds) {
  const uint32_t i = NewSlot(kind, seconds);
  // Keeps the transform's id, not its address.
  hot(i).SetTarget(transform.Id());
  return i;
}

void TweenEngine::Recycle(uint32_t i) {
  Hot& s = hot(i);
  Cold& c = cold(i);
  if (s.kind == Kind::Sequence) {
    for (uint32_t child = s.v.seq.first; child != kNoSlot;) {
      // Read before the child is recycled, because recycling clears its links.
      const uint32_t next = cold(child).next;
      Recycle(child);
      child = next;
    }
  }
  // Destroys the callables now, so whatever they captured does not linger until the slot is used
  // again.
  setter(i).Reset();
  c.get.Reset();
  c.onComplete.Reset();
  c.onUpdate.Reset();
  c.onKill.Reset();
  c.id = {};
  c.delay = 0;
  c.loops = 1;
  c.startAt = c.span = c.playTime = 0;
  c.parent = c.prev = c.next = kNoSlot;
  // The curve goes back to the free list either way. The recyclable flag has to be read before the
  // flags are zeroed below.
  if (PathCurve* path = std::exchange(c.path, nullptr)) {
    if (s.flags & flag::kRecyclable)
      path->Clear();
    else
      path->Release();
    freePaths_.push_back(path);
  }
  s.state = State::Free;
  s.flags = 0;
  s.target = {};
  // The generation is left alone here, since NewSlot carries it over to the next tween.
  free_.push_back(i);
}

void TweenEngine::ReservePaths(std::size_t count, std::size_t points, int resolution) {
  // The largest sizes asked for are remembered, so that curves LendPath has to create later get
  // the same room.
  longestPath_ = std::max(longestPath_, points);
  finestPath_ = std::max(finestPath_, resolution);
  while (freePaths_.size() < count) {
    // The free list holds addresses of these elements, so the container must not move them as it
    // grows.
    paths_.emplace_back();
    freePaths_.reserve(paths_.size());  // so giving curves back never grows it
    freePaths_.insert(freePaths_.begin(), &paths_.back());  // the roomy ones are lent first
  }
  // Reserves from the back, where LendPath takes its curves. With 5 free and a count of 2, entries
  // 4 and 3 are reserved. The loop above ensures there are enough, so the index cannot go below
  // zero.
  for (std::size_t k = 0; k < count; ++k) freePaths_[freePaths_.size() - 1 - k]->Reserve(points, resolution);
}

PathCurve& TweenEngine::LendPath(uint32_t i, std::size_t points, int resolution) {
  Cold& c = cold(i);
  // A tween that already has a curve gets the same one again.
  if (!c.path) {
    if (freePaths_.empty()) {
      paths_.emplace_back();
      paths_.back().Reserve(longestPath_, finestPath_);
      freePaths_.reserve(paths_.size());
      freePaths_.push_back(&paths_.back());
    }
    c.path = freePaths_.back();
    freePaths_.pop_back();
  }
  longestPath_ = std::max(longestPath_, points);
  finestPath_ = std::max(finestPath_, resolution);
  return *c.path;
}

template <class F>
void TweenEngine::ForEachListed(F&& visit) {
  // During the walk the stretch between the write and read positions holds stale copies.
  const std::size_t keptEnd = walking_ ? walkWrite_ : 0;
  // With 10 entries, the write position at 3 and the read position at 6, entries 0 to 2 and 6 to 9
  // are visited and 3 to 5 are skipped.
  const std::size_t restBegin = walking_ ? walkRead_ : 0;
  // Holes are passed on as kNoSlot, so each visitor must check for it.
  auto slotOf = [this](const Hot* s) { return s != &hole_ ? s->index : kNoSlot; };
  for (std::size_t k = 0; k < keptEnd; ++k) visit(slotOf(active_[k]));
  for (std::size_t k = restBegin; k < active_.size(); ++k) visit(slotOf(active_[k]));
  for (std::size_t k = 0; k < pending_.size(); ++k) visit(slotOf(pending_[k]));
}

// Takes a tween off the top-level lists without changing its state. It searches pending first,
// then the unread part of active, then the part already kept by the walk.
void TweenEngine::Unlist(uint32_t index) {
  const Hot* const i = &hot(index);
  // Tweens are nested right after they are made, so they sit at the back of their list.
  for (std::size_t k = pending_.size(); k-- > 0;) {
    if (pending_[k] == i) {
      pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(k));
      return;
    }
  }
  const std::size_t keptEnd = walking_ ? walkWrite_ : 0;
  const std::size_t restBegin = walking_ ? walkRead_ : 0;
  for (std::size_t k = active_.size(); k-- > restBegin;) {
    if (active_[k] != i) continue;
    // Erasing during the walk would shift the entries under its read position, so a placeholder
    // takes the tween's place.
    if (walking_)
      active_[k] = &hole_;  // the walk skips it
    else
      active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(k));
    return;
  }
  // This stretch is empty unless a walk is running, so a hole is the right mark here too.
  for (std::size_t k = keptEnd; k-- > 0;) {
    if (active_[k] == i) {
      active_[k] = &hole_;
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Control
// ---------------------------------------------------------------------------------------------
void TweenEngine::KillNow(uint32_t i) {
  Hot& s = hot(i);
  // Makes a second kill do nothing, including one made from the tween's own OnKill callback.
  if (s.state != State::Playing && s.state != State::Completed) return;
  // Taken before the generation changes, because wait records hold the old key.
  const TweenKey key = KeyOf(i);
  Warm& w = warm(i);
  s.state = State::Dead;
  // Makes every handle to this tween stale at once. Zero is skipped when the counter wraps.
  if (++w.generation == 0) w.generation = 1;
  ++w.epoch;
  --alive_;
  // Children die before the sequence reports its own death, so their OnKill callbacks run first.
  // Their links are read after each kill, so slots must not be recycled during this loop.
  if (s.kind == Kind::Sequence)
    for (uint32_t child = s.v.seq.first; child != kNoSlot; child = cold(child).next) KillNow(child);
  if (waitsUsed_) Notify(key, Outcome::Killed);
  if (cold(i).onKill) {
    // Moved out: the callback may do anything, and the slot must not own it while it runs.
    Action onKill = std::move(cold(i).onKill);
    onKill();
  }
}

void TweenEngine::CompleteNow(uint32_t i) {
  Hot& s = hot(i);
  if (s.state != State::Playing) return;
  BumpEpoch(i);  // a step of this tween in progress further up the stack gives up
  Warm& w = warm(i);
  // Makes the current loop the last: with 4 loops done the count becomes 5. The cold count stays
  // endless, so a restart loops forever again.
  if (w.loops < 0) w.loops = w.loopsDone + 1;
  Advance(i, std::numeric_limits<float>::infinity());
}

void TweenEngine::RestartNow(uint32_t i) {
  Hot& s = hot(i);
  if (s.state != State::Playing && s.state != State::Completed) return;
  BumpEpoch(i);
  Warm& w = warm(i);
  // Undoes the steps that incremental loops have added, 3 of them after 3 loops. It must run
  // before the loop count is cleared.
  if (s.loopType == LoopType::Incremental && w.loopsDone > 0) Shift(i, -w.loopsDone);
  w.loops = cold(i).loops;
  SetLoopsDone(i, 0);
  s.position = 0;
  SetDelayLeft(i, cold(i).delay);
  s.state = State::Playing;
  s.flags &= ~flag::kPaused;
  // A tween that never started has not read its start value, so there is nothing to put back on
  // its target.
  if (!(s.flags & flag::kStarted)) return;
  if (s.kind == Kind::Sequence)
    Rewind(i);
  else
    Apply(i);
}

// Reaches all nested tweens, as the step to be abandoned may belong to any of them.
void TweenEngine::BumpEpoch(uint32_t i) {
  ++warm(i).epoch;
  if (hot(i).kind == Kind::Sequence)
    for (uint32_t child = hot(i).v.seq.first; child != kNoSlot; child = cold(child).next) BumpEpoch(child);
}

void TweenEngine::FireComplete(uint32_t i) {
  // Waits are settled before the callback runs, so a kill inside it cannot turn their outcome into
  // Killed.
  if (waitsUsed_) Notify(KeyOf(i), Outcome::Completed);
  Cold& c = cold(i);
  if (!c.onComplete) return;
  // Run from a local, so the callback may replace itself; keep it for the next completion unless it did.
  const uint32_t generation = warm(i).generation;
  Action onComplete = std::move(c.onComplete);
  onComplete();
  // A changed generation means that the callback killed the tween; the action is then dropped with
  // the local.
  if (warm(i).generation == generation && !c.onComplete) c.onComplete = std::move(onComplete);
}

// The caller must make sure that an update callback is set, as it is run without a check. It is
// moved out and put back as in FireComplete.
void TweenEngine::FireUpdate(uint32_t i) {
  Cold& c = cold(i);
  const uint32_t generation = warm(i).generation;
  Action onUpdate = std::move(c.onUpdate);
  onUpdate();
  if (warm(i).generation == generation && !c.onUpdate) c.onUpdate = std::move(onUpdate);
}

// ---------------------------------------------------------------------------------------------
// Groups
// ---------------------------------------------------------------------------------------------
bool TweenEngine::Matches(uint32_t i, ObjectId target, const TweenId* id) {
  const Hot& s = hot(i);
  // An empty target and no id means that everything matches.
  if (target.generation == 0 && !id) return true;
  if (target.generation != 0 && s.target == target) return true;
  if (id && cold(i).id == *id) return true;
  // A sequence also matches through its children, at any depth.
  if (s.kind == Kind::Sequence)
    for (uint32_t child = s.v.seq.first; child != kNoSlot; child = cold(child).next)
      if (Matches(child, target, id)) return true;
  return false;
}

int TweenEngine::ForGroup(ObjectId target, const TweenId* id, GroupAction action) {
  // Collect first: the actions run callbacks, which may start, kill or group-call tweens. Nested
  // group calls stack their matches above ours.
  const std::size_t base = group_.size();
  ForEachListed([&](uint32_t i) {
    if (i == kNoSlot) return;
    const State state = hot(i).state;
    // Keys are kept instead of indices, since a callback may end a tween and its slot may then be
    // reused.
    if ((state == State::Playing || state == State::Completed) && Matches(i, target, id)) group_.push_back(KeyOf(i));
  });
  int count = 0;
  for (std::size_t k = base; k < group_.size(); ++k) {
    // Drops tweens that an earlier action in this loop has killed. The entry is read by index each
    // time because a nested call may move the array.
    const uint32_t i = Find(group_[k]);
    if (i == kNoSlot) continue;
    ++count;
    switch (action) {
      case GroupAction::Kill: KillNow(i); break;
      case GroupAction::Complete: CompleteNow(i); break;
      case GroupAction::Pause: hot(i).flags |= flag::kPaused; break;
      case GroupAction::Play: hot(i).flags &= ~flag::kPaused; break;
      case GroupAction::Restart: RestartNow(i); break;
      case GroupAction::Count: break;
    }
  }
  // Removes just this call's matches. Nested calls do the same, so an outer loop finds its own
  // range unchanged.
  group_.resize(base);
  return count;
}

// ---------------------------------------------------------------------------------------------
// Routine waits
// ---------------------------------------------------------------------------------------------
uint32_t TweenEngine::NewWait(TweenKey tween) {
  uint32_t r;
  if (!freeWaits_.empty()) {
    r = freeWaits_.back();
    freeWaits_.pop_back();
  } else {
    r = static_cast<uint32_t>(waits_.size());
    waits_.emplace_back();
  }
  // The reference is taken after the array may have grown. The generation is not reset, which
  // keeps old waits on a reused record stale.
  WaitRecord& w = waits_[r];
  w.tween = tween;
  w.outcome = Outcome::Pending;
  w.used = true;
  ++waitsUsed_;
  return r;
}

TweenEngine::Outcome TweenEngine::WaitOutcome(uint32_t record, uint32_t generation) const {
  // A stale or unknown wait reports Killed, so whoever polls it does not stay pending forever.
  if (record >= waits_.size() || !waits_[record].used || waits_[record].generation != generation) return Outcome::Killed;
  return waits_[record].outcome;
}

void TweenEngine::FreeWait(uint32_t record, uint32_t generation) {
  // The same test makes freeing a wait twice harmless.
  if (record >= waits_.size() || !waits_[record].used || waits_[record].generation != generation) return;
  waits_[record].used = false;
  ++waits_[record].generation;
  freeWaits_.push_back(record);
  --waitsUsed_;
}

// Settles all pending waits on this tween. The first outcome stands: a tween that completes and is
// then killed still reads as Completed.
void TweenEngine::Notify(TweenKey tween, Outcome outcome) {
  for (WaitRecord& w : waits_)
    if (w.used && w.outcome == Outcome::Pending && w.tween == tween) w.outcome = outcome;
}

}  // namespace platform
