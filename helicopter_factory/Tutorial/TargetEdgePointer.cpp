/*
 * Each late update, places a pointer on the edge of the usable screen area, turned towards the
 * tutorial's current target. It is hidden when there is no target or camera, or when the target is
 * already in view.
 */
#include "helicopter_factory/Tutorial/TargetEdgePointer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"

using platform::Vec2;
using platform::Vec3;

bool TargetEdgePointer::Showing() const {
  const platform::GameObject* p = pointer.Get();
  return p && p->ActiveSelf();
}

void TargetEdgePointer::OnLateUpdate() {
  platform::GameObject* p = pointer.Get();
  if (!p) return;
  const TutorialTargetUpdater* g = guide.Get();
  const platform::GameObject* target = g && !g->Finished() ? g->CurrentTarget() : nullptr;
  const platform::Camera* camera = platform::Camera::Main();
  if (!target || !camera) {
    if (p->ActiveSelf()) p->SetActive(false);
    return;
  }
  Vec2 lo, hi;
  platform::Screen::SafeArea(lo, hi);
  const Vec2 screen = platform::Screen::Size();
  const float inset = margin * platform::Screen::UiScale();
  // The safe area comes as fractions of the screen: 0.1 of 1000 pixels is 100, and the scaled
  // margin then moves the edge inwards.
  lo = lo * screen + Vec2(inset);
  hi = hi * screen - Vec2(inset);
  const Vec3 s = camera->WorldToScreenPoint(target->transform().Position());
  const bool inView = s.z > 0 && s.x >= lo.x && s.y >= lo.y && s.x <= hi.x && s.y <= hi.y;
  if (inView || hi.x <= lo.x || hi.y <= lo.y) {
    if (p->ActiveSelf()) p->SetActive(false);
    return;
  }
  // From the middle of the picture towards the target; a target behind the camera projects mirrored.
  const Vec2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
  Vec2 along = Vec2(s) - centre;
  if (s.z <= 0) along = -along;
  // A target projected onto the centre gives no direction, so {0, -1} stands in and avoids a
  // zero-length vector.
  if (glm::dot(along, along) < 1e-6f) along = {0, -1};
  // The smaller ratio is the edge met first: half {400, 200} and along {800, 100} give min(0.5, 2)
  // = 0.5, an offset of {400, 50}.
  const float reach = std::min(std::abs(along.x) > 1e-6f ? half.x / std::abs(along.x) : 1e9f,
                               std::abs(along.y) > 1e-6f ? half.y / std::abs(along.y) : 1e9f);
  if (!p->ActiveSelf()) p->SetActive(true);
  p->transform().SetPosition(Vec3(centre + along * reach, 0));
  p->transform().SetEulerAngles({0, 0, std::atan2(along.y, along.x) * platform::math::kRadToDeg});
}
