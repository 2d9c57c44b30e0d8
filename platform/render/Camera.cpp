/*
 * Converts between world space and screen pixels, and builds the view and projection matrices.
 * Both directions work from the transform's position and rotation, the lens settings and the
 * screen size, through normalised coordinates that run from -1 to 1 across the view. Projection
 * captures these once for many points, whereas ScreenToWorldPoint and ScreenPointToRay read them
 * on each call. Enabling registers the camera with the render system, which Main asks for the main
 * one.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Transform.h"

namespace platform {

Camera* Camera::Main() {
  RenderSystem* render = Engine::Exists() ? Engine::Current().Standard().render : nullptr;
  return render ? render->MainCamera() : nullptr;
}

void Camera::OnEnable() {
  engine().Rendering().Cameras().Add(this);
}

void Camera::OnDisable() {
  engine().Rendering().Cameras().Remove(this);
}

float Camera::Aspect() const {
  return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // Translation times rotation places the camera in the world; the inverse takes world points into
  // camera space.
  return glm::inverse(glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(t.Rotation()));
}

Mat4 Camera::ProjectionMatrix() const {
  if (orthographic_) {
    const float h = orthographicSize_, w = h * Aspect();
    return glm::orthoLH_NO(-w, w, -h, h, near_, far_);
  }
  return glm::perspectiveLH_NO(fieldOfView_ * math::kDegToRad, Aspect(), near_, far_);
}

Vec3 Camera::FromCameraSpace(const Vec3& local) const {
  const Transform& t = transform();
  return t.Position() + t.Rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return Projection().ToScreen(world); }

Camera::ScreenProjection Camera::Projection() const {
  const Transform& t = transform();
  ScreenProjection p;
  p.toCamera_ = glm::inverse(t.Rotation());
  p.eye_ = t.Position();
  p.screen_ = Screen::Size();
  p.orthographic_ = orthographic_;
  p.orthographicSize_ = orthographicSize_;
  p.tanHalf_ = std::tan(fieldOfView_ * 0.5f * math::kDegToRad);
  p.aspect_ = Aspect();
  p.toCameraMatrix_ = glm::mat3_cast(p.toCamera_);
  // In perspective these are half sizes at distance 1: a 60 degree field gives a half height of
  // 0.577, which Sees scales to 5.77 at depth 10.
  p.halfView_ = orthographic_ ? Vec2(orthographicSize_ * p.aspect_, orthographicSize_) : Vec2(p.tanHalf_ * p.aspect_, p.tanHalf_);
  return p;
}

bool Camera::ScreenProjection::Sees(const Vec3& world) const {
  const Vec3 p = toCameraMatrix_ * (world - eye_);
  // The negated test also rejects a NaN depth. The near and far planes play no part here.
  if (!(p.z > 0)) return false;
  const float scale = orthographic_ ? 1.0f : p.z;
  return std::abs(p.x) <= halfView_.x * scale && std::abs(p.y) <= halfView_.y * scale;
}

Vec3 Camera::ScreenProjection::ToScreen(const Vec3& world) const {
  const Vec3 p = toCamera_ * (world - eye_);
  Vec2 ndc;
  if (orthographic_) {
    ndc = {p.x / (orthographicSize_ * aspect_), p.y / orthographicSize_};
  } else {
    // On the camera's own plane the projection is undefined; keep the result finite.
    const float z = std::abs(p.z) < 1e-6f ? (p.z < 0 ? -1e-6f : 1e-6f) : p.z;
    ndc = {p.x / (z * tanHalf_ * aspect_), p.y / (z * tanHalf_)};
  }
  // Maps -1 to 1 onto pixels: on a screen 1920 wide, an x of 0 gives 960 and 1 gives 1920.
  return {(ndc.x + 1) * 0.5f * screen_.x, (ndc.y + 1) * 0.5f * screen_.y, p.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
  const Vec2 screen = Screen::Size();
  const Vec2 ndc{s.x / screen.x * 2 - 1, s.y / screen.y * 2 - 1};
  Vec3 p;
  if (orthographic_) {
    p = {ndc.x * orthographicSize_ * Aspect(), ndc.y * orthographicSize_, s.z};
  } else {
    const float tanHalf = std::tan(fieldOfView_ * 0.5f * math::kDegToRad);
    // The view widens with depth, so a z of 0 gives the camera's position whatever the pixel.
    p = {ndc.x * tanHalf * Aspect() * s.z, ndc.y * tanHalf * s.z, s.z};
  }
  return FromCameraSpace(p);
}

Ray Camera::ScreenPointToRay(const Vec2& s) const {
  Ray ray;
  ray.origin = ScreenToWorldPoint({s.x, s.y, near_});
  if (orthographic_) {
    ray.direction = transform().Forward();
  } else {
    // The point at distance 1 gives the direction even with a near plane of 0.
    const Vec3 unit = ScreenToWorldPoint({s.x, s.y, 1});
    // The camera, the near-plane origin and this point lie on one line, so the direction holds
    // from the origin too.
    ray.direction = glm::normalize(unit - transform().Position());
  }
  return ray;
}

}  // namespace platform
