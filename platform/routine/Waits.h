#pragma once

#include <memory>

#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/AsyncOperation.h"

namespace platform {

namespace detail {
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes in the next frame, after its updates.
struct NextFrame : detail::WaitBase {
  void await_suspend(Routine::Handle h) const { h.promise().scheduler->WaitNextFrame(h.promise().slot); }
};

/// Resumes after the next fixed step (after physics and its contact reports).
struct NextFixedStep : detail::WaitBase {
  void await_suspend(Routine::Handle h) const { h.promise().scheduler->WaitFixedStep(h.promise().slot); }
};

/// Resumes in the first frame whose time is at least `seconds` (scaled time) after the wait began,
/// never in the same frame. Holds no state of a wait, so one object can be kept and awaited again.
class WaitForSeconds : public detail::WaitBase {
 public:
  explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
  void await_suspend(Routine::Handle h) const {
    RoutineScheduler& s = *h.promise().scheduler;
    s.WaitUntilTime(h.promise().slot, s.Time() + seconds_);
  }
  float Seconds() const { return seconds_; }
  void SetSeconds(float seconds) { seconds_ = seconds; }

 private:
  float seconds_;
};

/// Resumes in the first frame, from the next on, in which the condition holds. The condition is
/// tested once per frame and must not capture more than fits a SmallFunction.
class WaitUntil : public detail::WaitBase {
 public:
  explicit WaitUntil(Condition condition) : condition_(std::move(condition)) {}
  void await_suspend(Routine::Handle h) { h.promise().scheduler->WaitCondition(h.promise().slot, std::move(condition_)); }

 private:
  Condition condition_;
};

/// Resumes once another routine has ended (or at once when it is not running).
class WaitForRoutine : public detail::WaitBase {
 public:
  explicit WaitForRoutine(RoutineHandle routine) : routine_(routine) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    RoutineScheduler* s = h.promise().scheduler;
    const RoutineHandle r = routine_;
    s->WaitCondition(h.promise().slot, [s, r] { return !s->IsRunning(r); });
  }

 private:
  RoutineHandle routine_;
};

/// Lets a routine write `co_await operation;` for a shared operation (a scene load or unload): it
/// resumes in the first frame phase after the operation is done.
struct AsyncOperationWait : detail::WaitBase {
  std::shared_ptr<AsyncOperation> operation;
  bool await_ready() const noexcept { return !operation || operation->IsDone(); }
  void await_suspend(Routine::Handle h) const {
    std::shared_ptr<AsyncOperation> op = operation;
    h.promise().scheduler->WaitCondition(h.promise().slot, [op] { return op->IsDone(); });
  }
};
inline AsyncOperationWait operator co_await(std::shared_ptr<AsyncOperation> operation) {
  return AsyncOperationWait{{}, std::move(operation)};
}

}  // namespace platform
