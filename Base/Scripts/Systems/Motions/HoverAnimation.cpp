#include "Base/Scripts/Systems/Motions/HoverAnimation.h"

#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

using platform::Tween;

void HoverAnimation::OnStart() {
  from_ = transform().LocalPosition();
  started_ = true;
  Hover();
}

void HoverAnimation::OnEnable() {
  if (started_ && !hover_.IsAlive()) Hover();
}

void HoverAnimation::OnDisable() {
  // An endless tween on a hidden object would run for as long as the object is kept: a sold
  // customer's bubble stays in the scene, one per sale.
  if (!hover_.IsAlive()) return;
  hover_.Kill();
  platform::Vec3 at = transform().LocalPosition();
  const int axis = HoverDirection == ::HoverDirection::Horizontal ? 0 : HoverDirection == ::HoverDirection::Vertical ? 1 : 2;
  at[axis] = from_[axis];
  transform().SetLocalPosition(at);
}

void HoverAnimation::Hover() {
  platform::Transform& t = transform();
  switch (HoverDirection) {
    case ::HoverDirection::Vertical: hover_ = Tween::LocalMoveY(t, from_.y + 2 * HoverDistance, Duration); break;
    case ::HoverDirection::Horizontal: hover_ = Tween::LocalMoveX(t, from_.x + 2 * HoverDistance, Duration); break;
    case ::HoverDirection::Forward: hover_ = Tween::LocalMoveZ(t, from_.z + 2 * HoverDistance, Duration); break;
  }
  hover_.SetDelay(Delay).SetEase(Ease).SetLoops(-1, platform::LoopType::Yoyo);
}
