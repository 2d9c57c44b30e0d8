#pragma once

#include <vector>

#include "platform/backend/PointerMapping.h"
#include "platform/input/PointerSource.h"

namespace platform::web {

/// The primary pointer fed by the page: the left mouse button, or the first finger that touches the
/// canvas until it lifts (other fingers are ignored meanwhile). Positions are CSS pixels from the
/// canvas's top-left corner.
class WebPointerSource final : public PointerSource {
 public:
  void MouseDown(Vec2 at, const PointerMapping& mapping);
  void MouseMove(Vec2 at, const PointerMapping& mapping);
  void MouseUp(Vec2 at, const PointerMapping& mapping);
  void TouchStart(long finger, Vec2 at, const PointerMapping& mapping);
  void TouchMove(long finger, Vec2 at, const PointerMapping& mapping);
  /// A finger lifted, or the browser took it over (touchcancel).
  void TouchEnd(long finger, Vec2 at, const PointerMapping& mapping);
  /// Lets go of a held pointer where it was, as when the page loses focus in the middle of a drag.
  void ReleaseHeld();
  bool Held() const { return held_; }

  void Poll(double now, std::vector<PointerEvent>& out) override;

 private:
  void Queue(PointerEvent::Kind kind, Vec2 position);

  std::vector<PointerEvent> queued_;
  Vec2 last_{0};
  bool held_ = false;
  bool fingerDown_ = false;
  long finger_ = 0;
};

}  // namespace platform::web
