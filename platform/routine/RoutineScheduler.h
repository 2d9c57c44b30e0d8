#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/SmallFunction.h"
#include "platform/routine/Routine.h"

namespace platform {

class Component;

using Condition = SmallFunction<bool()>;

/// Runs the routines of every component. A routine runs at once up to its first wait when started,
/// then resumes in the frame phase its wait names. Stopping, or the owner's object being deactivated
/// or destroyed, destroys the frame: a routine never resumes for an owner that is gone.
class RoutineScheduler {
 public:
  /// Room for the routines of a busy scene from the start, so that play does not grow the lists.
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Starts `routine` for `owner`; returns an invalid handle (and logs) when the owner is inactive.
  RoutineHandle Start(Component& owner, Routine routine);
  /// Safe from inside the routine itself: it then ends at its next wait.
  void Stop(RoutineHandle handle);
  void StopAll(Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t RunningCount() const { return running_; }

  // Called by the wait objects from `await_suspend`.
  void WaitNextFrame(uint32_t slot);
  void WaitFixedStep(uint32_t slot);
  void WaitUntilTime(uint32_t slot, double time);
  void WaitCondition(uint32_t slot, Condition condition);

  // Called by the engine in its frame phases.
  void BeginFrame(uint64_t frame, double time) {
    frame_ = frame;
    time_ = time;
  }
  void ResumeFixedStep(uint64_t step);
  void ResumeFrame();
  double Time() const { return time_; }

 private:
  struct Slot {
    Routine::Handle handle;
    Component* owner = nullptr;
    uint32_t generation = 1;
    uint32_t prev = UINT32_MAX;  // owner's list
    uint32_t next = UINT32_MAX;
    bool active = false;
    bool running = false;
    bool stopRequested = false;
  };
  struct Waiting {
    uint32_t slot;
    uint32_t generation;
    uint64_t stamp;  // frame or fixed step in which the wait began
  };
  struct Timer {
    double time;
    uint64_t seq;
    Waiting who;
  };
  struct Conditional {
    Waiting who;
    Condition condition;
  };

  bool Current(const Waiting& w) const { return slots_[w.slot].active && slots_[w.slot].generation == w.generation; }
  Waiting Here(uint32_t slot, uint64_t stamp) const { return {slot, slots_[slot].generation, stamp}; }
  void Resume(uint32_t slot);
  void Finish(uint32_t slot);
  void Link(uint32_t slot, Component& owner);
  void Unlink(uint32_t slot);

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<Waiting> nextFrame_, nextFrameWork_;
  std::vector<Waiting> fixed_, fixedWork_;
  std::vector<Timer> timers_;  // min-heap on (time, seq)
  std::vector<Timer> timersParked_;
  std::vector<Conditional> conditions_, conditionsWork_;
  uint64_t frame_ = 0;
  uint64_t fixedStep_ = 0;
  uint64_t seq_ = 0;
  double time_ = 0;
  std::size_t running_ = 0;
};

}  // namespace platform
