#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SmallFunction.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
}

namespace Vantelo {

class RuntimeResourceUIVariable;
namespace Pools {
class ScoreMovablePoolerSO;
}

/// A pooled screen icon that carries one amount of income from a point in the world into the money
/// icon, then returns itself to its pool.
class ScoreMovable : public platform::Component {
 public:
  /// Called with the carried amount when the icon lands. Stored inline: capture little.
  using SequenceEnded = platform::SmallFunction<void(int)>;

  /// Parents the icon to the registered money icon, places it at the screen point of
  /// `startingWorldPos` with zero size, bursts it out over 0.5 × `visualizationDuration` seconds and
  /// flies it into the money icon's centre over `visualizationDuration`. On landing it goes back to
  /// `smPool`, the money icon pulses and `onSequenceEnded(resourceAmount)` runs. With no money icon
  /// registered there is nowhere to fly: the icon goes straight back and the amount is handed on at once.
  void PlayMoveSequenceFromWorldToUI(RuntimeResourceUIVariable* scoreUIParentObject, platform::Camera* cam,
                                     const platform::Vec3& startingWorldPos, float visualizationDuration,
                                     Pools::ScoreMovablePoolerSO* smPool, SequenceEnded onSequenceEnded,
                                     int resourceAmount);

  /// Carrying an amount that has not landed yet.
  bool InFlight() const { return inFlight_; }

  void OnDestroy() override;

 private:
  void Land();

  platform::Ref<RuntimeResourceUIVariable> scoreUIParentObject_;
  platform::Ref<Pools::ScoreMovablePoolerSO> pool_;
  SequenceEnded onSequenceEnded_;
  int resourceAmount_ = 0;
  bool inFlight_ = false;
};

}  // namespace Vantelo
