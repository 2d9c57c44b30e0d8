/*
 * Gives a button a rect transform at creation, and lets it take presses only when its own state
 * and the canvas groups agree.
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

}  // namespace platform
