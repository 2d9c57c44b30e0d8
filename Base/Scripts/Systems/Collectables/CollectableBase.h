#pragma once

#include "Base/Scripts/Systems/Collectables/ICollectable.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

/// A collectable: collecting it can leave an effect where it was and, with the UI effect, counts a coin
/// under "Coin" and sends one flying to the coin counter. It stays where it is: a derived collectable
/// removes itself if it should.
class CollectableBase : public platform::Component, public ICollectable {
 public:
  /// Made where the item is collected; its particle system, if any, removes it when the particles end.
  platform::Ref<platform::GameObject> CollectEffectPrefab;
  /// Whether collecting counts a coin and starts its flight to the UI.
  bool uiCollectEffect = false;

  template <class V>
  void Fields(V& v) {
    v("CollectEffectPrefab", CollectEffectPrefab);
    v("uiCollectEffect", uiCollectEffect);
  }

  void Collect(Collector* collector) override;
};
