#pragma once

#include <cstdint>

#include "platform/data/EnumInfo.h"

namespace platform {

/// What a tween does at the end of each loop but the last.
enum class LoopType : uint8_t {
  /// Jumps back to the start value and plays again.
  Restart,
  /// Plays backwards to the start, then forwards again; an even loop count ends at the start.
  Yoyo,
  /// Plays again from where it ended, moved on by the same change each loop. Applies to tweens whose
  /// values add (floats, integers, vectors, positions, scales, Euler rotations); others restart.
  Incremental,
};

/// How a rotation tween turns.
enum class RotateMode : uint8_t {
  /// The shortest arc between the start and end orientations (at most 180 degrees).
  Shortest,
  /// Each Euler angle runs from its start value to the given one, through the full difference: a
  /// turn from 0 to 360 about y is one whole revolution, and 720 is two.
  Beyond360,
};

}  // namespace platform

PLATFORM_ENUM(platform::LoopType, "Restart", "Yoyo", "Incremental");
PLATFORM_ENUM(platform::RotateMode, "Shortest", "Beyond360");
