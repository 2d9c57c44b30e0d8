#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SmallFunction.h"

namespace platform {

/// Names a scheduled delayed call; stale once it has run or was cancelled.
struct DelayedCallHandle {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
};

/// Actions run after a number of seconds (scaled time), in order of due time, in the frame phase after
/// routines. A call bound to an owner is dropped if the owner is destroyed first. A call never runs in
/// the frame that scheduled it. Cancelling and scheduling from inside a call are safe.
class DelayedCalls {
 public:
  /// Room for the calls of a busy scene from the start, so that play does not grow the lists.
  DelayedCalls();

  DelayedCallHandle Schedule(double dueTime, Action action, ObjectId owner = {});
  void Cancel(DelayedCallHandle handle);
  /// Cancels every call bound to this owner.
  void CancelAll(ObjectId owner);
  bool IsPending(DelayedCallHandle handle) const;
  std::size_t PendingCount() const { return pending_; }

  void BeginFrame(uint64_t frame) { frame_ = frame; }
  void Run(uint64_t frame, double time);

 private:
  struct Call {
    Action action;
    ObjectId owner;
    uint64_t frame = 0;
    uint32_t generation = 1;
    bool active = false;
  };
  struct Due {
    double time;
    uint64_t seq;
    uint32_t slot;
    uint32_t generation;
  };
  void Release(uint32_t slot);

  std::vector<Call> calls_;
  std::vector<uint32_t> free_;
  std::vector<Due> heap_;
  std::vector<Due> parked_;
  uint64_t seq_ = 0;
  uint64_t frame_ = 0;
  std::size_t pending_ = 0;
};

}  // namespace platform
