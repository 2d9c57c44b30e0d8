#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Canvas;

/// Something a canvas draws in its element's rectangle: the base of Image and Text.
class Graphic : public Component {
 public:
  /// RGBA, each 0 to 1.
  const Vec4& Color() const { return color_; }
  void SetColor(const Vec4& rgba) { color_ = rgba; }
  /// Whether the pointer can hit it; a hit graphic also hides everything behind it from the pointer.
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  /// Its element's rect transform (added at creation when missing).
  RectTransform& Rect() const;
  /// The nearest enabled canvas at or above it, or null.
  Canvas* GetCanvas() const;
  /// The colour with the canvas groups' alpha applied: what is drawn.
  Vec4 DrawnColor() const;

  template <class V>
  void Fields(V& v) {
    v("color", color_);
    v("raycastTarget", raycastTarget_);
  }

  void OnCreate() override;

 protected:
  Vec4 color_{1};
  bool raycastTarget_ = true;

 private:
  mutable Ref<RectTransform> rect_;
};

}  // namespace platform
