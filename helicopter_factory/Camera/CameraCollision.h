#pragma once

#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

/// Makes the one wall that stands between the camera and the worker see-through, and gives it its
/// own material back once the line is clear or passes to another wall.
class CameraCollision : public platform::Component {
 public:
  /// Layers whose colliders count as walls.
  platform::LayerMask CamOcclusion = 0;
  /// What the camera looks at (the worker).
  platform::Ref<platform::Transform> targetTransform;

  template <class V>
  void Fields(V& v) {
    v("CamOcclusion", CamOcclusion);
    v("TransparentMaterial", TransparentMaterial);
    v("targetTransform", targetTransform);
  }

  void OnLateUpdate() override;
  platform::GameObject* SeeThroughWall() const { return isRaycastHit ? lastHit.Get() : nullptr; }

 private:
  void Restore();

  platform::Ref<platform::Material> TransparentMaterial;
  platform::Ref<platform::Material> StandartMaterial;
  platform::Ref<platform::MeshRenderer> WallHitRenderer;
  bool isRaycastHit = false;
  platform::Ref<platform::GameObject> lastHit;
};
