#include "platform/tween/TweenWait.h"

#include <utility>

#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/TweenEngine.h"

namespace platform {

// Owns a wait record for as long as the routine's condition exists: the scheduler drops the
// condition when the routine resumes or is stopped, and the record goes with it. The engine's
// epoch keeps a ticket that outlives its engine from reaching a later one.
class WaitForTween::Ticket {
 public:
  Ticket(uint32_t engineEpoch, uint32_t record, uint32_t generation)
      : engineEpoch_(engineEpoch), record_(record), generation_(generation) {}
  Ticket(Ticket&& other) noexcept
      : engineEpoch_(other.engineEpoch_), record_(other.record_), generation_(other.generation_),
        owned_(std::exchange(other.owned_, false)) {}
  Ticket(const Ticket&) = delete;
  Ticket& operator=(const Ticket&) = delete;
  Ticket& operator=(Ticket&&) = delete;
  ~Ticket() {
    if (!owned_) return;
    if (TweenEngine* e = Engine()) e->FreeWait(record_, generation_);
  }

  /// Resolved: the outcome is known (or the engine has gone, which counts as killed).
  bool Resolved(bool& completed) const {
    TweenEngine* e = Engine();
    const auto outcome = e ? e->WaitOutcome(record_, generation_) : TweenEngine::Outcome::Killed;
    if (outcome == TweenEngine::Outcome::Pending) return false;
    completed = outcome == TweenEngine::Outcome::Completed;
    return true;
  }

 private:
  TweenEngine* Engine() const {
    TweenEngine* e = TweenEngine::Current();
    return e && e->epoch_ == engineEpoch_ ? e : nullptr;
  }

  uint32_t engineEpoch_;
  uint32_t record_;
  uint32_t generation_;
  bool owned_ = true;
};

bool WaitForTween::await_ready() {
  TweenEngine* e;
  const uint32_t i = TweenEngine::Lookup(tween_.Key(), e);
  if (i == detail::kNoSlot) {
    completed_ = false;
    return true;
  }
  completed_ = e->hot(i).state == detail::SlotState::Completed;
  return completed_;
}

void WaitForTween::await_suspend(Routine::Handle routine) {
  TweenEngine* e = TweenEngine::Current();
  const uint32_t record = e->NewWait(tween_.Key());
  Ticket ticket(e->epoch_, record, e->waits_[record].generation);
  // The condition is only tested while the routine is parked here, so `this` is alive then.
  routine.promise().scheduler->WaitCondition(routine.promise().slot,
                                             [ticket = std::move(ticket), this] { return ticket.Resolved(completed_); });
}

}  // namespace platform
