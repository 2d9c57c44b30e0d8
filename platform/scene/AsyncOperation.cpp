/*
 * Ends an operation once: the result fields are set before the stored callbacks run, so a callback
 * already reads the finished state.
 */
#include "platform/scene/AsyncOperation.h"

namespace platform {

void AsyncOperation::OnCompleted(SmallFunction<void(AsyncOperation&)> callback) {
  if (done_) {
    callback(*this);
    return;
  }
  completed_.push_back(std::move(callback));
}

void AsyncOperation::Complete(bool succeeded) {
  if (done_) return;
  done_ = true;
  succeeded_ = succeeded;
  progress_ = 1;
  auto callbacks = std::move(completed_);
  for (auto& c : callbacks) c(*this);
}

}  // namespace platform
