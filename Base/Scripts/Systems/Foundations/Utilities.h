#pragma once

#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"
#include "platform/core/OrderedMap.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

/// Stateless helpers of the template.
class Utilities {
 public:
  Utilities() = delete;

  /// Destroys at the end of the frame while the engine runs; without an engine there is nothing to defer to.
  static void DestroyExtended(platform::GameObject& object);

  /// The first key, in enumeration order, whose value equals `value`; a default key when none does.
  template <class K, class V>
  static K KeyByValue(const platform::OrderedMap<K, V>& dictionary, const V& value) {
    for (const auto& [k, v] : dictionary)
      if (v == value) return k;
    return K{};
  }

  /// The 8 corners, x outermost and z innermost, each axis from − to +; around the origin unless
  /// `includePosition`.
  static std::vector<platform::Vec3> GetCorners(const platform::Bounds& box, bool includePosition);
  /// The local-space axis-aligned box around the world box's corners.
  static platform::Bounds InverseTransformBounds(const platform::Transform& transform, const platform::Bounds& worldBox);
  static platform::Vec3 Times(const platform::Vec3& a, const platform::Vec3& b) { return a * b; }
};
