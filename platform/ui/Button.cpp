/*
 * Decides whether a button can be pressed and computes the greyed colour.
 */
#include "platform/ui/Button.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Button::OnCreate() { RectTransform::Of(gameObject()); }

bool Button::IsInteractable() const {
  return IsActiveAndEnabled() && interactable_ && CanvasGroup::Resolve(gameObject()).interactable;
}

Vec4 GreyedOut(const Vec4& color) {
  // Pure red has grey 0.3 and comes out near (0.35, 0.19, 0.19), alpha unchanged.
  const float grey = glm::dot(Vec3(color), Vec3(0.3f, 0.59f, 0.11f));
  return {glm::mix(Vec3(color), Vec3(grey), 0.8f) * 0.8f, color.w};
}

}  // namespace platform
