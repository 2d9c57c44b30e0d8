#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace Vantelo::LevelGeneration {

class LevelGenerator;

/// A way out of a generated level, on a trigger collider: the worker stepping in removes the level;
/// through the exit portal (`_shouldTeleport`) it also lands at the world origin.
class Portal : public platform::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("_levelGenerator", _levelGenerator);
    v("_shouldTeleport", _shouldTeleport);
  }

  void Initialize(LevelGenerator* blg, bool shouldTeleport);
  LevelGenerator* Generator() const { return _levelGenerator.Get(); }
  bool ShouldTeleport() const { return _shouldTeleport; }

  void OnTriggerEnter(platform::Collider& other) override;

 private:
  platform::Ref<LevelGenerator> _levelGenerator;
  bool _shouldTeleport = false;
};

}  // namespace Vantelo::LevelGeneration
