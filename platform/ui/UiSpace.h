#pragma once

#include "platform/core/Math.h"

namespace platform {

class Camera;
class RectTransform;

/// Conversions between screen pixels (origin bottom-left, y up) and UI elements. `camera` is the one
/// the element's canvas is seen through: null for the screen-space canvas, where world x, y are pixels.
class UiSpace {
 public:
  /// The screen point of a world point: through the camera, or the point's x, y without one.
  static Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& world);
  /// The point in `rect`'s local space (its pivot at the origin) that shows at a screen point: where
  /// the camera's ray through the point meets the element's plane (straight into the screen without a
  /// camera). False, leaving `local` alone, when the ray runs along the plane or points away from it.
  static bool ScreenPointToLocalPoint(const RectTransform& rect, const Vec2& screen, const Camera* camera, Vec2& local);
  /// The same point in world space.
  static bool ScreenPointToWorldPoint(const RectTransform& rect, const Vec2& screen, const Camera* camera, Vec3& world);
  /// Whether the screen point falls inside the element's rectangle.
  static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screen, const Camera* camera);
};

}  // namespace platform
