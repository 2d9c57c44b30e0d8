#pragma once

#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/scene/Component.h"

/// Demonstration: bobs its object straight up and down from where it started, between 0 and `height`
/// above it.
class BobbingFollower : public platform::Component {
 public:
  /// How fast it goes up and down, world units per second (0 to 5); a full rise takes height / speed
  /// seconds.
  float speed = 1;
  /// The top of the bob above the start, world units.
  float height = 1;

  template <class V>
  void Fields(V& v) {
    v("speed", speed, platform::Range{0, 1000});
    v("height", height, platform::Range{0, 10000});
  }

  void OnStart() override;
  void OnUpdate() override;

 private:
  platform::Vec3 startPosition{0};
};
