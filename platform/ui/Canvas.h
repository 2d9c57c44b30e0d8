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
/// it are screen pixels. A canvas below another canvas is part of that canvas's tree.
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
  }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  int sortingOrder_ = 0;
  bool facesCamera_ = true;
  // Found once: a screen canvas is fitted on every frame.
  mutable Ref<RectTransform> rect_;
};

}  // namespace platform

PLATFORM_ENUM(platform::CanvasRenderMode, "ScreenSpaceOverlay", "WorldSpace");
