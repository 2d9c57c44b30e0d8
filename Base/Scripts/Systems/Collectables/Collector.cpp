/*
 * Funnels trigger and solid contacts into one lookup that calls Collect on the collectable found,
 * passing this collector along.
 */
#include "Base/Scripts/Systems/Collectables/Collector.h"

#include "Base/Scripts/Systems/Collectables/ICollectable.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/GameObject.h"

void Collector::Touch(platform::Collider& other) {
  // An object carrying several collectables has just one of them collected per contact.
  if (auto* collectable = other.gameObject().GetComponentInChildren<ICollectable>()) collectable->Collect(this);
}

void Collector::OnTriggerEnter(platform::Collider& other) { Touch(other); }

void Collector::OnCollisionEnter(const platform::Collision& collision) {
  if (collision.collider) Touch(*collision.collider);
}
