#pragma once

#include "platform/core/Math.h"
#include "platform/core/Range.h"

namespace platform {

/// How far in from each edge of the screen, in pixels, the part lies that nothing covers (a phone's
/// notch, rounded corners, a system bar).
struct ScreenInsets {
  float left = 0, bottom = 0, right = 0, top = 0;

  template <class V>
  void Fields(V& v) {
    v("left", left, Range{0, 10000});
    v("bottom", bottom, Range{0, 10000});
    v("right", right, Range{0, 10000});
    v("top", top, Range{0, 10000});
  }
  friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

/// The screen the game draws to, in pixels: 1280 x 720 headless, the window's drawable size in a
/// window (the window backend sets it through `Engine::SetScreenSize`).
class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  /// The shorter side of the screen the interface is drawn for at its authored size.
  static constexpr float kReferenceShortSide = 720;

  /// The running engine's screen; the default size when no engine runs.
  static int Width();
  static int Height();
  static Vec2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
  /// The safe area's insets; none unless the backend sets them (`Engine::SetSafeAreaInsets`).
  static ScreenInsets SafeAreaInsets();
  /// The safe area as fractions of the screen: its bottom-left and top-right corners.
  static void SafeArea(Vec2& min, Vec2& max);
  /// How much larger than authored the interface is drawn: the screen's shorter side over the
  /// reference one, so a phone held either way and a monitor show it at the same share of the screen.
  static float UiScale();
};

}  // namespace platform
