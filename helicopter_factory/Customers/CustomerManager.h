#pragma once

#include <vector>

#include "Base/Scripts/Systems/Foundations/Singleton.h"
#include "Vantelo/Pickables/PickableSourceSpawner.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/GameObject.h"

class Customer;

/// Holds the customers' walking path and makes each new customer, under its own object. The first
/// customer of a scene is placed in the scene data, at `customerPosition`.
class CustomerManager : public Singleton<CustomerManager> {
 public:
  /// How many more items the spawner may make for each new customer.
  static constexpr int SPAWNER_ALLOWANCE_PER_CUSTOMER = 25;

  /// The path markers' world positions, in walking order, taken once when the manager is created:
  /// markers moved later do not change the path.
  std::vector<platform::Vec3> pathVal;

  template <class V>
  void Fields(V& v) {
    v("customer", customer);
    v("customerPosition", customerPosition);
    v("pathObjects", pathObjects);
    v("pickableSourceSpawner", pickableSourceSpawner);
  }

  void OnCreate() override;

  /// Switches the spawner off with a larger allowance and makes a customer at `customerPosition`,
  /// unrotated; it walks in by itself.
  platform::GameObject* InstantiateCustomer();

  const platform::Vec3& CustomerPosition() const { return customerPosition; }

  /// A customer has been made (placed in the scene or copied): it is the one who waits now.
  void Register(Customer& customer);
  /// The latest customer made, while it exists: the one waiting, or the buyer until its cycle ends.
  Customer* WaitingCustomer() const;
  /// A buyer whose cycle has ended (the next helicopter and customer are there): it is counted and
  /// removed, so that the customers of a long session do not pile up under the manager.
  void Retire(Customer& customer);
  /// Customers who paid and have since been removed.
  int RetiredBuyers() const { return retiredBuyers; }

 private:
  /// The customer template.
  platform::Ref<platform::GameObject> customer;
  platform::Vec3 customerPosition{0};
  std::vector<platform::Ref<platform::GameObject>> pathObjects;
  /// Switched off and given 25 more in its allowance whenever a customer is made; may be empty.
  platform::Ref<Vantelo::Pickables::PickableSourceSpawner> pickableSourceSpawner;
  platform::Ref<Customer> waiting;
  int retiredBuyers = 0;
};
