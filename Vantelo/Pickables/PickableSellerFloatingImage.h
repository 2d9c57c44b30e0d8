#pragma once

#include "Vantelo/Pickables/PickableSellerBase.h"
#include "Vantelo/ScoreMonitorVisualizer.h"

namespace Vantelo::Pickables {

/// A seller whose landed items fly as icons into the money counter on screen; the money rises when
/// each icon arrives, not at the sale. `IncomeResource` is not used: the visualizer names the variable.
class PickableSellerFloatingImage : public PickableSellerBase {
 public:
  template <class V>
  void Fields(V& v) {
    PickableSellerBase::Fields(v);
    v("_scoreMonitorVisualizer", _scoreMonitorVisualizer);
  }

  void OnJump(Pickable& pickable) override;

  /// The visualizer whose flights credit this seller's sales (may be empty).
  const ScoreMonitorVisualizer* Visualizer() const { return _scoreMonitorVisualizer.Get(); }

 private:
  platform::Ref<ScoreMonitorVisualizer> _scoreMonitorVisualizer;
};

}  // namespace Vantelo::Pickables
