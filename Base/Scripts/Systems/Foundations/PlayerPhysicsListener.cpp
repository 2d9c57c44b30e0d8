/*
 * Caches the mover on its own object and hands it to the zone touched; entering and staying share
 * one path, so a zone's TriggerEnter runs repeatedly.
 */
#include "Base/Scripts/Systems/Foundations/PlayerPhysicsListener.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace {
template <class Interface>
Interface* FindOn(const platform::GameObject& object) {
  // The interfaces do not derive from Component, so each component is cross-cast; the first match
  // wins and later ones hear nothing.
  for (const auto& c : object.Components())
    if (auto* found = dynamic_cast<Interface*>(c.get())) return found;
  return nullptr;
}
}  // namespace

void PlayerPhysicsListener::OnCreate() { arcadeIdleMover = GetComponent<Vantelo::ArcadeIdleMover>(); }

void PlayerPhysicsListener::Enter(platform::Collider& other) {
  if (auto* zone = FindOn<ITriggerEnter<Vantelo::ArcadeIdleMover>>(other.gameObject())) zone->TriggerEnter(arcadeIdleMover.Get());
}

void PlayerPhysicsListener::OnTriggerEnter(platform::Collider& other) { Enter(other); }
void PlayerPhysicsListener::OnTriggerStay(platform::Collider& other) { Enter(other); }

void PlayerPhysicsListener::OnTriggerExit(platform::Collider& other) {
  if (auto* zone = FindOn<ITriggerExit<Vantelo::ArcadeIdleMover>>(other.gameObject())) zone->TriggerExit(arcadeIdleMover.Get());
}
