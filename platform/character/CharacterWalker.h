#pragma once

#include "platform/core/Range.h"
#include "platform/scene/Component.h"

namespace platform {

/// The walking character of a character controller, reduced to what the game reads: the reference
/// speed at which its walk animation plays at normal rate.
class CharacterWalker : public Component {
 public:
  /// World units per second.
  float movementSpeed = 5;

  template <class V>
  void Fields(V& v) {
    v("movementSpeed", movementSpeed, Range{0.01, 1000});
  }
};

}  // namespace platform
