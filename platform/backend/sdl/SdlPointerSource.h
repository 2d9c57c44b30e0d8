#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "platform/input/PointerSource.h"

namespace platform::sdl {

/// From SDL's window coordinates (points, origin top-left, y down) to the screen pixels the UI model
/// uses (origin bottom-left, y up). The drawable may have more pixels than the window has points on a
/// scaled desktop; a point maps to the centre of the pixels it covers.
struct PointerMapping {
  int windowWidth = 1;  // points
  int windowHeight = 1;
  int pixelWidth = 1;  // drawable pixels
  int pixelHeight = 1;

  /// A mouse position in window points.
  Vec2 FromWindow(float x, float y) const {
    const float sx = static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
    const float sy = static_cast<float>(pixelHeight) / static_cast<float>(windowHeight);
    return {(x + 0.5f) * sx, static_cast<float>(pixelHeight) - (y + 0.5f) * sy};
  }
  /// A touch position as SDL gives it: fractions of the window, 0 to 1, from the top-left.
  Vec2 FromTouch(float x, float y) const {
    return {x * static_cast<float>(pixelWidth), (1 - y) * static_cast<float>(pixelHeight)};
  }
};

/// The primary pointer fed by a window: the left mouse button, or the first finger that touches the
/// screen until it lifts (other fingers are ignored meanwhile). SDL's mouse events that it makes up
/// from touches are dropped, so a touch is seen once.
class SdlPointerSource final : public PointerSource {
 public:
  /// Queues what `event` means for the pointer; false for events that are not about the pointer.
  bool Handle(const SDL_Event& event, const PointerMapping& mapping);
  /// Lets go of a held pointer where it was, as when the window loses focus in the middle of a drag.
  void ReleaseHeld();
  bool Held() const { return held_; }

  void Poll(double now, std::vector<PointerEvent>& out) override;

 private:
  void Queue(PointerEvent::Kind kind, Vec2 position);

  std::vector<PointerEvent> queued_;
  Vec2 last_{0};
  bool held_ = false;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace platform::sdl
