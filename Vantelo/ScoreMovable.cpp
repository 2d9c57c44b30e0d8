#include "Vantelo/ScoreMovable.h"

#include "Vantelo/Pools/ScoreMovablePoolerSO.h"
#include "Vantelo/RuntimeResourceUIVariable.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiSpace.h"

namespace Vantelo {

using platform::Ease;
using platform::Tween;
using platform::Vec3;

void ScoreMovable::PlayMoveSequenceFromWorldToUI(RuntimeResourceUIVariable* scoreUIParentObject,
                                                 platform::Camera* cam, const Vec3& startingWorldPos,
                                                 float visualizationDuration,
                                                 Pools::ScoreMovablePoolerSO* smPool,
                                                 SequenceEnded onSequenceEnded, int resourceAmount) {
  ResourceUI* icon = scoreUIParentObject ? scoreUIParentObject->RuntimeValue() : nullptr;
  if (!icon) {
    // Better an unseen credit than a lost one.
    if (smPool) smPool->PutBackToPool(this);
    if (onSequenceEnded) onSequenceEnded(resourceAmount);
    return;
  }
  scoreUIParentObject_ = scoreUIParentObject;
  pool_ = smPool;
  onSequenceEnded_ = std::move(onSequenceEnded);
  resourceAmount_ = resourceAmount;
  inFlight_ = true;

  platform::Transform& t = transform();
  platform::Transform& target = icon->transform();
  t.SetParent(&target, true);
  // On the screen canvas an element's world x, y are its screen pixels; keep it in the icon's plane.
  const platform::Vec2 screen = platform::UiSpace::WorldToScreenPoint(cam, startingWorldPos);
  t.SetPosition({screen.x, screen.y, target.Position().z});
  t.SetLocalScale(Vec3(0));

  const float d = visualizationDuration;
  const glm::vec2 r = platform::Random::InsideUnitCircle();
  platform::Ref<ScoreMovable> self(this);
  platform::Sequence::Create()
      .Append(Tween::Move(t, t.Position() + Vec3(100 * r.x, 100 * r.y, 0), 0.5f * d))
      .Join(Tween::Scale(t, Vec3(1), 0.5f * d))
      .Append(Tween::Scale(t, Vec3(0), d).SetEase(Ease::InBack, 5))
      .Join(Tween::LocalMove(t, Vec3(0), d).SetEase(Ease::InQuart))
      .AppendCallback([self] {
        if (self) self->Land();
      })
      .SetRecyclable(true);
}

void ScoreMovable::Land() {
  inFlight_ = false;
  transform().SetLocalScale(Vec3(1));
  // Taken out first: returning to the pool may queue this object for destruction.
  SequenceEnded onSequenceEnded = std::move(onSequenceEnded_);
  const int amount = resourceAmount_;
  ResourceUI* icon = scoreUIParentObject_ ? scoreUIParentObject_->RuntimeValue() : nullptr;
  if (Pools::ScoreMovablePoolerSO* pool = pool_.Get())
    pool->PutBackToPool(this);
  else
    gameObject().SetActive(false);
  if (icon) icon->PlayResourceImageEffect();
  if (onSequenceEnded) onSequenceEnded(amount);
}

void ScoreMovable::OnDestroy() {
  // Destroyed in the air (its scene unloaded, the money icon removed): the amount is still owed.
  if (!inFlight_) return;
  inFlight_ = false;
  if (onSequenceEnded_) onSequenceEnded_(resourceAmount_);
}

}  // namespace Vantelo
