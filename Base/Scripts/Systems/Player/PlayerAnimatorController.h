#pragma once

#include "platform/character/CharacterWalker.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/scene/Component.h"

/// Feeds the worker's ground speed, relative to its walker's reference speed, to the animator's
/// "WalkSpeed" every frame.
class PlayerAnimatorController : public platform::Component {
 public:
  /// The last value sent to the animator.
  float walkSpeed = 0;

  template <class V>
  void Fields(V& v) {
    v("walkSpeed", walkSpeed, platform::Range{0, 1000});
  }

  void OnUpdate() override;
  /// Fires the animator trigger "Die"; bound from scene data.
  void PlayDeathAnimation();

  // Cached lookups, searched again once the cached component is gone.
  platform::Rigidbody* Rb();
  platform::CharacterWalker* Walker();
  platform::Animator* GetAnimator();

 private:
  platform::Ref<platform::Rigidbody> rb;
  platform::Ref<platform::CharacterWalker> walker;
  platform::Ref<platform::Animator> animator;
};
