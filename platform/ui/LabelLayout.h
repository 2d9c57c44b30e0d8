#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Button;
class Camera;
class Canvas;
class UiSystem;
struct UiDrawItem;

/// Leaves a screen element and everything below it out of the label layout: labels may lie under it
/// (a joystick that follows the finger, icons flying to the counter).
class LabelLayoutIgnore final : public Component {};

/// Keeps the world's labels (world-space canvases that face the camera and have no buttons; those are
/// panels in the world, left alone) from overlapping each other and
/// the interface on the screen. Every frame, before drawing, each label's rectangle on the screen is
/// worked out from its graphics; labels are placed in order of `Canvas::LabelPriority` (then nearest
/// first), each where it overlaps neither the interface nor a label placed before it: where its data
/// puts it, else moved up, down or aside, else shrunk, else hidden. A label is also kept inside the
/// screen. Moves and shrinks are made on the canvas's transform and undone as soon as they are no
/// longer needed; a label that its own code moves or scales takes that as where it belongs. A hidden
/// label disappears at once and fades back in over `kFadeInSeconds` once there is room for it.
///
/// Headless runs that nobody watches can switch it off (`SetEnabled`): labels then stay as authored.
class LabelLayout {
 public:
  static constexpr float kFadeInSeconds = 0.2f;
  /// Room kept around a label that comes back, so one on the edge of a collision does not flicker.
  static constexpr float kReturnMargin = 4;

  /// A label as placed this frame: its canvas and its rectangle on the screen, in pixels.
  struct Placed {
    const Canvas* canvas = nullptr;
    UiRect rect;
  };

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  /// Room for this many canvases and interface graphics, so that play takes nothing from the heap.
  void Reserve(std::size_t canvases, std::size_t graphics);
  /// Places the labels for this frame; the UI system calls it before drawing.
  void Arrange(UiSystem& ui, const Camera* camera, float unscaledDeltaTime);

  /// This frame's shown labels and the interface's rectangles they were kept from (pixels).
  const std::vector<Placed>& Shown() const { return shown_; }
  const std::vector<UiRect>& Interface() const { return interface_; }

 private:
  struct Label {
    Ref<Canvas> canvas;
    Vec3 home{0}, homeScale{1};        // where its own data or code put it
    Vec3 written{0}, writtenScale{1};  // what the layout last wrote, to tell a change of its own
    bool moved = false;                // the transform holds a placement of the layout's
    Vec2 shift{0};                     // last frame's placement: moved by, in pixels, at a scale
    float scale = 1;
    bool shown = true;
    bool seen = false;
    bool interactive = false;  // it has buttons: a panel in the world, which the layout leaves alone
  };
  Label& StateOf(Canvas& canvas);
  void Restore(Label& label);
  /// The first rectangle placed so far (the interface's, then the labels') that `rect` overlaps.
  const UiRect* Blocker(const UiRect& rect, float margin) const;
  bool Free(const UiRect& rect, float margin) const { return !Blocker(rect, margin); }

  bool enabled_ = true;
  std::vector<Label> labels_;
  std::vector<Placed> shown_;
  std::vector<UiRect> interface_;
  struct Order {
    int priority;
    float depth;
    std::size_t label;
    Vec2 centre;     // its canvas's centre on the screen
    UiRect extent;   // its graphics about that centre, in pixels
    float perPixel;  // world units per pixel at its depth
  };
  std::vector<Order> order_;
  std::vector<Button*> buttons_;  // reused to look for buttons on a new label
};

}  // namespace platform
