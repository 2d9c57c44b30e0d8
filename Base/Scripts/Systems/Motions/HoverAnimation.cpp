#include "Base/Scripts/Systems/Motions/HoverAnimation.h"

#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

using platform::Tween;

void HoverAnimation::OnStart() {
  platform::Transform& t = transform();
  const platform::Vec3 from = t.LocalPosition();
  platform::TweenHandle hover;
  switch (HoverDirection) {
    case ::HoverDirection::Vertical: hover = Tween::LocalMoveY(t, from.y + 2 * HoverDistance, Duration); break;
    case ::HoverDirection::Horizontal: hover = Tween::LocalMoveX(t, from.x + 2 * HoverDistance, Duration); break;
    case ::HoverDirection::Forward: hover = Tween::LocalMoveZ(t, from.z + 2 * HoverDistance, Duration); break;
  }
  hover.SetDelay(Delay).SetEase(Ease).SetLoops(-1, platform::LoopType::Yoyo);
}
