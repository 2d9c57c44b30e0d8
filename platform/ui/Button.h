#pragma once

#include "platform/events/EngineEvent.h"
#include "platform/scene/Component.h"

namespace platform {

/// A pressable UI element. It is clicked when the pointer goes down on it and comes up on it again,
/// with no other graphic on top catching the pointer, and while it is interactable at both moments.
/// The press is hit-tested against the raycast-target graphics of its own object and its children.
class Button final : public Component {
 public:
  /// Authored listeners from the data, then listeners added at run time.
  EngineEvent<>& OnClick() { return onClick_; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  /// Active and enabled, its own flag set and every canvas group above it interactable.
  bool IsInteractable() const;

  template <class V>
  void Fields(V& v) {
    v("interactable", interactable_);
    v("onClick", onClick_);
  }

  void OnCreate() override;

 private:
  bool interactable_ = true;
  EngineEvent<> onClick_;
};

}  // namespace platform
