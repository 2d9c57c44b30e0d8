#pragma once

#include "platform/core/Math.h"

namespace platform {

/// From a window's coordinates (points, origin top-left, y down: SDL's window points, the browser's
/// CSS pixels) to the screen pixels the UI model uses (origin bottom-left, y up). The drawable may
/// have more pixels than the window has points (a scaled desktop, a phone's device pixel ratio); a
/// point maps to the centre of the pixels it covers.
struct PointerMapping {
  int windowWidth = 1;  // points
  int windowHeight = 1;
  int pixelWidth = 1;  // drawable pixels
  int pixelHeight = 1;

  /// A position in window points.
  Vec2 FromWindow(float x, float y) const {
    const float sx = static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
    const float sy = static_cast<float>(pixelHeight) / static_cast<float>(windowHeight);
    return {(x + 0.5f) * sx, static_cast<float>(pixelHeight) - (y + 0.5f) * sy};
  }
  /// A touch position as SDL gives it: fractions of the window, 0 to 1, from the top-left.
  Vec2 FromTouch(float x, float y) const {
    return {x * static_cast<float>(pixelWidth), (1 - y) * static_cast<float>(pixelHeight)};
  }
};

}  // namespace platform
