/*
 * Forwards each call to the current engine's physics world, looked up afresh every time, so no
 * state is kept here between calls.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/Engine.h"

namespace platform {

// May be null even while an engine exists, so callers must check it.
PhysicsWorld* Physics::World() { return Engine::Exists() ? Engine::Current().Standard().physics : nullptr; }

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                                           TriggerQuery triggers) {
  PhysicsWorld* world = World();
  // The world caps the distance at 100000 units, so the infinite default still gives a finite
  // segment.
  return world ? world->Raycast(origin, direction, maxDistance, mask, triggers) : std::nullopt;
}

std::optional<RaycastHit> Physics::Linecast(const Vec3& start, const Vec3& end, LayerMask mask, TriggerQuery triggers) {
  PhysicsWorld* world = World();
  return world ? world->Linecast(start, end, mask, triggers) : std::nullopt;
}

Vec3 Physics::Gravity() {
  PhysicsWorld* world = World();
  return world ? world->Gravity() : Vec3(0);
}

void Physics::SetGravity(const Vec3& gravity) {
  // Setting it wakes every body; without a world the value is dropped, not kept for a later one.
  if (PhysicsWorld* world = World()) world->SetGravity(gravity);
}

}  // namespace platform
