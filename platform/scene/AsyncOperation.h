#pragma once

#include <memory>
#include <vector>

#include "platform/core/SmallFunction.h"

namespace platform {

/// Work that completes over later frames (scene loads and unloads). A routine waits for it with
/// `co_await operation` (platform/routine/Waits.h).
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

}  // namespace platform
