#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/EngineSystem.h"

namespace platform {

/// The keys the engine tells apart; a window backend maps its own key codes onto them.
enum class KeyCode : uint8_t { W, A, S, D, UpArrow, DownArrow, LeftArrow, RightArrow, Space, Return, Escape, F11, M, Count };

/// Which keys are held, sampled once per frame in phase 2 (with the pointer) from the changes queued
/// since the last frame: the window queues what the desktop reports, tests and tools queue from code.
/// As with the pointer, a key pressed and released within one frame reads as down, held and up.
class KeyboardSystem final : public EngineSystem {
 public:
  /// Queues a change that the next frame's sample takes. Pressing a held key again does nothing.
  void Press(KeyCode key) { queued_.push_back({key, true}); }
  void Release(KeyCode key) { queued_.push_back({key, false}); }
  /// Lets go of every key, as when the window loses focus and will not see the releases.
  void ReleaseAll();

  bool Held(KeyCode key) const { return held_[Index(key)]; }
  bool WentDown(KeyCode key) const { return down_[Index(key)]; }
  bool WentUp(KeyCode key) const { return up_[Index(key)]; }

  void SampleInput() override;

  /// Escape belongs to the game while something in it handles Escape (a pause menu): the window then
  /// passes it on as a key; with nothing handling it, Escape quits. Each handler adds itself while it
  /// is live and removes itself after.
  void AddEscapeHandler() { ++escapeHandlers_; }
  void RemoveEscapeHandler() { escapeHandlers_ -= escapeHandlers_ > 0; }
  bool EscapeHandled() const { return escapeHandlers_ > 0; }

 private:
  static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
  static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

  std::vector<std::pair<KeyCode, bool>> queued_;
  std::bitset<kKeys> pressed_;  // after every change sampled so far
  std::bitset<kKeys> held_, down_, up_;
  int escapeHandlers_ = 0;
};

/// Game code's view of the keyboard in the current frame. Every key reads as up when no engine runs.
class Keyboard {
 public:
  static bool Held(KeyCode key) { return Running() && Running()->Held(key); }
  static bool Down(KeyCode key) { return Running() && Running()->WentDown(key); }
  static bool Up(KeyCode key) { return Running() && Running()->WentUp(key); }

 private:
  static const KeyboardSystem* Running();
};

}  // namespace platform
