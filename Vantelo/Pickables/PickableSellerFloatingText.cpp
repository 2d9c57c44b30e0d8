/*
 * Credits money first and shows it second: a landed item and a direct payment each add to the
 * income variable, if one is set, then pass the same amount to one shared label routine. The
 * number therefore appears even with no variable to credit, and a missing label costs no money.
 * Only landed items count toward the running total.
 */
#include "Vantelo/Pickables/PickableSellerFloatingText.h"

#include <string>

#include "Vantelo/AmountText.h"
#include "Vantelo/IncomeCredit.h"
#include "platform/core/Random.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace Vantelo::Pickables {

using platform::Vec3;

void PickableSellerFloatingText::OnStart() {
  _camera = platform::Camera::Main();
}

void PickableSellerFloatingText::OnJump(Pickable& pickable) {
  // Read before the release, after which the item belongs to its pool again.
  const int value = pickable.GetSellValue();
  pickable.ReleasePool();
  if (auto* income = IncomeResource.Get()) {
    CreditIncome(*income, value);
    _itemsCredited += value;
  }
  // The camera kept from the start may have gone with its scene.
  ShowFloatingNumber(value, _camera ? _camera.Get() : platform::Camera::Main());
}

void PickableSellerFloatingText::AddDolars() {
  if (auto* income = IncomeResource.Get()) CreditIncome(*income, amountToSell);
  ShowFloatingNumber(amountToSell, platform::Camera::Main());
}

void PickableSellerFloatingText::ShowFloatingNumber(int amount, const platform::Camera* camera) {
  Pools::TextPoolerSO* pool = _textPooler.Get();
  platform::Text* text = pool ? pool->TakeFromPool() : nullptr;
  if (!text) return;
  text->SetText(AmountText(amount));
  platform::Transform& t = text->transform();
  // A reused label still has its last flight's end position, so each throw starts afresh one unit
  // above the seller.
  t.SetPosition(transform().Position() + Vec3(0, 1, 0));
  if (camera) {
    const platform::Transform& view = camera->transform();
    t.LookAt(view.Position() + view.Forward() * 500.0f);
  }
  const float drift = platform::Random::Range(-_feedbackXRandomRange, _feedbackXRandomRange);
  // With a rise of 3 and a drift of -0.5, the label ends 4 units above the seller and half a unit
  // to its left.
  const Vec3 end = t.Position() + Vec3(0, _feedbackUpMovementDistance, 0) + drift * transform().Right();
  platform::Ref<Pools::TextPoolerSO> owner(pool);
  platform::Ref<platform::Text> label(text);
  platform::Tween::Move(t, end, _feedbackShownDuration).SetRecyclable(true).OnComplete([owner, label] {
    // Either one may be destroyed while the label is rising, so both are checked on arrival.
    if (owner && label) owner->PutBackToPool(label.Get());
  });
}

}  // namespace Vantelo::Pickables
