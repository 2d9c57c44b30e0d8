/*
 * Builds item motions from tweens and chains their follow-up steps through completion actions. The
 * functions keep no state of their own: what must survive until a tween ends is captured by its
 * action. The disappearing variants run in stages, a jump first, then a shrink, then deactivation
 * or release to the pool.
 */
#include "Vantelo/ArcadeIdleHelper.h"

#include "Vantelo/Pickables/Pickable.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

namespace Vantelo {

using platform::Ref;
using platform::Transform;
using platform::Tween;
using platform::Vec3;

void ArcadeIdleHelper::JumpOrganized(const JumpOrganizedData& data, platform::Action onComplete) {
  Transform& item = *data.Item;
  // The slot is turned into a world position once, so the item does not follow a pivot that moves
  // during the jump.
  const Vec3 end = data.PivotPoint->TransformPoint(GetPoint(data.Index, data.RowColumnHeight));
  Tween::Jump(item, end, 1, 1, data.Duration);
  auto turn = Tween::LocalRotate(item, {0, 180, 0}, data.Duration);
  if (onComplete) turn.OnComplete(std::move(onComplete));
}

void ArcadeIdleHelper::SpendResource(int required, int collected, int mine, platform::TweenHandle& slot, float speed,
                                     platform::Ease ease, CountStep onUpdate) {
  // With required 100 and collected 30, mine 20 gives 50, while mine 90 is not below the 70 still
  // needed and gives 100.
  const int target = mine < required - collected ? collected + mine : required;
  // The time follows the target, not the amount counted: reaching 50 of 100 at speed 2 takes 1
  // second, wherever the count began. As the divisor, required must not be zero.
  const float duration = static_cast<float>(target) / static_cast<float>(required) * speed;
  slot = Tween::IntFromTo(collected, target, duration, [step = std::move(onUpdate)](int value) {
          if (step) step(value);
        }).SetEase(ease);
}

void ArcadeIdleHelper::SetParentAndJump(Transform& transform, Transform& parent, platform::Action onComplete) {
  // Parenting comes first because the hop is in local space: it ends at the parent's origin even
  // if the parent moves meanwhile.
  transform.SetParent(&parent, true);
  auto jump = Tween::LocalJump(transform, Vec3(0), 1, 1, 0.4f);
  if (onComplete) jump.OnComplete(std::move(onComplete));
  // The shrink ends after this function has returned, so its action holds a Ref and tests it
  // before use.
  Ref<platform::GameObject> object(&transform.gameObject());
  Tween::Scale(transform, Vec3(0.00001f), 0.4f).SetEase(platform::Ease::InBack, 5).OnComplete([object] {
    if (object) object->SetActive(false);
  });
}

platform::Sequence ArcadeIdleHelper::Jump(Transform& transform, const Transform& target) {
  return Tween::Jump(transform, target.Position(), 1, 1, 1);
}

platform::Sequence ArcadeIdleHelper::Jump(Transform& transform, const Transform& target, float jumpPower, int jumpCount,
                                          float seconds) {
  return Tween::Jump(transform, target.Position(), jumpPower, jumpCount, seconds);
}

void ArcadeIdleHelper::Jump(Transform& transform, const Transform& target, float jumpPower, int jumpCount, float seconds,
                            platform::Action onComplete) {
  auto jump = Tween::Jump(transform, target.Position(), jumpPower, jumpCount, seconds);
  if (onComplete) jump.OnComplete(std::move(onComplete));
}

void ArcadeIdleHelper::JumpToDisappearSlowly(Transform& transform, const Transform& target, float jumpPower,
                                             int jumpCount, float seconds) {
  Ref<Transform> item(&transform);
  // The shrink starts only when the jump completes, so the item is gone 0.2 seconds after the
  // given jump time.
  Tween::Jump(transform, target.Position(), jumpPower, jumpCount, seconds).OnComplete([item] {
    if (item) DisappearSlowly(*item);
  });
}

platform::TweenHandle ArcadeIdleHelper::ShowSlowly(Transform& transform, const Vec3& scale, float seconds) {
  return Tween::Scale(transform, scale, seconds);
}

void ArcadeIdleHelper::DisappearSlowly(Transform& transform) {
  Ref<platform::GameObject> object(&transform.gameObject());
  Tween::Scale(transform, Vec3(kEpsilon), 0.2f).OnComplete([object] {
    if (object) object->SetActive(false);
  });
}

void ArcadeIdleHelper::DisappearSlowlyToPool(Pickables::Pickable& pickable) {
  Ref<Pickables::Pickable> item(&pickable);
  Tween::Scale(pickable.transform(), Vec3(kEpsilon), 0.2f).OnComplete([item] {
    // The pickable is handed back through its own release instead of being deactivated here.
    if (item) item->ReleasePool();
  });
}

void ArcadeIdleHelper::JumpToDisappearIntoPool(Pickables::Pickable& pickable, const Transform& target, float jumpPower,
                                               int jumpCount, float seconds) {
  Ref<Pickables::Pickable> item(&pickable);
  Tween::Jump(pickable.transform(), target.Position(), jumpPower, jumpCount, seconds).OnComplete([item] {
    if (item) DisappearSlowlyToPool(*item);
  });
}

// Completion actions are dropped as well, so an item cleared while shrinking keeps its current
// scale and is neither deactivated nor released.
void ArcadeIdleHelper::Clear(Transform& transform) { Tween::KillByTarget(transform); }

}  // namespace Vantelo
