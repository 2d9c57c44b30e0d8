#include "helicopter_factory/Camera/CameraCollision.h"

#include <algorithm>

#include "helicopter_factory/Camera/KeptInSight.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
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

uint64_t CameraCollision::TreeSignature(const platform::Transform& root) {
  // FNV-1a over each object's address and its number of components, in tree order.
  uint64_t h = 14695981039346656037ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  auto walk = [&](auto& self, const platform::Transform& t) -> void {
    mix(reinterpret_cast<uintptr_t>(&t));
    mix(t.gameObject().Components().size());
    for (const platform::Transform* child : t.Children()) self(self, *child);
  };
  walk(walk, root);
  return h;
}

void CameraCollision::OnStart() {
  // The target's parts grow with what it carries: room for every renderer there is, switched off
  // ones (pooled items) too, rather than growth as the load grows.
  const auto renderers = static_cast<std::size_t>(engine().CountObjectsOfType<platform::MeshRenderer>(true));
  parts_.reserve(renderers);
  found_.reserve(renderers);
  walls_.reserve(kMaxWallsPerLine * 2);
}

uint64_t CameraCollision::SightSignature() {
  uint64_t h = 14695981039346656037ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(transform().Version());
  mix(static_cast<uint64_t>(engine().ScreenWidth()) << 32 | static_cast<uint32_t>(engine().ScreenHeight()));
  mix(engine().Physics().LayersRevision(CamOcclusion));
  if (targetTransform) {
    // Asking every object of the target for its renderers costs far more than walking its tree, so
    // they are gathered again only when the tree changes (an item taken or handed on).
    const uint64_t tree = TreeSignature(*targetTransform);
    if (tree != partsTree_) {
      partsTree_ = tree;
      found_.clear();
      targetTransform->gameObject().GetComponentsInChildren(found_, true);
      parts_.assign(found_.begin(), found_.end());
    }
    mix(tree);
    mix(targetTransform->Version());
    for (const platform::Ref<platform::MeshRenderer>& part : parts_)
      if (const platform::MeshRenderer* r = part.Get()) mix(uint64_t{r->transform().Version()} << 1 | r->IsActiveAndEnabled());
  }
  for (const KeptInSight* point : KeptInSight::All()) {
    mix(reinterpret_cast<uintptr_t>(point));
    mix(point->transform().Version());
  }
  // A wall destroyed while see-through is no longer in the way.
  for (const SeeThrough& w : walls_) mix(w.lastHit ? 1 : 0);
  return h;
}

// Late, after every frame update (the camera has moved for this frame).
void CameraCollision::OnLateUpdate() {
  // Only a window shows the walls: headless, nothing is drawn, so nothing needs to be seen through.
  if (!engine().Rendering().Drawing()) {
    if (!walls_.empty()) OnDisable();
    sight_ = 0;
    return;
  }
  // What is in the way changes only when the camera, the target, the icons or the walls do.
  const uint64_t sight = SightSignature();
  if (sight == sight_) return;
  sight_ = sight;
  for (SeeThrough& w : walls_) w.hit = false;
  if (targetTransform) {
    const Vec3 eye = transform().Position();
    CastThrough(eye - 15.0f * transform().Forward(), targetTransform->Position() + Vec3(0, 1, 0));
    bool any = false;
    Vec3 lo(0), hi(0);
    for (const platform::Ref<platform::MeshRenderer>& part : parts_) {
      const platform::MeshRenderer* r = part.Get();
      if (!r || !r->IsActiveAndEnabled() || r->Mesh() == platform::PrimitiveMesh::None) continue;
      const platform::Bounds b = r->WorldBounds();
      lo = any ? glm::min(lo, b.Min()) : b.Min();
      hi = any ? glm::max(hi, b.Max()) : b.Max();
      any = true;
    }
    if (any) {
      CastThrough(eye, (lo + hi) * 0.5f);
      for (int corner = 0; corner < 8; ++corner)
        CastThrough(eye, {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z});
    }
  }
  if (const platform::Camera* camera = GetComponent<platform::Camera>()) {
    const platform::Camera::ScreenProjection view = camera->Projection();
    for (const KeptInSight* point : KeptInSight::All()) {
      if (&point->engine() != &engine()) continue;  // another engine's yard, in a process that runs two
      const Vec3 at = point->transform().Position();
      if (view.Sees(at)) CastThrough(transform().Position(), at);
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
