#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "platform/backend/PointerMapping.h"
#include "platform/input/PointerSource.h"

namespace platform::sdl {

using platform::PointerMapping;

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
