/*
 * Clamps a group's alpha and folds the enabled groups from an object upwards into one state.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace platform {

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

CanvasGroup::State CanvasGroup::Resolve(const GameObject& object) {
  State s;
  for (const GameObject* o = &object; o; o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr) {
    const auto* g = o->GetComponent<CanvasGroup>();
    if (!g || !g->Enabled()) continue;
    s.alpha *= g->alpha_;
    s.interactable = s.interactable && g->interactable_;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts_;
    // Tested after merging, so this group still counts itself; a disabled group was skipped above
    // and cannot stop the walk.
    if (g->ignoreParentGroups_) break;
  }
  return s;
}

}  // namespace platform
