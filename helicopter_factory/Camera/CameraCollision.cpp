#include "helicopter_factory/Camera/CameraCollision.h"

#include <algorithm>

#include "helicopter_factory/Camera/KeptInSight.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

using platform::Vec3;

namespace {
/// Walls looked for along one line; more would be a maze, not a yard.
constexpr int kMaxWallsPerLine = 4;
/// How far past a wall's surface the next cast along the line starts.
constexpr float kStepPast = 0.01f;
}  // namespace

void CameraCollision::MarkInTheWay(platform::GameObject& wall) {
  for (SeeThrough& w : walls_)
    if (w.lastHit.Get() == &wall) {
      w.hit = true;
      return;
    }
  auto* renderer = wall.GetComponent<platform::MeshRenderer>();
  if (!renderer) return;
  SeeThrough w;
  w.lastHit = &wall;
  w.WallHitRenderer = renderer;
  w.StandartMaterial = renderer->SharedMaterial();
  w.hit = true;
  renderer->SetSharedMaterial(TransparentMaterial.Get());
  walls_.push_back(std::move(w));
}

void CameraCollision::CastThrough(const Vec3& start, const Vec3& end) {
  Vec3 from = start;
  for (int i = 0; i < kMaxWallsPerLine; ++i) {
    const auto hit = platform::Physics::Linecast(from, end, CamOcclusion);
    if (!hit || !hit->collider) return;
    MarkInTheWay(hit->collider->gameObject());
    // A cast that starts inside a collider does not hit it, so the next one finds what lies beyond.
    const Vec3 along = end - from;
    const float length = glm::length(along);
    if (hit->distance + kStepPast >= length) return;
    from += along * ((hit->distance + kStepPast) / length);
  }
}

void CameraCollision::OnStart() {
  // The target's parts grow with what it carries: room for every renderer there is, switched off
  // ones (pooled items) too, rather than growth as the load grows.
  parts_.reserve(static_cast<std::size_t>(engine().CountObjectsOfType<platform::MeshRenderer>(true)));
  walls_.reserve(kMaxWallsPerLine * 2);
}

// Late, after every frame update (the camera has moved for this frame).
void CameraCollision::OnLateUpdate() {
  for (SeeThrough& w : walls_) w.hit = false;
  if (targetTransform) {
    const Vec3 eye = transform().Position();
    CastThrough(eye - 15.0f * transform().Forward(), targetTransform->Position() + Vec3(0, 1, 0));

    parts_.clear();
    targetTransform->gameObject().GetComponentsInChildren(parts_);
    bool any = false;
    platform::Bounds box;
    for (const platform::MeshRenderer* r : parts_) {
      if (!r->IsActiveAndEnabled() || r->Mesh() == platform::PrimitiveMesh::None) continue;
      const platform::Bounds b = r->WorldBounds();
      if (!any) box = b;
      box.Encapsulate(b.Min());
      box.Encapsulate(b.Max());
      any = true;
    }
    if (any) {
      CastThrough(eye, box.center);
      const Vec3 lo = box.Min(), hi = box.Max();
      for (int corner = 0; corner < 8; ++corner)
        CastThrough(eye, {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z});
    }
  }
  if (const platform::Camera* camera = GetComponent<platform::Camera>()) {
    const platform::Vec2 screen = platform::Screen::Size();
    for (const KeptInSight* point : KeptInSight::All()) {
      if (&point->engine() != &engine()) continue;  // another engine's yard, in a process that runs two
      const Vec3 at = point->transform().Position();
      const Vec3 s = camera->WorldToScreenPoint(at);
      if (s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= screen.x && s.y <= screen.y) CastThrough(transform().Position(), at);
    }
  }
  // Walls no longer in the way (or gone) get their own material back.
  for (SeeThrough& w : walls_)
    if (!w.hit || !w.lastHit) Restore(w);
  std::erase_if(walls_, [](const SeeThrough& w) { return !w.hit || !w.lastHit; });
  isRaycastHit = !walls_.empty();
}

void CameraCollision::OnDisable() {
  for (SeeThrough& w : walls_) Restore(w);
  walls_.clear();
  isRaycastHit = false;
}

void CameraCollision::Restore(SeeThrough& wall) {
  if (wall.WallHitRenderer) wall.WallHitRenderer->SetSharedMaterial(wall.StandartMaterial.Get());
}

platform::GameObject* CameraCollision::SeeThroughWall() const { return isRaycastHit ? walls_.front().lastHit.Get() : nullptr; }

std::vector<platform::GameObject*> CameraCollision::SeeThroughWalls() const {
  std::vector<platform::GameObject*> out;
  for (const SeeThrough& w : walls_)
    if (w.lastHit) out.push_back(w.lastHit.Get());
  return out;
}
