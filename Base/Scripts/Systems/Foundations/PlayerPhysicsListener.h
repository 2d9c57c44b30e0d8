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
  platform::Ref<Vantelo::ArcadeIdleMover> arcadeIdleMover;
};
