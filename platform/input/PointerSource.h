#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

/// One change of the primary pointer. Positions are screen pixels: origin at the bottom-left corner,
/// x to the right, y up (the same space as an element's position in the screen layer).
struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Move;
  Vec2 position{0};
};

/// Where the primary pointer's events come from: a script, code (tests, the bot) or a window.
/// The input system polls its source once per frame, before any frame update.
class PointerSource {
 public:
  virtual ~PointerSource() = default;
  /// Appends, in order, the events that happened up to `now`: seconds since the source was installed,
  /// unscaled. Events already handed out must not be repeated.
  virtual void Poll(double now, std::vector<PointerEvent>& out) = 0;
  /// True once the source will never produce another event (a script that has run out).
  virtual bool AtEnd() const { return false; }
};

/// A pointer driven from code. Each call queues an event that the next frame's input sample delivers.
class ProgrammaticPointerSource final : public PointerSource {
 public:
  void Press(Vec2 position) { queued_.push_back({PointerEvent::Kind::Down, position}); last_ = position; }
  void MoveTo(Vec2 position) { queued_.push_back({PointerEvent::Kind::Move, position}); last_ = position; }
  /// Releases where the pointer last was.
  void Release() { Release(last_); }
  void Release(Vec2 position) { queued_.push_back({PointerEvent::Kind::Up, position}); last_ = position; }

  void Poll(double, std::vector<PointerEvent>& out) override {
    out.insert(out.end(), queued_.begin(), queued_.end());
    queued_.clear();
  }

 private:
  std::vector<PointerEvent> queued_;
  Vec2 last_{0};
};

}  // namespace platform
