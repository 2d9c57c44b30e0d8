#pragma once

#include "Base/Scripts/Systems/Ragdoll/RagdollBase.h"

/// The template's ragdoll: disabled from the start; the player's falls forwards when the stage is lost.
/// Once active it stays so.
class RagdolController : public RagdollBase {
 public:
  /// Impulse per bone along the character's forward direction when the stage is lost.
  static constexpr float FAIL_FORCE = 8;

  /// Only the player's ragdoll hears a lost stage.
  bool isPlayer = false;

  template <class V>
  void Fields(V& v) {
    RagdollBase::Fields(v);
    v("isPlayer", isPlayer);
  }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  void FreeFall() { ActivateRagdoll(); }
  void RagdollWithForce(const platform::Vec3& direction, float force);
  /// A lost stage: the player's ragdoll falls forwards.
  void OnFailed();
};
