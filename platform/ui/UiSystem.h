#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/engine/EngineSystem.h"
#include "platform/render/ComponentRegistry.h"
#include "platform/ui/LabelLayout.h"

namespace platform {

class Button;
class Camera;
class Canvas;
class GameObject;
class Graphic;
class LayoutGroup;

/// One graphic as the backend draws it, in draw order. Transient: rebuilt on every call.
struct UiDrawItem {
  const Graphic* graphic = nullptr;
  /// The root canvas it belongs to (screen space: corners are pixels).
  const Canvas* canvas = nullptr;
  /// World corners: bottom-left, top-left, top-right, bottom-right.
  Vec3 corners[4];
  /// The graphic's colour with the canvas groups' alpha applied.
  Vec4 color{1};
};

/// The retained UI model's frame work. In the input phase (2), right after the pointer is sampled and
/// before any frame update: screen canvases are fitted to the screen, then a press and a release are
/// hit-tested and a button's click listeners run. Before drawing (phase 5): every enabled layout group is
/// arranged, parents before children, then the world's labels are placed (LabelLayout).
///
/// Draw and hit order: root canvases from back to front (world-space ones first, then screen ones; by
/// sorting order, then in the order they were enabled); inside a canvas, a parent before its children
/// and children in sibling order, so later ones are on top.
class UiSystem final : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}

  ComponentRegistry<Canvas>& Canvases() { return canvases_; }
  ComponentRegistry<LayoutGroup>& LayoutGroups() { return layoutGroups_; }
  /// Root canvases, back to front. Transient: valid until canvases are next enabled or disabled.
  const std::vector<Canvas*>& SortedRootCanvases();

  /// The topmost raycast-target graphic under a screen point that no canvas group hides from the
  /// pointer, or null.
  Graphic* Raycast(const Vec2& screen);
  /// The button that a press at this point would reach: the first active, enabled button at or above
  /// the hit graphic, if it is interactable; else null.
  Button* ButtonAt(const Vec2& screen);
  /// The first active, enabled button at or above the hit graphic, interactable or not; else null.
  Button* ButtonUnder(const Vec2& screen);
  /// The button pressed and not yet released, if any.
  Button* PressedButton() const { return pressed_.Get(); }

  /// Appends every visible graphic in draw order.
  void CollectDrawItems(std::vector<UiDrawItem>& out);
  /// Keeps the world's labels clear of each other and of the interface; runs in Render, after layout.
  LabelLayout& Labels() { return labels_; }

  void SampleInput() override;
  void Render() override;
  /// Room in the canvas and layout lists for all of them in the loaded scenes, switched off ones too.
  void SceneWentLive(Scene& scene) override;

 private:
  Engine& engine_;
  ComponentRegistry<Canvas> canvases_;
  ComponentRegistry<LayoutGroup> layoutGroups_;
  std::vector<Canvas*> sorted_;
  struct Ordered {
    int depth;
    int index;
    LayoutGroup* group;
  };
  std::vector<Ordered> ordered_;
  Ref<Button> pressed_;
  Ref<Button> refused_;  // pressed while its own flag said no
  LabelLayout labels_;
};

}  // namespace platform
