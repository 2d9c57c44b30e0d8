/*
 * Applies a panel's visible state to its canvas group and then refreshes the parent's layout.
 * ShowPanel and HidePanel are two fixed settings of SetPanel, which subclasses also call directly.
 */
#include "Base/Scripts/Systems/UI/UIPanelBase.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

platform::CanvasGroup* UIPanelBase::CanvasGroup() {
  // A failed lookup is not remembered, so a component added later is found on the next call.
  if (!canvasGroup) canvasGroup = GetComponent<platform::CanvasGroup>();
  return canvasGroup.Get();
}

platform::LayoutElement* UIPanelBase::LayoutElement() {
  if (!layoutElement) layoutElement = GetComponent<platform::LayoutElement>();
  return layoutElement.Get();
}

void UIPanelBase::SetPanel(bool ignoreLayout, float alpha, bool blockRaycast, bool interactable) {
  // A missing layout element is only logged, while a missing canvas group ends the call.
  if (!LayoutElement()) platform::Log::Error("Layout Element is null");
  platform::CanvasGroup* group = CanvasGroup();
  if (!group) {
    platform::Log::Error("CanvasGroup is null");
    return;
  }
  group->SetAlpha(alpha);
  group->SetBlocksRaycasts(blockRaycast);
  group->SetInteractable(interactable);
  if (platform::Transform* parent = transform().Parent())
    if (auto* rect = parent->gameObject().GetComponent<platform::RectTransform>()) platform::LayoutRebuilder::RebuildImmediate(*rect);
}

void UIPanelBase::ShowPanel() { SetPanel(false, 1, true, true); }

void UIPanelBase::HidePanel() { SetPanel(false, 0, false, false); }
