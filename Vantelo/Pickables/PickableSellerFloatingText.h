#pragma once

#include <cstdint>

#include "Vantelo/Pickables/PickableSellerBase.h"
#include "Vantelo/Pools/TextPoolerSO.h"
#include "platform/core/Range.h"
#include "platform/render/Camera.h"

namespace Vantelo::Pickables {

/// A seller that credits each landed item's sell value to `IncomeResource` at once and shows it as a
/// number rising from the counter. `AddDolars` pays `amountToSell` the same way (a customer's payment).
class PickableSellerFloatingText : public PickableSellerBase {
 public:
  /// What AddDolars pays; the income upgrade raises it.
  int amountToSell = 0;

  template <class V>
  void Fields(V& v) {
    PickableSellerBase::Fields(v);
    v("_textPooler", _textPooler);
    v("_feedbackXRandomRange", _feedbackXRandomRange, platform::Range{0, 10000});
    v("_feedbackUpMovementDistance", _feedbackUpMovementDistance, platform::Range{-10000, 10000});
    v("_feedbackShownDuration", _feedbackShownDuration, platform::Range{0, 3600});
    v("amountToSell", amountToSell, platform::Range{0, 1000000000});
  }

  void OnStart() override;
  void OnJump(Pickable& pickable) override;

  /// Credits `amountToSell` and shows it, turned to the current main camera.
  void AddDolars();

  /// What the landed items have credited so far (AddDolars not included), for whoever keeps books.
  int64_t ItemsCredited() const { return _itemsCredited; }

 private:
  /// A pooled label with `amount` rises from the counter with a random sideways drift, then goes back.
  void ShowFloatingNumber(int amount, const platform::Camera* camera);

  platform::Ref<Pools::TextPoolerSO> _textPooler;
  /// World units, 0 to 20: half-width of the drift along the seller's right axis.
  float _feedbackXRandomRange = 1;
  /// World units, 0 to 30.
  float _feedbackUpMovementDistance = 3;
  /// Seconds, 0 to 10.
  float _feedbackShownDuration = 1;
  /// The main camera when the seller started.
  platform::Ref<platform::Camera> _camera;
  int64_t _itemsCredited = 0;
};

}  // namespace Vantelo::Pickables
