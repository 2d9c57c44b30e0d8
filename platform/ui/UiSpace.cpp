/*
 * Converts between screen pixels and points on a UI element's plane. The three inverse queries
 * form a chain: the rectangle test asks for the local point, which asks for the world point, where
 * a ray is intersected with the plane, and a failure there travels up as false.
 */
#include "platform/ui/UiSpace.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace platform {

Vec2 UiSpace::WorldToScreenPoint(const Camera* camera, const Vec3& world) {
  if (!camera) return {world.x, world.y};
  return Vec2(camera->WorldToScreenPoint(world));
}

bool UiSpace::ScreenPointToWorldPoint(const RectTransform& rect, const Vec2& screen, const Camera* camera, Vec3& world) {
  Ray ray;
  if (camera) {
    ray = camera->ScreenPointToRay(screen);
  } else {
    ray.origin = {screen.x, screen.y, 0};
    ray.direction = {0, 0, 1};
  }
  const Transform& t = rect.transform();
  const Vec3 normal = t.Forward();
  const float facing = glm::dot(ray.direction, normal);
  // A ray almost parallel to the plane would make the division below blow up. Only the size
  // counts, so an element seen from behind can still be hit.
  if (std::abs(facing) < 1e-6f) return false;
  // Without a camera, an unrotated element at z = 5 gives distance 5, and the result keeps the
  // screen's x and y.
  const float distance = glm::dot(t.Position() - ray.origin, normal) / facing;
  // The screen layer has no depth: without a camera the plane is reached in either direction.
  if (camera && distance < 0) return false;
  world = ray.GetPoint(distance);
  return true;
}

bool UiSpace::ScreenPointToLocalPoint(const RectTransform& rect, const Vec2& screen, const Camera* camera, Vec2& local) {
  Vec3 world;
  if (!ScreenPointToWorldPoint(rect, screen, camera, world)) return false;
  local = Vec2(rect.transform().InverseTransformPoint(world));
  return true;
}

bool UiSpace::RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screen, const Camera* camera) {
  Vec2 local;
  return ScreenPointToLocalPoint(rect, screen, camera, local) && rect.Rect().Contains(local);
}

}  // namespace platform
