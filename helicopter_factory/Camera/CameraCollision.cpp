#include "helicopter_factory/Camera/CameraCollision.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

using platform::Vec3;

// Late, after every frame update (the camera has moved for this frame).
void CameraCollision::OnLateUpdate() {
  if (!targetTransform) return;
  const Vec3 start = transform().Position() - 15.0f * transform().Forward();
  const Vec3 end = targetTransform->Position() + Vec3(0, 1, 0);
  const auto hit = platform::Physics::Linecast(start, end, CamOcclusion);
  if (hit && hit->collider) {
    platform::GameObject* wall = &hit->collider->gameObject();
    if (isRaycastHit && wall != lastHit.Get()) Restore();
    if (isRaycastHit) return;
    if (auto* renderer = wall->GetComponent<platform::MeshRenderer>()) {
      WallHitRenderer = renderer;
      StandartMaterial = renderer->SharedMaterial();
      renderer->SetSharedMaterial(TransparentMaterial.Get());
      isRaycastHit = true;
      lastHit = wall;
    }
  } else if (isRaycastHit) {
    Restore();
  }
}

void CameraCollision::Restore() {
  if (WallHitRenderer) WallHitRenderer->SetSharedMaterial(StandartMaterial.Get());
  isRaycastHit = false;
}
