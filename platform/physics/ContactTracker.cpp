/*
 * Turns the touches found in each physics step into enter, stay and exit callbacks. Pairs live in
 * reusable slots: each collider lists the slots it takes part in, and order_ holds them by age. A
 * step raises stamp_, Touch or TouchTriggersAgain writes that stamp into the pairs still touching,
 * and Dispatch treats an older stamp as a contact that is over. Remove can end pairs between steps
 * or from inside a callback, so an ended pair is only marked dead, and its slot becomes reusable
 * when the next Dispatch compacts the list.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace platform {

GameObject& Collision::gameObject() const { return collider->gameObject(); }

ContactTracker::ContactTracker() {
  constexpr std::size_t kPairs = 256;
  pairs_.reserve(kPairs);
  free_.reserve(kPairs);
  order_.reserve(kPairs);
}

ContactTracker::Touched ContactTracker::Touch(Collider& c0, Collider& c1, bool trigger) {
  // The lower serial becomes side a, so the pair is laid out the same whichever way round the
  // caller names the colliders.
  const bool swapped = c1.serial_ < c0.serial_;
  Collider& a = swapped ? c1 : c0;
  Collider& b = swapped ? c0 : c1;
  // A collider touches few others at once: a short scan beats any map and never allocates.
  for (uint32_t slot : a.pairs_) {
    Pair& p = pairs_[slot];
    if (p.b == &b || p.a == &b) {
      p.touched = stamp_;
      return {slot, false, swapped};
    }
  }
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(pairs_.size());
    pairs_.emplace_back();
  }
  Pair& p = pairs_[slot];
  // A reused slot still holds the flags of its former pair; a leftover entered or heard would
  // suppress the new enter or send a false exit.
  p = Pair{};
  p.a = &a;
  p.b = &b;
  p.touched = stamp_;
  p.alive = true;
  p.trigger = trigger;
  a.pairs_.push_back(slot);
  b.pairs_.push_back(slot);
  order_.push_back(slot);
  return {slot, true, swapped};
}

void ContactTracker::SetContacts(const Touched& touched, std::span<const ContactPoint> points, float impulse) {
  Pair& p = pairs_[touched.slot];
  // Points past the fourth are dropped: of six, the first four are kept.
  const auto n = std::min<std::size_t>(points.size(), Collision::kMaxContacts);
  for (std::size_t i = 0; i < n; ++i) {
    p.contacts[i] = points[i];
    if (touched.swapped) p.contacts[i].normal = -p.contacts[i].normal;
  }
  p.contactCount = static_cast<uint8_t>(n);
  p.impulse = impulse;
}

void ContactTracker::TouchTriggersAgain() {
  for (const uint32_t slot : order_) {
    Pair& p = pairs_[slot];
    // Needs BeginStep first: with stamp_ now 8, a trigger pair last touched at 7 moves to 8 and so
    // gets a stay instead of an exit.
    if (p.alive && p.trigger && p.touched + 1 == stamp_) p.touched = stamp_;
  }
}

void ContactTracker::Dispatch() {
  // Only Touch grows the pair lists, and it never runs during a dispatch: references stay valid.
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const uint32_t slot = order_[i];
    Pair& p = pairs_[slot];
    if (!p.alive) continue;
    // Solid pairs end here silently; a trigger pair exits only if some side was sent its enter.
    if (p.touched != stamp_) {
      if (p.trigger && p.heard) {
        p.exiting = true;
        Report(p, Kind::Exit);
      }
      End(slot);
    } else if (!p.entered) {
      p.entered = true;
      Report(p, Kind::Enter);
    } else if (p.trigger) {
      Report(p, Kind::Stay);
    }
  }
  Compact();
}

void ContactTracker::Remove(Collider& collider, bool report) {
  // Pop before reporting: callbacks may end more of this collider's pairs.
  while (!collider.pairs_.empty()) {
    const uint32_t slot = collider.pairs_.back();
    collider.pairs_.pop_back();
    Pair& p = pairs_[slot];
    if (!p.alive) continue;
    if (report && p.trigger && p.heard && !p.exiting) {
      p.exiting = true;
      Report(p, Kind::Exit);
    }
    End(slot);
  }
}

void ContactTracker::Report(Pair& p, Kind kind) {
  Collider& a = *p.a;
  Collider& b = *p.b;
  // An exit goes only to sides whose bit is set in heard. If a's enter callback ends the pair, b
  // never hears the enter and so gets no exit either.
  if (kind != Kind::Exit || (p.heard & 1)) Deliver(p, a, b, kind, true);
  if (p.alive && (kind != Kind::Exit || (p.heard & 2))) Deliver(p, b, a, kind, false);
}

void ContactTracker::Deliver(Pair& p, Collider& self, Collider& other, Kind kind, bool selfIsA) {
  if (kind == Kind::Enter) p.heard |= selfIsA ? 1 : 2;
  Collision collision;
  if (!p.trigger) {
    collision.collider = &other;
    collision.rigidbody = other.body_;
    const Vec3 vSelf = self.body_ ? self.body_->stepStartVelocity_ : Vec3(0);
    const Vec3 vOther = other.body_ ? other.body_->stepStartVelocity_ : Vec3(0);
    collision.relativeVelocity = vSelf - vOther;
    collision.contactCount = p.contactCount;
    // Stored normals point from b towards a, so b receives them negated.
    const float sign = selfIsA ? 1.0f : -1.0f;
    Vec3 normalSum(0);
    for (int i = 0; i < p.contactCount; ++i) {
      collision.contacts[i] = p.contacts[i];
      collision.contacts[i].normal *= sign;
      normalSum += collision.contacts[i].normal;
    }
    if (p.contactCount) collision.impulse = glm::normalize(normalSum) * p.impulse;
  }
  // The object and its component list may change under any callback: re-check both every time.
  Ref<GameObject> object(&self.gameObject());
  for (std::size_t i = 0;; ++i) {
    GameObject* go = object.Get();
    if (!p.alive || !go || !go->ActiveInHierarchy() || i >= go->Components().size()) return;
    Component& c = *go->Components()[i];
    if (!c.IsActiveAndEnabled()) continue;
    if (!p.trigger) {
      c.OnCollisionEnter(collision);
    } else if (kind == Kind::Enter) {
      c.OnTriggerEnter(other);
    } else if (kind == Kind::Stay) {
      c.OnTriggerStay(other);
    } else {
      c.OnTriggerExit(other);
    }
  }
}

// The slot stays in order_ and the pair stays readable, because callers up the stack may still
// hold it and test alive.
void ContactTracker::End(uint32_t slot) {
  Pair& p = pairs_[slot];
  if (!p.alive) return;
  p.alive = false;
  Unlink(*p.a, slot);
  Unlink(*p.b, slot);
  ++deadInOrder_;
}

// Order within a collider's list carries no meaning, so the last entry fills the gap. When Remove
// has already popped the slot, nothing is found.
void ContactTracker::Unlink(Collider& collider, uint32_t slot) {
  auto& list = collider.pairs_;
  auto it = std::find(list.begin(), list.end(), slot);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

// Filters in place and keeps age order: {4, 7, 2} with 7 dead becomes {4, 2}, and 7 goes to free_.
void ContactTracker::Compact() {
  if (!deadInOrder_) return;
  std::size_t kept = 0;
  for (uint32_t slot : order_) {
    if (pairs_[slot].alive)
      order_[kept++] = slot;
    else
      free_.push_back(slot);
  }
  order_.resize(kept);
  deadInOrder_ = 0;
}

}  // namespace platform
