#pragma once

#include "platform/core/Math.h"
#include "platform/data/EnumInfo.h"

namespace platform {

/// Where content sits in its box: text in its rectangle, children in a layout group.
enum class Alignment {
  TopLeft, TopCenter, TopRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  BottomLeft, BottomCenter, BottomRight
};

/// The alignment as fractions of the free space: x from the left (0, 0.5, 1), y from the top.
inline Vec2 AlignmentFactors(Alignment a) {
  const int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

}  // namespace platform

PLATFORM_ENUM(platform::Alignment, "TopLeft", "TopCenter", "TopRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
              "BottomLeft", "BottomCenter", "BottomRight");
