#pragma once

#include <cstddef>
#include <vector>

#include "Vantelo/Pickables/PickableSourceSpawner.h"
#include "Vantelo/Pickables/StockpilerCollaborators.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenHandle.h"

class Iron;

/// The yard's forklift (one per scene that delivers iron). It drives from its start point to its
/// arrival point, slides its platform out and back to set the waiting iron down, and drives home.
/// The first trip starts 1 s after creation; each later one follows a 2 s countdown that the factories
/// start once 5 or fewer irons are listed, and raises the iron spawner's allowance by 25.
///
/// Timeline from arrival: 3.5 s the waiting irons go onto the platform and it slides +3.5 along world
/// x (1 s, InOutBack); 4.5 s they are set down, the collect zone's collider is switched on and the
/// platform slides back (1 s); 5 s the forklift drives back.
class ForkliftBehaviour : public platform::Component, public Vantelo::Pickables::IIronDelivery {
 public:
  /// Seconds of the countdown before the next trip.
  static constexpr float BRING_CARGO_TIME = 2.0f;
  /// How far the platform slides, world units along x.
  static constexpr float PLATFORM_SLIDE = 3.5f;
  /// How many irons each trip after a countdown adds to the spawner's allowance.
  static constexpr int CARGO_AMOUNT = 25;
  /// A factory taking an iron calls the next trip while at most this many irons are listed.
  static constexpr std::size_t IRONS_LEFT_FOR_NEXT_TRIP = 5;

  /// Remaining seconds of the countdown; 2 on construction.
  float bringCargoTime = BRING_CARGO_TIME;
  /// The countdown is running.
  bool countDownStart = false;
  /// The live irons in the order they became active; kept by Iron, trimmed by the factories.
  std::vector<platform::Ref<Iron>> spawnedIrons;

  template <class V>
  void Fields(V& v) {
    v("startPoint", startPoint);
    v("arrivalPoint", arrivalPoint);
    v("speed", speed, platform::Range{0, 1000});
    v("ironParent", ironParent);
    v("collectButtonCollider", collectButtonCollider);
    v("spawner", spawner);
  }

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

  /// Starts the countdown when 5 or fewer irons are listed, switching the collect zone off; a running
  /// countdown is neither restarted nor lengthened. Called by a factory for each iron a player hands it.
  void CountDownStart() override;
  /// Drops the last listed iron: a factory has taken one.
  void RemoveLastIron() override;
  /// Drops every listed iron whose object is inactive, keeping the order of the rest.
  void RemoveDisableds();

  const platform::TweenHandle& MoveTween() const { return moveTween; }

 private:
  platform::TweenHandle Move(const platform::Transform& nextPosition);
  void DoSequence();
  void SendMetalsToGround();
  void IronParentMove();
  /// The irons that the forklift has yet to set down: those still waiting under the spawner.
  bool IsWaiting(const Iron& iron) const;

  platform::Ref<platform::Transform> startPoint;
  platform::Ref<platform::Transform> arrivalPoint;
  /// World units per second (1 to 100).
  float speed = 5;
  /// The platform; irons ride on it while it slides.
  platform::Ref<platform::Transform> ironParent;
  /// The collider of the collect zone for delivered iron.
  platform::Ref<platform::BoxCollider> collectButtonCollider;
  /// The iron source whose allowance each countdown trip raises.
  platform::Ref<Vantelo::Pickables::PickableSourceSpawner> spawner;

  platform::TweenHandle ironMove;
  platform::TweenHandle moveTween;
};
