#pragma once

#include "platform/core/Math.h"
#include "platform/events/EngineEvent.h"
#include "platform/scene/Component.h"

namespace platform {

/// A pressable UI element. It is clicked when the pointer goes down on it and comes up on it again,
/// with no other graphic on top catching the pointer, and while it is interactable at both moments.
/// The press is hit-tested against the raycast-target graphics of its own object and its children. While
/// its own flag is off it is drawn greyed (`GreyedOut`).
class Button final : public Component {
 public:
  /// Authored listeners from the data, then listeners added at run time.
  EngineEvent<>& OnClick() { return onClick_; }
  /// A press and release on it, as for a click, while its own flag says it is not interactable: the
  /// moment to tell the player why (not enough money). Canvas groups that are not interactable refuse
  /// silently.
  EngineEvent<>& OnRefused() { return onRefused_; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  /// Active and enabled, its own flag set and every canvas group above it interactable.
  bool IsInteractable() const;

  template <class V>
  void Fields(V& v) {
    v("interactable", interactable_);
    v("onClick", onClick_);
    v("onRefused", onRefused_);
  }

  void OnCreate() override;

 private:
  bool interactable_ = true;
  EngineEvent<> onClick_;
  EngineEvent<> onRefused_;
};

/// How a button whose own flag says it is not interactable is drawn: its graphics and those below it
/// greyed, so a player sees at a glance what cannot be pressed.
Vec4 GreyedOut(const Vec4& color);

}  // namespace platform
