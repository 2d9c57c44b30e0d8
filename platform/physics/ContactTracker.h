#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/Collision.h"

namespace platform {

class Collider;
class Component;

/// The contact pairs of the physics world and their reports. The world marks the pairs that touch
/// during a step (Touch); Dispatch then reports every pair once, oldest pair first (pairs born in
/// this step last, in the order they were found): enter on the step a pair begins, stay on every
/// later step it lasts (triggers), exit on the first step it no longer touches (triggers). Within a
/// pair, the collider that entered the world first hears first, then the other.
///
/// Reports go to the active, enabled components of each collider's own object. A collider leaving
/// the world (disabled, object deactivated or destroyed) ends its pairs at once: each trigger pair
/// that had reported its enter reports its exit right then, while both colliders still exist, to
/// the sides that heard the enter and are still active; nothing names that collider afterwards.
/// Callbacks may disable, destroy and create anything: a pair ended inside a callback stops
/// reporting at once, and new colliders take part from the next step.
class ContactTracker {
 public:
  /// Room for the pairs of a busy scene from the start, so that play does not grow the lists.
  ContactTracker();

  struct Touched {
    uint32_t slot;
    bool isNew;
    bool swapped;  // the pair's first collider is the call's second
  };

  /// Starts the bookkeeping of a new step.
  void BeginStep() { ++stamp_; }
  /// Marks two colliders as touching in this step.
  Touched Touch(Collider& c0, Collider& c1, bool trigger);
  /// Contact points of a solid pair's first touch, normals pointing from c1 towards c0.
  void SetContacts(const Touched& touched, std::span<const ContactPoint> points, float impulse);
  /// Reports the step's contacts; call once after every Touch of the step.
  void Dispatch();
  /// A step in which nothing moved: every trigger pair touched in the step before touches again.
  void TouchTriggersAgain();
  /// Ends every pair of a collider that leaves the world; `report` sends the exits described above.
  void Remove(Collider& collider, bool report);

  std::size_t PairCount() const { return order_.size() - deadInOrder_; }

 private:
  enum class Kind : uint8_t { Enter, Stay, Exit };
  struct Pair {
    Collider* a = nullptr;  // entered the world first
    Collider* b = nullptr;
    uint64_t touched = 0;
    bool alive = false;
    bool trigger = false;
    bool entered = false;
    bool exiting = false;
    uint8_t heard = 0;  // sides that received the enter: 1 = a, 2 = b
    uint8_t contactCount = 0;
    float impulse = 0;
    ContactPoint contacts[Collision::kMaxContacts];  // normals from b towards a
  };

  void Report(Pair& pair, Kind kind);
  void Deliver(Pair& pair, Collider& self, Collider& other, Kind kind, bool selfIsA);
  void End(uint32_t slot);
  void Unlink(Collider& collider, uint32_t slot);
  void Compact();

  std::vector<Pair> pairs_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> order_;  // live pairs (and pairs ended since the last dispatch), oldest first
  std::size_t deadInOrder_ = 0;
  uint64_t stamp_ = 0;
};

}  // namespace platform
