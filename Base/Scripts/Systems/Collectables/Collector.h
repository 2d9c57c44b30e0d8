#pragma once

#include "platform/scene/Component.h"

/// On the collecting body: whatever it touches, by trigger or by a solid collision, is collected when
/// the touched object or one of its active descendants carries a collectable.
class Collector : public platform::Component {
 public:
  void OnTriggerEnter(platform::Collider& other) override;
  void OnCollisionEnter(const platform::Collision& collision) override;

 private:
  void Touch(platform::Collider& other);
};
