/*
 * Keeps coroutine frames in reusable slots and moves them between wait lists as they suspend and
 * resume. Start takes over a frame and runs it to its first wait; the wait objects then put the
 * slot into one list, and ResumeFixedStep or ResumeFrame later takes it out and calls Resume. List
 * entries carry the slot's generation, so Finish leaves them in place and the walks drop stale
 * ones through Current. BeginFrame must set the frame and time before ResumeFrame, which compares
 * both with the waits.
 */
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/EngineAccess.h"
#include "platform/scene/GameObject.h"

namespace platform {

// Swallowing the exception lets the coroutine go on to its final suspend point, so Resume sees
// done() and finishes the slot as after a normal return.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

namespace {
// The standard heap functions keep the greatest element in front, so ordering by "later" puts the
// earliest there. Equal times fall back to seq: of (2.0, 7) and (2.0, 4), the second runs first.
bool Later(const auto& a, const auto& b) { return a.time != b.time ? a.time > b.time : a.seq > b.seq; }
}  // namespace

RoutineScheduler::RoutineScheduler() {
  constexpr std::size_t kRoutines = 256;
  slots_.reserve(kRoutines);
  free_.reserve(kRoutines);
  // Both lists of a pair get room, because each swap exchanges their buffers.
  for (auto* list : {&nextFrame_, &nextFrameWork_, &fixed_, &fixedWork_}) list->reserve(kRoutines);
  timers_.reserve(kRoutines);
  timersParked_.reserve(kRoutines);
  conditions_.reserve(kRoutines);
  conditionsWork_.reserve(kRoutines);
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : slots_)
    if (s.active && s.handle) s.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner.gameObject().ActiveInHierarchy()) {
    Log::Warning("routine not started: object \"" + owner.gameObject().Name() + "\" is inactive");
    h.destroy();
    return {};
  }
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[slot];
  s.handle = h;
  s.active = true;
  s.stopRequested = false;
  // The wait objects read these two fields in await_suspend, so they must be set before the first
  // Resume.
  h.promise().scheduler = this;
  h.promise().slot = slot;
  Link(slot, owner);
  ++running_;
  // Taken before Resume: a routine that ends in its first run bumps the generation, and the caller
  // then rightly holds a stale handle.
  const RoutineHandle handle{slot, s.generation};
  Resume(slot);
  return handle;
}

void RoutineScheduler::Link(uint32_t slot, Component& owner) {
  Slot& s = slots_[slot];
  s.owner = &owner;
  s.prev = UINT32_MAX;
  s.next = EngineAccess::RoutineHead(owner);
  if (s.next != UINT32_MAX) slots_[s.next].prev = slot;
  EngineAccess::RoutineHead(owner) = slot;
}

void RoutineScheduler::Unlink(uint32_t slot) {
  Slot& s = slots_[slot];
  if (s.prev != UINT32_MAX)
    slots_[s.prev].next = s.next;
  else if (s.owner)
    EngineAccess::RoutineHead(*s.owner) = s.next;
  if (s.next != UINT32_MAX) slots_[s.next].prev = s.prev;
  s.prev = s.next = UINT32_MAX;
  s.owner = nullptr;
}

void RoutineScheduler::Resume(uint32_t slot) {
  {
    Slot& s = slots_[slot];
    s.running = true;
    Routine::Handle h = s.handle;
    h.resume();
  }
  // The routine may have started others, so the vector may have moved: look the slot up again.
  Slot& s = slots_[slot];
  s.running = false;
  if (s.stopRequested || s.handle.done()) Finish(slot);
}

