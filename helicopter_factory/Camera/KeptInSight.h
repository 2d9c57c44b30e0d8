#pragma once

#include <vector>

#include "platform/scene/Component.h"

/// Marks a point of the yard the player must see, a station's icon: while it is in the camera's view,
/// a wall between the camera and its object's position turns see-through, as for the worker.
class KeptInSight : public platform::Component {
 public:
  /// Every active, enabled one, in the order they were enabled.
  static const std::vector<KeptInSight*>& All();

  template <class V>
  void Fields(V&) {}

  void OnEnable() override;
  void OnDisable() override;
};
