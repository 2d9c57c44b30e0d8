#include "helicopter_factory/Customers/Customer.h"

#include "helicopter_factory/Customers/CustomerManager.h"
#include "helicopter_factory/Customers/SellArea.h"
#include "helicopter_factory/Helicopter/VehicleMain.h"
#include "helicopter_factory/Helicopter/VehicleManager.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"

using platform::Ref;

void Customer::OnCreate() {
  animator = GetComponent<platform::Animator>();
  // Made at the moment the sold helicopter ends its flight, while it still exists: the customer buys
  // the helicopter that is not on its way out.
  for (VehicleMain* vehicle : engine().FindObjectsOfType<VehicleMain>())
    if (!vehicle->FlightStarted()) {
      vehicleMain = vehicle;
      break;
    }
  sellArea = engine().FindObjectOfType<SellArea>();
  if (CustomerManager* manager = CustomerManager::Instance()) manager->Register(*this);
}

void Customer::OnStart() {
  SetMoving(true);
  platform::Transform& t = transform();
  platform::Tween::Rotate(t, {0, 90, 0}, 0.1f);
  Ref<Customer> self(this);
  // The goal is fixed from the position at start: x = 10 gives 45.
  arrival = platform::Tween::MoveX(t, t.Position().x + ARRIVAL_DISTANCE, ARRIVAL_SECONDS).OnComplete([self] {
    if (Customer* customer = self.Get()) customer->SetMoving(false);
  });
}

VehicleMain* Customer::Vehicle() const {
  return vehicleMain.Get();
}

void Customer::SetMoving(bool moving) { if (platform::Animator* a = animator.Get()) a->SetBool("Move", moving); }

void Customer::DoPath() {
  if (hasWalking) return;
  if (platform::GameObject* bubble = chatBubble.Get()) bubble->SetActive(false);
  hasWalking = true;
  // The arrival may still be moving this transform. Left running, it would compete with the path,
  // and its completion would switch the walking animation off midway.
  arrival.Kill();
  SetMoving(true);
  CustomerManager* manager = CustomerManager::Instance();
  const std::span<const platform::Vec3> path =
      manager ? std::span<const platform::Vec3>(manager->pathVal) : std::span<const platform::Vec3>();
  Ref<Customer> self(this);
  platform::Tween::MovePath(
      transform(), path, PATH_SECONDS,
      {.type = pathsystem, .mode = platform::PathMode::Full3D, .resolution = PATH_RESOLUTION, .lookAhead = 0.01f})
      .OnComplete([self] {
        if (Customer* customer = self.Get()) customer->OnPathEnd();
      });
}

void Customer::OnPathEnd() {
  SetMoving(false);
  gameObject().SetActive(false);
  if (VehicleMain* vehicle = vehicleMain.Get()) vehicle->FlyHelicopter();
  if (SellArea* area = sellArea.Get()) {
    area->enableSellArea = false;
    area->EnableText();
  }
  // Owned by this customer, so a level handed over meanwhile makes nothing in the next one. With the
  // next customer there, this one's cycle is over and it goes.
  Ref<Customer> self(this);
  engine().CallLater(
      NEXT_CUSTOMER_DELAY,
      [self] {
        if (VehicleManager* vehicles = VehicleManager::Instance()) vehicles->InstantiateHelicopter();
        CustomerManager* customers = CustomerManager::Instance();
        if (customers) customers->InstantiateCustomer();
        if (Customer* done = self.Get()) {
          if (customers)
            customers->Retire(*done);
          else
            done->engine().Destroy(done->gameObject());
        }
      },
      this);
}
