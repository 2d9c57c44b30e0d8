#pragma once

#include "Base/Scripts/Systems/Foundations/TriggerListeners.h"
#include "Vantelo/ArcadeIdleMover.h"
#include "Vantelo/Pickables/PickableSellerFloatingText.h"
#include "Vantelo/Pickables/PickableSourceSpawner.h"
#include "platform/core/Ref.h"
#include "platform/events/EngineEvent.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

/// The zone where a finished helicopter is sold. The finished helicopter switches it on (its label
/// turns green); the worker in it then makes the waiting customer pay, once (raising `onSale`),
/// switches the spawner beside it on, and sends the customer to the helicopter 2.5 s later. The
/// customer's arrival at the helicopter switches it off again (label red).
class Customer;

class SellArea : public platform::Component, public ITriggerEnter<Vantelo::ArcadeIdleMover> {
 public:
  /// Seconds from the sale to the customer's walk to the helicopter.
  static constexpr float WALK_DELAY = 2.5f;

  /// A finished helicopter waits to be sold.
  bool enableSellArea = false;

  template <class V>
  void Fields(V& v) {
    v("enableSellArea", enableSellArea);
    v("pickableSourceSpawner", pickableSourceSpawner);
    v("pickableSeller", pickableSeller);
    v("onSale", onSale);
  }

  void OnCreate() override;
  /// From the worker on entry and on every physics step inside: returns at once while switched off.
  void TriggerEnter(Vantelo::ArcadeIdleMover* other) override;
  /// Recolours the label from `enableSellArea`: green when on, red when off.
  void EnableText();

  platform::Text* SellText() const { return sellText.Get(); }
  Vantelo::Pickables::PickableSellerFloatingText* Seller() const { return pickableSeller.Get(); }
  /// Raised once per helicopter, right after the waiting customer has paid.
  platform::EngineEvent<>& OnSale() { return onSale; }

 private:
  /// The active customer, or null.
  Customer* WaitingCustomer() const;

  /// The zone's label, found among its own object and descendants.
  platform::Ref<platform::Text> sellText;
  /// Switched on at each sale; may be empty.
  platform::Ref<Vantelo::Pickables::PickableSourceSpawner> pickableSourceSpawner;
  /// Pays the sale price.
  platform::Ref<Vantelo::Pickables::PickableSellerFloatingText> pickableSeller;
  platform::EngineEvent<> onSale;
};
