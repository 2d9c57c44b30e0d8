#include "helicopter_factory/Customers/SellArea.h"

#include "helicopter_factory/Customers/Customer.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

void SellArea::OnCreate() { sellText = gameObject().GetComponentInChildren<platform::Text>(true); }

void SellArea::TriggerEnter(Vantelo::ArcadeIdleMover*) {
  if (!enableSellArea) return;
  // The customers who have bought before are inactive; the search passes over them.
  Customer* customer = engine().FindObjectOfType<Customer>();
  if (customer && !customer->hasPaid) {
    customer->hasPaid = true;
    if (Vantelo::Pickables::PickableSellerFloatingText* seller = pickableSeller.Get()) seller->AddDolars();
  }
  if (Vantelo::Pickables::PickableSourceSpawner* spawner = pickableSourceSpawner.Get()) spawner->gameObject().SetActive(true);
  if (!customer) return;
  // Every notification schedules a walk; the customer takes only the first.
  platform::Ref<Customer> buyer(customer);
  engine().CallLater(
      WALK_DELAY,
      [buyer] {
        if (Customer* c = buyer.Get()) c->DoPath();
      },
      customer);
}

void SellArea::EnableText() {
  if (platform::Text* text = sellText.Get()) text->SetColor(enableSellArea ? platform::Vec4(0, 1, 0, 1) : platform::Vec4(1, 0, 0, 1));
}
