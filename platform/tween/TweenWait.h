#pragma once

#include "platform/routine/Routine.h"
#include "platform/tween/TweenHandle.h"

namespace platform {

/// Parks a routine until a tween completes or dies: `bool completed = co_await WaitForTween(move);`.
/// It resumes with true when the tween completed (each pass of a tween inside a sequence counts) and
/// with false when the tween was killed, its target destroyed, or it was already dead. A tween kept
/// complete by SetAutoKill(false) resumes it at once with true. The routine resumes in its next
/// frame phase after the event (routines run before tweens, so in the frame that follows).
/// If the routine is stopped first, nothing is left behind.
class WaitForTween {
 public:
  explicit WaitForTween(TweenHandle tween) : tween_(tween) {}
  bool await_ready();
  void await_suspend(Routine::Handle routine);
  bool await_resume() const noexcept { return completed_; }

 private:
  class Ticket;

  TweenHandle tween_;
  bool completed_ = false;
};

}  // namespace platform
