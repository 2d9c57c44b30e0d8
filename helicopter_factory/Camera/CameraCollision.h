#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

/// Makes every wall that stands between the camera and any part of the worker see-through, for as long
/// as it stands there, and gives each its own material back once it is out of the way.
///
/// In the way, each frame after the camera has moved: a wall crossed by the line from 15 units behind
/// the camera to one unit above the target (which also finds a wall the camera is inside), by a sight
/// line from the camera to the centre or a corner of the box around the target's enabled mesh
/// renderers (its body, its head, what it carries), or by a sight line to a KeptInSight point (a
/// station's icon) that is in the camera's view. Every wall along a line counts, not only the first.
///
/// Only while a window draws the frames: headless nothing is cast. The lines are cast again only in a
/// frame where the camera, the target's parts, the icons, the screen or the walls' layers changed.
class CameraCollision : public platform::Component {
 public:
  /// Layers whose colliders count as walls.
  platform::LayerMask CamOcclusion = 0;
  /// What the camera looks at (the worker).
  platform::Ref<platform::Transform> targetTransform;

  template <class V>
  void Fields(V& v) {
    v("CamOcclusion", CamOcclusion, platform::Range{0, 4294967295});
    v("TransparentMaterial", TransparentMaterial);
    v("targetTransform", targetTransform);
  }

  void OnStart() override;
  void OnLateUpdate() override;
  void OnDisable() override;
  /// The first wall made see-through, or null.
  platform::GameObject* SeeThroughWall() const;
  /// Every wall that is see-through now.
  std::vector<platform::GameObject*> SeeThroughWalls() const;

 private:
  /// A wall made see-through, with what it gets back.
  struct SeeThrough {
    platform::Ref<platform::GameObject> lastHit;
    platform::Ref<platform::MeshRenderer> WallHitRenderer;
    platform::Ref<platform::Material> StandartMaterial;
    bool hit = false;  // found in the way this frame
  };
  void CastThrough(const platform::Vec3& start, const platform::Vec3& end);
  void MarkInTheWay(platform::GameObject& wall);
  static void Restore(SeeThrough& wall);

  platform::Ref<platform::Material> TransparentMaterial;
  bool isRaycastHit = false;
  std::vector<SeeThrough> walls_;
  /// A fingerprint of the target's tree of objects: which objects, in what order, with how many
  /// components each.
  static uint64_t TreeSignature(const platform::Transform& root);
  /// A fingerprint of everything the sight lines depend on; gathers the target's renderers anew when
  /// its tree has changed.
  uint64_t SightSignature();

  std::vector<platform::Ref<platform::MeshRenderer>> parts_;  // the target's renderers, switched off ones too
  std::vector<platform::MeshRenderer*> found_;                 // reused to gather them
  uint64_t partsTree_ = 0;                                     // the tree they were gathered from
  uint64_t sight_ = 0;                                         // the fingerprint the lines were cast for
};
