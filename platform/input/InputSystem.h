#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/EngineSystem.h"
#include "platform/input/PointerSource.h"

namespace platform {

/// The primary pointer as seen by one frame.
struct PointerState {
  /// Went down in this frame.
  bool down = false;
  /// Held in this frame: pressed at the end of it, or went down in it (a press and release within
  /// one frame reads as down, held and up). False in the frame it went up after earlier frames.
  bool held = false;
  /// Went up in this frame.
  bool up = false;
  /// Screen pixels, origin bottom-left, y up; the last known position, also between presses.
  Vec2 position{0};
  /// Presses so far, this one included: a reader that comes alive in the middle of a press (a scene
  /// going live while the finger is down) tells from it that it missed the press's start.
  uint64_t press = 0;
};

/// Samples the pointer source once per frame (phase 2, before start hooks and frame updates). A frame takes at most one press and one release, and a press that follows a
/// release waits for the next frame, so no transition is ever lost.
class InputSystem final : public EngineSystem {
 public:
  explicit InputSystem(Engine& engine) : engine_(engine) {}

  /// Replaces the pointer source; events it reports are timed from this call. Returns the source.
  template <class T>
  T& SetPointerSource(std::unique_ptr<T> source) {
    T& ref = *source;
    InstallSource(std::move(source));
    return ref;
  }
  PointerSource* Source() const { return source_.get(); }

  const PointerState& Pointer() const { return state_; }

  void SampleInput() override;

 private:
  void InstallSource(std::unique_ptr<PointerSource> source);

  Engine& engine_;
  std::unique_ptr<PointerSource> source_;
  double clock_ = 0;        // unscaled seconds sampled so far
  double sourceEpoch_ = 0;  // clock_ when the source was installed
  std::vector<PointerEvent> pending_;
  std::size_t pendingHead_ = 0;
  bool pressed_ = false;
  PointerState state_;
};

/// Game code's view of the primary pointer in the current frame. Reads as idle when no engine runs.
class Input {
 public:
  static bool PointerDown() { return State().down; }
  static bool PointerHeld() { return State().held; }
  static bool PointerUp() { return State().up; }
  /// Screen pixels, origin bottom-left, y up.
  static Vec2 PointerPosition() { return State().position; }
  /// The number of the press in progress, or of the last one (0 before the first).
  static uint64_t PointerPress() { return State().press; }

 private:
  static const PointerState& State();
};


}  // namespace platform
