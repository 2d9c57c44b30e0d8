#pragma once

#include "platform/core/Math.h"

namespace platform {

/// The screen the game draws to, in pixels: 1280 x 720 headless, the window's drawable size in a
/// window (the window backend sets it through `Engine::SetScreenSize`).
class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  /// The running engine's screen; the default size when no engine runs.
  static int Width();
  static int Height();
  static Vec2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
};

}  // namespace platform
