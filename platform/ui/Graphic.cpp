/*
 * Finds what a graphic needs to be drawn: its rect transform, its canvas and its faded colour.
 * OnCreate calls Rect() for its side effect, which adds a missing rect transform and fills the
 * cached reference.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Graphic::OnCreate() { Rect(); }

RectTransform& Graphic::Rect() const {
  if (RectTransform* r = rect_.Get()) return *r;
  RectTransform& r = RectTransform::Of(gameObject());
  rect_ = &r;
  return r;
}

Canvas* Graphic::GetCanvas() const {
  for (Transform* t = &transform(); t; t = t->Parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->Enabled()) return c;
  return nullptr;
}

Vec4 Graphic::DrawnColor() const {
  Vec4 c = color_;
  // A colour alpha of 0.8 under a group at 0.5 is drawn at 0.4.
  c.w *= CanvasGroup::Resolve(gameObject()).alpha;
  return c;
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace platform
