/*
 * Merges mouse and touch callbacks into one pointer and queues its events until Poll hands them
 * over. held_ says the pointer is down and fingerDown_ that a finger holds it; while a finger
 * does, mouse events are dropped.
 */
#include "platform/backend/web/WebPointerSource.h"

namespace platform::web {

void WebPointerSource::Queue(PointerEvent::Kind kind, Vec2 position) {
  // Kept even when the move is merged, since ReleaseHeld lifts the pointer here.
  last_ = position;
  // Many moves can arrive between two frames; only the last position matters.
  if (kind == PointerEvent::Kind::Move && !queued_.empty() && queued_.back().kind == PointerEvent::Kind::Move) {
    // Only neighbouring moves merge: Move, Move, Down, Move leaves three events, so presses keep
    // their place.
    queued_.back().position = position;
    return;
  }
  queued_.push_back({kind, position});
}

void WebPointerSource::MouseDown(Vec2 at, const PointerMapping& mapping) {
  if (fingerDown_) return;
  const Vec2 p = mapping.FromWindow(at.x, at.y);
  if (held_) {  // its release happened where the page could not see it
    Queue(PointerEvent::Kind::Move, p);
    return;
  }
  held_ = true;
  Queue(PointerEvent::Kind::Down, p);
}

void WebPointerSource::MouseMove(Vec2 at, const PointerMapping& mapping) {
  if (!fingerDown_) Queue(PointerEvent::Kind::Move, mapping.FromWindow(at.x, at.y));
}

void WebPointerSource::MouseUp(Vec2 at, const PointerMapping& mapping) {
  // A release without a press is dropped, as after ReleaseHeld, so no second Up is queued.
  if (fingerDown_ || !held_) return;
  held_ = false;
  Queue(PointerEvent::Kind::Up, mapping.FromWindow(at.x, at.y));
}

void WebPointerSource::TouchStart(long finger, Vec2 at, const PointerMapping& mapping) {
  if (fingerDown_ || held_) return;  // the mouse or another finger already holds the pointer
  fingerDown_ = held_ = true;
  finger_ = finger;
  Queue(PointerEvent::Kind::Down, mapping.FromWindow(at.x, at.y));
}

void WebPointerSource::TouchMove(long finger, Vec2 at, const PointerMapping& mapping) {
  if (fingerDown_ && finger == finger_) Queue(PointerEvent::Kind::Move, mapping.FromWindow(at.x, at.y));
}

void WebPointerSource::TouchEnd(long finger, Vec2 at, const PointerMapping& mapping) {
  if (!fingerDown_ || finger != finger_) return;
  fingerDown_ = held_ = false;
  Queue(PointerEvent::Kind::Up, mapping.FromWindow(at.x, at.y));
}

void WebPointerSource::ReleaseHeld() {
  if (!held_) return;
  held_ = fingerDown_ = false;
  Queue(PointerEvent::Kind::Up, last_);
}

// Appends in order of arrival and empties the queue, so each event is delivered once.
void WebPointerSource::Poll(double, std::vector<PointerEvent>& out) {
  out.insert(out.end(), queued_.begin(), queued_.end());
  queued_.clear();
}

}  // namespace platform::web
