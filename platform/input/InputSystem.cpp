#include "platform/input/InputSystem.h"

#include "platform/engine/Engine.h"

namespace platform {

void InputSystem::InstallSource(std::unique_ptr<PointerSource> source) {
  source_ = std::move(source);
  sourceEpoch_ = clock_;
  // Events of the old source that were held back belong to it; the new one starts clean.
  pending_.clear();
  pendingHead_ = 0;
}

void InputSystem::SampleInput() {
  clock_ += engine_.UnscaledDeltaTime();
  if (source_) source_->Poll(clock_ - sourceEpoch_, pending_);

  state_.down = false;
  state_.up = false;
  bool downNow = false;
  while (pendingHead_ < pending_.size()) {
    const PointerEvent& e = pending_[pendingHead_];
    if (e.kind == PointerEvent::Kind::Down && !pressed_) {
      if (state_.up) break;  // released earlier in this frame: the new press is next frame's
      state_.down = downNow = true;
      pressed_ = true;
      ++state_.press;
    } else if (e.kind == PointerEvent::Kind::Up && pressed_) {
      state_.up = true;
      pressed_ = false;
    }
    // A repeated press or a release without a press only moves the pointer.
    state_.position = e.position;
    ++pendingHead_;
  }
  if (pendingHead_ == pending_.size()) {
    pending_.clear();
    pendingHead_ = 0;
  }
  state_.held = pressed_ || downNow;
}

const PointerState& Input::State() {
  static const PointerState idle;
  const InputSystem* input = Engine::Exists() ? Engine::Current().Standard().input : nullptr;
  return input ? input->Pointer() : idle;
}

}  // namespace platform
