#pragma once

#include "platform/core/Range.h"
#include "platform/scene/Component.h"

namespace platform {

/// Fades and gates a UI subtree: its alpha multiplies into every graphic below it, and it can make the
/// subtree non-interactive (buttons ignore presses) or transparent to the pointer (graphics below it
/// neither receive nor block presses). Groups nest: the effects of enabled groups on the ancestors
/// combine, up to a group that ignores its parents.
class CanvasGroup final : public Component {
 public:
  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  /// What the enabled groups on `object` and its ancestors add up to.
  static State Resolve(const GameObject& object);

  float Alpha() const { return alpha_; }
  /// Clamped to 0..1.
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

  template <class V>
  void Fields(V& v) {
    v("alpha", alpha_, Range{0, 1});
    v("interactable", interactable_);
    v("blocksRaycasts", blocksRaycasts_);
    v("ignoreParentGroups", ignoreParentGroups_);
  }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace platform
