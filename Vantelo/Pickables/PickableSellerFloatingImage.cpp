/*
 * Releases each landed item, then passes its landing point and sell value to the visualizer.
 */
#include "Vantelo/Pickables/PickableSellerFloatingImage.h"

#include "platform/scene/Transform.h"

namespace Vantelo::Pickables {

void PickableSellerFloatingImage::OnJump(Pickable& pickable) {
  // Position and value are read before the release, since a pooled item may be moved or reused
  // afterwards.
  const platform::Vec3 landedAt = pickable.transform().Position();
  const int value = pickable.GetSellValue();
  pickable.ReleasePool();
  if (auto* visualizer = _scoreMonitorVisualizer.Get()) visualizer->PlayVisualization(landedAt, value);
}

}  // namespace Vantelo::Pickables
