#pragma once

#include "Base/Scripts/Systems/Foundations/TriggerListeners.h"
#include "Vantelo/ArcadeIdleMover.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

/// On the worker: turns the physics engine's trigger contacts into typed notifications to the touched
/// zone. A zone implementing ITriggerEnter hears on entry and again on every physics step while the
/// worker stays; ITriggerExit hears when it leaves. Only the zone collider's own object is searched.
class PlayerPhysicsListener : public platform::Component {
 public:
  void OnCreate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerStay(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

 private:
  void Enter(platform::Collider& other);
  /// The zone on `object`, as its components are now; searched once per set of components, as the
  /// worker standing in a zone asks on every physics step.
  ITriggerEnter<Vantelo::ArcadeIdleMover>* EnterZoneOn(const platform::GameObject& object);

  platform::Ref<Vantelo::ArcadeIdleMover> arcadeIdleMover;
  struct KnownZone {
    platform::ObjectId object;
    uint32_t version = 0;
    platform::Ref<platform::Component> component;  // what implements it; empty for none
    ITriggerEnter<Vantelo::ArcadeIdleMover>* zone = nullptr;
  };
  static constexpr int kKnownZones = 4;
  KnownZone known[kKnownZones];
  int nextKnown = 0;
};
