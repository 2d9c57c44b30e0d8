/*
 * Covers object destruction and box corners; the corners serve to carry a world box into a
 * transform's local space.
 */
#include "Base/Scripts/Systems/Foundations/Utilities.h"

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

void Utilities::DestroyExtended(platform::GameObject& object) { object.engine().Destroy(object); }

std::vector<platform::Vec3> Utilities::GetCorners(const platform::Bounds& box, bool includePosition) {
  const platform::Vec3 base = includePosition ? box.center : platform::Vec3(0);
  std::vector<platform::Vec3> corners;
  corners.reserve(8);
  // With size (2, 4, 6) and base 0, the first corner is (-1, -2, -3) and the second (-1, -2, 3).
  for (int i = -1; i <= 1; i += 2)
    for (int j = -1; j <= 1; j += 2)
      for (int k = -1; k <= 1; k += 2)
        corners.push_back(base + box.size * 0.5f * platform::Vec3(static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)));
  return corners;
}

platform::Bounds Utilities::InverseTransformBounds(const platform::Transform& transform, const platform::Bounds& worldBox) {
  // Starting at the transformed centre adds no volume, since it lies amid the transformed corners;
  // starting at the local origin could stretch the box.
  platform::Bounds local{transform.InverseTransformPoint(worldBox.center), platform::Vec3(0)};
  for (const platform::Vec3& corner : GetCorners(worldBox, true)) local.Encapsulate(transform.InverseTransformPoint(corner));
  return local;
}
