#pragma once

#include <cstdint>

#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/Pools/ScoreMovablePoolerSO.h"
#include "Vantelo/RuntimeResourceUIVariable.h"
#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/data/Asset.h"
#include "platform/render/Camera.h"

namespace Vantelo {

/// Shows income arriving: an icon flies from a point in the world into the money icon and the amount
/// is added to the money variable only when it lands, 1.5 × `_visualizationDuration` seconds later.
class ScoreMonitorVisualizer : public platform::Asset {
 public:
  template <class V>
  void Fields(V& v) {
    v("_scoreMovablePool", _scoreMovablePool);
    v("_scoreUIParentObject", _scoreUIParentObject);
    v("_resource", _resource);
    v("_visualizationDuration", _visualizationDuration, platform::Range{0, 3600});
  }

  /// Starts one flight from `pickedItemWorldPos` carrying `resourceAmount`. Without a money icon on
  /// screen the amount is credited at once.
  void PlayVisualization(const platform::Vec3& pickedItemWorldPos, int resourceAmount);

  float VisualizationDuration() const { return _visualizationDuration; }
  /// The money variable the flights credit (may be empty).
  const DataAssets::SaveableRuntimeIntVariable* Resource() const { return _resource.Get(); }
  /// What the flights have credited so far, since the asset was loaded, for whoever keeps books.
  int64_t Credited() const { return _credited; }

 private:
  void OnSequenceEnded(int resourceAmount);

  platform::Ref<Pools::ScoreMovablePoolerSO> _scoreMovablePool;
  platform::Ref<RuntimeResourceUIVariable> _scoreUIParentObject;
  platform::Ref<DataAssets::SaveableRuntimeIntVariable> _resource;
  /// The flight's base duration d in seconds: 0.5 d of burst, then d into the icon.
  float _visualizationDuration = 0.4f;
  /// Found on first use and again once it is destroyed (with its scene).
  platform::Ref<platform::Camera> _camMain;
  int64_t _credited = 0;
};

}  // namespace Vantelo
