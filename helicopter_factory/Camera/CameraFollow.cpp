#include "helicopter_factory/Camera/CameraFollow.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Framing.h"
#include "platform/scene/GameObject.h"

using platform::Vec2;
using platform::Vec3;

Vec3 CameraFollow::SmoothDamp(const Vec3& p, const Vec3& g, Vec3& velocity, float smoothTime, float dt) {
  const float s = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / s;
  const float x = omega * dt;
  // Approximates exp(-x) and stays between 0 and 1, so a long frame cannot make the motion
  // explode: smoothTime 0.3 at 1/60 s gives x = 0.111 and decay = 0.895.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vec3 c = p - g;
  const Vec3 t = (velocity + omega * c) * dt;
  velocity = (velocity - omega * t) * decay;
  Vec3 next = g + (c + t) * decay;
  // Positive only once the step has passed the goal.
  if (glm::dot(g - p, next - g) > 0) {
    next = g;
    velocity = Vec3(0);
  }
  return next;
}

Vec3 CameraFollow::Goal() const {
  const Vec3 goal = target->Position() + offset;
  const auto* camera = gameObject().GetComponent<platform::Camera>();
  if (framedArea.empty() || !camera || camera->Orthographic()) return goal;
  Vec2 lo, hi;
  platform::Screen::SafeArea(lo, hi);
  const Vec2 screen = platform::Screen::Size();
  const float scale = platform::Screen::UiScale();
  lo += Vec2(margins.left, margins.bottom) * scale / screen;
  hi -= Vec2(margins.right, margins.top) * scale / screen;
  const platform::Quat rotation = transform().Rotation();
  const platform::FramingView view(rotation, camera->FieldOfView(), camera->Aspect(), lo, hi);
  // The area stands still: measured again only when the view changes.
  if (!(view == areaView_) || !areaDemand_.any) {
    areaView_ = view;
    areaDemand_ = {};
    Vec3 corners[8];
    for (const platform::Bounds& box : framedArea) {
      platform::BoxCorners(box, corners);
      areaDemand_.Add(view, corners);
    }
  }
  // The target itself, head to toe, even where it walks out of the area.
  Vec3 corners[8];
  platform::BoxCorners(platform::Bounds{target->Position() + Vec3(0, 1, 0), Vec3(1.2f, 2, 1.2f)}, corners);
  platform::FramingDemand demand = areaDemand_;
  demand.Add(view, corners);
  // Never closer than the offset: the framing only ever moves the camera back.
  const platform::Framing f =
      platform::Framing::Solve(view, demand, camera->NearClipPlane() + 0.5f, glm::dot(goal, view.axes[2]));
  if (!f.found) return goal;
  return f.Position(rotation, glm::dot(goal, view.axes[0]), glm::dot(goal, view.axes[1]));
}

// After frame updates, so the camera sees where the worker ended this frame.
void CameraFollow::OnLateUpdate() {
  if (!target) return;
  const Vec3 goal = Goal();
  // The first frame starts framed, rather than gliding out from where the scene put the camera.
  if (!placed_) {
    placed_ = true;
    transform().SetPosition(goal);
    return;
  }
  transform().SetPosition(
      SmoothDamp(transform().Position(), goal, velocity, smoothTime, platform::Time::DeltaTime()));
}
