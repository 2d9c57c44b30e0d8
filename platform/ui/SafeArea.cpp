/*
 * Each late update compares the screen's size and insets with those Fit last stored, and refits
 * when either differs.
 */
#include "platform/ui/SafeArea.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void SafeArea::OnLateUpdate() {
  if (Screen::Size() != screen_ || !(Screen::SafeAreaInsets() == insets_)) Fit();
}

void SafeArea::Fit() {
  screen_ = Screen::Size();
  insets_ = Screen::SafeAreaInsets();
  Vec2 min, max;
  Screen::SafeArea(min, max);
  RectTransform& rect = RectTransform::Of(gameObject());
  if (rect.AnchorMin() != min || rect.AnchorMax() != max) rect.SetAnchors(min, max);
  if (rect.SizeDelta() != Vec2(0)) rect.SetSizeDelta(Vec2(0));
  // SetAnchors keeps the anchored position, so an earlier offset would survive new anchors unless
  // cleared here.
  if (rect.AnchoredPosition() != Vec2(0)) rect.SetAnchoredPosition(Vec2(0));
}

}  // namespace platform
