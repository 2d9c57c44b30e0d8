/*
 * Passes trigger contacts on to the zone interface found on the touched object, together with the
 * mover looked up at creation. Enter and stay share one path with a small cache, since stay
 * repeats; exit searches afresh. A search stops at the first component that implements the
 * interface, so a second one on the same object is not notified.
 */
#include "Base/Scripts/Systems/Foundations/PlayerPhysicsListener.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace {
template <class Interface>
Interface* FindOn(const platform::GameObject& object, platform::Component** holder = nullptr) {
  for (const auto& c : object.Components())
    if (auto* found = dynamic_cast<Interface*>(c.get())) {
      if (holder) *holder = c.get();
      return found;
    }
  return nullptr;
}
}  // namespace

ITriggerEnter<Vantelo::ArcadeIdleMover>* PlayerPhysicsListener::EnterZoneOn(const platform::GameObject& object) {
  // A remembered "no zone" is a hit too. Where there is a zone, its component must still be alive,
  // because the raw zone pointer would dangle without it.
  for (const KnownZone& k : known)
    if (k.object == object.Id() && k.version == object.ComponentsVersion() && (!k.zone || k.component))
      return k.zone;
  // Slots are refilled in turn, index 3 being followed by 0, so a fifth object replaces the oldest
  // entry.
  KnownZone& k = known[nextKnown];
  nextKnown = (nextKnown + 1) % kKnownZones;
  platform::Component* holder = nullptr;
  k.zone = FindOn<ITriggerEnter<Vantelo::ArcadeIdleMover>>(object, &holder);
  k.component = holder;
  k.object = object.Id();
  k.version = object.ComponentsVersion();
  return k.zone;
}

void PlayerPhysicsListener::OnCreate() { arcadeIdleMover = GetComponent<Vantelo::ArcadeIdleMover>(); }

void PlayerPhysicsListener::Enter(platform::Collider& other) {
  if (auto* zone = EnterZoneOn(other.gameObject())) zone->TriggerEnter(arcadeIdleMover.Get());
}

void PlayerPhysicsListener::OnTriggerEnter(platform::Collider& other) { Enter(other); }
void PlayerPhysicsListener::OnTriggerStay(platform::Collider& other) { Enter(other); }

void PlayerPhysicsListener::OnTriggerExit(platform::Collider& other) {
  if (auto* zone = FindOn<ITriggerExit<Vantelo::ArcadeIdleMover>>(other.gameObject())) zone->TriggerExit(arcadeIdleMover.Get());
}