void RoutineScheduler::Finish(uint32_t slot) {
  Slot& s = slots_[slot];
  if (!s.active) return;
  Unlink(slot);
  Routine::Handle h = s.handle;
  s.handle = {};
  s.active = false;
  // Makes old handles and queued waits stale. Zero is skipped on wrap-around, as it is the
  // generation of a default handle.
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(slot);
  --running_;
  // Comes last, since destructors of the frame's locals may call back into the scheduler and move
  // slots_; `s` is not used after this.
  h.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return;
  Slot& s = slots_[handle.index];
  if (s.running) {
    // A running coroutine cannot be destroyed, so Resume finishes it once it suspends. IsRunning
    // already reports false from here on.
    s.stopRequested = true;
    return;
  }
  Finish(handle.index);
}

void RoutineScheduler::StopAll(Component& owner) {
  uint32_t slot = EngineAccess::RoutineHead(owner);
  while (slot != UINT32_MAX) {
    // Read first, because Finish unlinks the slot and clears its next.
    const uint32_t next = slots_[slot].next;
    Stop({slot, slots_[slot].generation});
    slot = next;
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return handle.index < slots_.size() && slots_[handle.index].active &&
         slots_[handle.index].generation == handle.generation && !slots_[handle.index].stopRequested;
}

void RoutineScheduler::WaitNextFrame(uint32_t slot) { nextFrame_.push_back(Here(slot, frame_)); }
void RoutineScheduler::WaitFixedStep(uint32_t slot) { fixed_.push_back(Here(slot, fixedStep_)); }

void RoutineScheduler::WaitUntilTime(uint32_t slot, double time) {
  timers_.push_back({time, seq_++, Here(slot, frame_)});
  std::push_heap(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) { return Later(a, b); });
}

void RoutineScheduler::WaitCondition(uint32_t slot, Condition condition) {
  conditions_.push_back({Here(slot, frame_), std::move(condition)});
}

void RoutineScheduler::ResumeFixedStep(uint64_t step) {
  fixedStep_ = step;
  fixedWork_.swap(fixed_);
  for (const Waiting& w : fixedWork_) {
    if (!Current(w)) continue;
    if (w.stamp >= step) {
      fixed_.push_back(w);  // began waiting during this very step
      continue;
    }
    Resume(w.slot);
  }
  fixedWork_.clear();
}

void RoutineScheduler::ResumeFrame() {
  // Next-frame waits. Walk a swapped-out list: waits begun while walking go to the next frame.
  nextFrameWork_.swap(nextFrame_);
  for (const Waiting& w : nextFrameWork_) {
    if (!Current(w)) continue;
    if (w.stamp >= frame_) {
      nextFrame_.push_back(w);
      continue;
    }
    Resume(w.slot);
  }
  nextFrameWork_.clear();

  // Timed waits that are due, in order of due time. Ones begun during this frame wait for the next.
  auto later = [](const Timer& a, const Timer& b) { return Later(a, b); };
  // The small tolerance lets a timer due at 2.5 run when summed frame times land just below it.
  while (!timers_.empty() && timers_.front().time <= time_ + 1e-9) {
    std::pop_heap(timers_.begin(), timers_.end(), later);
    const Timer t = timers_.back();
    timers_.pop_back();
    if (!Current(t.who)) continue;
    if (t.who.stamp >= frame_) {
      // Pushed straight back, a due timer such as a zero-second wait would be popped again without
      // end, so it is parked until the loop is over.
      timersParked_.push_back(t);
      continue;
    }
    Resume(t.who.slot);
  }
  for (const Timer& t : timersParked_) {
    timers_.push_back(t);
    std::push_heap(timers_.begin(), timers_.end(), later);
  }
  timersParked_.clear();

  // Conditions, tested once each.
  conditionsWork_.swap(conditions_);
  for (Conditional& c : conditionsWork_) {
    if (!Current(c.who)) continue;
    // The stamp is checked first, so a condition is not called in the frame its wait began.
    if (c.who.stamp >= frame_ || !c.condition()) {
      conditions_.push_back(std::move(c));
      continue;
    }
    Resume(c.who.slot);
  }
  conditionsWork_.clear();
}

}  // namespace platform
