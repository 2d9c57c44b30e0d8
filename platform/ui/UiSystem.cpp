#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GreyOut.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSpace.h"

namespace platform {

void UiSystem::SceneWentLive(Scene&) {
  const auto canvases = static_cast<std::size_t>(engine_.CountObjectsOfType<Canvas>(true));
  canvases_.Reserve(canvases);
  sorted_.reserve(canvases);
  layoutGroups_.Reserve(static_cast<std::size_t>(engine_.CountObjectsOfType<LayoutGroup>(true)));
  // Pooled labels and icons made in play come on top of what the scenes hold.
  labels_.Reserve(canvases + 64, static_cast<std::size_t>(engine_.CountObjectsOfType<Graphic>(true)) + 64);
}

const std::vector<Canvas*>& UiSystem::SortedRootCanvases() {
  sorted_.clear();
  for (Canvas* c : canvases_.Items())
    if (c->IsRoot()) sorted_.push_back(c);
  auto before = [](const Canvas* a, const Canvas* b) {
    const bool aScreen = a->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay;
    const bool bScreen = b->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay;
    // Depth class outranks sorting order: a world-space canvas with order 10 still comes before,
    // and so behind, a screen canvas with order 0.
    if (aScreen != bScreen) return bScreen;
    return a->SortingOrder() < b->SortingOrder();
  };
  // A stable insertion sort: a handful of canvases, sorted every frame, and unlike std::stable_sort it
  // never takes a buffer from the heap.
  for (std::size_t i = 1; i < sorted_.size(); ++i)
    for (std::size_t j = i; j > 0 && before(sorted_[j], sorted_[j - 1]); --j) std::swap(sorted_[j], sorted_[j - 1]);
  return sorted_;
}

namespace {

/// Front-to-back search of one subtree: later children first, then the object itself.
Graphic* HitTree(GameObject& o, const Vec2& screen, const Camera* camera, bool blocks) {
  if (!o.ActiveInHierarchy()) return nullptr;
  // A group can switch blocking off for its whole subtree, but back on only if it ignores its
  // parents: with false coming in, a blocking group yields true when IgnoreParentGroups is set and
  // false otherwise.
  if (const auto* group = o.GetComponent<CanvasGroup>(); group && group->Enabled())
    blocks = (blocks || group->IgnoreParentGroups()) && group->BlocksRaycasts();
  const auto& children = o.transform().Children();
  for (std::size_t i = children.size(); i-- > 0;)
    if (Graphic* hit = HitTree(children[i]->gameObject(), screen, camera, blocks)) return hit;
  // Checked after the children, not before, because a nested group that ignores its parents may
  // have turned blocking on again further down.
  if (!blocks) return nullptr;
  auto* graphic = o.GetComponent<Graphic>();
  if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget()) return nullptr;
  return UiSpace::RectangleContainsScreenPoint(graphic->Rect(), screen, camera) ? graphic : nullptr;
}

void DrawTree(GameObject& o, const Canvas& canvas, std::vector<UiDrawItem>& out, bool greyed) {
  if (!o.ActiveInHierarchy()) return;
  // A button switched off greys what it holds, as does a grey-out.
  if (const auto* button = o.GetComponent<Button>(); button && button->Enabled() && !button->Interactable())
    greyed = true;
  if (const auto* grey = o.GetComponent<GreyOut>(); grey && grey->Enabled() && grey->Greyed()) greyed = true;
  if (auto* graphic = o.GetComponent<Graphic>(); graphic && graphic->IsActiveAndEnabled()) {
    UiDrawItem item;
    item.color = graphic->DrawnColor();
    if (greyed) item.color = GreyedOut(item.color);
    item.color.w *= canvas.LabelAlpha();
    if (item.color.w > 0) {
      item.graphic = graphic;
      item.canvas = &canvas;
      graphic->Rect().GetWorldCorners(item.corners);
      out.push_back(item);
    }
  }
  const auto& children = o.transform().Children();
  for (std::size_t i = 0; i < children.size(); ++i) DrawTree(children[i]->gameObject(), canvas, out, greyed);
}

}  // namespace

Graphic* UiSystem::Raycast(const Vec2& screen) {
  const auto& canvases = SortedRootCanvases();
  for (std::size_t i = canvases.size(); i-- > 0;) {
    Canvas* c = canvases[i];
    if (c->LabelAlpha() <= 0) continue;  // a label hidden by the layout
    if (Graphic* hit = HitTree(c->gameObject(), screen, c->EventCamera(), true)) return hit;
  }
  return nullptr;
}

Button* UiSystem::ButtonAt(const Vec2& screen) {
  Button* button = ButtonUnder(screen);
  return button && button->IsInteractable() ? button : nullptr;
}

Button* UiSystem::ButtonUnder(const Vec2& screen) {
  Graphic* hit = Raycast(screen);
  if (!hit) return nullptr;
  for (Transform* t = &hit->transform(); t; t = t->Parent()) {
    auto* button = t->gameObject().GetComponent<Button>();
    if (button && button->IsActiveAndEnabled()) return button;
  }
  return nullptr;
}

void UiSystem::CollectDrawItems(std::vector<UiDrawItem>& out) {
  for (Canvas* c : SortedRootCanvases()) DrawTree(c->gameObject(), *c, out, false);
}

void UiSystem::SampleInput() {
  // Fitting may move canvases, which never changes the registry.
  for (Canvas* c : canvases_.Items()) c->FitToScreen();

  const PointerState& pointer = engine_.Input().Pointer();
  if (pointer.down) {
    pressed_ = ButtonAt(pointer.position);
    Button* under = pressed_ ? nullptr : ButtonUnder(pointer.position);
    // Only a button's own "no" is told; a group that is not interactable refuses silently.
    const bool refusing = under && !under->Interactable() && CanvasGroup::Resolve(under->gameObject()).interactable;
    refused_ = refusing ? under : nullptr;
  }
  if (pointer.up) {
    Button* pressed = pressed_.Get();
    Button* refused = refused_.Get();
    pressed_ = nullptr;
    refused_ = nullptr;
    // Listeners may change the UI: the hit test is done before any of them runs.
    if (pressed && ButtonAt(pointer.position) == pressed) pressed->OnClick().Invoke();
    if (refused && ButtonUnder(pointer.position) == refused && !refused->Interactable()) refused->OnRefused().Invoke();
  }
}

void UiSystem::Render() {
  // Parents before children, so a nested group arranges inside the size its parent just gave it;
  // groups at one depth in the order they were enabled.
  ordered_.clear();
  for (LayoutGroup* g : layoutGroups_.Items()) {
    int depth = 0;
    for (const Transform* t = g->transform().Parent(); t; t = t->Parent()) ++depth;
    ordered_.push_back({depth, static_cast<int>(ordered_.size()), g});
  }
  std::sort(ordered_.begin(), ordered_.end(), [](const Ordered& a, const Ordered& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.index < b.index;
  });
  for (const Ordered& o : ordered_) o.group->Arrange();
  labels_.Arrange(*this, Camera::Main(), Time::UnscaledDeltaTime());
}

}  // namespace platform
