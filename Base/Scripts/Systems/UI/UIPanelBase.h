#pragma once

#include "Base/Scripts/Systems/Foundations/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutElement.h"

/// Base of the template's screen panels. A panel is shown and hidden through the canvas group on its
/// object (opacity, pointer blocking, interactivity), never by deactivating it, so a hidden panel still
/// hears its events. Its object must carry a canvas group and a layout element; the panel logs an
/// error naming the missing one each time it is set.
class UIPanelBase : public Singleton<UIPanelBase> {
 public:
  /// Opaque, blocking and interactive.
  virtual void ShowPanel();
  /// Transparent, letting the pointer through, not interactive.
  virtual void HidePanel();

 protected:
  /// Sets the canvas group and lays out the parent at once. `ignoreLayout` changes nothing: the layout
  /// element is only required to be there.
  void SetPanel(bool ignoreLayout, float alpha, bool blockRaycast, bool interactable);
  /// The canvas group on the panel's object, found on first use; null when it has none.
  platform::CanvasGroup* CanvasGroup();

 private:
  platform::LayoutElement* LayoutElement();

  platform::Ref<platform::CanvasGroup> canvasGroup;
  platform::Ref<platform::LayoutElement> layoutElement;
};
