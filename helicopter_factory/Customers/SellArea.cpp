/*
 * Takes payment for a finished helicopter from the waiting customer and starts that customer's
 * walk to it. Trigger calls repeat while the worker stands inside, so the customer's own paid
 * flag, not the zone's switch, limits the sale to one. The switch stays on until the walk ends.
 */
#include "helicopter_factory/Customers/SellArea.h"

#include "helicopter_factory/Customers/Customer.h"
#include "helicopter_factory/Customers/CustomerManager.h"
#include "Vantelo/DataAssets/SaveManager.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

void SellArea::OnCreate() { sellText = gameObject().GetComponentInChildren<platform::Text>(true); }

void SellArea::TriggerEnter(Vantelo::ArcadeIdleMover*) {
  if (!enableSellArea) return;
  Customer* customer = WaitingCustomer();
  if (customer && !customer->hasPaid) {
    // Set before the payout, the save and the listeners, so the next trigger call finds it set and
    // pays nothing.
    customer->hasPaid = true;
    if (Vantelo::Pickables::PickableSellerFloatingText* seller = pickableSeller.Get()) seller->AddDolars();
    Vantelo::DataAssets::SaveManager::SaveProgress();
    onSale.Invoke();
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

Customer* SellArea::WaitingCustomer() const {
  // The manager holds the latest customer; a buyer that has boarded is inactive and buys no more.
  if (CustomerManager* manager = CustomerManager::Instance()) {
    Customer* customer = manager->WaitingCustomer();
    // For the 3 s between boarding and the next customer's creation the manager still returns the
    // buyer, whose inactive object makes this null.
    return customer && customer->gameObject().ActiveInHierarchy() ? customer : nullptr;
  }
  return engine().FindObjectOfType<Customer>();
}

void SellArea::EnableText() {
  if (platform::Text* text = sellText.Get()) text->SetColor(enableSellArea ? platform::Vec4(0, 1, 0, 1) : platform::Vec4(1, 0, 0, 1));
}
