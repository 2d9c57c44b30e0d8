#include "helicopter_factory/IronDelivery/ForkliftBehaviour.h"

#include <algorithm>

#include "helicopter_factory/IronDelivery/Iron.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

using platform::Ref;
using platform::Tween;

namespace {
constexpr float kFirstTripDelay = 1.0f;
constexpr float kUnloadDelay = 3.5f;
constexpr float kReturnDelay = 5.0f;
constexpr float kSlideSeconds = 1.0f;
}  // namespace

void ForkliftBehaviour::OnCreate() {
  speed = std::clamp(speed, 1.0f, 100.0f);
  // The platform carries what waits in the spawner's grid at most.
  if (ironParent && spawner) ironParent->ReserveChildren(spawner->RowColumnHeight.GetCapacity());
  Ref<ForkliftBehaviour> self(this);
  engine().CallLater(kFirstTripDelay, [self] {
    if (ForkliftBehaviour* forklift = self.Get()) forklift->DoSequence();
  }, this);
}

void ForkliftBehaviour::OnDestroy() {
  moveTween.Kill();
  ironMove.Kill();
  Tween::KillByTarget(transform());
}

platform::TweenHandle ForkliftBehaviour::Move(const platform::Transform& nextPosition) {
  moveTween = Tween::Move(transform(), nextPosition.Position(), speed).SetSpeedBased().SetEase(platform::Ease::Linear);
  return moveTween;
}

void ForkliftBehaviour::DoSequence() {
  if (!arrivalPoint) return;
  Ref<ForkliftBehaviour> self(this);
  Move(*arrivalPoint).OnComplete([self] {
    if (ForkliftBehaviour* forklift = self.Get()) forklift->SendMetalsToGround();
  });
}

void ForkliftBehaviour::OnUpdate() {
  if (!countDownStart) return;
  bringCargoTime -= platform::Time::DeltaTime();
  if (bringCargoTime > 0) return;
  if (spawner) spawner->totalProduceAmount += CARGO_AMOUNT;
  // Drives out even when an earlier trip is still under way; each drive unloads on its own arrival.
  DoSequence();
  bringCargoTime = BRING_CARGO_TIME;
  countDownStart = false;
}

void ForkliftBehaviour::CountDownStart() {
  if (spawnedIrons.size() > IRONS_LEFT_FOR_NEXT_TRIP) return;
  if (collectButtonCollider) collectButtonCollider->SetEnabled(false);
  countDownStart = true;
}

void ForkliftBehaviour::RemoveLastIron() {
  if (!spawnedIrons.empty()) spawnedIrons.pop_back();
}

void ForkliftBehaviour::RemoveDisableds() {
  std::erase_if(spawnedIrons, [](const Ref<Iron>& iron) { return !iron || !iron->gameObject().ActiveSelf(); });
}

bool ForkliftBehaviour::IsWaiting(const Iron& iron) const {
  // Iron a carrier or a factory holds, or iron already set down, stays where it is.
  const Vantelo::Pickables::PickableSourceSpawner* source = spawner.Get();
  return !source || iron.transform().IsChildOf(source->transform());
}

void ForkliftBehaviour::SendMetalsToGround() {
  Ref<ForkliftBehaviour> self(this);
  engine().CallLater(kUnloadDelay, [self] {
    ForkliftBehaviour* forklift = self.Get();
    if (!forklift || !forklift->ironParent) return;
    for (const Ref<Iron>& ref : forklift->spawnedIrons)
      if (Iron* iron = ref.Get(); iron && forklift->IsWaiting(*iron)) iron->transform().SetParent(forklift->ironParent.Get(), true);
    forklift->IronParentMove();
  }, this);
  engine().CallLater(kReturnDelay, [self] {
    ForkliftBehaviour* forklift = self.Get();
    if (forklift && forklift->startPoint) forklift->Move(*forklift->startPoint);
  }, this);
}

void ForkliftBehaviour::IronParentMove() {
  platform::Transform& platformTransform = *ironParent;
  Ref<ForkliftBehaviour> self(this);
  ironMove = Tween::MoveX(platformTransform, platformTransform.Position().x + PLATFORM_SLIDE, kSlideSeconds)
                 .SetEase(platform::Ease::InOutBack)
                 .OnComplete([self] {
                   ForkliftBehaviour* forklift = self.Get();
                   if (!forklift || !forklift->ironParent) return;
                   platform::Transform& slid = *forklift->ironParent;
                   for (const Ref<Iron>& ref : forklift->spawnedIrons)
                     if (Iron* iron = ref.Get(); iron && iron->transform().Parent() == &slid) iron->transform().SetParent(nullptr, true);
                   // Also with none listed: the list loses track of iron (a factory removes its last entry,
                   // not the iron it took, and that iron leaves the list again on its way to the pool), and
                   // a full pile of unlisted iron would otherwise stay shut for good, its spawner full.
                   const Vantelo::Pickables::PickableSourceSpawner* pile = forklift->spawner.Get();
                   const bool ironSetDown = !forklift->spawnedIrons.empty() || (pile && pile->SpawnedCount() > 0);
                   if (ironSetDown && forklift->collectButtonCollider) forklift->collectButtonCollider->SetEnabled(true);
                   Tween::MoveX(slid, slid.Position().x - PLATFORM_SLIDE, kSlideSeconds);
                 });
}
