/*
 * Merges mouse and finger events into one pointer and queues the result until Poll collects it.
 * The held state is shared by both devices, so presses and releases alternate whichever of them
 * holds the pointer.
 */
#include "platform/backend/sdl/SdlPointerSource.h"

namespace platform::sdl {

// The position is remembered before moves are merged, so ReleaseHeld lets go at the newest one.
// Only neighbouring moves merge: Down, Move, Move, Up becomes Down, Move, Up, and presses keep
// their own positions.
void SdlPointerSource::Queue(PointerEvent::Kind kind, Vec2 position) {
  last_ = position;
  // Many motion events can arrive between two frames; only the last position matters.
  if (kind == PointerEvent::Kind::Move && !queued_.empty() && queued_.back().kind == PointerEvent::Kind::Move) {
    queued_.back().position = position;
    return;
  }
  queued_.push_back({kind, position});
}

bool SdlPointerSource::Handle(const SDL_Event& e, const PointerMapping& mapping) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Ignored pointer events still return true, because they are about the pointer.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) return true;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const Vec2 p = mapping.FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (down == held_) {  // its partner was lost outside the window: only the position
        Queue(PointerEvent::Kind::Move, p);
        return true;
      }
      held_ = down;
      Queue(down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, p);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) return true;
      Queue(PointerEvent::Kind::Move, mapping.FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_FINGERDOWN:
      if (fingerDown_ || held_) return true;  // the mouse or another finger already holds the pointer
      fingerDown_ = held_ = true;
      finger_ = e.tfinger.fingerId;
      Queue(PointerEvent::Kind::Down, mapping.FromTouch(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      // Only the finger that made the press may move or release it.
      if (fingerDown_ && e.tfinger.fingerId == finger_)
        Queue(PointerEvent::Kind::Move, mapping.FromTouch(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      if (fingerDown_ && e.tfinger.fingerId == finger_) {
        fingerDown_ = held_ = false;
        Queue(PointerEvent::Kind::Up, mapping.FromTouch(e.tfinger.x, e.tfinger.y));
      }
      return true;
    default:
      return false;
  }
}

void SdlPointerSource::ReleaseHeld() {
  if (!held_) return;
  // With both flags cleared, a button release that arrives late is queued as a plain move and a
  // late finger lift is ignored, so no second Up follows.
  held_ = fingerDown_ = false;
  Queue(PointerEvent::Kind::Up, last_);
}

// Appends to what `out` already holds and empties the queue, so each event is delivered once.
void SdlPointerSource::Poll(double, std::vector<PointerEvent>& out) {
  out.insert(out.end(), queued_.begin(), queued_.end());
  queued_.clear();
}

}  // namespace platform::sdl
