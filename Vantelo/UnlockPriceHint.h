#pragma once

#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/Unlocker.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenHandle.h"

namespace Vantelo {

/// Tells the player, on an unlock zone, whether the money pays what it still asks: its price tag is
/// greyed while the wallet holds less than the rest of the price, and a carrier walking in with
/// nothing to pay makes the tag shake. Payment works as before: what there is, is paid.
/// On the unlocker's object, whose trigger contacts it hears too.
class UnlockPriceHint : public platform::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("_unlocker", _unlocker);
    v("_wallet", _wallet);
    v("_tag", _tag);
  }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(platform::Collider& other) override;

  /// The wallet cannot pay the rest of the price (and the zone is still open).
  bool TooDear() const;

 private:
  void Refresh(int = 0);

  /// The zone's unlocker (this object's when empty), the money that pays it, and its price tag.
  platform::Ref<Unlocker> _unlocker;
  platform::Ref<DataAssets::SaveableRuntimeIntVariable> _wallet;
  platform::Ref<platform::GameObject> _tag;
  platform::TweenHandle _shake;
};

}  // namespace Vantelo
