#pragma once

#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/data/EnumInfo.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace platform {

class RectTransform;

enum class CanvasRenderMode {
  /// Drawn over the world in screen pixels; the canvas covers the screen.
  ScreenSpaceOverlay,
  /// A rectangle in the world (labels in the yard), seen through a camera.
  WorldSpace
};

/// The root of a UI tree. A screen-space canvas that has no canvas above it keeps itself the size of
/// the screen with its centre at the screen's centre, unrotated and unscaled, so that positions inside
/// it are screen pixels. One that scales with the screen is scaled by `Screen::UiScale()` instead and
/// sized so that, scaled, it still covers the screen: its elements keep their share of the screen on a
/// phone and a monitor alike, and world positions inside it are still screen pixels. A canvas below
/// another canvas is part of that canvas's tree.
class Canvas final : public Component {
 public:
  CanvasRenderMode RenderMode() const { return renderMode_; }
  void SetRenderMode(CanvasRenderMode mode);
  /// The camera a world-space canvas is seen through; null means the main camera.
  Camera* WorldCamera() const { return worldCamera_.Get(); }
  void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
  /// Among root canvases of one mode, a higher order is drawn later, on top.
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  /// A world-space canvas is drawn turned about its centre to face the camera, so a label reads from
  /// anywhere; one that does not face the camera is drawn in its own plane (markings on the floor).
  bool FacesCamera() const { return facesCamera_; }
  void SetFacesCamera(bool faces) { facesCamera_ = faces; }
  /// A root screen-space canvas drawn larger on larger screens (see above).
  bool ScalesWithScreen() const { return scaleWithScreen_; }
  void SetScalesWithScreen(bool scales) { scaleWithScreen_ = scales; }
  /// A root screen-space canvas's scale: 1, or the screen's when it scales with it.
  float ScaleFactor() const;
  /// A label (a world-space canvas facing the camera) with a higher priority keeps its place when
  /// labels collide; others move, shrink or hide (LabelLayout).
  int LabelPriority() const { return labelPriority_; }
  void SetLabelPriority(int priority) { labelPriority_ = priority; }
  /// How much of the label the layout lets show, 0 to 1; multiplies the drawn alpha of the whole tree.
  float LabelAlpha() const { return labelAlpha_; }
  void SetLabelAlpha(float alpha) { labelAlpha_ = alpha; }

  /// No enabled canvas above it.
  bool IsRoot() const;
  /// The camera for conversions and pointer hits: null for the screen overlay, else the world camera
  /// or, without one, the main camera.
  Camera* EventCamera() const;
  RectTransform& Rect() const;
  /// Puts a root screen-space canvas over the whole screen; the UI system calls it every frame.
  void FitToScreen();

  template <class V>
  void Fields(V& v) {
    v("renderMode", renderMode_);
    v("worldCamera", worldCamera_);
    v("sortingOrder", sortingOrder_, Range{-32768, 32767});
    v("facesCamera", facesCamera_);
    v("scaleWithScreen", scaleWithScreen_);
    v("labelPriority", labelPriority_, Range{-10000, 10000});
  }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  int sortingOrder_ = 0;
  bool facesCamera_ = true;
  bool scaleWithScreen_ = false;
  int labelPriority_ = 0;
  float labelAlpha_ = 1;
  // Found once: a screen canvas is fitted on every frame.
  mutable Ref<RectTransform> rect_;
};

}  // namespace platform

PLATFORM_ENUM(platform::CanvasRenderMode, "ScreenSpaceOverlay", "WorldSpace");
