#pragma once

#include "platform/core/Ref.h"
#include "platform/render/Animator.h"
#include "platform/scene/Component.h"
#include "platform/ui/Canvas.h"

/// A pointer drawn on the UI that follows the finger or mouse, and sets its animator's "Active"
/// trigger at each press. Its graphic should not be a raycast target, or it would take the presses.
class CursorCPI : public platform::Component {
 public:
  static constexpr const char* ACTIVE_TRIGGER = "Active";

  platform::Ref<platform::Canvas> myCanvas;
  /// Taken from the same object when the component starts.
  platform::Ref<platform::Animator> anim;

  template <class V>
  void Fields(V& v) {
    v("myCanvas", myCanvas);
    v("anim", anim);
  }

  void OnStart() override;
  void OnUpdate() override;
};
