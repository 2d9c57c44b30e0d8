#include "platform/input/Keyboard.h"

#include "platform/engine/Engine.h"

namespace platform {

const KeyboardSystem* Keyboard::Running() { return Engine::Exists() ? Engine::Current().Standard().keyboard : nullptr; }

void KeyboardSystem::ReleaseAll() {
  // The queue may still hold presses that the next sample would apply; release after them.
  std::bitset<kKeys> pressed = pressed_;
  for (const auto& [key, down] : queued_) pressed[Index(key)] = down;
  for (std::size_t i = 0; i < kKeys; ++i)
    if (pressed[i]) queued_.push_back({static_cast<KeyCode>(i), false});
}

void KeyboardSystem::SampleInput() {
  down_.reset();
  up_.reset();
  for (const auto& [key, press] : queued_) {
    const std::size_t i = Index(key);
    if (press == pressed_[i]) continue;
    pressed_[i] = press;
    (press ? down_ : up_)[i] = true;
  }
  queued_.clear();
  held_ = pressed_ | down_;
}

}  // namespace platform
