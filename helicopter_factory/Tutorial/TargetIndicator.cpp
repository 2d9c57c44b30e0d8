/*
 * Two steps share the object's transform: OnUpdate turns it towards the target, and OnLateUpdate
 * sizes it against the main camera. The size is worked out afresh from the scale captured in
 * OnCreate, so growth does not build up from frame to frame.
 */
#include "helicopter_factory/Tutorial/TargetIndicator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

void TargetIndicator::OnCreate() { authoredScale = transform().LocalScale(); }

void TargetIndicator::OnLateUpdate() {
  const platform::Camera* camera = platform::Camera::Main();
  if (minScreenLength <= 0 || length <= 0 || !camera || camera->Orthographic()) return;
  const platform::Transform& eye = camera->transform();
  const float depth = glm::dot(transform().Position() - eye.Position(), eye.Forward());
  if (depth <= 0) return;
  // At depth 10, with a 60 degree view on a screen 1080 pixels high, the view spans about 11.5
  // units, so one unit covers about 94 pixels.
  const float pixelsPerUnit =
      platform::Screen::Size().y / (2 * depth * std::tan(camera->FieldOfView() * 0.5f * platform::math::kDegToRad));
  const float grow = std::max(1.0f, minScreenLength * platform::Screen::UiScale() / (length * pixelsPerUnit));
  const platform::Vec3 scale = authoredScale * grow;
  if (transform().LocalScale() != scale) transform().SetLocalScale(scale);
}

void TargetIndicator::OnUpdate() {
  const platform::Transform* aim = target.Get();
  if (!aim) return;
  platform::Transform& t = transform();
  const platform::Vec3 along = aim->Position() - t.Position();
  // Standing on the target leaves no direction to look along.
  if (glm::dot(along, along) < 1e-10f) return;
  // At speed 5 a 0.02 s frame turns a tenth of what remains; the cap stops a long frame from
  // overshooting.
  const float share = std::clamp(rotationSpeed * platform::Time::DeltaTime(), 0.0f, 1.0f);
  t.SetRotation(
      platform::math::Slerp(t.Rotation(), platform::math::LookRotation(along, platform::math::kUp), share));
}
