#pragma once

#include <cstdint>

namespace platform {

/// The clock of the running engine. Inside fixed-update hooks DeltaTime is the fixed step.
class Time {
 public:
  /// Seconds of the current frame (scaled), or the fixed step inside a fixed step.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  /// Scaled seconds since the engine started, at the start of this frame.
  static float Now();
  static double NowPrecise();
  static float FixedDeltaTime();
  static float TimeScale();
  static uint64_t FrameCount();
};

}  // namespace platform
