#pragma once

#include <memory>
#include <vector>

#include "platform/core/SmallFunction.h"
#include "platform/routine/Waits.h"

namespace platform {

/// Work that completes over later frames (scene loads and unloads). A routine waits for it with
/// `co_await operation` and resumes in the first frame phase after it is done.
class AsyncOperation {
 public:
  bool IsDone() const { return done_; }
  /// 0 when queued, 0.9 when loaded but not yet active, 1 when done.
  float Progress() const { return progress_; }
  /// False when the operation could not run (unknown scene, broken data); it is still done.
  bool Succeeded() const { return succeeded_; }
  /// Runs when it completes, in order; at once if it already has.
  void OnCompleted(SmallFunction<void(AsyncOperation&)> callback);

  // For the scene manager.
  void SetProgress(float progress) { progress_ = progress; }
  void Complete(bool succeeded);

 private:
  std::vector<SmallFunction<void(AsyncOperation&)>> completed_;
  float progress_ = 0;
  bool done_ = false;
  bool succeeded_ = true;
};

/// Lets a routine write `co_await operation;` for a shared operation.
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
