#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/scene/Component.h"

/// Lays a row of pooled coins along its object's forward axis when the level starts up, each a child of
/// this object, so the row moves with the track. The coins go back to the pool with the level.
class CoinRow : public platform::Component {
 public:
  /// The pooled kind of the coins.
  std::string poolId = "Coin";
  int count = 5;
  /// World units between coins.
  float spacing = 1.5f;

  template <class V>
  void Fields(V& v) {
    v("poolId", poolId);
    v("count", count, platform::Range{0, 10000});
    v("spacing", spacing, platform::Range{0, 10000});
  }

  void OnStart() override;
};
