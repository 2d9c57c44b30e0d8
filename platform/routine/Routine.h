#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

#include "platform/routine/FramePool.h"

namespace platform {

class RoutineScheduler;

/// Names a started routine. Stale once the routine has ended or was stopped.
struct RoutineHandle {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool Valid() const { return index != UINT32_MAX; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

/// The return type of a routine: a coroutine that a component starts with StartRoutine and that waits
/// with `co_await` on the wait objects of Waits.h. Member routines take their parameters by value: the
/// routine outlives the call that made it.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = UINT32_MAX;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) { FramePool::Free(p, size); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Gives the frame to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

}  // namespace platform
